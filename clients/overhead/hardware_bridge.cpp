/*
 * Translates between the cockpit hardware's numbers and the panel's own terms, in both directions.
 * Incoming codes become a window, a picture name and a mouse action through kKeys. For outgoing
 * lamps, lampSource() tells which item a picture drives and what value each of its frames means,
 * and lampWord() packs an item's stored value into one number. hardwareByte() packs the brake
 * lights separately. The tables are constant and the functions only read the state, so they can be
 * called in any order.
 */
#include "clients/overhead/hardware_bridge.h"

#include "clients/overhead/brakes.h"

#include <array>
#include <cmath>
#include <string>

namespace overhead {

namespace {

using W = PanelWindow;
using K = HardwareKey;

// Most controls are in the lower window, so that is the default and upper ones name theirs.
constexpr K click(std::string_view name, W w = W::Lower)
{
    return {w, name, K::Click};
}
// The last argument tells apart two codes that share a picture and action: 30 and 31 both release
// LDGelevShape and differ only in it.
constexpr K up(std::string_view name, W w = W::Lower, bool right = false)
{
    return {w, name, K::Release, right};
}
// Some controls need press and release as separate codes: PressManShapeUp is pressed by 26 and
// released by 103.
constexpr K down(std::string_view name)
{
    return {W::Lower, name, K::Press};
}

// Codes 1 to 105, in order; each row's first code at its left.
// clang-format off
constexpr std::array<K, kLastHardwareKey> kKeys = {
    /*  1 */ click("WingAIkorry"), click("ENG1AIkorry"), click("ENG2AIkorry"),
    /*  4 */ up("StrobeONshape"), up("StrobeOFFshape"), up("StrobeAutoShape"),
    /*  7 */ up("BeaconONshape"), up("BeaconOffShape"),
    /*  9 */ up("WingLtONShape"), up("WingLtOffShape"),
    /* 11 */ up("NavLTshapeON"), up("NavLtShapeOFF"),
    /* 13 */ up("RWYtOffShapeON"), up("RWYtOffShapeOFF"),
    /* 15 */ up("LDGltLShapeON"), up("LDGltLShapeOFF"), up("LDGltLShapeRETRACT"),
    /* 18 */ up("LDGltRShapeON"), up("LDGltRShapeOFF"), up("LDGltRShapeRETRACT"),
    /* 21 */ up("NoseLTshapeTO"), up("NoseLTshapeTAXI"), up("NoseLTshapeOFF"),
    /* 24 */ click("APUmasterSWkorry"), click("APUstartKorry"),
    /* 26 */ down("PressManShapeUp"), down("PressManShapeDN"), down("PressModeSelAutoKorry"),
    /* 29 */ up("LDGelevAutoShape"), up("LDGelevShape"), up("LDGelevShape", W::Lower, true),
    /* 32 */ click("DitchingOnKorry"),
    /* 33 */ up("SeatBeltSignShapeOn"), up("SeatBeltSignShapeOFF"),
    /* 35 */ up("NoSmokingSignShapeOn"), up("NoSmokingSignShapeOFF"), up("NoSmokingSignShapeAuto"),
    /* 38 */ click("ElecRATautoKorry"),
    /* 39 */ click("SYSkorry"), click("GSmodeKorry"), click("FlapModeKorry"), click("LDGf3Korry"),
    /* 43 */ up("PackFlowShape1"), up("PackFlowShape2"), up("PackFlowShape3"),
    /* 46 */ click("Pack1Korry"), click("PACK2Korry"),
    /* 48 */ click("ENG1BleedKorry"), click("ENG2bleedKorry"), click("APUbleedKorry"),
    /* 51 */ click("RamAirCondKorry"), click("HotAirKorry"),
    /* 53 */ up("CockPitTempShape1"), up("CockPitTempShape1", W::Lower, true), up("CockPitTempShape3"),
    /* 56 */ up("FWDTempShape1"), up("FWDTempShape1", W::Lower, true), up("FWDTempShape3"),
    /* 59 */ up("AFTTempShape1"), up("AFTTempShape1", W::Lower, true), up("AFTTempShape3"),
    /* 62 */ up("XBLEEDrotShape2"), up("XbleedShape3"), up("XbleedRotShape4"),
    /* 65 */ click("FWDisolValveKorry"), click("AFTisolValveKorry"), click("CargoHotAirKorry"),
    /* 68 */ up("CargoFWDTempShape1"), up("CargoFWDTempShape1", W::Lower, true),
    /* 70 */ up("CargoAFTTempShape1"), up("CargoAFTTempShape1", W::Lower, true),
    /* 72 */ click("KorryManStart1"), click("KorryManStart2"),
    /* 74 */ click("GalleyKorry"), click("ElecGEN1Korry"), click("ElecGEN2Korry"),
    /* 77 */ click("ElecAPUgenKorry"), click("ElecExtPwrKorry"), click("BusTieKorry"),
    /* 80 */ click("ACessFeedKorry"), click("BAT1OnOffKorry"), click("BAT2OnOffKorry"),
    /* 83 */ click("ENG1hydPumpKorry", W::Upper), click("ENG2hydPumpKorry", W::Upper),
    /* 85 */ click("BlueHydPumpKorry", W::Upper), click("YellowHydPumpKorry", W::Upper),
    /* 87 */ click("PTUkorry", W::Upper),
    /* 88 */ click("fuelXfeedKorry", W::Upper), click("LtkPump1Korry", W::Upper),
    /* 90 */ click("LtkPump2Korry", W::Upper), click("CenterTankpump1Korry", W::Upper),
    /* 92 */ click("CenterTankPump2Korry", W::Upper), click("ModeSelKorry", W::Upper),
    /* 94 */ click("RtkPump1Korry", W::Upper), click("RtkPump2Korry", W::Upper),
    /* 96 */ up("ENG1masterSWshapeOn", W::Upper), up("ENG1masterSWshapeOff", W::Upper),
    /* 98 */ up("ENG2masterSWshapeOn", W::Upper), up("ENG2masterSWshapeOff", W::Upper),
    /* 100 */ up("CrankShape", W::Upper), up("NormShape", W::Upper), up("IGNshape", W::Upper),
    /* 103 */ up("PressManShapeUp"), up("PressModeSelAutoKorry"),
    // A mouse up over the control: the left button's click.
    /* 105 */ click("GndHPconnect"),
};
// clang-format on

// Lamp values by frame of each picture list.
constexpr std::int8_t kLitOnFrame1[4] = {0, 1, 0, 0}; // OFF lit on frame 1
// The index is the picture's frame and the entry is the lamp value sent for it, with 0 for dark.
// This list and the one above are opposites on frames 0 and 1, so choosing the wrong one inverts
// the lamp.
constexpr std::int8_t kLitOnFrame0[4] = {1, 0, 0, 0}; // ON (or OFF) lit on frame 0
// Frame 1 gives value 1 (ON) and frame 3 gives value 2 (AVAIL); the other frames are dark.
constexpr std::int8_t kApuStart[4] = {0, 1, 0, 2};    // ON, AVAIL
constexpr std::int8_t kExtPwr[4] = {0, 3, 0, 2};      // ON, AVAIL
constexpr std::int8_t kFaultRed[4] = {0, 2, 0, 0};
constexpr std::int8_t kXfeed[4] = {3, 1, 0, 2}; // ON and OPEN, ON, dark, OPEN

struct LampRow
{
    // Window and picture together form the key of a row; the source holds the item number and its
    // four values by frame.
    PanelWindow window;
    std::string_view picture;
    LampSource source;
};

// Taking the list by reference to an array of exactly four makes a list of another length fail to
// compile.
constexpr LampSource lamp(std::int32_t item, const std::int8_t (&v)[4])
{
    return {item, {v[0], v[1], v[2], v[3]}};
}

// Item numbers need not be unique or unbroken: item 11 is driven by a picture in each window, and
// 22 has no row. lampSource() returns the first match, so a second row with the same window and
// picture would have no effect.
const LampRow kLamps[] = {
    {W::Lower, "GalleyKorry", lamp(1, kLitOnFrame1)},
    {W::Lower, "BAT1OnOffKorry", lamp(2, kLitOnFrame1)},
    {W::Lower, "BAT2OnOffKorry", lamp(3, kLitOnFrame1)},
    {W::Lower, "ACessFeedKorry", lamp(4, kLitOnFrame1)},
    {W::Lower, "ElecGEN1Korry", lamp(5, kLitOnFrame0)},
    {W::Lower, "ElecGEN2Korry", lamp(6, kLitOnFrame0)},
    {W::Lower, "ElecAPUgenKorry", lamp(7, kLitOnFrame0)},
    {W::Lower, "BusTieKorry", lamp(8, kLitOnFrame0)},
    {W::Lower, "ElecExtPwrKorry", lamp(9, kExtPwr)},
    {W::Lower, "EMERgenFaultKorry", lamp(10, kFaultRed)},
    {W::Lower, "ElecRATautoKorry", lamp(11, kLitOnFrame0)},
    {W::Upper, "ElecRATkorry", lamp(11, kLitOnFrame0)},
    {W::Lower, "SYSkorry", lamp(12, kLitOnFrame1)},
    {W::Lower, "GSmodeKorry", lamp(13, kLitOnFrame0)},
    {W::Lower, "FlapModeKorry", lamp(14, kLitOnFrame0)},
    {W::Lower, "LDGf3Korry", lamp(15, kLitOnFrame0)},
    {W::Lower, "Pack1Korry", lamp(16, kLitOnFrame1)},
    {W::Lower, "PACK2Korry", lamp(17, kLitOnFrame1)},
    {W::Lower, "ENG1BleedKorry", lamp(18, kLitOnFrame1)},
    {W::Lower, "ENG2bleedKorry", lamp(19, kLitOnFrame1)},
    {W::Lower, "RamAirCondKorry", lamp(20, kLitOnFrame1)},
    {W::Lower, "APUbleedKorry", lamp(21, kLitOnFrame1)},
    {W::Lower, "HotAirKorry", lamp(23, kLitOnFrame1)},
    {W::Lower, "WingAIkorry", lamp(24, kLitOnFrame1)},
    {W::Lower, "ENG1AIkorry", lamp(25, kLitOnFrame1)},
    {W::Lower, "ENG2AIkorry", lamp(26, kLitOnFrame1)},
    {W::Lower, "PressModeSelAutoKorry", lamp(27, kLitOnFrame1)},
    {W::Lower, "DitchingOnKorry", lamp(28, kLitOnFrame0)},
    {W::Lower, "APUmasterSWkorry", lamp(29, kLitOnFrame1)},
    {W::Lower, "APUstartKorry", lamp(30, kApuStart)},
    {W::Lower, "FWDisolValveKorry", lamp(31, kLitOnFrame1)},
    {W::Lower, "AFTisolValveKorry", lamp(32, kLitOnFrame1)},
    {W::Lower, "CargoHotAirKorry", lamp(33, kLitOnFrame1)},
    {W::Lower, "KorryManStart1", lamp(34, kLitOnFrame0)},
    {W::Lower, "KorryManStart2", lamp(35, kLitOnFrame0)},
    {W::Upper, "ENG1hydPumpKorry", lamp(36, kLitOnFrame1)},
    {W::Upper, "ENG2hydPumpKorry", lamp(37, kLitOnFrame1)},
    {W::Upper, "BlueHydPumpKorry", lamp(38, kLitOnFrame1)},
    {W::Upper, "PTUkorry", lamp(39, kLitOnFrame1)},
    {W::Upper, "YellowHydPumpKorry", lamp(40, kLitOnFrame1)},
    {W::Upper, "fuelXfeedKorry", lamp(41, kXfeed)},
    {W::Upper, "LtkPump1Korry", lamp(42, kLitOnFrame1)},
    {W::Upper, "LtkPump2Korry", lamp(43, kLitOnFrame1)},
    {W::Upper, "RtkPump1Korry", lamp(44, kLitOnFrame1)},
    {W::Upper, "RtkPump2Korry", lamp(45, kLitOnFrame1)},
    {W::Upper, "CenterTankpump1Korry", lamp(46, kLitOnFrame1)},
    {W::Upper, "CenterTankPump2Korry", lamp(47, kLitOnFrame1)},
    {W::Upper, "ModeSelKorry", lamp(48, kLitOnFrame1)},
};

} // namespace

std::optional<HardwareKey> hardwareKey(int code)
{
    // Codes come from outside the program, so anything beyond the table yields no key instead of
    // reading past the array.
    if (code < 1 || code > kLastHardwareKey) return std::nullopt;
    // Codes start at 1 and the array at 0: code 24 reads entry 23, APUmasterSWkorry. A key
    // inserted in the middle of the table would shift every later code, so the order must match
    // the hardware's numbering.
    return kKeys[std::size_t(code - 1)];
}

const LampSource* lampSource(PanelWindow window, std::string_view picture)
{
    // The pointer returned leads into this static table, so it stays valid for the whole run and
    // the caller must not free it. Null means the picture drives no lamp, and names must match
    // exactly, including case.
    for (const LampRow& row : kLamps)
        if (row.window == window && row.picture == picture) return &row.source;
    return nullptr;
}

std::uint8_t hardwareByte(const OverheadState& s)
{
    std::uint8_t byte = 0;
    // The mode's number is used as the bit number: a mode of 2, if within the range, sets the
    // value 4. The range test keeps other modes from setting a bit or shifting by a bad amount.
    // The two flags below are added independently of the mode.
    if (s.AutoBrakeMode >= kAutoBrakeLo && s.AutoBrakeMode <= kAutoBrakeMax)
        byte |= std::uint8_t(1 << s.AutoBrakeMode);
    if (s.DecelLight) byte |= kDecelLightBit;
    if (s.AntiSkidOn) byte |= kAntiSkidBit;
    return byte;
}

std::uint16_t lampWord(const OverheadState& s, std::int32_t item)
{
    // The lamp's digits written behind its first digit, as decimal numbers.
    const auto behind = [](long first, long rest) {
        // Scale grows to the first power of ten above rest, so the first digit lands just in front
        // of it: 2 and 24 give scale 100 and 224. The comparison must include equality, or 1 and
        // 10 would give 20 instead of 110.
        long scale = 10;
        while (scale <= rest)
            scale *= 10;
        return static_cast<std::uint16_t>(first * scale + rest);
    };
    if (item == kBat1LampItem || item == kBat2LampItem) {
        const double volts = item == kBat1LampItem ? s.Bat1Volts : s.Bat2Volts;
        // Battery words carry tenths of a volt behind 5 or 6: 27.9 V gives 5279 for battery 1 and
        // 6279 for battery 2. This rounds while batteryLabel() cuts, so 27.96 V is sent as 280
        // though the label reads 27.9.
        return behind(item == kBat1LampItem ? 5 : 6, std::lround(volts * 10));
    }
    // An item outside the table counts as value 0, so it gives the word of a dark lamp. Entry 0 of
    // the table is not read.
    const std::int32_t value =
        item >= 1 && item < std::int32_t(s.LampTable.size()) ? s.LampTable[std::size_t(item)] : 0;
    // Adding 1 keeps the first digit from being 0, which would vanish from the number: item 24
    // gives 124 when dark and 224 at value 1. Values 0 to 3, as in the lists above, use digits 1
    // to 4 and stay clear of the batteries' 5 and 6.
    return behind(value + 1, item);
}

} // namespace overhead
