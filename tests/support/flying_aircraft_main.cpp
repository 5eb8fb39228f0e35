// flying-aircraft SPACE ALTITUDE_FT IAS_KT HEADING_TRUE: the test aircraft
// flown on a shared offset space as a simulator's bridge flies it, every
// 50 ms under the space's exclusive lock (read what the programs wrote, one
// step, write the aircraft back). Prints one line a step (time, pitch up,
// V/S, altitude, speed, the autopilot master and the elevator it flew), for
// trying the server by hand. Runs until ended.

#include "tests/support/test_aircraft.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t gEnd = 0;

void end(int)
{
    gEnd = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: flying-aircraft SPACE ALTITUDE_FT IAS_KT HEADING_TRUE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::signal(SIGTERM, end);
    std::signal(SIGINT, end);
    simlink::MemoryLink link;
    test_support::TestAircraft aircraft(link);
    auto& a = aircraft.s;
    a.onGround = false;
    a.groundFt = 0;
    a.altitudeFt = std::atof(argv[2]);
    a.ias = std::atof(argv[3]);
    a.headingTrue = std::atof(argv[4]);
    a.pitchUpDeg = aircraft.angleOfAttack();
    a.n1 = 60;
    a.lat = 49.0;
    a.lon = 2.0;

    std::vector<std::uint8_t> space(simlink::kSpaceSize);
    constexpr double kStep = 0.05;
    auto next = std::chrono::steady_clock::now();
    bool first = true;
    for (double t = 0; !gEnd; t += kStep) {
        next += std::chrono::milliseconds(50);
        ::flock(fd, LOCK_EX);
        if (::pread(fd, space.data(), space.size(), 0) == static_cast<ssize_t>(space.size())) {
            link.setBytes(0, space);
            if (!first) aircraft.step(kStep);
            first = false;
            aircraft.write();
            const auto bytes = link.bytes(0, simlink::kSpaceSize);
            if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
                std::perror("write");
        }
        ::flock(fd, LOCK_UN);
        std::printf("%.2f pitch %.1f vs %.0f alt %.0f ias %.1f master %d elevator %d\n", t,
                    a.pitchUpDeg, a.vsFpm, a.altitudeFt, a.ias,
                    link.get<std::int32_t>(model::ApMasterOffset),
                    link.get<std::int16_t>(model::ElevatorOffset));
        std::fflush(stdout);
        std::this_thread::sleep_until(next);
    }
    ::close(fd);
    return 0;
}
