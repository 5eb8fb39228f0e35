#include "clients/overhead/brakes.h"

#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/write_same.h"
#include "platform/simlink/exchange.h"

#include <algorithm>
#include <cmath>

namespace overhead {

namespace {

constexpr double kMinGreenPsi = 2000;
constexpr std::int32_t kMinAccuPsi = 200;
constexpr std::uint8_t kFullBrake = 200;
constexpr double kMinRolloutKt = 72;

// How a regulated mode works the brakes: target deceleration (ft/s2), step
// and floor of the brake value, and the DECEL light's threshold (80 % of the
// target).
struct Regulation
{
    double target;
    int step;
    int floor;
    double light;
};
constexpr Regulation kMed{-9.8, 50, 50, 7.84};
constexpr Regulation kLo{-5.6, 30, 20, 4.48};

} // namespace

Autobrake::Autobrake(timing::Clock& clock, OverheadState& state, simlink::Link& link)
    : state_(state), link_(link), timer_(
                                      clock, kBrakingMs, [this] { brake(); }, "autobrakeTimer")
{
}

void Autobrake::writeBrakes(std::uint8_t value)
{
    writeSame(link_, {kRightBrakeOffset, kLeftBrakeOffset}, value);
}

void Autobrake::update()
{
    OverheadState& s = state_;
    if (s.GreenPsi < kMinGreenPsi && s.YellowAccuPsi < kMinAccuPsi) writeBrakes(0);

    if (s.AutoBrakeMode >= kAutoBrakeLo && (s.GreenPsi < kMinGreenPsi || !s.AntiSkidOn))
        s.AutoBrakeMode = kAutoBrakeOff;

    if (!s.GroundSpoilersOut) {
        timer_.stop();
    } else if (!timer_.enabled() && s.AutoBrakeMode >= kAutoBrakeLo) {
        timer_.setInterval(s.AutoBrakeMode == kAutoBrakeLo    ? kLoDelayMs
                           : s.AutoBrakeMode == kAutoBrakeMed ? kMedDelayMs
                                                              : kBrakingMs);
        timer_.start();
    }
}

void Autobrake::brake()
{
    OverheadState& s = state_;
    timer_.setInterval(kBrakingMs); // the same interval does not restart it

    if (s.AutoBrakeMode == kAutoBrakeMax) {
        double accel = 0;
        if (!simlink::readNow(link_, kLongitudinalAccelOffset, accel)) return;
        s.DecelLight = accel < 0 && std::abs(accel) >= 8.8;
        writeBrakes(kFullBrake);
        return;
    }
    if (s.AutoBrakeMode != kAutoBrakeMed && s.AutoBrakeMode != kAutoBrakeLo) return;
    const Regulation& r = s.AutoBrakeMode == kAutoBrakeMed ? kMed : kLo;

    std::uint8_t brakeByte = 0;
    std::uint8_t accelBytes[8]{};
    const bool queued = link_.read(kRightBrakeOffset, 1, &brakeByte) &&
                        link_.read(kLongitudinalAccelOffset, 8, accelBytes);
    // Without the simulator's values the brakes are left as they are.
    if (!link_.process() || !queued) return;
    const double accel = simlink::decodeLE<double>(accelBytes);

    int value = brakeByte;
    if (accel > r.target && s.Ias > kMinRolloutKt)
        value = std::min(value + r.step, int(kFullBrake));
    else
        value = std::max(value - r.step, r.floor);
    writeBrakes(std::uint8_t(value));
    s.DecelLight = accel < 0 && std::abs(accel) >= r.light;
}

void Autobrake::pressButton(std::int32_t mode)
{
    state_.AutoBrakeMode = state_.AutoBrakeMode == mode ? kAutoBrakeOff : mode;
}

void Autobrake::setAntiSkid(bool on)
{
    state_.AntiSkidOn = on;
    // Only the switch's bit changes; a byte that cannot be read is left alone.
    std::uint8_t byte = 0;
    if (!simlink::readNow(link_, kHardwareByteOffset, byte)) return;
    byte = on ? std::uint8_t(byte | kAntiSkidBit) : std::uint8_t(byte & ~kAntiSkidBit);
    simlink::writeNow(link_, kHardwareByteOffset, byte);
}

} // namespace overhead
