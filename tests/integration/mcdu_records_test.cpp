// The MCDU records from the server's writer to the terminal's reader: every
// text, colour and visibility the server drew arrives on the terminal's
// element of the same name, and the size word of line 6 follows.

#include "clients/mcdu/mcdu_reader.h"
#include "clients/mcdu/mcdu_screen.h"
#include "common/wire/mcdu_colours.h"
#include "common/wire/split.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/mcdu_screen.h"
#include "server/model/scene_roots.h"
#include "tests/server/cycle/mcdu_cycle_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class McduRecords : public McduCycleFixture
{
protected:
    McduRecords() { pass(); }

    // The server's screen objects under the MCDU root, each given its own
    // text, one of the six colours and a visibility, so a field read into
    // the wrong element or the wrong slot shows.
    void markEveryServerObject()
    {
        scene::Node& root = model::sceneRoot(fmgs.scene, model::McduRootName);
        int k = 0;
        walk(root, [&](scene::Node& n) {
            ++k;
            n.visible = k % 3 != 0;
            if (auto* t = n.as<scene::Text>()) {
                t->text = "T" + std::to_string(k);
                t->material.emission = wire::McduColours[std::size_t(k) % 6].rgb;
                serverTexts.push_back(t);
            }
        });
    }

    void sendFrame()
    {
        std::string frame;
        cycle::appendMcduRecords(cycle::bindMcduScreen(fmgs), frame);
        for (std::string_view part : wire::SplitMessageParts(frame, wire::Incomplete::Blank))
            if (!part.empty()) reader.readPart(part);
    }

    template <class F> static void walk(scene::Node& n, const F& f)
    {
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            f(n.child(i));
            walk(n.child(i), f);
        }
    }

    std::vector<scene::Text*> serverTexts;
    scene::Scene terminalScene;
    mcdu::McduScreen terminal = mcdu::buildMcduScreen(terminalScene.root());
    mcdu::McduReader reader{terminal};
};

TEST_F(McduRecords, EveryTextArrivesWithItsColourAndVisibility)
{
    markEveryServerObject();
    sendFrame();

    int compared = 0;
    for (const scene::Text* sent : serverTexts) {
        const auto* got = terminal.DummyMCDU->find<scene::Text>(sent->name());
        if (!got) continue; // drawn by the server only
        ++compared;
        EXPECT_EQ(got->text, sent->text) << sent->name();
        EXPECT_EQ(got->material.emission, sent->material.emission) << sent->name();
        EXPECT_EQ(got->visible, sent->visible) << sent->name();
    }
    EXPECT_EQ(compared, 10 + 4 * 6); // title line texts, labels and data

    const cycle::McduScreen server = cycle::bindMcduScreen(fmgs);
    for (auto [sent, got] : {std::pair{server.ovfyDelta, terminal.ovfyDelta},
                             {server.flechehaut, terminal.flechehaut},
                             {server.flechebas, terminal.flechebas},
                             {server.flechegauche, terminal.flechegauche},
                             {server.flechedroite, terminal.flechedroite}})
        EXPECT_EQ(got->visible, sent->visible) << sent->name();
    ASSERT_EQ(terminal.boxes.size(), server.boxes.size());
    for (std::size_t i = 0; i < server.boxes.size(); ++i)
        EXPECT_EQ(terminal.boxes[i]->visible, server.boxes[i]->visible) << "box " << i + 1;
    EXPECT_EQ(terminal.carreZFW->visible, server.carreZFW->visible);
    EXPECT_EQ(terminal.carreBLOCK->visible, server.carreBLOCK->visible);
}

TEST_F(McduRecords, LineSixRightDataKeepsItsSize)
{
    scene::Text& sent = *cycle::bindMcduScreen(fmgs).lines[5].dataRight;
    sent.scale.y = 1;
    sendFrame();
    EXPECT_EQ(terminal.DataR[5]->textHeight, mcdu::kLabelScale);
    sent.scale.y = 1.5f;
    sendFrame();
    EXPECT_EQ(terminal.DataR[5]->textHeight, mcdu::kDataScale);
}

TEST(McduColourNames, EachNamedColourComesBackAsItself)
{
    scene::Scene scene;
    auto& t = scene.root().addChild<scene::Text>("t");
    for (const wire::McduColourDef& c : wire::McduColours) {
        t.material.emission = c.rgb;
        EXPECT_STREQ(cycle::TextColorName(t), c.name);
        EXPECT_EQ(wire::mcduRgbOfName(cycle::TextColorName(t)), c.rgb) << c.name;
    }
}

} // namespace
