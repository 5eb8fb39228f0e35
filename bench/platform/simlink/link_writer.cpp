// link-writer [tcp:]HOST:PORT OFFSET SECONDS [WARMUP]: a program that writes
// 1 KiB at OFFSET over a network link every 50 ms for SECONDS, a new value
// each pass: the pass number (u64), the steady clock's nanoseconds when it was
// written (u64, the clock other processes of this computer read as
// CLOCK_MONOTONIC), then the pass number's low byte to the end. Prints
// "open", then its memory after WARMUP seconds (default 5) and at the end:
//   warm VmRSS=KB VmHWM=KB
//   end passes=N failed=N last=N VmRSS=KB VmHWM=KB
// and "closed" once its link is closed. The link's lines go to stderr, each
// after the steady clock's seconds.

#include "platform/simlink/network_link.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

double steadySeconds(Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: link-writer [tcp:]HOST:PORT OFFSET SECONDS [WARMUP]\n");
        return 2;
    }
    std::string_view address = argv[1];
    if (address.rfind("tcp:", 0) == 0) address.remove_prefix(4);
    const auto hostPort = simlink::parseHostPort(address);
    const unsigned long offset = std::strtoul(argv[2], nullptr, 0);
    const double seconds = std::atof(argv[3]);
    const double warmup = argc > 4 ? std::atof(argv[4]) : 5.0;
    constexpr std::uint32_t kSize = 1024;
    if (!hostPort || offset + kSize > 0x10000 || seconds <= 0 || warmup < 0) {
        std::fprintf(stderr, "link-writer: bad address, offset or time\n");
        return 2;
    }

    simlink::NetworkLink link(hostPort->host, hostPort->port);
    link.setLog([](const std::string& line) {
        std::fprintf(stderr, "%.3f %s\n", steadySeconds(Clock::now()), line.c_str());
    });
    link.watchBetweenExchanges();
    const auto openBy = Clock::now() + std::chrono::seconds(10);
    while (!link.open()) {
        if (Clock::now() > openBy) {
            std::fprintf(stderr, "link-writer: %s\n", link.openError().c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("open\n");
    std::fflush(stdout);

    const auto start = Clock::now();
    const auto warm =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmup));
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    bool warmSaid = false;
    std::vector<std::uint8_t> value(kSize);
    std::uint64_t pass = 0, failed = 0;
    for (auto next = start; next < end; next += std::chrono::milliseconds(50)) {
        std::this_thread::sleep_until(next);
        ++pass;
        const auto ns = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count());
        // Little-endian, as the space holds its numbers.
        for (int i = 0; i < 8; ++i) {
            value[i] = static_cast<std::uint8_t>(pass >> (8 * i));
            value[8 + i] = static_cast<std::uint8_t>(ns >> (8 * i));
        }
        std::memset(value.data() + 16, static_cast<int>(pass & 0xFF), kSize - 16);
        link.write(static_cast<std::uint32_t>(offset), kSize, value.data());
        if (!link.process()) ++failed;
        if (!warmSaid && Clock::now() >= warm) {
            std::printf("warm VmRSS=%ld VmHWM=%ld\n", statusKb("VmRSS"), statusKb("VmHWM"));
            std::fflush(stdout);
            warmSaid = true;
        }
    }
    std::printf("end passes=%llu failed=%llu last=%llu VmRSS=%ld VmHWM=%ld\n",
                static_cast<unsigned long long>(pass), static_cast<unsigned long long>(failed),
                static_cast<unsigned long long>(pass), statusKb("VmRSS"), statusKb("VmHWM"));
    std::fflush(stdout);
    link.close();
    std::printf("closed\n");
    return 0;
}
