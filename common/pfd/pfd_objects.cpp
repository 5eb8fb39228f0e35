/*
 * Builds the fixed picture of the PFD: failure flags, masks around the attitude sphere, roll
 * scale, aircraft symbol, ILS scales and the layout of the texts. buildPfdPicture runs the
 * attitude, radio and annunciator builders first, because placeTexts finds their objects by name
 * and only positions and colours them. Nothing is computed from flight data here; parts that
 * depend on it start hidden or in a neutral place and are reached later through PfdHandles. Which
 * part covers which is settled by the x coordinate, so the depths chosen in the separate builders
 * have to agree.
 */
#include "common/pfd/pfd_objects.h"

#include "common/pfd/pfd_attitude.h"
#include "common/pfd/pfd_fma_objects.h"
#include "common/pfd/pfd_radio_objects.h"
#include "common/pfd/pfd_scales.h"
#include "common/pfd/pfd_shapes.h"

#include <cmath>
#include <numbers>

namespace pfd {

namespace {

using namespace shapes;

// In front of the symbols built here, which reach 2.7, and behind the flags at 5, which can
// therefore cover the texts.
constexpr float FrontTextDepth = 4.0f;
// The attitude sphere's sides; the side masks stand beyond them.
constexpr float SphereHalfWidth = 1.95f;

// Angles run clockwise from the top, so sine gives x and cosine y: radius 2.5 at 30 degrees is
// about (1.25, 2.17), up and to the right.
Point onCircle(float radius, float degreesFromTop)
{
    const float a = degreesFromTop * std::numbers::pi_v<float> / 180;
    return {radius * std::sin(a), radius * std::cos(a)};
}

// Black covers with red legends over every scale, in front of everything
// but the annunciator's cover.
void buildFlags(scene::Node& root)
{
    // Everything below is placed relative to this group at depth 5. Inside it a cover lies at 0,
    // its legend at 0.01 and its outline at 0.02, so that none is lost in the plane behind it.
    auto& flags = group(root, PfdIrsFlagsName, {5, 0, 0}, false);
    TextLook red;
    red.colour = Red;
    red.height = 0.3f;
    const auto legend = [&](const char* name, scene::Vec3f at, const char* content) {
        text(flags, name, {at.x + 0.01f, at.y, at.z}, content, red);
    };
    // Takes the centre and size of a cover; the first corner is repeated at the end to close the
    // line.
    const auto outline = [&](const char* name, float z, float y, float w, float h) {
        lines(
            flags, name, {0.02f, y, z},
            {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}},
            Red, 2);
    };
    plane(flags, "GLPlane6", {0, -0.1f, 0}, 3.9f, 5.3f, Black);
    legend("GLSpaceText47", {0, 0.6f, 0}, "ATT");

    plane(flags, "GLPlane7", {0, 0, 2.5f}, 0.82f, 3.52f, Black);
    // The four edges follow from the cover's size: 1.76 is half of 3.52, and 2.5 plus or minus
    // 0.41 gives the sides at 2.91 and 2.09. Resize them together.
    lines(flags, "GLLines109", {0.02f, 1.76f, 2.5f}, {{-0.41f, 0}, {0.41f, 0}}, Red, 2);
    lines(flags, "GLLines110", {0.02f, -1.76f, 2.5f}, {{-0.41f, 0}, {0.41f, 0}}, Red, 2);
    lines(flags, "GLLines111", {0.02f, 0, 2.91f}, {{0, -1.76f}, {0, 1.76f}}, Red, 2);
    lines(flags, "GLLines112", {0.02f, 0, 2.09f}, {{0, -1.76f}, {0, 1.76f}}, Red, 2);
    legend("GLSpaceText42", {0, 0, 2.5f}, "SPD");

