/*
 * Turns switch positions into the simulator's light word and sign bytes in two steps: lightOutputs
 * computes them without touching the link, and writeLightOutputs queues them and runs the
 * exchange. The word passed in has to be the simulator's current one, since bits without a switch
 * here are taken from it.
 */
#include "clients/overhead/lights.h"

#include "clients/overhead/overhead_offsets.h"
#include "platform/simlink/values.h"

namespace overhead {

namespace {

void setBits(std::uint16_t& word, std::uint16_t bits, bool on)
{
    word = on ? std::uint16_t(word | bits) : std::uint16_t(word & ~bits);
}

} // namespace

LightOutputs lightOutputs(const OverheadState& s, std::uint16_t simulatorWord)
{
    LightOutputs out;
    // Bits 5 and 9 to 15 pass through: 0x0220 with all lights off stays 0x0220.
    out.word = simulatorWord;
    const bool inFlight = !s.OnGround;
    setBits(out.word, kStrobeLight,
            s.StrobeSw == kSwitchOn || (s.StrobeSw == kStrobeAuto && inFlight));
    setBits(out.word, kBeaconLight, s.BeaconSw == kSwitchOn);
    setBits(out.word, kWingLight, s.WingLightSw == kSwitchOn);
    setBits(out.word, kNavLight | kLogoLight, s.NavLogoSw == kSwitchOn);
    setBits(out.word, kRunwayTurnOffLight, s.RwyTurnOffSw == kSwitchOn);
    // One bit serves both landing lights, so either switch sets it; kLandRetract counts as not on.
    setBits(out.word, kLandingLight, s.LandLeftSw == kSwitchOn || s.LandRightSw == kSwitchOn);
    setBits(out.word, kTaxiLight, s.NoseSw == kNoseTakeOff || s.NoseSw == kNoseTaxi);
    out.seatBelts = s.SeatBeltsSw == kSwitchOn ? 1 : 0;
    // Auto shows the sign until GearUp is set; the off position keeps the initial 0.
    if (s.NoSmokingSw == kSwitchOn)
        out.noSmoking = 1;
    else if (s.NoSmokingSw == kNoSmokingAuto)
        out.noSmoking = s.GearUp ? 0 : 1;
    return out;
}

void writeLightOutputs(simlink::Link& link, const LightOutputs& out)
{
    std::uint8_t word[2];
    simlink::encodeLE(out.word, word);
    // A write that cannot be queued ends the group; the exchange still runs.
    if (link.write(kLightWordOffset, 2, word) && link.write(kSeatBeltSignOffset, 1, &out.seatBelts))
        link.write(kNoSmokingSignOffset, 1, &out.noSmoking);
    link.process();
}

} // namespace overhead
