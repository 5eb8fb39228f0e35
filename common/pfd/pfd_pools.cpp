/*
 * Creates the scene objects for the moving parts of the PFD scales and stores pointers to them in
 * creation order. buildPfdPools runs one builder after another; they work out positions by loop
 * arithmetic and add objects through addLine or addText. An entry is found by its index, so loop
 * order and counts must stay as the pools' layout says.
 */
#include "common/pfd/pfd_pools.h"

#include <string>

namespace pfd {

namespace {

constexpr scene::Rgba White{1, 1, 1, 1};
constexpr scene::Vec3f FacingCamera{1, 0, 0};

// A two-node line. Directly under the PFD root it is turned to face the
// camera; on the sky plane it already does.
scene::Lines& addLine(scene::Node& parent, scene::Vec3f position, scene::Vec3f from,
                      scene::Vec3f to, float width, bool turnToCamera)
{
    auto& line = parent.addChild<scene::Lines>();
    if (turnToCamera) line.setDirection(FacingCamera);
    line.position = position;
    line.nodes = {from, to};
    line.lineColor = White;
    line.lineWidth = width;
    return line;
}

// A pool sizes its texts by either scale or textHeight and leaves the other at its default.
struct TextLook
{
    float scale = 1;      // both ways
    float textHeight = 0; // 0: sized by the scale alone
    scene::Rgba colour = White;
    bool bold = false;
    scene::HAlign hAlign = scene::HAlign::Center;
    scene::VAlign vAlign = scene::VAlign::Center;
    bool turnToCamera = true;
};

scene::Text& addText(scene::Node& parent, std::string text, scene::Vec3f position,
                     const TextLook& look)
{
    auto& t = parent.addChild<scene::Text>();
    if (look.turnToCamera) t.setDirection(FacingCamera);
    t.position = position;
    t.text = std::move(text);
    t.fontName = "Arial";
    t.scale = {look.scale, look.scale, 1};
    t.textHeight = look.textHeight;
    t.material.emission = look.colour;
    t.bold = look.bold;
    t.hAlign = look.hAlign;
    t.vAlign = look.vAlign;
    return t;
}

std::string twoDigits(int value)
{
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

void buildAltitudeDrum(scene::Node& pfd, PfdPools& pools)
{
    TextLook look;
    look.scale = 0.18f;
    look.colour = PfdGreen;
    constexpr float step = 0.15f;
    // Upwards "00" "10" .. "90" "00" "10", downwards "00" "90" .. "10" "00" "10".
    for (int k = 0; k < 12; ++k)
        pools.AltitudeDrumLabels.push_back(&addText(
            pfd, twoDigits(k % 10 * 10), {3.11f, step * static_cast<float>(k), -2.78f}, look));
    // Entry 12 is a second "00" at y 0. The formula switches at k 10 because 10 - k would turn
    // negative at k 11: k 1 gives 90, k 9 gives 10, k 11 gives 10 again.
    for (int k = 0; k < 12; ++k)
        pools.AltitudeDrumLabels.push_back(
            &addText(pfd, twoDigits(k < 10 ? (10 - k) % 10 * 10 : (k - 10) * 10),
                     {3.11f, -step * static_cast<float>(k), -2.78f}, look));
}

// Ticks in runs of four between gaps 1.5 apart, five of the gaps holding the
// hundreds labels; made bottom up, each label before the run above it.
void buildAltitudeTape(scene::Node& pfd, PfdPools& pools, const PfdSceneVariant& variant)
{
    constexpr float firstGap = -6.3f;
    constexpr float gapStep = 1.5f;
    constexpr float tickStep = 0.3f;
    constexpr int gaps = 9;
    constexpr int firstLabelGap = 2;
    TextLook look;
    look.textHeight = 0.17f;
    for (int g = 0; g < gaps; ++g) {
        const float gapY = firstGap + gapStep * static_cast<float>(g);
        const int label = g - firstLabelGap;
        // Gap 2 holds the first label (-6.3 + 1.5 * 2 = -3.3), but the label's exact height comes
        // from the variant; gapY places only the ticks.
        if (label >= 0 && label < static_cast<int>(variant.altitudeLabelHeights.size())) {
            const auto i = static_cast<std::size_t>(label);
            pools.AltitudeScaleLabels.push_back(
                &addText(pfd, variant.altitudeLabelTexts[i],
                         {3.1f, variant.altitudeLabelHeights[i], -2.3f}, look));
        }
        // Nine gaps enclose eight runs, giving 32 ticks.
        if (g == gaps - 1) break;
        for (int t = 1; t <= 4; ++t)
            pools.AltitudeScaleTicks.push_back(
                &addLine(pfd, {3.1f, gapY + tickStep * static_cast<float>(t), 0}, {2.55f, 0, 0},
                         {2.8f, 0, 0}, 2, true));
    }
}

void buildHorizonHeadingTicks(scene::Node& sky, PfdPools& pools)
{
    constexpr float step = 0.85f;
    for (int k = 0; k < 32; ++k) {
        // The right side ends with k 15 at 12.75; k 16 restarts at -0.85, so the centre is not
        // doubled, and k 31 reaches -13.6.
        const float x = k <= 15 ? step * static_cast<float>(k) : -step * static_cast<float>(k - 15);
        pools.HorizonHeadingTicks.push_back(
            &addLine(sky, {0, 0, 1.01f}, {x, 0, 0}, {x, -0.15f, 0}, 2, false));
    }
}

// Shared by ticks and labels to keep them in line; 10 degrees take 0.85 units.
constexpr float HeadingUnitsPerDegree = 0.085f;
constexpr float HeadingScaleDepth = 1.2f;

void buildHeadingScaleTicks(scene::Node& pfd, PfdPools& pools)
{
    struct Kind
    {
        float bottom;
        int offsetDeg;
    };
    // With the kind as the outer loop, a short tick sits 108 entries after its long one.
    for (const Kind kind : {Kind{-3.76f, 0}, Kind{-3.7f, 5}})
        for (std::size_t s = 0; s < HeadingScaleSets; ++s)
            for (std::size_t i = 0; i < HeadingScaleSetSize; ++i) {
                // The heading goes into the nodes' x and the position stays central. Heading -10
                // puts the long tick at -0.85 and its short one, at -5 degrees, at -0.425.
                const float x = HeadingUnitsPerDegree *
                                static_cast<float>(headingScaleValue(s, i) + kind.offsetDeg);
                pools.HeadingScaleTicks.push_back(&addLine(
                    pfd, {HeadingScaleDepth, 0, 0}, {x, kind.bottom, 0}, {x, -3.56f, 0}, 2, true));
            }
}

void buildHeadingScaleLabels(scene::Node& pfd, PfdPools& pools)
{
    TextLook look;
    look.scale = 0.35f;
    look.bold = true;
    for (std::size_t s = 0; s < HeadingScaleSets; ++s)
        for (std::size_t i = 0; i < HeadingScaleSetSize; ++i) {
            const int h = headingScaleValue(s, i);
            // Wraps headings to 0..35. A C++ remainder can be negative, hence the added 36: -10
            // gives -1, then 35; 710 gives 71, then 35.
            const int tens = ((h / 10) % 36 + 36) % 36;
            // Position z grows to the left, so the heading is negated here, unlike in the ticks'
            // node x.
            pools.HeadingScaleLabels.push_back(&addText(
                pfd, std::to_string(tens),
                {HeadingScaleDepth, -3.95f, -HeadingUnitsPerDegree * static_cast<float>(h)}, look));
        }
}

// Label k stands where the scale rests at 40 kt and below.
float speedLabelHeight(std::size_t k)
{
    // 20 kt take 0.7 units: 40 kt stands at -0.07, 100 kt (k 3) at 2.03.
    return 0.7f * static_cast<float>(k) - 0.07f;
}

void buildSpeedScaleLabels(scene::Node& pfd, PfdPools& pools)
{
    TextLook look;
    look.textHeight = 0.17f;
    look.hAlign = scene::HAlign::Left;
    look.vAlign = scene::VAlign::Baseline;
    for (std::size_t k = 0; k < SpeedScaleLabelCount; ++k)
        pools.SpeedScaleLabels.push_back(
            &addText(pfd, std::to_string(40 + 20 * k), {3.1f, speedLabelHeight(k), 2.75f}, look));
}

void buildSpeedScaleTicks(scene::Node& pfd, PfdPools& pools)
{
    // The offsets differ by half a label step, so ticks stand 10 kt apart: 0.02, 0.37, 0.72 and so
    // on.
    for (const float above : {0.09f, 0.44f})
        for (std::size_t k = 0; k < SpeedScaleLabelCount; ++k)
            pools.SpeedScaleTicks.push_back(&addLine(pfd, {3.1f, speedLabelHeight(k) + above, 0},
                                                     {-2.062f, 0, 0}, {-2.15f, 0, 0}, 2, true));
}

// A sign of 1 builds the half above the horizon, -1 its mirror below, with the same unsigned
// figures. Ten degrees append four lines and one text, so a half takes 45 entries and the text for
// 10 n degrees is its entry 5 n - 1.
void buildPitchLadderHalf(scene::Node& sky, PfdPools& pools, float sign)
{
    constexpr float depth = 1.1f;
    // The figures stand beside the ends of the 10 degree lines, level with
    // them: the pool's text left of the line, its twin (a child) right of it.
    constexpr float figureGap = 0.08f;
    constexpr float halfLine = 0.7f;
    TextLook look;
    look.textHeight = 0.17f;
    look.hAlign = scene::HAlign::Right;
    look.turnToCamera = false;
    const auto line = [&](float degrees, float width, float lineWidth) {
        const float y = sign * degrees / 10;
        pools.PitchLadder.push_back(
            &addLine(sky, {0, y, depth}, {-width / 2, 0, 0}, {width / 2, 0, 0}, lineWidth, false));
    };
    for (int tens = 1; tens <= 9; ++tens) {
        const float base = 10.0f * static_cast<float>(tens - 1);
        line(base + 2.5f, 0.2f, 1);
        line(base + 5.0f, 0.6f, 1);
        line(base + 7.5f, 0.2f, 1);
        line(base + 10.0f, 1.4f, 2);
        const std::string value = std::to_string(10 * tens);
        scene::Text& left = addText(
            sky, value, {-halfLine - figureGap, sign * static_cast<float>(tens), depth}, look);
        // The twin's position is relative to the left text: -0.78 + 1.56 = 0.78. It is not in the
        // pool and is reached through its parent.
        TextLook right = look;
        right.hAlign = scene::HAlign::Left;
        addText(left, value, {2 * (halfLine + figureGap), 0, 0}, right);
        pools.PitchLadder.push_back(&left);
    }
}

} // namespace

PfdPools buildPfdPools(scene::Node& pfd, scene::Plane& sky, const PfdSceneVariant& variant)
{
    // Holds bare pointers to objects under pfd and sky, usable only while those objects exist.
    PfdPools pools;
    buildAltitudeDrum(pfd, pools);
    buildAltitudeTape(pfd, pools, variant);
    buildHorizonHeadingTicks(sky, pools);
    buildHeadingScaleTicks(pfd, pools);
    buildHeadingScaleLabels(pfd, pools);
    buildSpeedScaleLabels(pfd, pools);
    buildSpeedScaleTicks(pfd, pools);
    buildPitchLadderHalf(sky, pools, 1);
    buildPitchLadderHalf(sky, pools, -1);
    return pools;
}

} // namespace pfd