    plane(flags, "GLPlane8", {0, 0, -2.405f}, 0.62f, 3.51f, Black);
    lines(flags, "GLLines113", {0.02f, 1.755f, -2.405f}, {{-0.31f, 0}, {0.31f, 0}}, Red, 2);
    lines(flags, "GLLines114", {0.02f, -1.755f, -2.405f}, {{-0.31f, 0}, {0.31f, 0}}, Red, 2);
    // Only the left side gets an edge line, because on the right the cover runs on into GLPlane9,
    // which reaches from -2.61 to -2.97.
    lines(flags, "GLLines116", {0.02f, 0, -2.405f}, {{-0.31f, -1.755f}, {-0.31f, 1.755f}}, Red, 2);
    plane(flags, "GLPlane9", {0, 0, -2.79f}, 0.36f, 0.62f, Black);
    legend("GLSpaceText43", {0, 0, -2.405f}, "ALT");

    polygon(flags, "GLPolygon13", {0, 0, -3.2f},
            {{-0.2f, 2.2f}, {0.2f, 2.2f}, {0.2f, -2.2f}, {-0.2f, -2.2f}}, Black);
    legend("GLSpaceText44", {0, 0.3f, -3.2f}, "V");
    legend("GLSpaceText46", {0, 0, -3.2f}, "/");
    legend("GLSpaceText45", {0, -0.3f, -3.2f}, "S");
    outline("GLLines117", -3.2f, 0, 0.4f, 4.4f);

