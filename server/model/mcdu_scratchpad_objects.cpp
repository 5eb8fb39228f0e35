/*
 * Adds the scratchpad text and its overfly mark to the MCDU root, both standing on the line y =
 * -4.5.
 */
#include "server/model/mcdu_scratchpad_objects.h"

#include "platform/scene/objects.h"

namespace model {

void buildMcduScratchpad(scene::Node& mcduRoot)
{
    auto& text = mcduRoot.addChild<scene::Text>(ScratchTextName);
    text.position = {0, -4.5f, 6};
    text.setDirection({1, 0, 0}); // reads toward -Z, left to right on screen
    text.scale = {0.6f, 0.6f, 0.6f};
    text.hAlign = scene::HAlign::Left;
    text.vAlign = scene::VAlign::Baseline;
    text.material.emission = {1, 1, 1, 1};

    auto& mark = mcduRoot.addChild<scene::Lines>(OverflyMarkName);
    // A closed triangle: the fourth point repeats the first. It starts just right of the text's
    // left edge at 6.
    mark.nodes = {{0, -4.5f, 5.95f}, {0, -4.5f, 5.65f}, {0, -4.15f, 5.8f}, {0, -4.5f, 5.95f}};
    mark.lineColor = {1, 1, 1, 1};
    mark.lineWidth = 2;
    mark.visible = false;
}

} // namespace model
