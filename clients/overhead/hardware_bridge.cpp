#include "clients/overhead/hardware_bridge.h"

#include "clients/overhead/brakes.h"

#include <array>
#include <cmath>
#include <string>

namespace overhead {

namespace {

using W = PanelWindow;
using K = HardwareKey;

constexpr K click(std::string_view name, W w = W::Lower)
{
    return {w, name, K::Click};
}
constexpr K up(std::string_view name, W w = W::Lower, bool right = false)
{
    return {w, name, K::Release, right};
}
constexpr K down(std::string_view name)
{
    return {W::Lower, name, K::Press};
}

// Codes 1 to 105, in order.
constexpr std::array<K, kLastHardwareKey> kKeys = {
    click("WingAIkorry"), click("ENG1AIkorry"), click("ENG2AIkorry"), up("StrobeONshape"),
    up("StrobeOFFshape"), up("StrobeAutoShape"), up("BeaconONshape"), up("BeaconOffShape"),
    up("WingLtONShape"), up("WingLtOffShape"), up("NavLTshapeON"), up("NavLtShapeOFF"),
    up("RWYtOffShapeON"), up("RWYtOffShapeOFF"), up("LDGltLShapeON"), up("LDGltLShapeOFF"),
    up("LDGltLShapeRETRACT"), up("LDGltRShapeON"), up("LDGltRShapeOFF"), up("LDGltRShapeRETRACT"),
    up("NoseLTshapeTO"), up("NoseLTshapeTAXI"), up("NoseLTshapeOFF"), click("APUmasterSWkorry"),
    click("APUstartKorry"), // 24, 25
    down("PressManShapeUp"), down("PressManShapeDN"), down("PressModeSelAutoKorry"),
    up("LDGelevAutoShape"), up("LDGelevShape"), up("LDGelevShape", W::Lower, true), // 29 to 31
    click("DitchingOnKorry"), up("SeatBeltSignShapeOn"), up("SeatBeltSignShapeOFF"),
    up("NoSmokingSignShapeOn"), up("NoSmokingSignShapeOFF"), up("NoSmokingSignShapeAuto"),
    click("ElecRATautoKorry"), // 38
    click("SYSkorry"), click("GSmodeKorry"), click("FlapModeKorry"), click("LDGf3Korry"),
    up("PackFlowShape1"), up("PackFlowShape2"), up("PackFlowShape3"), // 43 to 45
    click("Pack1Korry"), click("PACK2Korry"), click("ENG1BleedKorry"), click("ENG2bleedKorry"),
    click("APUbleedKorry"), click("RamAirCondKorry"), click("HotAirKorry"), // 51, 52
    up("CockPitTempShape1"), up("CockPitTempShape1", W::Lower, true), up("CockPitTempShape3"),
    up("FWDTempShape1"), up("FWDTempShape1", W::Lower, true), up("FWDTempShape3"),
    up("AFTTempShape1"), up("AFTTempShape1", W::Lower, true), up("AFTTempShape3"), // 59 to 61
    up("XBLEEDrotShape2"), up("XbleedShape3"), up("XbleedRotShape4"), click("FWDisolValveKorry"),
    click("AFTisolValveKorry"), click("CargoHotAirKorry"), // 65 to 67
    up("CargoFWDTempShape1"), up("CargoFWDTempShape1", W::Lower, true), up("CargoAFTTempShape1"),
    up("CargoAFTTempShape1", W::Lower, true), // 70, 71
    click("KorryManStart1"), click("KorryManStart2"), click("GalleyKorry"), click("ElecGEN1Korry"),
    click("ElecGEN2Korry"), // 74 to 76
    click("ElecAPUgenKorry"), click("ElecExtPwrKorry"), click("BusTieKorry"),
    click("ACessFeedKorry"), click("BAT1OnOffKorry"), click("BAT2OnOffKorry"), // 80 to 82
    click("ENG1hydPumpKorry", W::Upper), click("ENG2hydPumpKorry", W::Upper),
    click("BlueHydPumpKorry", W::Upper), click("YellowHydPumpKorry", W::Upper),
    click("PTUkorry", W::Upper), // 87
    click("fuelXfeedKorry", W::Upper), click("LtkPump1Korry", W::Upper),
    click("LtkPump2Korry", W::Upper), click("CenterTankpump1Korry", W::Upper),
    click("CenterTankPump2Korry", W::Upper), click("ModeSelKorry", W::Upper),
    click("RtkPump1Korry", W::Upper), click("RtkPump2Korry", W::Upper), // 95
    up("ENG1masterSWshapeOn", W::Upper), up("ENG1masterSWshapeOff", W::Upper),
    up("ENG2masterSWshapeOn", W::Upper), up("ENG2masterSWshapeOff", W::Upper),
    up("CrankShape", W::Upper), up("NormShape", W::Upper), up("IGNshape", W::Upper), // 102
    up("PressManShapeUp"), up("PressModeSelAutoKorry"),
    // A mouse up over the control: the left button's click.
    click("GndHPconnect"), // 105
};

// Lamp values by frame of each picture list.
constexpr std::int8_t kLitOnFrame1[4] = {0, 1, 0, 0}; // OFF lit on frame 1
constexpr std::int8_t kLitOnFrame0[4] = {1, 0, 0, 0}; // ON (or OFF) lit on frame 0
constexpr std::int8_t kApuStart[4] = {0, 1, 0, 2};    // ON, AVAIL
constexpr std::int8_t kExtPwr[4] = {0, 3, 0, 2};      // ON, AVAIL
constexpr std::int8_t kFaultRed[4] = {0, 2, 0, 0};
constexpr std::int8_t kXfeed[4] = {3, 1, 0, 2}; // ON and OPEN, ON, dark, OPEN

struct LampRow
{
    PanelWindow window;
    std::string_view picture;
    LampSource source;
};

constexpr LampSource lamp(std::int32_t item, const std::int8_t (&v)[4])
{
    return {item, {v[0], v[1], v[2], v[3]}};
}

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
    if (code < 1 || code > kLastHardwareKey) return std::nullopt;
    return kKeys[std::size_t(code - 1)];
}

const LampSource* lampSource(PanelWindow window, std::string_view picture)
{
    for (const LampRow& row : kLamps)
        if (row.window == window && row.picture == picture) return &row.source;
    return nullptr;
}

std::uint8_t hardwareByte(const OverheadState& s)
{
    std::uint8_t byte = 0;
    if (s.AutoBrakeMode >= kAutoBrakeLo && s.AutoBrakeMode <= kAutoBrakeMax)
        byte |= std::uint8_t(1 << s.AutoBrakeMode);
    if (s.DecelLight) byte |= kDecelLightBit;
    if (s.AntiSkidOn) byte |= kAntiSkidBit;
    return byte;
}

std::uint16_t lampWord(const OverheadState& s, std::int32_t item)
{
    std::string text;
    if (item == kBat1LampItem || item == kBat2LampItem) {
        const double volts = item == kBat1LampItem ? s.Bat1Volts : s.Bat2Volts;
        text = (item == kBat1LampItem ? "5" : "6") + std::to_string(std::lround(volts * 10));
    } else {
        const std::int32_t value = item >= 1 && item < std::int32_t(s.LampTable.size())
                                       ? s.LampTable[std::size_t(item)]
                                       : 0;
        text = std::to_string(value + 1) + std::to_string(item);
    }
    return std::uint16_t(std::stoul(text));
}

} // namespace overhead