    plane(flags, "GLPlane10", {0, -3.9f, 0}, 4.45f, 0.62f, Black);
    outline("GLLines115", 0, -3.9f, 4.45f, 0.62f);
    legend("GLSpaceText48", {0, -3.9f, 0}, "HDG");
    outline("GLLines118", 0, -0.1f, 3.9f, 5.3f);
    lines(flags, "GLLines119", {0.02f, 2.75f, 0}, {{-5.4f, 0}, {5.4f, 0}}, Red, 1).visible = false;
    lines(flags, "GLLines120", {0.02f, -2.75f, 0}, {{-5.4f, 0}, {5.4f, 0}}, Red, 1).visible = false;
}

// The masks around the attitude sphere: rings above and below, planes at the
// sides, behind the scales and in front of the sky.
void buildAttitudeMasks(scene::Node& root)
{
    // Just in front of the flight path director, which lies at 1.16 on the sky, so sky objects
    // that move past the sphere's edge are hidden by the masks.
    constexpr float depth = 1.17f;
    constexpr float radius = 2.75f;
    constexpr float side = SphereHalfWidth;
    auto& upper = disk(root, "GLDisk1", {depth, 0, 0}, radius, 30, Black);
    // Angles count from the top, so -90 with a sweep of 180 covers the upper half; the other disk
    // starts at 90 and covers the lower half.
    upper.startAngle = -90;
    upper.sweepAngle = 180;
    auto& lower = disk(root, "GLDisk2", {depth, 0, 0}, radius, 30, Black);
    lower.startAngle = 90;
    lower.sweepAngle = 180;
    // Each plane is 20 wide and centred 10 beyond the side, which puts its inner edge exactly at
    // 1.95.
    plane(root, "GLPlane2", {depth, 0, side + 10}, 20, 60, Black);
    plane(root, "GLPlane3", {depth, 0, -side - 10}, 20, 60, Black);
}

// All parts share the centre of the sphere as origin and give their shapes as distances from it,
// so a turn about that origin moves a part along the arc.
void buildRollScale(scene::Node& root)
{
    constexpr float depth = 2.4f;
    constexpr float r = 2.5f;
    auto& arc = disk(root, "GLDisk3", {depth, 0, 0}, r - 0.02f, r + 0.01f, White);
    arc.startAngle = -30;
    arc.sweepAngle = 60;
    const char* ticks[] = {"GLLines2", "GLLines3", "GLLines4",  "GLLines5",
                           "GLLines6", "GLLines7", "GLLines18", "GLLines22"};
    int n = 0;
    // Each angle takes two names, left tick first, so the eight names must match four angles times
    // two sides.
    for (const float a : {10.0f, 20.0f, 30.0f, 45.0f})
        for (const float sign : {-1.0f, 1.0f}) {
            const float length = a == 20.0f || a == 10.0f ? 0.1f : 0.18f;
            lines(root, ticks[n++], {depth, 0, 0},
                  {onCircle(r, sign * a), onCircle(r + length, sign * a)}, White, 2);
        }
    // The bank limits' "=" lies beyond the sphere's sides at the arc's radius:
    // each stroke runs along its angle and ends on the sphere's side.
    const char* limits[] = {"GLLines95", "GLLines96", "GLLines97", "GLLines98"};
    n = 0;
    for (const float sign : {-1.0f, 1.0f})
        for (const float a : {65.5f, 68.5f}) {
            // Dividing by the sine puts the outer end at x = 1.95 whatever the angle: at 65.5
            // degrees the edge is about 2.14 and the stroke runs from 2.01 to there.
            const float edge = SphereHalfWidth / std::sin(a * std::numbers::pi_v<float> / 180);
            lines(root, limits[n++], {depth, 0, 0},
                  {onCircle(edge - 0.13f, sign * a), onCircle(edge, sign * a)}, Green, 2);
        }
    // Its tip at 2.52 stands just outside the arc, and the moving arrow's tip at 2.48 touches the
    // inside, so the two point at each other at zero bank.
    polygon(root, "FlecheFixeRoll", {depth, 0, 0}, {{-0.1f, 2.72f}, {0.1f, 2.72f}, {0, 2.52f}},
            Yellow);

    auto& pointer = group(root, RollPointerGroupName, {depth, 0, 0});
    polygon(pointer, "RollArrow", {}, {{-0.1f, 2.29f}, {0.1f, 2.29f}, {0, 2.48f}}, Yellow);
    // A child of the pointer, so it turns with the arrow but can still be shifted on its own.
    lines(pointer, SlipIndexName, {},
          {{-0.1f, 2.26f}, {0.1f, 2.26f}, {0.13f, 2.17f}, {-0.13f, 2.17f}, {-0.1f, 2.26f}}, Yellow,
          2);
}

void buildAircraftSymbol(scene::Node& root)
{
    // In front of the flight director bars at 2.5, so the symbol stays visible where they cross
    // it.
    constexpr float depth = 2.6f;
    lines(root, FdVerticalBarName, {2.5f, 0, 0}, {{0, -1.3f}, {0, 1.3f}}, DarkGreen, 3).visible =
        false;
    lines(root, FdHorizontalBarName, {2.5f, 0, 0}, {{-1.3f, 0}, {1.3f, 0}}, DarkGreen, 3).visible =
        false;
    plane(root, "Pointmilieu", {depth, 0, 0}, 0.1f, 0.1f, Black);
    lines(root, "tourpointmilieu", {depth + 0.01f, 0, 0},
          {{-0.05f, -0.05f}, {-0.05f, 0.05f}, {0.05f, 0.05f}, {0.05f, -0.05f}, {-0.05f, -0.05f}},
          Yellow, 2);
    for (const float sign : {-1.0f, 1.0f}) {
        const bool left = sign < 0;
        // Mirrors an x coordinate, so one list of corners serves both wings.
        const auto s = [sign](float v) { return sign * v; };
        const std::initializer_list<Point> wing{{s(1.75f), 0.05f},  {s(0.85f), 0.05f},
                                                {s(0.85f), -0.22f}, {s(0.95f), -0.22f},
                                                {s(0.95f), -0.05f}, {s(1.75f), -0.05f}};
        polygon(root, left ? "maquetteG" : "maquetteD", {depth, 0, 0}, wing, Black);
        auto& tour = lines(root, left ? "maquettetourG" : "maquettetourD", {depth + 0.01f, 0, 0},
                           wing, Yellow, 2);
        // The polygon needs its six corners once, but a line has to return to its start, so the
        // first node is added again.
        tour.nodes.push_back(tour.nodes.front());
    }
    lines(root, "YawBar", {2.5f, -2.45f, 0}, {{-0.15f, 0}, {0.15f, 0}}, DarkGreen, 4).visible =
        false;

    auto& ground = group(root, GroundControlGroupName, {2.7f, 0, 0}, false);
    const char* corners[] = {"GLLines70", "GLLines88", "GLLines89", "GLLines90"};
    int n = 0;
    // Goes top left, top right, bottom left, bottom right; each corner mark has two arms of 0.2
    // meeting at 1.8 on both axes.
    for (const float y : {1.0f, -1.0f})
        for (const float x : {-1.0f, 1.0f})
            lines(ground, corners[n++], {},
                  {{1.8f * x, 1.6f * y}, {1.8f * x, 1.8f * y}, {1.6f * x, 1.8f * y}}, White, 2);
    // A group of its own, so the cross can move while the corner marks stay.
    auto& cross = group(ground, GroundControlCrossName);
    lines(cross, "GLLines91", {}, {{-0.15f, 0}, {0.15f, 0}}, White, 2);
    lines(cross, "GLLines92", {}, {{0, -0.15f}, {0, 0.15f}}, White, 2);
    lines(cross, "GLLines93", {},
          {{-0.04f, -0.04f}, {-0.04f, 0.04f}, {0.04f, 0.04f}, {0.04f, -0.04f}, {-0.04f, -0.04f}},
          White, 1);
}

void buildIlsScales(scene::Node& root)
{
    constexpr float depth = 2.5f;
    constexpr float locY = -2.9f;
    constexpr float gsZ = -1.95f;
    // The two halves share one position and meet along x = 0, so together they form a full
    // diamond, and either can be shown alone. The GS halves below do the same along y = 0.
    polygon(root, LocHalfRightName, {depth, locY, 0}, {{0, 0.08f}, {0.12f, 0}, {0, -0.08f}},
            Magenta)
        .visible = false;
    polygon(root, LocHalfLeftName, {depth, locY, 0}, {{0, 0.08f}, {-0.12f, 0}, {0, -0.08f}},
            Magenta)
        .visible = false;
    polygon(root, GsHalfLowName, {depth, 0, gsZ}, {{-0.08f, 0}, {0, -0.12f}, {0.08f, 0}}, Magenta)
        .visible = false;
    polygon(root, GsHalfHighName, {depth, 0, gsZ}, {{-0.08f, 0}, {0, 0.12f}, {0.08f, 0}}, Magenta)
        .visible = false;
    // One table serves both scales: as z it runs from left to right, since +Z is to the left, and
    // as y from top to bottom.
    const float places[] = {2, 1, -1, -2};
    for (int i = 0; i < 4; ++i) {
        disk(root, LocScaleDotNames[static_cast<std::size_t>(i)], {depth, locY, places[i]}, 0.035f,
             0.06f, White)
            .visible = false;
        disk(root, GsScaleDotNames[static_cast<std::size_t>(i)], {depth, places[i], gsZ}, 0.035f,
             0.06f, White)
            .visible = false;
    }
    lines(root, LocCentreMarkName, {depth, locY, 0}, {{0, -0.12f}, {0, 0.12f}}, Yellow, 3).visible =
        false;
    lines(root, GsCentreMarkName, {depth, 0, gsZ}, {{-0.12f, 0}, {0.12f, 0}}, Yellow, 3).visible =
        false;
}

// Declared with the radio pass and the annunciator; placed here.
void placeTexts(scene::Node& root)
{
    const auto place = [](scene::Text* t, scene::Vec3f at, scene::Rgba colour,
                          scene::HAlign align) {
        // A text that its builder did not declare is skipped without an error here; bindPfdHandles
        // is where a missing one is reported.
        if (!t) return;
        face(*t, Facing::Turn);
        t->position = at;
        t->textHeight = 0.17f;
        t->material.emission = colour;
        t->hAlign = align;
        t->vAlign = scene::VAlign::Center;
    };
    constexpr auto left = scene::HAlign::Left;
    constexpr auto centre = scene::HAlign::Center;
    place(root.find<scene::Text>(IlsIdentTextName), {FrontTextDepth, -2.5f, 3.3f}, Magenta, left);
    // Beneath the ident, in its frame (already facing the camera).
    for (const auto& [name, below] :
         {std::pair{IlsFrequencyTextName, 0.22f}, std::pair{IlsDmeTextName, 0.44f}})
        if (auto* t = root.find<scene::Text>(name)) {
            place(t, {0, -below, 0}, Magenta, left);
            // The ident is already turned to the camera, and place has just turned this child as
            // well, so its direction is set back within the ident's frame. This has to follow
            // place.
            t->setDirection({0, 0, 1});
        }

    // Above the roll scale and its index (2.72), clear of the sphere.
    const float lineY[] = {3.45f, 3.2f, 2.95f};
    // Falls from left to right because +Z is to the left.
    const float columnZ[] = {2.2f, 1.6f, 0.45f, -0.7f, -2.2f};
    for (std::size_t line = 0; line < FmaTextNames.size(); ++line)
        for (std::size_t col = 0; col < FmaTextNames[line].size(); ++col)
            place(root.find<scene::Text>(FmaTextNames[line][col]),
                  {FrontTextDepth, lineY[line], columnZ[col]}, Green, centre);
    // Halfway between the second and third columns: (1.6 + 0.45) / 2 = 1.025.
    place(root.find<scene::Text>(FmaCommonTextName), {FrontTextDepth, lineY[0], 1.025f}, Green,
          centre);
    place(root.find<scene::Text>(FmaVsValueName), {FrontTextDepth, lineY[0], 1.05f}, Cyan, left);
    if (auto* minimum = root.find<scene::Text>(FmaMinimumValueName)) {
        place(minimum, {0, 0, 0}, Cyan, left);
        minimum->setDirection({0, 0, 1}); // its line already faces the camera
        // Inside its parent's turned frame x runs to the right, so this puts the value 0.45 to the
        // right of the centre of L3Col4.
        minimum->position = {0.45f, 0, 0};
    }
    // Shared by the TOGA and floor boxes, which therefore frame the same 0.84 by 0.24 area around
    // the first column's top line.
    const auto box = [](scene::Lines& l) {
        l.nodes = {{-0.42f, -0.12f, 0},
                   {-0.42f, 0.12f, 0},
                   {0.42f, 0.12f, 0},
                   {0.42f, -0.12f, 0},
                   {-0.42f, -0.12f, 0}};
        l.lineWidth = 2;
    };
    if (auto* toga = root.find<scene::Lines>(FmaTogaBoxName)) {
        face(*toga, Facing::Turn);
        toga->position = {FrontTextDepth, lineY[0], columnZ[0]};
        box(*toga);
        toga->lineColor = White;
    }
    auto& floorBox = lines(root, "AfloorBox", {FrontTextDepth, lineY[0], columnZ[0]}, {}, Amber, 2);
    box(floorBox);
    floorBox.visible = false;
    const auto separator = [&](scene::Lines& l, float z) {
        face(l, Facing::Turn);
        l.position = {FrontTextDepth, 0, z};
        // The line's origin is at y = 0, so the nodes hold heights directly: from 2.85, below the
        // third line, to 3.57, above the first.
        l.nodes = {{0, lineY[2] - 0.1f, 0}, {0, lineY[0] + 0.12f, 0}};
        l.lineColor = White;
        l.lineWidth = 1;
    };
    // This separator runs through the place of the common text at 1.025, and it alone has a handle
    // with which to change it; the three below stay as built.
    if (auto* common = root.find<scene::Lines>(FmaSeparatorName)) separator(*common, 1.0f);
    separator(lines(root, "GLLines23", {}, {}, White, 1), 1.9f);
    separator(lines(root, "GLLines25", {}, {}, White, 1), -0.1f);
    separator(lines(root, "GLLines26", {}, {}, White, 1), -1.45f);
}

} // namespace

// The radio and annunciator builders must have run on this root before, or placeTexts finds
// nothing to place.
void buildPfdInstruments(scene::Node& pfdRoot, const PfdSceneVariant& variant)
{
    buildFlags(pfdRoot);
    buildAttitudeMasks(pfdRoot);
    buildRollScale(pfdRoot);
    buildAircraftSymbol(pfdRoot);
    buildPfdScales(pfdRoot, variant);
    buildIlsScales(pfdRoot);
    placeTexts(pfdRoot);
}

// The returned sky plane belongs to the scene under pfdRoot; the reference is good only while that
// tree exists.
scene::Plane& buildPfdPicture(scene::Node& pfdRoot, const PfdSceneVariant& variant)
{
    scene::Plane& sky = buildPfdAttitudeObjects(pfdRoot);
    buildPfdRadioObjects(pfdRoot);
    buildPfdFmaObjects(pfdRoot);
    buildPfdInstruments(pfdRoot, variant);
    return sky;
}

} // namespace pfd
