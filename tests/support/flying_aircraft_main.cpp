// flying-aircraft SPACE ALTITUDE_FT IAS_KT HEADING_TRUE: the test aircraft
// flown on a shared offset space as a simulator's bridge flies it, every
// 50 ms under the space's exclusive lock (read what the programs wrote, one
// step, write the aircraft back). Prints one line a step (time, pitch up,
// V/S, altitude, speed, the autopilot master and the elevator it flew), for
// trying the server by hand. Runs until ended.

#include "tests/support/space_aircraft.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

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
    test_support::SpaceAircraft flying(argv[1]);
    if (!flying.opened()) {
        std::perror(argv[1]);
        return 1;
    }
    std::signal(SIGTERM, end);
    std::signal(SIGINT, end);
    std::signal(SIGHUP, end);
    auto& a = flying.aircraft.s;
    a.onGround = false;
    a.groundFt = 0;
    a.altitudeFt = std::atof(argv[2]);
    a.ias = std::atof(argv[3]);
    a.headingTrue = std::atof(argv[4]);
    a.pitchUpDeg = flying.aircraft.angleOfAttack();
    a.n1 = 60;
    a.lat = 49.0;
    a.lon = 2.0;

    auto next = std::chrono::steady_clock::now();
    while (!gEnd) {
        next += std::chrono::milliseconds(50);
        if (!flying.exchange()) std::perror("exchange");
        std::printf("%.2f pitch %.1f vs %.0f alt %.0f ias %.1f master %d elevator %d\n",
                    flying.seconds, a.pitchUpDeg, a.vsFpm, a.altitudeFt, a.ias,
                    flying.link.get<std::int32_t>(model::ApMasterOffset),
                    flying.link.get<std::int16_t>(model::ElevatorOffset));
        std::fflush(stdout);
        std::this_thread::sleep_until(next);
    }
    return 0;
}
