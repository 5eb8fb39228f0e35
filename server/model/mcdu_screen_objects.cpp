/*
 * Builds the fixed objects of the MCDU screen: background, title line, label and data lines,
 * airway title, arrows and small squares. Texts placed directly in the root are turned toward the
 * camera; texts hung under a title or label take its turn and are placed and sized in its units.
 * Parents must therefore exist before their children, and the extra texts of the first and fourth
 * lines are added after the loop that makes those labels.
 */
#include "server/model/mcdu_screen_objects.h"

#include "platform/scene/objects.h"
#include "server/model/mcdu_boxes.h"

#include <string>
#include <vector>

namespace model {

namespace {

// Heights in the root's frame. Data lies 1.2 x 0.45 = 0.54 below its label, so the first data line
// is at 3.7 - 0.54 = 3.16, level with the entry boxes at 3.17.
constexpr std::array<float, McduLines> LabelY{3.7f, 2.45f, 1.1f, -0.2f, -1.55f, -2.85f};
// In label units: data one line below its label, the right column at the
// right edge.
constexpr float DataBelow = -1.2f;
// Labels have scale 0.45 and start at z = 6, so this column ends at 6 - 26.5 x 0.45 = -5.925.
constexpr float RightColumn = 26.5f;

// Position and scale count in the parent's frame, so a child's are multiplied by its parent's
// scale.
struct TextDecl
{
    const char* name;
    scene::Vec3f position;
    float scale;
    scene::HAlign align;
    scene::Rgba colour;
};

// Sets no direction: a child follows its parent, and turning it again would point it away from the
// screen's reading direction.
scene::Text& addText(scene::Node& parent, const TextDecl& d)
{
    auto& t = parent.addChild<scene::Text>(d.name);
    t.position = d.position;
    t.scale = {d.scale, d.scale, d.scale};
    t.hAlign = d.align;
    t.vAlign = scene::VAlign::Center; // the boxes of a data line sit on its middle
    t.material.emission = d.colour;
    return t;
}

// A text placed in the root's frame, turned to read toward -Z.
scene::Text& addScreenText(scene::Node& root, const TextDecl& d)
{
    scene::Text& t = addText(root, d);
    t.setDirection({1, 0, 0});
    return t;
}

// One polyline draws the whole arrow: the shaft to the tip, then round the head and back to the
// tip.
void addArrow(scene::Node& root, const char* name, std::vector<scene::Vec3f> nodes)
{
    auto& arrow = root.addChild<scene::Lines>(name);
    arrow.nodes = std::move(nodes);
    arrow.lineColor = McduWhite;
    arrow.lineWidth = 2;
    arrow.visible = false;
}

void addSquare(scene::Node& root, const char* name, float y, float z)
{
    auto& square = root.addChild<scene::Plane>(name);
    square.position = {0, y, z};
    square.setDirection({1, 0, 0});
    square.width = 0.1f;
    square.height = 0.1f;
    square.material.emission = McduBoxAmber;
    square.visible = false;
}

} // namespace

void buildMcduScreenObjects(scene::Node& root)
{
    using scene::HAlign;

    auto& background = root.addChild<scene::Plane>(McduBackgroundName);
    background.position = {-0.5f, 0, 0}; // behind every text
    background.setDirection({1, 0, 0});
    background.width = 20;
    background.height = 20;
    background.material.emission = {0, 0, 0, 1};

    scene::Text& title =
        addScreenText(root, {TitleLineName, {0, 4.45f, 0}, 0.8f, HAlign::Center, McduWhite});
    // In title units: 7.5 x 0.8 = 6 puts the two side texts at the screen edges, z = 6 and z = -6.
    addText(title, {TitleLeftName, {-7.5f, 0, 0}, 0.6f, HAlign::Left, McduPurple});
    addText(title, {TitleRightName, {7.5f, 0, 0}, 0.6f, HAlign::Right, McduWhite});
    addText(title, {HoldPointTitleName, {2.2f, 0, 0}, 1, HAlign::Left, McduGreen});

    for (std::size_t n = 0; n < McduLines; ++n) {
        const scene::Rgba labelColour = n == 0 ? McduOrange : n == 1 ? McduGreen : McduWhite;
        const scene::Rgba dataColour = n == 0 ? McduTurq : n == 1 ? McduYellow : McduWhite;
        scene::Text& label = addScreenText(
            root, {LabelLeftNames[n], {0, LabelY[n], 6}, 0.45f, HAlign::Left, labelColour});
        // On screen the data text has scale 1.5 x 0.45 = 0.675, larger than its label, while the
        // right label below keeps scale 1 and so matches the left one.
        addText(label, {DataLeftNames[n], {0, DataBelow, 0}, 1.5f, HAlign::Left, dataColour});
        addText(label,
                {DataRightNames[n], {RightColumn, DataBelow, 0}, 1.5f, HAlign::Right, McduWhite});
        addText(label, {LabelRightNames[n], {RightColumn, 0, 0}, 1, HAlign::Right, McduWhite});
    }
    scene::Text& label1 = *root.find<scene::Text>(LabelLeftNames[0]);
    // 13 units are 5.85 on screen, which centres the text at z = 0.15, close to the middle.
    addText(label1, {ViaTextName, {13, DataBelow, 0}, 1.5f, HAlign::Center, McduTurq});
    addText(label1, {ViaLabelName, {13, 0, 0}, 1, HAlign::Center, McduWhite});
    scene::Text& progTo = addText(*root.find<scene::Text>(LabelLeftNames[3]),
                                  {ProgToName, {7, 0, 0}, 1, HAlign::Left, McduWhite});
    progTo.text = "TO";
    progTo.visible = false;

    scene::Text& airways =
        addScreenText(root, {AirwayTitleName, {0, 4.2f, 4}, 0.8f, HAlign::Left, McduWhite});
    airways.text = "AIRWAYS";
    airways.visible = false;
    // 5.5 x 0.8 = 4.4 from the title's start at z = 4 gives z = -0.4; the green text after it
    // starts at 4 - 6 = -2.
    addText(airways, {AirwayFromLabelName, {5.5f, 0, 0}, 0.6f, HAlign::Left, McduWhite}).text =
        "FROM";
    addText(airways, {AirwayFromTextName, {7.5f, 0, 0}, 1, HAlign::Left, McduGreen});

    // Up and down at the lower right, left and right at the upper right.
    addArrow(root, ArrowUpName,
             {{0, -4.5f, -5.6f},
              {0, -4.0f, -5.6f},
              {0, -4.1f, -5.5f},
              {0, -4.1f, -5.7f},
              {0, -4.0f, -5.6f}});
    addArrow(root, ArrowDownName,
             {{0, -4.0f, -5.8f},
              {0, -4.5f, -5.8f},
              {0, -4.4f, -5.7f},
              {0, -4.4f, -5.9f},
              {0, -4.5f, -5.8f}});
    addArrow(
        root, ArrowRightName,
        {{0, 4.5f, -5.3f}, {0, 4.5f, -5.8f}, {0, 4.6f, -5.7f}, {0, 4.4f, -5.7f}, {0, 4.5f, -5.8f}});
    addArrow(
        root, ArrowLeftName,
        {{0, 4.5f, -5.2f}, {0, 4.5f, -4.7f}, {0, 4.4f, -4.8f}, {0, 4.6f, -4.8f}, {0, 4.5f, -4.7f}});

    // Each square sits between two entry boxes, a little below their centres: z = -5.3 lies
    // between box 13 at -5.05 and box 14 at -5.55, and z = -5.55 between box 17 at -5.3 and box 15
    // at -5.8. Moving a run in the box table means moving its square too.
    addSquare(root, ZfwMarkName, 3.0f, -5.3f);
    addSquare(root, BlockMarkName, 1.75f, -5.55f);
}

} // namespace model
