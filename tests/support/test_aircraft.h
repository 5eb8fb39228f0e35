#pragma once
// A small point-mass aircraft on the in-memory simulator link, for tests that
// fly the server's laws in a closed loop. Every 50 ms step it reads what the
// server wrote (elevator, ailerons, the simulator autopilot's master, heading,
// altitude, V/S, speed hold, the levers or the N1 hold) and writes back
// position, attitude, speeds, altitudes and, with a localiser set, the needles.
//
// Conventions are those of the offsets the server reads: pitch positive nose
// down, bank positive left wing down, elevator positive nose up, ailerons
// positive rolling right, localiser needle positive when the beam lies to the
// right, glideslope needle positive when the aircraft is above the path.
// Fidelity is only what a law needs to show it holds or loses the aircraft:
// no wind, a flat earth for the motion, one drag term, a fixed angle of attack
// curve, and the simulator's own autopilot as a heading hold (with its NAV
// hold on and a localiser received, an intercept of up to 30 degrees of its
// own) and an altitude hold that climbs or descends at the V/S word and stops
// at the altitude word.

#include "platform/simlink/memory_link.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/radio_offsets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace test_support {

class TestAircraft
{
public:
    struct State
    {
        double lat = 49.0097; // deg
        double lon = 2.5479;
        double altitudeFt = 392;
        double groundFt = 392;
        double ias = 0;          // kt (no wind: also TAS and ground speed)
        double pitchUpDeg = 0;   // nose up positive
        double bankLeftDeg = 0;  // left wing down positive
        double headingTrue = 90; // deg
        double magVar = -1.16;   // east positive
        double n1 = 20;          // percent
        double vsFpm = 0;        // ft/min
        bool onGround = true;
    };
    // An ILS beam: a localiser course (true) to the threshold, a glide path
    // from the transmitter at the threshold.
    struct Ils
    {
        double lat = 0, lon = 0; // transmitter, at the threshold
        double courseTrue = 0;
        double pathDeg = 3;
        double elevationFt = 0;
        // Without a glideslope received: flag bit 6 clear, the needle centred.
        bool gsReceived = true;
        // The usable byte (0x0C4C) of a received glideslope.
        bool gsUsable = true;
    };

    static constexpr double kLiftOffIas = 140;
    static constexpr double kNmPerDegLat = 60;

    explicit TestAircraft(simlink::MemoryLink& link) : link_(link) {}

    State s;
    std::optional<Ils> ils;

    static double rad(double deg) { return deg * std::numbers::pi / 180; }
    static double deg(double rad) { return rad * 180 / std::numbers::pi; }
    static double wrap(double d) { return d - 360 * std::floor(d / 360); }
    // -180 .. 180
    static double diff(double a, double b) { return wrap(a - b + 180) - 180; }

    double headingMag() const { return wrap(s.headingTrue - s.magVar); }
    double angleOfAttack() const
    {
        const double v = std::max(s.ias, 60.0);
        return std::min(5 * (150 / v) * (150 / v), 15.0);
    }

    // The aircraft's state into the offsets the server reads.
    void write()
    {
        auto& l = link_;
        l.set<std::int64_t>(model::RawLatitudeOffset,
                            static_cast<std::int64_t>(s.lat * 10001750 * 4294967296.0L / 90));
        l.set<std::int64_t>(model::RawLongitudeOffset,
                            static_cast<std::int64_t>(s.lon / 360 * 18446744073709551616.0L));
        l.set<std::int32_t>(model::AltitudeOffset,
                            static_cast<std::int32_t>(std::lround(s.altitudeFt)));
        l.set<std::int32_t>(model::GroundElevationOffset,
                            static_cast<std::int32_t>(s.groundFt / 3.2808399 * 256));
        const double radioFt = std::max(0.0, s.altitudeFt - s.groundFt);
        l.set<std::int32_t>(model::RadioAltitudeOffset,
                            static_cast<std::int32_t>(radioFt / 3.2808399 * 65536));
        l.set<std::int16_t>(model::OnGroundOffset, s.onGround ? 1 : 0);
        l.set<double>(model::PitchAttitudeOffset, -s.pitchUpDeg);
        l.set<double>(model::BankAngleOffset, s.bankLeftDeg);
        l.set<double>(model::AngleOfAttackOffset, rad(s.onGround ? 0 : angleOfAttack()));
        l.set<std::uint32_t>(model::TrueHeadingOffset,
                             static_cast<std::uint32_t>(wrap(s.headingTrue) / 360 * 4294967296.0));
        l.set<std::int16_t>(model::MagVarOffset,
                            static_cast<std::int16_t>(std::lround(s.magVar * 65536 / 360)));
        l.set<std::int32_t>(model::IasOffset, static_cast<std::int32_t>(s.ias * 128));
        l.set<std::int32_t>(model::TrueAirspeedOffset, static_cast<std::int32_t>(s.ias * 128));
        l.set<std::int32_t>(model::GroundSpeedOffset,
                            static_cast<std::int32_t>(s.ias / 1.943844492 * 65536));
        l.set<std::int32_t>(model::VerticalSpeedOffset,
                            static_cast<std::int32_t>(s.vsFpm / 60 / 3.28084 * 256));
        l.set<double>(model::N1LeftOffset, s.n1);
        l.set<double>(model::N1RightOffset, s.n1);
        for (std::uint32_t gear :
             {model::GearNoseOffset, model::GearRightOffset, model::GearLeftOffset})
            l.set<std::int32_t>(gear, s.onGround || s.altitudeFt - s.groundFt < 1000 ? 16383 : 0);
        writeRadios();
    }

