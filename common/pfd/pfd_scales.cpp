// The speed, altitude, vertical speed and heading scales of the PFD picture.

#include "common/pfd/pfd_scales.h"

#include "common/pfd/pfd_objects.h"
#include "common/pfd/pfd_shapes.h"

#include <string>

namespace pfd {

namespace {

using namespace shapes;

// Depths: tapes behind the start-up's scale labels (x 3.1), the tapes' marks
// and the masks in front of them, texts outside the tapes in front of all;
// the selected altitude behind the altitude window.
constexpr float TapeDepth = 2.0f;
constexpr float TapeMarkDepth = 1.15f; // in a tape's frame: x 3.15
constexpr float MaskDepth = 3.2f;
constexpr float MarkDepth = 3.25f;
// The speed marks scroll past the tape's ends: behind its end masks, in front
// of its labels.
constexpr float SpeedMarkDepth = 3.17f;
constexpr float TextDepth = 4.0f;
constexpr float TapeTop = 1.75f;
// The selected altitude's mark and text stand on the altitude tape, its ticks
// and labels (x 3.1) but behind the hundreds window and its rolling digits:
// at the selected altitude the crew reads the altitude flown.
constexpr float SelectedAltitudeDepth = 3.102f;
// The altitude tape's edge lines: behind the altitude window's planes
// (x 3.105) and the rolling digits' masks (3.115), so neither crosses the
// window or its yellow outline (3.13); the tape's outline, in front of the
// masks, draws both edges outside the window.
constexpr float AltitudeEdgeDepth = 3.104f;
constexpr float AltitudeOutlineDepth = 3.118f;
// The rolling digits' part of the window reaches this far above and below
// the centre line.
constexpr float WindowHalfHeight = 0.3f;

constexpr scene::Rgba V1Colour{0.4392f, 0.8588f, 0.8588f, 1};

// A black plane `height` high standing on (above > 0) or hanging from a
// horizontal edge at `edge`, masking what scrolls past it.
void endMask(scene::Node& root, const char* name, float edge, float z, float width, float above)
{
    constexpr float height = 20;
    plane(root, name, {MaskDepth, edge + above * height / 2, z}, width, height, Black);
}

// `count` squares `width` wide along a band at `x`, one every 3.5 / count from
// the band's node 0 toward its tape end (`toward` +1 up, -1 down), each `fill`
// of its step high. placeBandSquares keeps them at node 0.
void bandSquares(scene::Node& holder, int firstNumber, int count, float x, float width, float fill,
                 float toward, scene::Rgba colour)
{
    const float step = 3.5f / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        const float from = toward * step * static_cast<float>(k);
        const float to = from + toward * step * fill;
        polygon(holder, "GLPolygon" + std::to_string(firstNumber + k), {0, 0, 0.01f},
                {{x - width / 2, from},
                 {x + width / 2, from},
                 {x + width / 2, to},
                 {x - width / 2, to}},
                colour, Facing::AsParent);
    }
}

void buildSpeedTape(scene::Node& root, const PfdSceneVariant& variant)
{
    constexpr float z = 2.5f;
    auto& tape = plane(root, SpeedTapeName, {TapeDepth, 0, z}, 0.8f, 3.5f, TapeGrey);
    const auto inTape = Facing::AsParent;
    lines(tape, "GLLines19", {0, 0, TapeMarkDepth}, {{0.4f, -TapeTop}, {0.4f, TapeTop}}, White, 2,
          inTape);
    lines(tape, "GLLines20", {0, 0, TapeMarkDepth}, {{-0.4f, -TapeTop}, {-0.4f, TapeTop}}, White, 2,
          inTape);
    auto& trend = lines(tape, SpeedTrendName, {0, 0, TapeMarkDepth}, {{0.42f, 0}, {0.42f, 0}},
                        Yellow, 2, inTape);
    trend.visible = false;
    for (const auto& [name, tip] : {std::pair{AccelArrowName, 1.0f}, {DecelArrowName, -1.0f}}) {
        auto& arrow =
            lines(tape, name, {0, 0, TapeMarkDepth},
                  {{0.35f, -0.07f * tip}, {0.42f, 0}, {0.49f, -0.07f * tip}}, Yellow, 2, inTape);
        arrow.visible = false;
    }
    lines(tape, "spdtrend2", {0, 0, TapeMarkDepth}, {{0.42f, 0}, {0.42f, 0}}, Red, 2, inTape)
        .visible = false;
    // Bands along the right edge: node 0 is the speed end, node 1 the tape end.
    // Their squares make the maximum speed red and black and the alpha
    // protection amber and black; the stall band's keep it solid red.
    auto& maxSpeed = lines(tape, variant.maxSpeedBandName, {0, 0, TapeMarkDepth},
                           {{0.34f, TapeTop}, {0.34f, TapeTop}}, Red, 6, inTape);
    bandSquares(group(maxSpeed, {}, {0, TapeTop, 0}), 2, 20, 0.34f, 0.08f, 0.5f, 1, Black);
    auto& stall = lines(tape, variant.stallSpeedBandName, {0, 0, TapeMarkDepth},
                        {{0.34f, -TapeTop}, {0.34f, -TapeTop}}, Red, 6, inTape);
    stall.visible = false;
    bandSquares(group(stall, variant.stallSquaresName, {0, -TapeTop, 0}), 22, 18, 0.34f, 0.08f, 1,
                -1, Red);
    auto& alphaProt = lines(tape, "AlphaProtLine", {0, 0, TapeMarkDepth},
                            {{0.3f, -TapeTop}, {0.3f, -TapeTop}}, Amber, 6, inTape);
    alphaProt.visible = false;
    bandSquares(group(alphaProt, "GLDummyCube3", {0, -TapeTop, 0}), 40, 18, 0.3f, 0.08f, 0.5f, -1,
                Black);
    lines(tape, "VLSline", {0, 0, TapeMarkDepth}, {{0.37f, -TapeTop}, {0.37f, -TapeTop}}, Amber, 4,
          inTape)
        .visible = false;

    // From the attitude sphere's edge (1.95) to past the tape's left side, so
    // they cover the marks right of the tape too.
    endMask(root, "masquespeedtape1", TapeTop, 2.475f, 1.05f, 1);
    endMask(root, "masquespeedtape2", -TapeTop, 2.475f, 1.05f, -1);
    lines(
        root, "tourSpeedtape", {MaskDepth, 0, z},
        {{-0.4f, -TapeTop}, {-0.4f, TapeTop}, {0.4f, TapeTop}, {0.4f, -TapeTop}, {-0.4f, -TapeTop}},
        White, 2);

    // The speed index and the yellow reference across the tape.
    polygon(root, "IASarrow", {MarkDepth, 0, 2.1f}, {{0, 0}, {0.16f, 0.07f}, {0.16f, -0.07f}},
            Yellow);
    plane(root, variant.speedIndexLeftName, {MarkDepth - 0.01f, 0, 2.95f}, 0.12f, 0.03f, Yellow);
    plane(root, variant.speedIndexRightName, {MarkDepth - 0.01f, 0, 2.05f}, 0.1f, 0.03f, Yellow);
    plane(root, "GLPlane5", {MarkDepth - 0.02f, 0, z}, 0.8f, 0.02f, Yellow);

    disk(root, VrMarkName, {SpeedMarkDepth, 0, 2.02f}, 0, 0.045f, Magenta);
    TextLook v1;
    v1.colour = V1Colour;
    text(root, V1MarkName, {SpeedMarkDepth, 0, 1.98f}, "1", v1);
    polygon(root, SelectedSpeedName, {SpeedMarkDepth, 0, 2.1f},
            {{0, 0}, {0.16f, 0.08f}, {0.16f, -0.08f}}, Cyan)
        .visible = false;
    polygon(root, ManagedSpeedHighName, {SpeedMarkDepth, 0, 2.1f},
            {{0, 0}, {0.16f, 0.08f}, {0.16f, 0}}, Magenta)
        .visible = false;
    polygon(root, ManagedSpeedLowName, {SpeedMarkDepth, 0, 2.1f},
            {{0, 0}, {0.16f, 0}, {0.16f, -0.08f}}, Magenta)
        .visible = false;
    disk(root, GreenDotName, {SpeedMarkDepth, 0, 2.02f}, 0.03f, 0.055f, Green);

    TextLook cyan;
    cyan.colour = Cyan;
    text(root, SelectedSpeedHighTextName, {TextDepth, 1.92f, z}, "", cyan).visible = false;
    text(root, SelectedSpeedLowTextName, {TextDepth, -1.92f, z}, "", cyan).visible = false;
    TextLook green;
    green.colour = Green;
    green.height = 0.2f;
    text(root, MachTextName, {TextDepth, -2.22f, z}, "", green).visible = false;
    green.height = 0.17f;
    for (const auto& [name, mark] : {std::pair{"FlapsF", "F"}, {"SlatsS", "S"}}) {
        auto& t = text(root, name, {SpeedMarkDepth, 0, 1.95f}, mark, green);
        t.visible = false;
        lines(t, {}, {}, {{-0.12f, 0}, {-0.05f, 0}}, Green, 2, Facing::AsParent);
    }
    TextLook amber;
    amber.colour = Amber;
    text(root, "VFEnext", {SpeedMarkDepth, 0, 1.98f}, "=", amber).visible = false;
}

void buildAltitudeTape(scene::Node& root)
{
    constexpr float z = -2.405f;
    constexpr float top = 1.745f;
    auto& tape = plane(root, "altiTape", {TapeDepth, 0, z}, 0.6f, 3.49f, TapeGrey);
    // The edges run through the altitude window: behind it.
    lines(tape, "GLLines17", {0, 0, AltitudeEdgeDepth - TapeDepth}, {{0.3f, -top}, {0.3f, top}},
          White, 2, Facing::AsParent);
    lines(tape, "GLLines21", {0, 0, AltitudeEdgeDepth - TapeDepth}, {{-0.3f, -top}, {-0.3f, top}},
          White, 2, Facing::AsParent);
    // A ribbon up the right of the tape from its foot to the ground.
    lines(tape, GroundLineName, {0, 0, TapeMarkDepth}, {{0.25f, -1.7f}, {0.25f, -1.7f}}, Red, 5,
          Facing::AsParent);
    // The outline over the rolling digits' masks, open where its right-hand
    // side would cross the window; the window's yellow outline covers its ends.
    lines(root, "atliTapeTour", {AltitudeOutlineDepth, 0, z},
          {{0.3f, WindowHalfHeight},
           {0.3f, top},
           {-0.3f, top},
           {-0.3f, -top},
           {0.3f, -top},
           {0.3f, -WindowHalfHeight}},
          White, 2);
    endMask(root, "masqueAlti1", top, -2.5f, 0.92f, 1);
    endMask(root, "masqueAlti2", -top, -2.5f, 0.92f, -1);

    // The hundreds window and the drum beside it (drum digits at x 3.11).
    plane(root, "masquealtiactual", {3.105f, 0, -2.5f}, 0.8f, 0.32f, DarkGrey);
    // The drum's part of the window, higher: the tape's edge runs behind it.
    plane(root, "", {3.105f, 0, -2.79f}, 0.34f, 2 * WindowHalfHeight, DarkGrey);
    lines(root, "contourcentaines", {3.13f, 0, 0},
          {{2.1f, 0.16f},
           {2.62f, 0.16f},
           {2.62f, WindowHalfHeight},
           {2.96f, WindowHalfHeight},
           {2.96f, -WindowHalfHeight},
           {2.62f, -WindowHalfHeight},
           {2.62f, -0.16f},
           {2.1f, -0.16f},
           {2.1f, 0.16f}},
          Yellow, 2);
    TextLook hundreds;
    hundreds.colour = Green;
    hundreds.height = 0.26f;
    text(root, AltitudeHundredsName, {3.12f, 0, -2.37f}, "000", hundreds);
    // The rolling digits' masks cover 2.62 to 2.96 above and below the
    // window, each in two overlapping pieces: the digits' column (from 2.67)
    // in front of the digits, and the strip over the tape's edge (to 2.7)
    // behind the selected altitude, whose text reaches into it.
    plane(root, "masquecent", {3.115f, 0.3f + 2, -2.815f}, 0.29f, 4, Black);
    plane(root, "masquecent2", {3.115f, -0.3f - 2, -2.815f}, 0.29f, 4, Black);
    plane(root, "", {SelectedAltitudeDepth - 0.001f, 0.3f + 2, -2.66f}, 0.08f, 4, Black);
    plane(root, "", {SelectedAltitudeDepth - 0.001f, -0.3f - 2, -2.66f}, 0.08f, 4, Black);

    TextLook cyan;
    cyan.colour = Cyan;
    polygon(root, SelectedAltitudeName, {SelectedAltitudeDepth, 0, -2.12f},
            {{0, 0.1f}, {0.06f, 0.1f}, {0.06f, -0.1f}, {0, -0.1f}}, Cyan);
    plane(root, SelectedAltitudeBackName, {SelectedAltitudeDepth, 0, -2.45f}, 0.5f, 0.2f, Black);
    text(root, SelectedAltitudeTextName, {SelectedAltitudeDepth + 0.001f, 0, -2.45f}, "", cyan);
    text(root, SelectedAltitudeEndTextName, {TextDepth, 1.85f, -2.45f}, "", cyan).visible = false;

    TextLook white;
    text(root, BaroLabelName, {TextDepth, -2.08f, -2.45f}, "QNH", white);
    text(root, BaroSettingName, {TextDepth, -2.3f, -2.45f}, "", cyan);
    TextLook radio;
    radio.colour = DarkGreen;
    radio.height = 0.26f;
    text(root, RadioAltitudeTextName, {TextDepth, -2.2f, 0}, "", radio).visible = false;
    disk(root, VerticalDeviationDiskName, {MarkDepth, 0, -2.0f}, 0, 0.05f, Magenta).visible = false;
}

void buildVerticalSpeed(scene::Node& root)
{
    plane(root, "VSfond", {TapeDepth, 0, -3.2f}, 0.4f, 4.4f, TapeGrey);
    lines(root, "GLLines1", {2.05f, 0, 0}, {{3.0f, 0}, {3.12f, 0}}, Yellow, 3);
    const char* ticks[] = {"GLLines9",  "GLLines10", "GLLines11", "GLLines12",
                           "GLLines13", "GLLines14", "GLLines15", "GLLines16"};
    int n = 0;
    for (const float y : {0.5f, 1.0f, 1.5f, 2.0f})
        for (const float sign : {1.0f, -1.0f})
            lines(root, ticks[n++], {2.05f, sign * y, 0}, {{3.0f, 0}, {3.08f, 0}}, White, 2);
    polygon(root, TcasGreenSectorName, {2.08f, 0, 0},
            {{3.4f, 0}, {3.0f, 0}, {3.0f, -1}, {3.4f, -2}}, DarkGreen)
        .visible = false;
    polygon(root, TcasRedSectorName, {2.08f, 0, 0}, {{3.4f, 0}, {3.0f, 0}, {3.0f, 1}, {3.4f, 2}},
            Red)
        .visible = false;
    lines(root, VsNeedleName, {2.1f, 0, 0}, {{3.05f, 0}, {3.4f, 0}}, Green, 4);
    plane(root, VsTextBackName, {2.12f, 0, -3.22f}, 0.3f, 0.17f, Black);
    TextLook green;
    green.colour = Green;
    green.height = 0.15f;
    text(root, VsTextName, {2.13f, 0, -3.22f}, "0", green);
    TextLook red;
    red.colour = Red;
    auto& tcas = text(root, TcasTextName, {TextDepth, 0.45f, -3.55f}, "T", red);
    tcas.visible = false;
    const char* letters[] = {"C", "A", "S"};
    const char* names[] = {"GLSpaceText32", "GLSpaceText33", "GLSpaceText34"};
    red.facing = Facing::AsParent;
    for (int i = 0; i < 3; ++i)
        text(tcas, names[i], {0, -0.3f * static_cast<float>(i + 1), 0}, letters[i], red);
}

void buildHeadingTape(scene::Node& root)
{
    constexpr float y = -3.9f;
    constexpr float half = 4.43f / 2;
    auto& tape = plane(root, "compassTape", {1.18f, y, 0}, 4.43f, 0.6f, TapeGrey);
    TextLook cyan;
    cyan.colour = Cyan;
    cyan.facing = Facing::AsParent;
    text(tape, SelectedHeadingLeftTextName, {-half + 0.35f, 0.16f, 0.15f}, "", cyan).visible =
        false;
    text(tape, SelectedHeadingRightTextName, {half - 0.35f, 0.16f, 0.15f}, "", cyan).visible =
        false;
    lines(root, "compasstapeTour", {1.3f, y, 0}, {{-half, 0.3f}, {half, 0.3f}}, White, 2);
    plane(root, "masquecompasstape1", {1.25f, y, half + 10}, 20, 1.0f, Black);
    plane(root, "masquecompasstape2", {1.25f, y, -half - 10}, 20, 1.0f, Black);
    lines(root, "hdgline", {1.3f, 0, 0}, {{0, -3.38f}, {0, -3.62f}}, Yellow, 3);
    polygon(root, SelectedHeadingName, {1.3f, -3.6f, 0}, {{0, 0}, {-0.07f, 0.14f}, {0.07f, 0.14f}},
            Cyan);
    lines(root, TrackMarkName, {1.3f, -3.66f, 0},
          {{0, 0.07f}, {0.05f, 0}, {0, -0.07f}, {-0.05f, 0}, {0, 0.07f}}, Green, 2);
    lines(root, IlsCourseMarkName, {1.3f, 0, 0}, {{0, -3.5f}, {0, -3.85f}}, Magenta, 3).visible =
        false;
}

} // namespace

void buildPfdScales(scene::Node& pfdRoot, const PfdSceneVariant& variant)
{
    buildSpeedTape(pfdRoot, variant);
    buildAltitudeTape(pfdRoot);
    buildVerticalSpeed(pfdRoot);
    buildHeadingTape(pfdRoot);
}

} // namespace pfd
