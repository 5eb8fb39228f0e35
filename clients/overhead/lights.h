#pragma once
// The exterior lights and cabin signs the lower overhead's switches give the
// simulator on every tick: bits of its light word, the other bits as the
// simulator holds them, and the two sign bytes.

#include "clients/overhead/overhead_state.h"
#include "platform/simlink/link.h"

#include <cstdint>

namespace overhead {

// Switch positions.
inline constexpr std::int32_t kSwitchOn = 0, kSwitchOff = 1;
inline constexpr std::int32_t kStrobeAuto = 1, kStrobeOff = 2;
inline constexpr std::int32_t kLandOff = 1, kLandRetract = 2;
inline constexpr std::int32_t kNoseTakeOff = 0, kNoseTaxi = 1, kNoseOff = 2;
inline constexpr std::int32_t kNoSmokingAuto = 1, kNoSmokingOff = 2;

// Bits of the light word.
inline constexpr std::uint16_t kNavLight = 1 << 0, kBeaconLight = 1 << 1, kLandingLight = 1 << 2,
                               kTaxiLight = 1 << 3, kStrobeLight = 1 << 4,
                               kRunwayTurnOffLight = 1 << 6, kWingLight = 1 << 7,
                               kLogoLight = 1 << 8;

struct LightOutputs
{
    std::uint16_t word = 0;
    std::uint8_t seatBelts = 0;
    std::uint8_t noSmoking = 0;
};

// The outputs from the switches, starting from the word the simulator holds.
LightOutputs lightOutputs(const OverheadState& s, std::uint16_t simulatorWord);

// Writes them in one exchange.
void writeLightOutputs(simlink::Link& link, const LightOutputs& out);

} // namespace overhead