    // One step of `dt` seconds on what the server wrote.
    void step(double dt)
    {
        const bool master = link_.get<std::int32_t>(model::ApMasterOffset) != 0;
        fly(master, dt);
        thrust(dt);
    }

private:
    void fly(bool master, double dt)
    {
        // Roll: the simulator's heading hold with the master on, else the ailerons.
        if (master) {
            const double wanted = navHoldHeadingMag().value_or(apHeadingMag());
            const double error = diff(wanted, headingMag()); // right positive
            const double bank = -std::clamp(error * 2, -25.0, 25.0);
            s.bankLeftDeg += std::clamp(bank - s.bankLeftDeg, -5 * dt, 5 * dt);
        } else {
            s.bankLeftDeg -= link_.get<std::int16_t>(model::AileronOffset) / 16383.0 * 15 * dt;
        }
        s.bankLeftDeg = std::clamp(s.bankLeftDeg, -67.0, 67.0);
        if (s.onGround) s.bankLeftDeg = 0;

        // Pitch: the simulator's altitude hold with the master on, else the elevator.
        const double v = std::max(s.ias, 1.0);
        if (master && !s.onGround) {
            const double target =
                link_.get<std::uint32_t>(model::ApAltitudeOffset) / 65536.0 * 3.2808399;
            const double vs = link_.get<std::int16_t>(model::ApVsOffset);
            double climb = vs * dt / 60;
            const double toGo = target - s.altitudeFt;
            // At the altitude word, or reaching it on the way: level there.
            if (std::fabs(climb) >= std::fabs(toGo)) climb = toGo;
            const double gamma =
                deg(std::asin(std::clamp(climb / dt * 60 / (v * 101.27), -1.0, 1.0)));
            s.pitchUpDeg = gamma + angleOfAttack();
        } else {
            s.pitchUpDeg += link_.get<std::int16_t>(model::ElevatorOffset) / 16383.0 * 6 * dt;
        }
        s.pitchUpDeg = std::clamp(s.pitchUpDeg, -30.0, 40.0);
        if (s.onGround) s.pitchUpDeg = std::clamp(s.pitchUpDeg, 0.0, 12.0);

        double gamma = s.onGround ? 0 : s.pitchUpDeg - angleOfAttack();
        if (s.onGround && s.ias >= kLiftOffIas && s.pitchUpDeg > angleOfAttack()) {
            s.onGround = false;
            gamma = s.pitchUpDeg - angleOfAttack();
        }
        s.vsFpm = v * 101.27 * std::sin(rad(gamma));
        s.altitudeFt += s.vsFpm * dt / 60;
        if (s.altitudeFt <= s.groundFt) {
            s.altitudeFt = s.groundFt;
            if (s.vsFpm < 0) s.vsFpm = 0;
        }

        // Speed: thrust against drag and the climb.
        const double accel =
            5 * s.n1 / 100 - 3.0 / 62500 * s.ias * s.ias - 19.07 * std::sin(rad(gamma));
        s.ias = std::max(0.0, s.ias + accel * dt);

        // Track and position.
        if (!s.onGround)
            s.headingTrue = wrap(s.headingTrue - 1091 * std::tan(rad(s.bankLeftDeg)) / v * dt);
        const double nm = s.ias * dt / 3600 * std::cos(rad(gamma));
        s.lat += nm * std::cos(rad(s.headingTrue)) / kNmPerDegLat;
        s.lon += nm * std::sin(rad(s.headingTrue)) / (kNmPerDegLat * std::cos(rad(s.lat)));
    }

