/*
 * Lays out the entry boxes from a table of horizontal runs and makes them as copies of one hidden
 * template. buildMcduBoxTemplate must have run on the MCDU root before buildMcduBoxes, which finds
 * the template by name and takes outline, direction, colour and markers from it.
 */
#include "server/model/mcdu_boxes.h"

#include "server/model/scene_roots.h"

#include <array>
#include <stdexcept>
#include <string>

namespace model {

namespace {

// Runs of boxes on one data line, one character cell (0.25) apart, leftmost
// first (Z falls to the right).
struct BoxRun
{
    std::size_t count;
    float y;
    float firstZ;
};

constexpr float CellStep = -0.25f;

// clang-format off
constexpr std::array<BoxRun, 12> BoxRuns{{
    {3, 3.17f, 5.8f},   // 0-2
    {3, 1.9f, 5.8f},    // 3-5
    {3, 0.57f, 5.8f},   // 6-8
    {3, -2.1f, 5.8f},   // 9-11
    {2, 3.17f, -4.8f},  // 12-13
    {1, 3.17f, -5.55f}, // 14
    {2, 1.9f, -5.8f},   // 15-16
    {1, 1.9f, -5.3f},   // 17
    {4, 3.17f, -3.3f},  // 18-21
    {4, 3.17f, -4.6f},  // 22-25
    {8, 0.57f, 5.8f},   // 26-33
    {5, -0.8f, 5.8f},   // 34-38
}};
// clang-format on

} // namespace

scene::Lines& buildMcduBoxTemplate(scene::Node& mcduRoot)
{
    auto& box = mcduRoot.addChild<scene::Lines>(McduBoxTemplateName);
    constexpr float halfWidth = 0.12f;
    constexpr float halfHeight = 0.17f;
    // Five points for four corners: the last repeats the first to close the outline.
    box.nodes = {{-halfWidth, -halfHeight, 0},
                 {halfWidth, -halfHeight, 0},
                 {halfWidth, halfHeight, 0},
                 {-halfWidth, halfHeight, 0},
                 {-halfWidth, -halfHeight, 0}};
    box.setDirection({1, 0, 0}); // faces the camera
    box.lineColor = McduBoxAmber;
    box.lineWidth = 2;
    box.visible = false;
    return box;
}

// Takes each run's count off the index until the rest falls inside a run. Index 13 passes four
// runs of three, leaving 1, so it is the second box of the fifth run, at z = -4.8 - 0.25 = -5.05.
// The counts add up to 39, so an index of 39 or more runs off the table and throws.
McduBoxPlace mcduBoxPlace(std::size_t index)
{
    std::size_t inRun = index;
    for (const BoxRun& run : BoxRuns) {
        if (inRun < run.count) return {run.y, run.firstZ + CellStep * static_cast<float>(inRun)};
        inRun -= run.count;
    }
    throw std::out_of_range("no MCDU box " + std::to_string(index));
}

void buildMcduBoxes(scene::Scene& scene, cycle::State& cycle)
{
    scene::Node& root = sceneRoot(scene, McduRootName);
    const auto* tmpl = root.find<scene::Lines>(McduBoxTemplateName);
    if (!tmpl) throw std::logic_error(std::string("scene object missing: ") + McduBoxTemplateName);

    cycle.McduBoxes.clear();
    cycle.McduBoxes.reserve(McduBoxCount);
    for (std::size_t i = 0; i < McduBoxCount; ++i) {
        auto& box = root.addChild<scene::Lines>();
        box.nodes = tmpl->nodes;
        box.setDirection(tmpl->direction());
        box.visible = false;
        const McduBoxPlace place = mcduBoxPlace(i);
        box.position = {0, place.y, place.z};
        box.lineColor = tmpl->lineColor;
        box.nodeMarkers = tmpl->nodeMarkers;
        box.lineWidth = 2;
        // Pushed in index order, so the place in the vector is the box number.
        cycle.McduBoxes.push_back(&box);
    }
}

} // namespace model
