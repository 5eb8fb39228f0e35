// The terminal's screen fed with server frames through the link's reader:
// what each element shows afterwards (text, colour, visibility, size), and
// the cover that blanks it while the MCDU has no power.

#include "clients/link/link_params.h"
#include "clients/link/server_connection.h"
#include "clients/mcdu/mcdu_reader.h"
#include "clients/mcdu/mcdu_screen.h"
#include "platform/scene/renderer.h"
#include "platform/text/errors.h"
#include "platform/timing/manual_clock.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace mcdu;

namespace {

// One element as the title, data and label records carry it. The flag is "-1" for shown and "0"
// for hidden, and stays a string so that a test can also send one that is not a number.
struct Triple
{
    std::string text, colour, visible;
};

// Every field ends with "@", the last one too, so the next part of a record can be appended
// directly: one {"A", "white", "-1"} gives "A@white@-1@".
std::string triples(const std::vector<Triple>& ts)
{
    std::string s;
    for (const Triple& t : ts)
        s += t.text + "@" + t.colour + "@" + t.visible + "@";
    return s;
}

std::vector<Triple> repeat(int n, const Triple& t)
{
    return std::vector<Triple>(std::size_t(n), t);
}

// Numbers in shown count from 1, as the loop does, while the screen's arrays count from 0. For
// example flags({2}, 3) gives "0@-1@0@".
std::string flags(const std::vector<int>& shown, int count)
{
    std::string s;
    for (int i = 1; i <= count; ++i) {
        bool on = false;
        for (int k : shown)
            on = on || k == i;
        s += on ? "-1@" : "0@";
    }
    return s;
}

// ts should hold twelve triples, the six left lines first and then the six right ones; the size
// word follows them.
std::string dataRecord(const std::vector<Triple>& ts, const std::string& size)
{
    return "#DATA1L@" + triples(ts) + size + "@fin#";
}

// The F-PLN page of LFPG to LFMN as the server sends it, in one frame with
// records this screen does not read.
std::string fplnFrame()
{
    // Indices 0 to 5 land on the left lines and 6 to 11 on the right, so the "0000" at 6 appears
    // as DataR[0].
    std::vector<Triple> data = repeat(12, {"", "white", "0"});
    data[0] = {"LFPG", "green", "-1"};
    data[1] = {"LFMN", "green", "-1"};
    data[6] = {"0000", "white", "-1"};
    std::vector<Triple> labelsL = repeat(6, {"", "white", "-1"});
    labelsL[0] = {"FROM", "white", "-1"};
    std::vector<Triple> labelsR = repeat(6, {"", "white", "0"});
    labelsR[0] = {"UTC", "white", "-1"};
    // Entry 3 is visible but empty: the scratch line must come out shown with no text, which
    // differs from being hidden.
    std::vector<Triple> title = repeat(10, {"", "white", "0"});
    title[1] = {"FROM", "white", "-1"};
    title[3] = {"", "white", "-1"};
    return "#FCU@250@090@10000@----@0@-1@0@0@0@0@0@0@0@2@40@1013@0@0@0@1@1@0@fin#" +
           std::string("#TITLE@") + triples(title) + "0@0@-1@0@0@fin#" + dataRecord(data, "big") +
           "#LABEL1L@" + triples(labelsL) + "fin#" + "#LABEL1R@" + triples(labelsR) + "fin#" +
           "#MCDUcarres@" + flags({}, 41) + "fin#" + "#CONNECTED#fin#";
}

// The second bus defaults to powered, so a test names it only to show that it makes no difference.
std::string elec(const char* powered, const char* source, const char* bus2 = "-1")
{
    return std::string("#OVHDelec@") + powered + "@" + source + "@" + bus2 + "@fin#";
}

// Alpha is left out, and the components are compared exactly, so expected colours must repeat the
// table's values digit for digit.
bool sameColour(const scene::Rgba& a, const scene::Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

const scene::Rgba kWhite{1, 1, 1, 1};
const scene::Rgba kGreen{0.196078f, 0.8f, 0.196078f, 1};

// A node's place on the screen: its offset from the screen's root.
std::pair<float, float> screenPoint(const scene::Node& node)
{
    // Adds up plain offsets and stops before adding the root's own position, so moving the whole
    // screen would not change the result. A node outside DummyMCDU would be summed up to the top
    // of its tree.
    float x = 0, y = 0;
    for (const scene::Node* n = &node; n && n->name() != "DummyMCDU"; n = n->parent()) {
        x += n->position.x;
        y += n->position.y;
    }
    return {x, y};
}

// Text given to feed() passes through the link, which splits it into parts for the reader, and the
// reader changes the screen. Members are constructed in the order they are declared: the screen
// needs the scene, the reader needs the screen and the link needs the clock, so this order must
// stay.
class McduScreenFed : public ::testing::Test
{
protected:
    McduScreenFed()
        : screen(buildMcduScreen(scene.root())), reader(screen),
          link(clock, clientlink::clientLinkParams(clientlink::ClientProgram::Mcdu),
               clientlink::LinkSettings{"127.0.0.1", 1, false})
    {
        // No electrical record has come yet, so the cover is applied by hand to put the screen in
        // its unpowered starting state.
        reader.applyCover();
        link.setPartReader([this](std::string_view p) { return reader.readPart(p); });
        // Counts redraw requests only; nothing is painted here.
        link.setOnRedraw([this] { ++redraws; });
    }
    void feed(const std::string& text) { link.takeRecords(QByteArray::fromStdString(text)); }

    timing::ManualClock clock;
    scene::Scene scene;
    McduScreen screen;
    McduReader reader;
    clientlink::ServerConnection link;
    int redraws = 0;
};

} // namespace

// Checks the screen before any record arrives. Later tests lean on these design texts: "LEFT DATA
// 3" still standing proves that a record never reached that line.
TEST_F(McduScreenFed, StartsCoveredWithDesignTextsBoxesHiddenAndArrowsShown)
{
    EXPECT_TRUE(screen.NOELEC->visible);
    EXPECT_EQ(screen.boxes.size(), std::size_t(kBoxCount));
    for (const scene::Lines* box : screen.boxes)
        EXPECT_FALSE(box->visible);
    EXPECT_FALSE(screen.carreorange->visible);
    EXPECT_FALSE(screen.carreZFW->visible);
    EXPECT_FALSE(screen.PROGto->visible);
    EXPECT_FALSE(screen.ovfyDelta->visible);
    // shown() also takes the parents into account, while visible is the node's own flag.
    EXPECT_TRUE(screen.flechehaut->shown() && screen.flechebas->shown() &&
                screen.flechegauche->shown() && screen.flechedroite->shown());
    EXPECT_EQ(screen.TitleLine->text, "TITLE LINE");
    EXPECT_EQ(screen.DataL[2]->text, "LEFT DATA 3");
    EXPECT_EQ(screen.DataR[5]->text, "RIGHT DATA 6");
    EXPECT_EQ(screen.LabelR[1]->name(), "LABEL2R");
    EXPECT_TRUE(sameColour(screen.TitleLeft->material.emission, {1, 0, 1, 1}));
    EXPECT_TRUE(sameColour(screen.LabelL[1]->material.emission, kGreen));

    // Places are screen points whatever the parent; sizes are em squares.
    struct Place
    {
        const scene::Node* node;
        float x, y;
    };
    // The sample mixes texts, boxes and a carre node, so that a position given relative to the
    // wrong parent shows up for each kind.
    const Place places[] = {
        {screen.DataL[0], -6.0f, 3.16f},    {screen.DataR[3], 5.925f, -0.74f},
        {screen.LabelR[5], 5.925f, -2.85f}, {screen.PROGto, -2.85f, -0.65f},
        {screen.awyfromtxt, 1.2f, 4.2f},    {screen.holdPt, 1.76f, 4.45f},
        {screen.boxes[11], -5.3f, -2.1f},   {screen.boxes[33], -4.05f, 0.57f},
        {screen.boxes[38], -4.8f, -0.8f},   {screen.carreBLOCK, 5.55f, 1.75f},
    };
    for (const Place& p : places) {
        const auto [x, y] = screenPoint(*p.node);
        EXPECT_NEAR(x, p.x, 1e-5) << p.node->name();
        EXPECT_NEAR(y, p.y, 1e-5) << p.node->name();
    }
    EXPECT_EQ(screen.scratchTxt->vAlign, scene::VAlign::Baseline);
    EXPECT_EQ(screen.PROGto->vAlign, scene::VAlign::Top);
    EXPECT_EQ(screen.DataR[0]->hAlign, scene::HAlign::Right);
    EXPECT_FLOAT_EQ(screen.DataR[5]->textHeight, kDataScale);
}

// Follows one whole frame from the link to the elements. The leading #FCU record is one this
// screen does not read, and it must not stop the records behind it.
TEST_F(McduScreenFed, AFrameShowsThePageItCarries)
{
    feed(fplnFrame());
    EXPECT_EQ(link.ConnectedFlag, 1);
    EXPECT_EQ(screen.DataL[0]->text, "LFPG");
    EXPECT_EQ(screen.DataL[1]->text, "LFMN");
    EXPECT_TRUE(sameColour(screen.DataL[1]->material.emission, kGreen));
    EXPECT_TRUE(screen.DataL[1]->shown());
    EXPECT_FALSE(screen.DataL[2]->visible);
    EXPECT_EQ(screen.DataR[0]->text, "0000");
    EXPECT_EQ(screen.LabelL[0]->text, "FROM");
    EXPECT_EQ(screen.LabelR[0]->text, "UTC");
    EXPECT_FALSE(screen.TitleLine->visible);
    EXPECT_FALSE(screen.TitleLeft->shown()); // under the hidden title
    EXPECT_TRUE(screen.scratchTxt->visible);
    EXPECT_EQ(screen.scratchTxt->text, "");
    EXPECT_FALSE(screen.flechehaut->visible);
    EXPECT_TRUE(screen.flechebas->visible);
    // Still covered: the frame carries no power.
    EXPECT_TRUE(screen.NOELEC->visible);
}

// The word is matched by exact spelling: "small" shrinks the last right line and the other words
// tried give the normal height. "SMALL" comes right after "small", so that row proves the height
// is really set back and not merely left alone.
TEST_F(McduScreenFed, SizeWordShrinksOnlyTheLastRightData)
{
    const std::vector<Triple> data = repeat(12, {"X", "white", "-1"});
    const std::pair<const char*, float> cases[] = {
        {"small", kLabelScale}, {"big", kDataScale}, {"small", kLabelScale}, {"SMALL", kDataScale}};
    for (const auto& [word, height] : cases) {
        feed(dataRecord(data, word));
        EXPECT_FLOAT_EQ(screen.DataR[5]->textHeight, height) << word;
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(screen.DataR[std::size_t(i)]->textHeight, kDataScale);
        for (const scene::Text* t : screen.DataL)
            EXPECT_FLOAT_EQ(t->textHeight, kDataScale);
    }
}

// The lookup is case-sensitive, so "Green" falls to white just as an unknown or empty name does.
TEST(McduColours, NamesOutsideTheTableAreWhite)
{
    const std::pair<const char*, scene::Rgba> cases[] = {
        {"green", kGreen},
        {"purple", {1, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"orange", {0.85f, 0.53f, 0.1f, 1}},
        {"turq", {0.439216f, 0.858824f, 0.858824f, 1}},
        {"white", kWhite},
        {"Green", kWhite},
        {"amber", kWhite},
        {"", kWhite},
    };
    for (const auto& [name, rgb] : cases)
        EXPECT_TRUE(sameColour(ColorNameToRGB(name), rgb)) << name;
}

// The third left label is hidden while the other three elements of its line are sent as visible.
// They must still vanish, so the test asks shown() rather than visible, which would be true for
// them.
TEST_F(McduScreenFed, AHiddenLeftLabelHidesItsWholeLine)
{
    std::vector<Triple> labels = repeat(6, {"L", "white", "-1"});
    labels[2].visible = "0";
    feed("#LABEL1L@" + triples(labels) + "fin#");
    feed("#LABEL1R@" + triples(repeat(6, {"R", "white", "-1"})) + "fin#");
    feed(dataRecord(repeat(12, {"D", "Green", "-1"}), "big"));
    EXPECT_TRUE(sameColour(screen.DataL[0]->material.emission, kWhite));
    for (int i = 0; i < kLines; ++i) {
        const bool lineShown = i != 2;
        EXPECT_EQ(screen.DataL[std::size_t(i)]->shown(), lineShown) << i;
        EXPECT_EQ(screen.DataR[std::size_t(i)]->shown(), lineShown) << i;
        EXPECT_EQ(screen.LabelR[std::size_t(i)]->shown(), lineShown) << i;
    }
}

TEST_F(McduScreenFed, BoxFlagsFollowTheBoxTableThenTheTwoPoints)
{
    // Flags 10 to 12 drive boxes[9] to boxes[11]. Flag 40 falls behind the box table and drives
    // carreZFW, and flag 41, left at 0, keeps carreBLOCK hidden.
    feed("#MCDUcarres@" + flags({10, 11, 12, 40}, 41) + "fin#");
    for (int i = 0; i < kBoxCount; ++i)
        EXPECT_EQ(screen.boxes[std::size_t(i)]->visible, i >= 9 && i <= 11) << i + 1;
    EXPECT_TRUE(screen.carreZFW->visible);
    EXPECT_FALSE(screen.carreBLOCK->visible);
    // Line 5's three boxes are all it has: the next box sits on line 1.
    EXPECT_NEAR(screenPoint(*screen.boxes[12]).second, 3.17f, 1e-5);
    EXPECT_TRUE(sameColour(screen.boxes[0]->lineColor, kAmber));
    EXPECT_FLOAT_EQ(screen.boxes[0]->lineWidth, 2);
}

// The rows run in order on one screen, so each result may rest on the rows before it; that is how
// the page frame in the second row shows that it leaves the cover alone. With power at "-1",
// sources 1, 2 and 3 uncover the screen and 0 and 4 cover it, while power "0" covers it even with
// source 1.
TEST_F(McduScreenFed, CoverFollowsTheLastElectricalRecord)
{
    struct Case
    {
        std::string text;
        bool covered;
    };
    const Case cases[] = {
        {elec("-1", "1"), false}, {fplnFrame(), false}, // other records leave the cover as it was
        {elec("-1", "0"), true},  {elec("-1", "2"), false},
        {elec("-1", "4"), true},  {elec("-1", "3", "0"), false},
        {elec("0", "1"), true},   {"#OVHDelec@-1@1@-1@fin##CONNECTED#fin#", false},
    };
    for (const Case& c : cases) {
        feed(c.text);
        EXPECT_EQ(screen.NOELEC->visible, c.covered) << c.text;
    }
}

// The count is per received text, not per changed element. Each row is compared with what the rows
// before it left: the "#MCDUcarres" row also brings LFMN and its green back, and the last row
// turns that box off again besides changing the size, yet each asks for one redraw.
TEST_F(McduScreenFed, OnlyAFrameThatChangesTheScreenRedrawsIt)
{
    // Changes only the first match. The searched text must be present, otherwise find returns npos
    // and replace throws std::out_of_range.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string connected = "#CONNECTED#fin#";
    struct Case
    {
        std::string text;
        int redraws;
    };
    const Case cases[] = {
        {fplnFrame(), 1},
        {fplnFrame(), 0}, // the same page again
        {elec("-1", "1") + connected, 1},
        {elec("-1", "1"), 0},      // the relay repeated
        {elec("-1", "1", "0"), 0}, // AC BUS 2 is not shown here
        {replaced(fplnFrame(), "LFMN", "LFML"), 1},
        {replaced(fplnFrame(), "LFMN@green", "LFML@white"), 1}, // the colour alone
        {replaced(fplnFrame(), "#MCDUcarres@0@", "#MCDUcarres@-1@"), 1},
        {replaced(fplnFrame(), "big", "small"), 1},
    };
    for (const Case& c : cases) {
        // Only the count starts afresh; the screen keeps its state for the next row.
        redraws = 0;
        feed(c.text);
        EXPECT_EQ(redraws, c.redraws) << c.text;
    }
}

// The second triple's flag "yes" cannot be read as a number. What was read before it stays
// applied, the third line keeps its design text, and the size word "small" at the end is never
// reached, so the last right line keeps its normal height.
TEST_F(McduScreenFed, AFieldThatIsNotANumberLosesOnlyTheRestOfItsRecord)
{
    std::vector<Triple> data = repeat(12, {"A", "white", "-1"});
    data[1] = {"B", "yellow", "yes"};
    feed(dataRecord(data, "small") + elec("-1", "1"));
    EXPECT_EQ(screen.DataL[0]->text, "A");
    EXPECT_EQ(screen.DataL[1]->text, "B"); // read before the bad flag
    EXPECT_EQ(screen.DataL[2]->text, "LEFT DATA 3");
    EXPECT_FLOAT_EQ(screen.DataR[5]->textHeight, kDataScale);
    EXPECT_FALSE(screen.NOELEC->visible); // the next record still read

    // Called directly, the reader lets the conversion error out, whereas the text fed above raised
    // nothing in the test. The bad field comes after the power flag, and the earlier powered state
    // must survive.
    EXPECT_THROW(reader.readPart("#OVHDelec@-1@one@-1@fin#"), text::ConversionError);
    EXPECT_TRUE(reader.AcEssPowered);
    EXPECT_FALSE(screen.NOELEC->visible);
}

// Renders to an image and counts green pixels instead of comparing pictures, so small differences
// in font drawing do not matter.
TEST_F(McduScreenFed, TheRenderedScreenIsBlackUntilPoweredThenShowsThePage)
{
    int argc = 1;
    char name[] = "mcdu_tests";
    char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);

    feed(fplnFrame());
    scene::Camera camera;
    camera.position = {10, 0, 0};
    camera.target = scene::Handle<const scene::Node>(screen.DummyMCDU);
    const std::vector<const scene::Node*> roots{screen.DummyMCDU};
    scene::Renderer renderer;
    const QSize size(kScreenWidthPx, kScreenHeightPx);
    // Green pixels in the given part of the picture.
    const auto greenPixels = [&](QSize picture, QRect area) {
        // Each call renders afresh, so it picks up records fed and turns made since the last one.
        const QImage img = renderer.renderImage(roots, camera, picture, {});
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // The page's green is about 50, 204, 50 in 8-bit values and passes, while white
                // fails on red and blue. Blended pixels at the edges of letters may fail too,
                // hence the loose lower bound of 50 pixels below.
                n += c.green() > 150 && c.red() < 100 && c.blue() < 100;
            }
        return n;
    };
    const QRect whole(QPoint(0, 0), size);
    // The page is already on the elements at this point; only the cover keeps it out of the
    // picture.
    EXPECT_EQ(greenPixels(size, whole), 0);
    feed(elec("-1", "1"));
    // LFPG and LFMN on the left of the first lines...
    EXPECT_GT(greenPixels(size, QRect(0, 0, 120, 120)), 50);
    // This is the rest of the picture, from column 120 to 483. The "0000" there is white and so is
    // not counted.
    EXPECT_EQ(greenPixels(size, QRect(120, 0, 363, 362)), 0);
    // ...and, turned a quarter clockwise, along the right edge at the top.
    screen.DummyMCDU->setPitchAngle(90);
    // After a quarter turn the picture's sides are exchanged, and the strip checked for green
    // spans columns 242 to 362.
    const QSize turned(362, 483);
    EXPECT_GT(greenPixels(turned, QRect(242, 0, 120, 120)), 50);
    EXPECT_EQ(greenPixels(turned, QRect(0, 0, 242, 483)), 0);
}

// The text hook must run before the first part is read: DataL[0] still has its design text when
// the frame is seen. The hook gets the frame in one piece, and a record that the screen does not
// know is reported as well.
TEST_F(McduScreenFed, EveryReceivedTextIsSeenWholeBeforeItIsRead)
{
    std::vector<std::string> seen;
    std::vector<std::string> firstDataWhenSeen;
    link.setOnText([&](std::string_view text) {
        seen.emplace_back(text);
        firstDataWhenSeen.push_back(screen.DataL[0]->text);
    });
    const std::string frame = fplnFrame();
    feed(frame);
    feed("#NOTMCDU@1@fin#");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], frame);
    EXPECT_EQ(firstDataWhenSeen[0], "LEFT DATA 1");
    EXPECT_EQ(seen[1], "#NOTMCDU@1@fin#");
}