    void thrust(double dt)
    {
        double target = 20;
        const bool athr = link_.get<std::int32_t>(model::AthrArmOffset) == 1;
        if (link_.get<std::int32_t>(model::N1HoldOffset) == 1) {
            target = link_.get<std::uint16_t>(model::N1HoldTargetOffset) * 100.0 / 16384;
        } else if (athr && link_.get<std::int32_t>(model::ApSpeedHoldOffset) == 1 && !s.onGround) {
            // The simulator's autothrottle holds the speed word.
            const double error = link_.get<std::uint16_t>(model::ApSpeedOffset) - s.ias;
            target = std::clamp(60 + error * 3, 20.0, 95.0);
        } else {
            const auto lever = link_.get<std::int16_t>(model::Throttle1LeverOffset);
            target = lever > 0 ? 20 + lever * 80.0 / 16383 : 20;
        }
        s.n1 += std::clamp(target - s.n1, -10 * dt, 10 * dt);
    }

    double apHeadingMag() const
    {
        return link_.get<std::uint16_t>(model::ApHeadingOffset) * 360.0 / 65536;
    }

    // Degrees the aircraft stands left of the localiser course, seen from the
    // transmitter; none outside the beam.
    std::optional<double> leftOfCourseDeg() const
    {
        if (!ils) return std::nullopt;
        const Ils& b = *ils;
        const double north = (s.lat - b.lat) * kNmPerDegLat;
        const double east = (s.lon - b.lon) * kNmPerDegLat * std::cos(rad(b.lat));
        const double fromTransmitter = deg(std::atan2(east, north));
        // Behind the transmitter on the approach side: bearing opposite the course.
        const double off = diff(fromTransmitter, b.courseTrue + 180);
        if (std::fabs(off) >= 35 || std::hypot(north, east) <= 0.1) return std::nullopt;
        return off;
    }

    // The simulator's NAV hold: the course, turned toward the beam by up to 30
    // degrees, whatever heading the server wrote.
    std::optional<double> navHoldHeadingMag() const
    {
        if (link_.get<std::int32_t>(model::ApNavHoldOffset) != 1) return std::nullopt;
        const auto off = leftOfCourseDeg();
        if (!off) return std::nullopt;
        return wrap(ils->courseTrue + std::clamp(*off * 12, -30.0, 30.0) - s.magVar);
    }

    void writeRadios()
    {
        auto& l = link_;
        if (!ils) {
            l.set<std::int8_t>(model::Nav1ToFromOffset, 0);
            return;
        }
        const Ils& b = *ils;
        l.set<std::int32_t>(model::GsTransmitterLatOffset,
                            static_cast<std::int32_t>(b.lat * 10001750 / 90));
        l.set<std::int32_t>(model::GsTransmitterLonOffset,
                            static_cast<std::int32_t>(b.lon / 360 * 4294967296.0));
        l.set<std::uint16_t>(model::LocInverseCourseOffset,
                             static_cast<std::uint16_t>(wrap(b.courseTrue + 180) * 65536 / 360));
        l.set<std::uint16_t>(model::GsInclinationOffset,
                             static_cast<std::uint16_t>((360 - b.pathDeg) * 65536 / 360));
        // Flat-earth distance (NM) of the aircraft from the transmitter.
        const double distance = std::hypot((s.lat - b.lat) * kNmPerDegLat,
                                           (s.lon - b.lon) * kNmPerDegLat * std::cos(rad(b.lat)));
        const auto off = leftOfCourseDeg();
        const bool inFront = off.has_value();
        l.set<std::int8_t>(model::Nav1ToFromOffset, inFront ? 1 : 0);
        const double loc = std::clamp(off.value_or(0) / 2.5 * 127, -127.0, 127.0);
        l.set<std::int8_t>(model::LocNeedleOffset, static_cast<std::int8_t>(std::lround(loc)));
        const bool glideslope = inFront && b.gsReceived;
        const double angle = deg(std::atan2((s.altitudeFt - b.elevationFt) / 6076.12, distance));
        const double gs = std::clamp((angle - b.pathDeg) / 0.7 * 127, -127.0, 127.0);
        l.set<std::int8_t>(model::GsNeedleOffset,
                           static_cast<std::int8_t>(std::lround(glideslope ? gs : 0)));
        l.set<std::uint8_t>(model::GsUsableOffset, glideslope && b.gsUsable ? 1 : 0);
        l.set<std::uint8_t>(model::Nav1CodeFlagsOffset, glideslope ? 0x40 : 0);
    }

    simlink::MemoryLink& link_;
};

} // namespace test_support
