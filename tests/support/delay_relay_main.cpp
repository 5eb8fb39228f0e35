// delay-relay HOST_PORT DELAY_MS: a slow network on loopback for measuring
// the programs by hand (see DelayRelay). Prints the port it listens on, and
// takes a new delay in milliseconds per line on its standard input.

#include "tests/support/delay_relay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: delay-relay HOST_PORT DELAY_MS\n");
        return 2;
    }
    testsupport::DelayRelay relay;
    if (!relay.start(static_cast<std::uint16_t>(std::atoi(argv[1])),
                     std::chrono::milliseconds(std::atoi(argv[2])))) {
        std::fprintf(stderr, "delay-relay: cannot listen\n");
        return 1;
    }
    std::printf("relaying %u\n", relay.port());
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);)
        relay.setDelay(std::chrono::milliseconds(std::atoi(line.c_str())));
    // Standard input closed: run until ended.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    int sig = 0;
    sigwait(&set, &sig);
    return 0;
}
