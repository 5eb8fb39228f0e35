/*
 * Holds the table that ties each rectangle of the panel to the keys it sends, and answers which
 * area lies at a point or has a given name. Rectangles are in design pixels, so a caller with a
 * resized window must scale positions back first. Both searches walk the table from the top and
 * stop at the first match, which makes row order matter where rectangles overlap. Once an area is
 * found, keyFor picks between its two keys by mouse button.
 */
#include "clients/fcu/fcu_areas.h"

namespace fcu {

namespace {

using enum wire::FcuKey; // the enum itself: clang takes no alias here
// Short names that keep the rows readable: Up sends when the button is released, Down as soon as
// it is pressed.
constexpr auto Up = AreaEvent::Release;
constexpr auto Down = AreaEvent::Press;
// Marks a row without a pull key, which keyFor takes to mean that the area is no knob.
constexpr std::nullopt_t None = std::nullopt;

} // namespace

// clang-format off
const std::array<FcuArea, kFcuAreaCount> kFcuAreas{{
    // FCU knobs: push / pull, and the wheel.
    {"IASsel",  600, 139, 75, 77, Up, SPDMANAGED, SPDSEL, WheelUse::Keys, IASplus, IASminus},
    {"HDGsel",  755, 139, 75, 77, Up, HDGMANAGED, HDGSEL, WheelUse::Keys, HDGplus, HDGminus},
    {"ALTsel", 1115, 140, 75, 77, Up, ALTMANAGED, ALTSEL, WheelUse::Keys, ALTplus, ALTminus},
    {"VSshape",1313, 138, 75, 77, Up, VSpush, VSpull, WheelUse::Keys, VSplus, VSminus},
    {"CentShape", 1096, 111, 28, 24, Up, ALTcent, None},
    {"Millshape", 1177, 112, 37, 22, Up, ALTmill, None},
    {"Shape6",  540, 116, 27, 27, Up, SPDMACH, None},
    {"Shape7",  966, 117, 27, 27, Up, HDGTK, None},
    {"AP1shape", 899, 167, 75, 72, Up, AP1, None},
    {"AP2shape", 984, 168, 75, 72, Up, AP1, None},
    {"ATHRshape", 941, 243, 75, 72, Up, ATHR, None},
    {"LOCshape", 761, 262, 75, 48, Up, LOC, None},
    {"APPRshape", 1305, 263, 75, 48, Up, APPR, None},
    // EFIS control panel.
    {"CSTRshape", 148, 39, 75, 48, Up, CSTR, None},
    {"WPTshape",  221, 37, 75, 48, Up, WPT, None},
    {"VORshape",  295, 38, 75, 48, Up, VOR, None},
    {"NDBshape",  368, 38, 75, 48, Up, NDB, None},
    {"ARPTshape", 440, 38, 75, 48, Up, ARPT, None},
    {"FDshape",   9, 260, 75, 48, Up, FD, None},
    {"ILSshape", 86, 258, 75, 48, Up, ILS, None},
    {"ILSmodeShape", 185, 157, 33, 23, Up, ILSmode, None},
    {"VORmodeShape", 204, 111, 33, 23, Up, VORmode, None},
    {"NAVmodeShape", 249,  97, 33, 23, Up, NAVmode, None},
    {"ARCmodeShape", 290, 110, 33, 23, Up, ARCmode, None},
    {"PlanModeShape", 320, 158, 33, 23, Up, PLANmode, None},
    {"Shape40", 236, 136, 59, 66, Up, NDmodePlus, NDmodeMinus},
    {"Shape41", 370, 156, 23, 23, Up, NDscale10, None},
    {"Shape42", 386, 110, 26, 23, Up, NDscale20, None},
    {"Shape43", 424,  96, 33, 23, Up, NDscale40, None},
    {"Shape44", 465, 109, 33, 23, Up, NDscale80, None},
    {"Shape45", 495, 157, 26, 23, Up, NDscale160, None},
    {"Shape47", 476, 200, 26, 23, Up, NDscale320, None},
    {"Shape46", 411, 134, 59, 66, Up, NDscalePlus, NDscaleMinus},
    {"QNHshape", 62, 181, 59, 66, Up, QNHqnh, QNHstd, WheelUse::Baro},
    {"Shape9",  218, 261, 34, 23, Down, Sel1ADF, None},
    {"Shape11", 256, 292, 34, 23, Down, Sel1OFF, None},
    {"Shape10", 295, 260, 34, 23, Down, Sel1VOR, None},
    {"Shape16", 380, 261, 34, 23, Down, Sel2ADF, None},
    {"Shape18", 418, 292, 34, 23, Down, Sel2OFF, None},
    {"Shape17", 457, 260, 34, 23, Down, Sel2VOR, None},
    {"Shape19", 120, 155, 33, 23, Down, mb, None},
    {"Shape1",   17, 153, 40, 23, Down, inhg, None},
}};
// clang-format on

std::optional<FcuKey> FcuArea::keyFor(MouseButton button) const
{
    // A plain button does not look at the mouse button at all, so even the middle one sends its
    // key.
    if (!pullKey) return key;
    switch (button) {
    case MouseButton::Left:
        return key;
    case MouseButton::Right:
        return pullKey;
    default:
        return std::nullopt;
    }
}

// Neighbouring rectangles can share pixels: CSTRshape covers x 148 to 222 and WPTshape starts at
// 221, so a click at (221, 50) lies on both and the earlier row, CSTRshape, is returned.
const FcuArea* fcuAreaAt(int x, int y)
{
    for (const FcuArea& a : kFcuAreas)
        if (a.containsClick(x, y)) return &a;
    return nullptr;
}

// The name must match exactly, case included. The pointer leads into the constant table, so the
// caller never frees it.
const FcuArea* fcuArea(std::string_view name)
{
    for (const FcuArea& a : kFcuAreas)
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace fcu
