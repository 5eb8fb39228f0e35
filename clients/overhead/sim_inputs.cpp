/*
 * Turns one batch of simulator reads into the panel's state. A table gives each read's offset and
 * size, an enum in the same order names its row, and running sums of the sizes give its place in
 * one byte buffer. A read fills that buffer through the link; the conversion and the one-value
 * getters decode from it by name, so after a failed read they still give the last good values.
 */
#include "clients/overhead/sim_inputs.h"

#include "clients/overhead/overhead_offsets.h"
#include "common/text/vertical_speed.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"

namespace overhead {

namespace {

// The reads in queue order; `In` names each by its place.
enum In : std::size_t {
    ApuN,
    Ias,
    Eng1Combustion,
    Eng2Combustion,
    WingAntiIce,
    Eng1AntiIce,
    Eng2AntiIce,
    LeftMainLevel,
    LeftMainCap,
    LeftAuxLevel,
    LeftAuxCap,
    RightMainLevel,
    RightMainCap,
    RightAuxLevel,
    RightAuxCap,
    CentreLevel,
    CentreCap,
    Centre2Level,
    Centre2Cap,
    Centre3Level,
    Centre3Cap,
    FuelWeight,
    LightWord,
    NoseGear,
    RightGear,
    LeftGear,
    ApuGen,
    Gen2,
    Gen1,
    OnGroundWord,
    Eng1N1,
    Eng2N1,
    Eng1N2,
    Eng2N2,
    TatWord,
    VerticalSpeed,
    AmbientPressure,
    AltitudeWord,
    Pause,
    HardwareByte,
    HardwareKey,
    ReadCount
};

// Rows must stand in the order of In. The size check below cannot tell two swapped rows of equal
// size apart; each would then decode as the other.
constexpr SimInputs::Read kReads[ReadCount] = {
    {kApuNOffset, 4},
    {kIasOffset, 4},
    {kEng1CombustionOffset, 2},
    {kEng2CombustionOffset, 2},
    {kWingAntiIceOffset, 1},
    {kEng1AntiIceOffset, 2},
    {kEng2AntiIceOffset, 2},
    {kLeftMainLevelOffset, 4},
    {kLeftMainCapOffset, 4},
    {kLeftAuxLevelOffset, 4},
    {kLeftAuxCapOffset, 4},
    {kRightMainLevelOffset, 4},
    {kRightMainCapOffset, 4},
    {kRightAuxLevelOffset, 4},
    {kRightAuxCapOffset, 4},
    {kCentreLevelOffset, 4},
    {kCentreCapOffset, 4},
    {kCentre2LevelOffset, 4},
    {kCentre2CapOffset, 4},
    {kCentre3LevelOffset, 4},
    {kCentre3CapOffset, 4},
    {kFuelWeightOffset, 2},
    {kLightWordOffset, 2},
    {kNoseGearOffset, 4},
    {kRightGearOffset, 4},
    {kLeftGearOffset, 4},
    {kApuGenOffset, 1},
    {kGen2Offset, 4},
    {kGen1Offset, 4},
    {kOnGroundOffset, 2},
    {kEng1N1Offset, 2},
    {kEng2N1Offset, 2},
    {kEng1N2Offset, 2},
    {kEng2N2Offset, 2},
    {kTatOffset, 2},
    {kVerticalSpeedOffset, 4},
    {kAmbientPressureOffset, 8},
    {kAltitudeOffset, 4},
    {kPauseOffset, 2},
    {kHardwareByteOffset, 1},
    {kHardwareKeyOffset, 1},
};

// Where each read lands in the byte buffer.
constexpr std::array<std::size_t, ReadCount + 1> kPlaces = [] {
    // Each place is the sum of the sizes before it: sizes 4, 4, 2, 2 start at 0, 4, 8, 10. The
    // extra last entry is the total.
    std::array<std::size_t, ReadCount + 1> at{};
    for (std::size_t i = 0; i < ReadCount; ++i)
        at[i + 1] = at[i] + kReads[i].size;
    return at;
}();
// Adding, dropping or resizing a row changes the total, so kBytes must change with it.
static_assert(kPlaces[ReadCount] == SimInputs::kBytes);

// T must be as wide as the row's size; a wider type would take in bytes of the next value.
template <simlink::SpaceValue T>
T valueOf(const std::array<std::uint8_t, SimInputs::kBytes>& bytes, In in)
{
    return simlink::decodeLE<T>(bytes.data() + kPlaces[in]);
}

constexpr double kKgPerLb = 0.45359237;
// The additional centre tanks count 0.45 kg per pound.
constexpr double kKgPerLbCentre23 = 0.45;

double percentOf16384(std::int16_t v)
{
    // Full scale 16384 is 100 percent, so 8192 gives 50; the signed word also allows negative
    // values and values above 100.
    return v / 16384.0 * 100;
}

} // namespace

const SimInputs::Read* SimInputs::reads()
{
    return kReads;
}

std::size_t SimInputs::readCount()
{
    return ReadCount;
}

bool SimInputs::read(simlink::Link& link)
{
    // The first read refused ends the queueing, and the result stays false whatever the exchange
    // returns.
    bool queued = true;
    for (std::size_t i = 0; i < ReadCount && queued; ++i)
        queued = link.read(kReads[i].offset, kReads[i].size, bytes_.data() + kPlaces[i]);
    // The exchange runs even after a failed queue call: it ends the failed
    // chain, so the next tick's batch starts anew.
    return link.process() && queued;
}

double tankPounds(std::uint32_t level, std::uint32_t capacityGal, std::uint16_t weight256)
{
    // Dividing by 128.0 first keeps the whole product in double; level times capacity could
    // overflow 32 bits. Level 4194304 is half full, so 1000 gallons at weight 1536 (6 pounds each)
    // give 3000 pounds.
    return level / 128.0 / 65536.0 * capacityGal * weight256 / 256.0;
}

void SimInputs::convert(OverheadState& s) const
{
    const auto& b = bytes_;
    const auto u32 = [&](In in) { return valueOf<std::uint32_t>(b, in); };
    const auto s16 = [&](In in) { return valueOf<std::int16_t>(b, in); };
    const auto s32 = [&](In in) { return valueOf<std::int32_t>(b, in); };

    s.ApuN = valueOf<float>(b, ApuN);
    // Counted in 128ths: 32000 gives 250.
    s.Ias = u32(Ias) / 128.0;
    s.Eng1Running = s16(Eng1Combustion) == 1;
    s.Eng2Running = s16(Eng2Combustion) == 1;
    s.WingAntiIceOn = valueOf<std::uint8_t>(b, WingAntiIce) == 1;
    s.Eng1AntiIceOn = s16(Eng1AntiIce) == 1;
    s.Eng2AntiIceOn = s16(Eng2AntiIce) == 1;

    const std::uint16_t weight = valueOf<std::uint16_t>(b, FuelWeight);
    const auto pounds = [&](In level, In cap) { return tankPounds(u32(level), u32(cap), weight); };
    s.LeftMainKg = pounds(LeftMainLevel, LeftMainCap) * kKgPerLb;
    s.RightMainKg = pounds(RightMainLevel, RightMainCap) * kKgPerLb;
    s.LeftAuxKg = pounds(LeftAuxLevel, LeftAuxCap) * kKgPerLb;
    s.RightAuxKg = pounds(RightAuxLevel, RightAuxCap) * kKgPerLb;
    s.CtrTankKg = pounds(CentreLevel, CentreCap) * kKgPerLb +
                  pounds(Centre2Level, Centre2Cap) * kKgPerLbCentre23 +
                  pounds(Centre3Level, Centre3Cap) * kKgPerLbCentre23;

    // One leg off 0 is enough to make this false, so a gear still in transit does not count as up.
    s.GearUp = s32(NoseGear) == 0 && s32(RightGear) == 0 && s32(LeftGear) == 0;
    s.ApuGenOn = valueOf<std::uint8_t>(b, ApuGen) != 0;
    // Each conversion overwrites both generator switches, so a change made only in the state is
    // lost at the next good read.
    s.Gen2On = s32(Gen2) == 1;
    s.Gen1On = s32(Gen1) == 1;
    s.OnGroundFlag = s16(OnGroundWord);
    s.OnGround = s.OnGroundFlag != 0;
    s.Eng1N1 = percentOf16384(s16(Eng1N1));
    s.Eng2N1 = percentOf16384(s16(Eng2N1));
    s.Eng1N2 = percentOf16384(s16(Eng1N2));
    s.Eng2N2 = percentOf16384(s16(Eng2N2));
    // Counted in 256ths and rounded to a whole number, ties to even: 640 is 2.5 and gives 2, 896
    // is 3.5 and gives 4.
    s.Tat = static_cast<double>(text::roundHalfEven(s16(TatWord) / 256.0L));
    s.AircraftVs = static_cast<double>(text::verticalSpeedFpm(s32(VerticalSpeed)));
    // Pounds per square foot to pounds per square inch: 2116.2 gives about 14.7.
    s.AmbientPsi = valueOf<double>(b, AmbientPressure) / 144;
    s.Altitude = s32(AltitudeWord);
}

std::uint16_t SimInputs::lightWord() const
{
    return valueOf<std::uint16_t>(bytes_, LightWord);
}

bool SimInputs::paused() const
{
    // Before the first good read the buffer is zero, which counts as not paused.
    return valueOf<std::uint16_t>(bytes_, Pause) != 0;
}

std::uint8_t SimInputs::hardwareByte() const
{
    return valueOf<std::uint8_t>(bytes_, HardwareByte);
}

std::uint8_t SimInputs::hardwareKey() const
{
    return valueOf<std::uint8_t>(bytes_, HardwareKey);
}

std::int32_t SimInputs::noseGear() const
{
    return valueOf<std::int32_t>(bytes_, NoseGear);
}

} // namespace overhead
