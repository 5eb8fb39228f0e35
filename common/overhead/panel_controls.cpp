/*
 * Lays out two overhead panel windows as compile-time tables and hands them out for reading. Small
 * constexpr helpers fill the rows of controls, so that buttons, click areas, knobs and guard parts
 * of one kind share the same field pattern. A control row points to its pictures by list value,
 * which pictureListInfo resolves to a picture file and size, and a guard part points to its guard
 * by name. The accessors pick a table by window and return spans, pointers or references into
 * static constant data, so results stay valid for the whole program and calls may come in any
 * order.
 */
#include "common/overhead/panel_controls.h"

namespace overhead {

namespace {

using K = ControlKind;
using L = PictureList;
using G = ControlGroup;

// Rows are plain aggregates filled by position: name, kind, rectangle, picture list, guard name,
// step, group, legend. The helpers keep that order in one place, so a change to the field order of
// PanelControl must be carried through them and through the rows written out with braces.
constexpr PanelControl button(std::string_view name, int x, int y, PictureList list,
                              std::string_view legend, ControlGroup group = G::None)
{
    // The guard field stays empty even for a button that sits under a guard. The row does not say
    // what covers it; the link is only the position of the guard's rows. RamAirCondKorry at (1100,
    // 70), for instance, lies under the body that starts at (1094, 62), so moving the button means
    // moving those rows too.
    return {name,  K::PushButton, {x, y, kPushButtonSize, kPushButtonSize}, list, {}, 0,
            group, legend};
}
// A rectangle without picture, guard, step or legend. Anything visible there comes from other rows
// or from the text tables, so an area has to be shifted by hand together with what it overlays.
constexpr PanelControl area(std::string_view name, int x, int y, int w, int h,
                            ControlGroup group = G::None)
{
    return {name, K::Area, {x, y, w, h}, L::None, {}, 0, group, {}};
}
// The step is the knob's travel in y from one position to the next, and the detent rows of the
// same switch must repeat x, y and step exactly. Switches with three detents use 10 and those with
// two use 20, so both kinds travel 20 in total: STROBE runs 722, 732, 742 and BEACON runs 722,
// 742.
constexpr PanelControl knob(std::string_view name, int x, int y, int step, std::string_view legend)
{
    // Both sides use kKnobSize, the same constant that sets the width and the last height in
    // detent, so the knob in its last position is exactly as high as the last click area.
    return {name, K::SwitchKnob, {x, y, kKnobSize, kKnobSize}, L::None, {}, step, G::None, legend};
}
// The click area of detent `i` of a switch whose knob sits at (x, y) in
// position 0: one step high, the last one as high as the knob.
constexpr PanelControl detent(std::string_view name, int x, int y, int step, int i, int count)
{
    // The area reaches 6 beyond the knob on the left and on the right, hence the added 12. Example
    // for STROBE at (421, 722) with step 10 and count 3: the areas start at x 415 and y 722, 732
    // and 742, the first two 10 high and the last kKnobSize high. They meet without overlapping,
    // so a point belongs to one detent only. A wrong count would give the full knob height to the
    // wrong detent or to none.
    return area(name, x - 6, y + i * step, kKnobSize + 12, i + 1 == count ? kKnobSize : step);
}
// In the tables the main body of a guard is 64 by 62 and starts 6 left of its button and 8 or 10
// above it. Lips and sides are further rows of this same kind, tied to the main body only by the
// equal guard name.
constexpr PanelControl body(std::string_view name, int x, int y, int w, int h,
                            std::string_view guard)
{
    return {name, K::GuardBody, {x, y, w, h}, L::None, guard, 0, G::None, {}};
}
// Differs from body in the kind alone, which lets users of the table tell the two apart. Strips
// end where the main body begins: 106 + 14 = 120 for EMER GEN. Some guards have one strip 64 wide,
// others two halves of 32 that share the guard name.
constexpr PanelControl strip(std::string_view name, int x, int y, int w, int h,
                             std::string_view guard)
{
    return {name, K::GuardStrip, {x, y, w, h}, L::None, guard, 0, G::None, {}};
}

// A guard over the push-button at (x, y) made of a strip, a body, a lip and
// sides: the names in that order, empty for parts it does not have.
struct GuardNames
{
    std::string_view strip1, strip2, body, lip, bottom, left, right, top;
};

// Parts that carry the same one of these names form one guard. Using the constants instead of
// repeating the literals makes a misspelt name a compile error rather than a part that silently
// belongs to no guard.
constexpr const char* kEmerGen = "EmerGenGuardClosed";
constexpr const char* kRamAir = "RamAirGuardClosed";
constexpr const char* kDitching = "DitchingGuardClosed";
constexpr const char* kManStart1 = "ManStart1GuardClosed";
constexpr const char* kManStart2 = "ManStart2GuardClosed";
constexpr const char* kRat = "RatGuardClosed";
constexpr const char* kBluePump = "BluePumpGuardClosed";

// clang-format off
constexpr PanelControl kLower[] = {
    // ELEC: the voltmeters inside the box's border (x 20), each over its BAT
    // push-button; "28.0 V" takes about 102 of their 110 at the label font.
    {"Bat1Label", K::BatteryLabel, {25, 62, 110, 32}},
    {"Bat2Label", K::BatteryLabel, {139, 62, 110, 32}},
    button("BAT1OnOffKorry", 54, 130, L::KorryOFFfaultList, "BAT 1"),
    button("BAT2OnOffKorry", 168, 130, L::KorryOFFfaultList, "BAT 2"),
    button("GalleyKorry", 246, 130, L::KorryOFFfaultList, "GALY & CAB"),
    button("ACessFeedKorry", 330, 130, L::KorryALTNoffList, "AC ESS FEED"),
    button("EMERgenFaultKorry", 410, 130, L::KorryFaultRedList, "EMER GEN"),
    button("ElecRATautoKorry", 490, 130, L::KorryONlist, "RAT & EMER GEN"),
    strip("ELECratGuardShape1", 484, 106, 32, 14, kEmerGen),
    strip("ELECratGuardShape2", 516, 106, 32, 14, kEmerGen),
    body("ELECratGuardShape", 484, 120, 64, 62, kEmerGen),
    body("ELECratGuardShape3", 484, 182, 64, 6, kEmerGen),
    button("ElecGEN1Korry", 36, 235, L::KorryOffList, "GEN 1"),
    button("ElecAPUgenKorry", 146, 235, L::KorryOffList, "APU GEN"),
    button("BusTieKorry", 256, 235, L::KorryOffList, "BUS TIE"),
    button("ElecExtPwrKorry", 366, 235, L::KorryAPUlist, "EXT PWR"),
    button("ElecGEN2Korry", 476, 235, L::KorryOffList, "GEN 2"),

    // AIR COND
    area("CockPitTempShape1", 620, 60, 50, 50),
    area("CockPitTempShape2", 602, 106, 16, 16),
    area("CockPitTempShape3", 637, 40, 16, 16),
    area("CockPitTempShape4", 672, 106, 16, 16),
    area("FWDTempShape1", 720, 60, 50, 50),
    area("FWDTempShape2", 702, 106, 16, 16),
    area("FWDTempShape3", 737, 40, 16, 16),
    area("FWDTempShape4", 772, 106, 16, 16),
    area("AFTTempShape1", 820, 60, 50, 50),
    area("AFTTempShape2", 802, 106, 16, 16),
    area("AFTTempShape3", 837, 40, 16, 16),
    area("AFTTempShape4", 872, 106, 16, 16),
    {"PackFlowPict", K::Selector, {920, 44, 60, 66}, L::PackFlowList},
    area("PackFlowShape", 920, 44, 60, 66),
    area("PackFlowShape1", 904, 114, 24, 14),
    area("PackFlowShape2", 937, 116, 26, 14),
    area("PackFlowShape3", 972, 114, 24, 14),
    button("HotAirKorry", 1010, 70, L::KorryOFFfaultList, "HOT AIR"),
    button("RamAirCondKorry", 1100, 70, L::korryONfaultList, "RAM AIR"),
    strip("RamAirCondShape1", 1094, 50, 32, 12, kRamAir),
    strip("RamAirCondShape2", 1126, 50, 32, 12, kRamAir),
    body("RamAirCondShape", 1094, 62, 64, 62, kRamAir),
    body("RamAirCondShape3", 1094, 124, 64, 6, kRamAir),
    body("RamAirCondShape4", 1088, 130, 76, 4, kRamAir),
    body("RamAirCondShape5", 1088, 50, 6, 80, kRamAir),
    body("RamAirCondShape6", 1158, 50, 6, 80, kRamAir),
    button("Pack1Korry", 620, 235, L::KorryOFFfaultList, "PACK 1"),
    button("ENG1BleedKorry", 700, 235, L::KorryOFFfaultList, "ENG 1 BLEED"),
    {"XbleeRotPic", K::Selector, {775, 225, 82, 45}, L::xbleedrotlist, {}, 0, G::None, "X BLEED"},
    area("XbleedROTSHAPE1", 795, 225, 42, 45),
    area("XBLEEDrotShape2", 765, 274, 28, 14),
    area("XbleedShape3", 802, 274, 28, 14),
    area("XbleedRotShape4", 839, 274, 28, 14),
    button("APUbleedKorry", 880, 235, L::korryONfaultList, "APU BLEED"),
    button("ENG2bleedKorry", 960, 235, L::KorryOFFfaultList, "ENG 2 BLEED"),
    button("PACK2Korry", 1040, 235, L::KorryOFFfaultList, "PACK 2"),
    area("GndHPconnect", 1110, 240, 56, 40),

    // ANTI ICE
    button("WingAIkorry", 1232, 70, L::korryONfaultList, "WING"),
    button("ENG1AIkorry", 1337, 70, L::korryONfaultList, "ENG 1"),
    button("ENG2AIkorry", 1442, 70, L::korryONfaultList, "ENG 2"),

    // CARGO HEAT
    area("CargoFWDTempShape1", 1258, 200, 44, 44),
    area("CargoFWDTempShape2", 1242, 240, 14, 14),
    area("CargoFWDTempShape3", 1273, 184, 14, 14),
    area("CargoFWDTempShape4", 1304, 240, 14, 14),
    area("CargoAFTTempShape1", 1418, 200, 44, 44),
    area("CargoAFTTempShape2", 1402, 240, 14, 14),
    area("CargoAFTTempShape3", 1433, 184, 14, 14),
    area("CargoAFTTempShape4", 1464, 240, 14, 14),
    button("CargoHotAirKorry", 1232, 330, L::KorryOFFfaultList, "HOT AIR"),
    button("FWDisolValveKorry", 1337, 330, L::KorryOFFfaultList, "FWD ISOL"),
    button("AFTisolValveKorry", 1442, 330, L::KorryOFFfaultList, "AFT ISOL"),

    // GPWS
    button("SYSkorry", 40, 380, L::KorryOFFfaultList, "SYS"),
    button("GSmodeKorry", 130, 380, L::KorryOffList, "G/S MODE"),
    button("FlapModeKorry", 220, 380, L::KorryOffList, "FLAP MODE"),
    button("LDGf3Korry", 310, 380, L::KorryONlist, "LDG FLAP 3"),

    // APU
    button("APUmasterSWkorry", 60, 540, L::korryONfaultList, "MASTER SW"),
    button("APUstartKorry", 160, 540, L::KorryAPUlist, "START"),

    // ENG MAN START
    button("KorryManStart1", 480, 400, L::KorryONlist, "ENG 1"),
    strip("ManStartShape1", 474, 378, 64, 14, kManStart1),
    body("ManStartShape", 474, 392, 64, 62, kManStart1),
    body("ManStartShape2", 474, 454, 64, 6, kManStart1),
    body("ManStartShape3", 468, 378, 6, 82, kManStart1),
    body("ManStartShape4", 538, 378, 6, 82, kManStart1),
    body("ManStartShape5", 468, 460, 76, 4, kManStart1),
    body("ManStartShape6", 474, 372, 64, 6, kManStart1),
    button("KorryManStart2", 600, 400, L::KorryONlist, "ENG 2"),
    strip("ManStart2Shape1", 594, 378, 64, 14, kManStart2),
    body("ManStart2Shape", 594, 392, 64, 62, kManStart2),
    body("ManStart2Shape2", 594, 454, 64, 6, kManStart2),
    body("ManStart2Shape3", 588, 378, 6, 82, kManStart2),
    body("ManStart2Shape4", 658, 378, 6, 82, kManStart2),
    body("ManStart2Shape5", 588, 460, 76, 4, kManStart2),
    body("ManStart2Shape6", 594, 372, 64, 6, kManStart2),

    // CABIN PRESS
    area("LDGelevShape", 750, 400, 56, 56),
    area("LDGelevAutoShape", 758, 374, 40, 16),
    button("PressModeSelAutoKorry", 850, 400, L::KorryMANlist, "MODE SEL"),
    button("DitchingOnKorry", 990, 400, L::KorryONlist, "DITCHING"),
    strip("DitchingShape1", 984, 378, 64, 14, kDitching),
    body("DitchingShape", 984, 392, 64, 62, kDitching),
    body("DitchingShape2", 984, 454, 64, 6, kDitching),
    body("DitchingShape3", 978, 378, 6, 82, kDitching),
    body("DitchingShape4", 1048, 378, 6, 82, kDitching),
    body("DitchingShape5", 978, 460, 76, 4, kDitching),
    body("DitchingShape6", 984, 372, 64, 6, kDitching),
    knob("PressManShape", 871, 607, 10, "MAN V/S CTL"),
    area("PressManShapeUp", 855, 582, 50, 24),
    area("PressManShapeDN", 855, 647, 50, 24),

    // EXT LT
    knob("StrobeSwitchShape", 421, 722, 10, "STROBE"),
    detent("StrobeONshape", 421, 722, 10, 0, 3),
    detent("StrobeAutoShape", 421, 722, 10, 1, 3),
    detent("StrobeOFFshape", 421, 722, 10, 2, 3),
    knob("BeaconShape", 498, 722, 20, "BEACON"),
    detent("BeaconONshape", 498, 722, 20, 0, 2),
    detent("BeaconOffShape", 498, 722, 20, 1, 2),
    knob("WingLTshape", 587, 722, 20, "WING"),
    detent("WingLtONShape", 587, 722, 20, 0, 2),
    detent("WingLtOffShape", 587, 722, 20, 1, 2),
    knob("NAVlightShape", 667, 722, 20, "NAV & LOGO"),
    detent("NavLTshapeON", 667, 722, 20, 0, 2),
    detent("NavLtShapeOFF", 667, 722, 20, 1, 2),
    knob("RWYtOffShape", 427, 820, 20, "RWY TURN OFF"),
    detent("RWYtOffShapeON", 427, 820, 20, 0, 2),
    detent("RWYtOffShapeOFF", 427, 820, 20, 1, 2),
    knob("LDGltLShape", 498, 820, 10, "LAND L"),
    detent("LDGltLShapeON", 498, 820, 10, 0, 3),
    detent("LDGltLShapeOFF", 498, 820, 10, 1, 3),
    detent("LDGltLShapeRETRACT", 498, 820, 10, 2, 3),
    knob("LDGltRShape", 590, 820, 10, "LAND R"),
    detent("LDGltRShapeON", 590, 820, 10, 0, 3),
    detent("LDGltRShapeOFF", 590, 820, 10, 1, 3),
    detent("LDGltRShapeRETRACT", 590, 820, 10, 2, 3),
    knob("NoseLTshape", 667, 820, 10, "NOSE"),
    detent("NoseLTshapeTO", 667, 820, 10, 0, 3),
    detent("NoseLTshapeTAXI", 667, 820, 10, 1, 3),
    detent("NoseLTshapeOFF", 667, 820, 10, 2, 3),

    // SIGNS
    knob("SeatBeltSignShape", 863, 820, 20, "SEAT BELTS"),
    detent("SeatBeltSignShapeOn", 863, 820, 20, 0, 2),
    detent("SeatBeltSignShapeOFF", 863, 820, 20, 1, 2),
    knob("NoSmokingSignShape", 931, 818, 10, "NO SMOKING"),
    detent("NoSmokingSignShapeOn", 931, 818, 10, 0, 3),
    detent("NoSmokingSignShapeAuto", 931, 818, 10, 1, 3),
    detent("NoSmokingSignShapeOFF", 931, 818, 10, 2, 3),
};

// The ELECratGuardShape names appear here and in the lower table, with kRat here and kEmerGen
// there, so a control name identifies a control only together with its window. Rows under BRAKES
// carry the Autobrake group and rows under ENG the EngineStart group; a new row there needs the
// group argument, since the helpers default to none. The four areas after StartPic lie inside its
// 323 by 203 rectangle.
constexpr PanelControl kUpper[] = {
    // FUEL
    button("LtkPump1Korry", 50, 180, L::KorryOFFfaultList, "L TK 1"),
    button("LtkPump2Korry", 120, 180, L::KorryOFFfaultList, "L TK 2"),
    button("fuelXfeedKorry", 275, 80, L::KorryOpenlist, "X FEED"),
    button("CenterTankpump1Korry", 240, 180, L::KorryOFFfaultList, "CTR TK 1"),
    button("CenterTankPump2Korry", 310, 180, L::KorryOFFfaultList, "CTR TK 2"),
    button("ModeSelKorry", 275, 270, L::KorryMANlist, "MODE SEL"),
    button("RtkPump1Korry", 440, 180, L::KorryOFFfaultList, "R TK 1"),
    button("RtkPump2Korry", 510, 180, L::KorryOFFfaultList, "R TK 2"),

    // HYD
    button("ENG1hydPumpKorry", 670, 180, L::KorryOFFfaultList, "ENG 1 PUMP"),
    button("ElecRATkorry", 790, 80, L::KorryONlist, "RAT MAN ON"),
    strip("ELECratGuardShape1", 784, 56, 32, 14, kRat),
    strip("ELECratGuardShape2", 816, 56, 32, 14, kRat),
    body("ELECratGuardShape", 784, 70, 64, 62, kRat),
    body("ELECratGuardShape3", 784, 132, 64, 6, kRat),
    button("BlueHydPumpKorry", 790, 210, L::KorryOFFfaultList, "BLUE ELEC PUMP"),
    strip("ELECbluePumGuardShape1", 784, 188, 64, 14, kBluePump),
    body("ELECbluePumGuardShape", 784, 202, 64, 62, kBluePump),
    body("ELECbluePumGuardShape2", 784, 264, 64, 6, kBluePump),
    body("ELECbluePumGuardShape3", 778, 188, 6, 82, kBluePump),
    body("ELECbluePumGuardShape4", 848, 188, 6, 82, kBluePump),
    body("ELECbluePumGuardShape5", 778, 270, 76, 4, kBluePump),
    body("ELECbluePumGuardShape6", 784, 182, 64, 6, kBluePump),
    button("PTUkorry", 910, 180, L::KorryOFFfaultList, "PTU"),
    button("YellowHydPumpKorry", 910, 280, L::korryONfaultList, "YELLOW ELEC PUMP"),
    button("ENG2hydPumpKorry", 1020, 180, L::KorryOFFfaultList, "ENG 2 PUMP"),

    // BRAKES
    button("AUTObrkLOkorry", 1140, 100, L::AutoBRKkorryList, "LO", G::Autobrake),
    button("AUTObrkMEDkorry", 1210, 100, L::AutoBRKkorryList, "MED", G::Autobrake),
    button("AUTObrkMAXkorry", 1280, 100, L::AutoBRKkorryList, "MAX", G::Autobrake),
    {"BrakePic", K::FixedPicture, {1352, 60, 110, 130}, L::None, {}, 0, G::Autobrake},
    {"AskidShape", K::Lever, {1394, 105, 21, 19}, L::None, {}, 0, G::Autobrake},
    area("AskidONshape", 1362, 98, 30, 22, G::Autobrake),
    area("AskidOFFshape", 1362, 124, 30, 22, G::Autobrake),

    // ENG
    {"KorryENG1", K::FixedPicture, {1156, 256, 44, 44}, L::None, {}, 0, G::EngineStart, "FIRE 1"},
    {"ENG1masterSWPic", K::MasterSwitch, {1208, 253, 30, 40}, L::None, {}, 0, G::EngineStart,
     "MASTER 1"},
    area("ENG1masterSWshapeOn", 1244, 250, 36, 32, G::EngineStart),
    area("ENG1masterSWshapeOff", 1244, 292, 36, 32, G::EngineStart),
    {"KorryENG2", K::FixedPicture, {1300, 256, 44, 44}, L::None, {}, 0, G::EngineStart, "FIRE 2"},
    {"ENG2masterSWPic", K::MasterSwitch, {1358, 253, 30, 40}, L::None, {}, 0, G::EngineStart,
     "MASTER 2"},
    area("ENG2masterSWshapeOn", 1394, 250, 36, 32, G::EngineStart),
    area("ENG2masterSWshapeOff", 1394, 292, 36, 32, G::EngineStart),
    {"StartPic", K::StartPanel, {1140, 360, 323, 203}, L::StartPicList, {}, 0, G::EngineStart},
    area("CrankShape", 1160, 400, 80, 40, G::EngineStart),
    area("NormShape", 1262, 372, 80, 36, G::EngineStart),
    area("IGNshape", 1364, 400, 80, 40, G::EngineStart),
    area("StartModeShape", 1262, 430, 80, 80, G::EngineStart),
};

// The first and last rows have fixed places: pictureListInfo falls back to the first, and
// compiledPictureLists cuts off both ends by position. New lists therefore go in between; the
// order there is free because the lookup compares the list value. Picture sizes need not match the
// control: X BLEED is 165 by 90 here but 82 by 45 in its row.
constexpr PictureListInfo kLists[] = {
    {L::None, "", 0, 0, 0},
    {L::KorryOFFfaultList, "ovhd-korry-off-fault.png", 60, 60, 3},
    {L::korryONfaultList, "ovhd-korry-on-fault.png", 60, 60, 3},
    {L::KorryONlist, "ovhd-korry-on.png", 60, 60, 2},
    {L::KorryOffList, "ovhd-korry-off.png", 60, 60, 2},
    {L::KorryAPUlist, "ovhd-korry-apu.png", 60, 60, 4},
    {L::KorryMANlist, "ovhd-korry-man.png", 60, 60, 3},
    {L::KorryALTNoffList, "ovhd-korry-altn.png", 60, 60, 3},
    {L::KorryFaultRedList, "ovhd-korry-fault-red.png", 60, 60, 2},
    {L::KorryOpenlist, "ovhd-korry-open.png", 60, 60, 4},
    {L::AutoBRKkorryList, "ovhd-korry-autobrake.png", 60, 60, 3},
    {L::xbleedrotlist, "ovhd-xbleed.png", 165, 90, 3},
    {L::PackFlowList, "ovhd-pack-flow.png", 119, 130, 3},
    {L::StartPicList, "", 323, 203, 3},
};

// Plates use the same window coordinates as the controls, not an origin of their own. Nothing
// links a control to its plate, so moving a plate leaves its controls and texts behind.
constexpr PanelPlate kLowerPlates[] = {
    {"ELEC", {20, 20, 560, 290}},        {"AIR COND", {600, 20, 580, 290}},
    {"ANTI ICE", {1200, 20, 347, 130}},  {"CARGO HEAT", {1200, 160, 347, 250}},
    {"GPWS", {20, 330, 400, 130}},       {"APU", {20, 480, 260, 150}},
    {"ENG MAN START", {440, 330, 260, 160}}, {"CABIN PRESS", {720, 330, 380, 338}},
    {"EXT LT", {380, 676, 390, 214}},    {"SIGNS", {820, 676, 180, 214}},
};
// BRAKES and ENG share one column, x 1120 to 1480: the first ends at y 216 and the second starts
// at 226, so BRAKES can grow by less than 10 before they touch.
constexpr PanelPlate kUpperPlates[] = {
    {"FUEL", {20, 20, 600, 330}},
    {"HYD", {640, 20, 460, 330}},
    {"BRAKES", {1120, 20, 360, 196}},
    {"ENG", {1120, 226, 360, 429}},
};

// Switch captions are placed by hand relative to their knobs: x is the knob's plus 23, and y is
// the knob's plus 14 and 34 for two positions, or plus 12, 22 and 34 for three. BEACON at (498,
// 722) thus has ON at (521, 736) and OFF at (521, 756). A moved knob needs its captions moved by
// the same amount.
constexpr PanelText kLowerTexts[] = {
    {"COCKPIT", 618, 140, 10}, {"FWD CABIN", 712, 140, 10}, {"AFT CABIN", 812, 140, 10},
    {"C", 604, 133, 9}, {"H", 674, 133, 9}, {"C", 704, 133, 9}, {"H", 774, 133, 9},
    {"C", 804, 133, 9}, {"H", 874, 133, 9},
    {"PACK FLOW", 922, 38, 10}, {"LO", 908, 138, 9}, {"NORM", 936, 140, 9}, {"HI", 978, 138, 9},
    {"SHUT", 766, 298, 9}, {"AUTO", 803, 298, 9}, {"OPEN", 840, 298, 9},
    {"GND HP", 1114, 232, 10},
    {"FWD", 1266, 268, 10}, {"AFT", 1428, 268, 10},
    {"C", 1242, 266, 9}, {"H", 1306, 266, 9}, {"C", 1402, 266, 9}, {"H", 1466, 266, 9},
    {"LDG ELEV", 752, 476, 10}, {"AUTO", 764, 370, 9},
    {"UP", 912, 600, 9}, {"DN", 912, 664, 9},
    {"ON", 444, 734, 8}, {"AUTO", 444, 744, 8}, {"OFF", 444, 756, 8},
    {"ON", 521, 736, 8}, {"OFF", 521, 756, 8},
    {"ON", 610, 736, 8}, {"OFF", 610, 756, 8},
    {"ON", 690, 736, 8}, {"OFF", 690, 756, 8},
    {"ON", 450, 834, 8}, {"OFF", 450, 854, 8},
    {"ON", 521, 832, 8}, {"OFF", 521, 842, 8}, {"RETR", 521, 854, 8},
    {"ON", 613, 832, 8}, {"OFF", 613, 842, 8}, {"RETR", 613, 854, 8},
    {"T.O", 690, 832, 8}, {"TAXI", 690, 842, 8}, {"OFF", 690, 854, 8},
    {"ON", 886, 834, 8}, {"OFF", 886, 854, 8},
    {"ON", 954, 830, 8}, {"AUTO", 954, 840, 8}, {"OFF", 954, 852, 8},
};
// The ON and OFF captions of the master switches sit 22 below the top of their click areas: 250
// gives 272 and 292 gives 314. They must follow those areas when they move.
constexpr PanelText kUpperTexts[] = {
    {"L TK PUMPS", 64, 150, 10}, {"CTR TK PUMPS", 244, 150, 10}, {"R TK PUMPS", 454, 150, 10},
    {"AUTO BRK", 1150, 62, 11},
    {"ON", 1366, 94, 9}, {"OFF", 1364, 158, 9},
    {"ON", 1250, 272, 10}, {"OFF", 1248, 314, 10},
    {"ON", 1400, 272, 10}, {"OFF", 1398, 314, 10},
};
// clang-format on

} // namespace

// The result refers to a row of the static table, so callers may keep the reference.
const PictureListInfo& pictureListInfo(PictureList list)
{
    // A linear search is enough for 14 rows and frees the table from following the order of the
    // enum values.
    for (const PictureListInfo& info : kLists)
        if (info.list == list) return info;
    // A list value without a row gets the none entry with zero sizes, so the caller sees no
    // difference between a forgotten row and a control without pictures.
    return kLists[0];
}

// With 14 rows the span starts at index 1 and holds 12, from KorryOFFfaultList to PackFlowList.
// The cut goes by position, so a row appended after StartPicList would be dropped and StartPicList
// would slip in.
std::span<const PictureListInfo> compiledPictureLists()
{
    // Every list but the none entry and the start panel's.
    return std::span<const PictureListInfo>(kLists).subspan(1, std::size(kLists) - 2);
}

// The span carries the table's length and keeps its row order, so added rows reach callers without
// a count to update.
std::span<const PanelControl> panelControls(PanelWindow window)
{
    // Only Lower is tested; any other window value gets the upper table, as in the plate and text
    // accessors below.
    if (window == PanelWindow::Lower) return kLower;
    return kUpper;
}

// Finds a control by exact, case-sensitive name within one window. The spelling of names varies,
// as in GalleyKorry and SYSkorry, so callers must copy it from the table. If a name occurred twice
// in a window, the first row would win.
const PanelControl* panelControl(PanelWindow window, std::string_view name)
{
    // The loop variable must stay a reference: with a copy, the returned address would point to a
    // local that is gone after the return.
    for (const PanelControl& c : panelControls(window))
        if (c.name == name) return &c;
    // An unknown name, or one that exists only in the other window, ends here, so callers must
    // check for null before using the result.
    return nullptr;
}

// Gives the titled background rectangles of a window, in the coordinates that panelControls uses,
// so both can be drawn with one scale and offset.
std::span<const PanelPlate> panelPlates(PanelWindow window)
{
    if (window == PanelWindow::Lower) return kLowerPlates;
    return kUpperPlates;
}

// Holds just the free-standing captions; legends that belong to a control travel in its own row
// from panelControls.
std::span<const PanelText> panelTexts(PanelWindow window)
{
    if (window == PanelWindow::Lower) return kLowerTexts;
    return kUpperTexts;
}

} // namespace overhead
