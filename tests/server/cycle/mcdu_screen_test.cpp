// What every MCDU pass resets before the page draws, the colour names the
// frame sends, and the MCDU records read back from the screen.

#include "mcdu_cycle_fixture.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/mcdu_screen_objects.h"

#include <sstream>
#include <string_view>

using fpln::McduKey;

namespace {

// Adds access to the raw text the cycle sends, beside the scene objects the base fixture reads.
// Most tests here spoil something on the screen, run a pass and check what it restored. The record
// test instead compares the transmitted fields with the state of a fresh INIT A page.
class McduScreen : public McduCycleFixture
{
protected:
    // The MCDU records of the last pass's frame, "#TITLE@" to "#MCDUcarres@".
    std::string mcduRecords() const
    {
        const std::string& frame = mainCycle.lastFrame();
        const std::size_t from = frame.find("#TITLE@");
        // When the title is missing, from is npos and this search fails too, so one check covers
        // both cases.
        const std::size_t last = frame.find("#MCDUcarres@", from);
        if (from == std::string::npos || last == std::string::npos) return {};
        // The 4 is the length of "fin#". The slice thus ends just behind the marker that closes
        // the last record, as splitRecords needs it.
        return frame.substr(from, frame.find("fin#", last) + 4 - from);
    }
};

// The message covers the typed text without replacing it, so ABC has to return once the message is
// gone.
TEST_F(McduScreen, AMessageShowsInOrangeInsteadOfTheTypedTextUntilItIsCleared)
{
    enter("ABC");
    s.McduMessagePending = true;
    s.McduMessage = "NOT IN DATA BASE";
    pass();
    EXPECT_EQ(text("scratchTxt").text, "NOT IN DATA BASE");
    EXPECT_EQ(colour("scratchTxt"), "orange");

    // Only the flag is cleared and McduMessage keeps its text, which shows that the flag alone
    // decides what is drawn.
    s.McduMessagePending = false;
    pass();
    EXPECT_EQ(text("scratchTxt").text, "ABC");
    EXPECT_EQ(colour("scratchTxt"), "white");
}

TEST_F(McduScreen, AnUnknownPageHidesArrowsBoxesAndTitlePartsAndKeepsTheLines)
{
    // F-PLN and INIT A are drawn first so that title parts, arrows and boxes are really visible.
    // Without these asserted conditions the checks for hidden objects could pass on a screen that
    // had shown nothing.
    s.McduPage = fpln::page::Fpln;
    s.ActiveInitA.FlightNumber = "AF123";
    pass();
    ASSERT_TRUE(visible("TitleRight"));
    s.McduPage = fpln::page::InitA;
    pass();
    ASSERT_TRUE(visible("flechedroite"));
    ASSERT_FALSE(shownBoxes().empty());

    for (const char* page : {"NOPAGE", "inita", ""}) {
        SCOPED_TRACE(page);
        s.McduPage = page;
        // Refilled in every round, because the pass of the round before has already emptied it.
        text("holdPt").text = "HOLD";
        pass();
        for (const char* arrow : {"flechehaut", "flechebas", "flechegauche", "flechedroite"})
            EXPECT_FALSE(visible(arrow)) << arrow;
        EXPECT_TRUE(shownBoxes().empty());
        EXPECT_FALSE(visible("TitleLeft"));
        EXPECT_FALSE(visible("TitleRight"));
        EXPECT_EQ(text("holdPt").text, "");
        // The lines are those of INIT A, the last page that drew. No page block overwrites them,
        // so they remain.
        expectScreen({{"TitleLine", "INIT", "white"},
                      {"Label5L", "COST INDEX", "white"},
                      {"DATA5R", "WIND>", "white"}});
    }
}

// The arrival pages draw the VIA texts themselves (nothing chosen here); the
// other pages lose them.
TEST_F(McduScreen, ViaTextsShowOnlyOnArrivalPagesAndTheAirwayTitleAndProgToNever)
{
    const struct
    {
        std::string_view page;
        bool keepsVia;
    } cases[] = {{fpln::page::Star, true},  {fpln::page::Appr, true},  {fpln::page::ApprVias, true},
                 {fpln::page::Fpln, false}, {fpln::page::Hold, false}, {"STA", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The texts and both visibility flags are planted again for every page. Each result then
        // comes from this pass and not from the one before.
        s.McduPage = c.page;
        text("ViaText").text = "ILS27R";
        text("ViaLabel").text = "VIA";
        text("awytxt").visible = true;
        text("PROGto").visible = true;
        pass();
        // On arrival pages the planted ILS27R has to go as well: with nothing chosen the page
        // writes its own dashes over it.
        EXPECT_EQ(text("ViaText").text, c.keepsVia ? "------" : "");
        EXPECT_EQ(text("ViaLabel").text, c.keepsVia ? "VIA" : "");
        EXPECT_FALSE(visible("awytxt"));
        EXPECT_FALSE(visible("PROGto"));
    }
}

TEST_F(McduScreen, TitleScalesAndTheBigDataFontAreRestoredOnEveryPass)
{
    pass(); // INIT A with the default tropopause: small font
    EXPECT_EQ(text("DATA6R").scale.y, 1.0f);
    // Scales no page uses, so the expected values can only come from the pass itself. DATA6R needs
    // no such change, since INIT A has just left it at 1.0.
    text("TitleLine").scale = {2, 2, 2};
    text("TitleLeft").scale = {2, 2, 2};
    s.McduPage = fpln::page::Fpln;
    pass();
    EXPECT_EQ(text("DATA6R").scale.x, 1.5f);
    EXPECT_EQ(text("DATA6R").scale.y, 1.5f);
    EXPECT_EQ(text("TitleLine").scale.y, 0.8f);
    EXPECT_EQ(text("TitleLeft").scale.y, 0.6f);
}

// The name is found by comparing the text's emission colour with the six known ones. The box amber
// has a constant of its own but no name, so it falls back to white like the greys and black.
TEST(TextColorName, NamesTheSixScreenColoursAndSendsAnyOtherAsWhite)
{
    scene::Scene scene;
    auto& t = scene.root().addChild<scene::Text>("t");
    // The last three rows probe the tolerance. Slightly different green and orange keep their
    // names, while 0.4392, 0.8588, 0.8588 already counts as unknown and is sent as white.
    const struct
    {
        scene::Rgba colour;
        const char* name;
    } cases[] = {
        {model::McduWhite, "white"},
        {model::McduGreen, "green"},
        {model::McduTurq, "turq"},
        {model::McduYellow, "yellow"},
        {model::McduOrange, "orange"},
        {model::McduPurple, "purple"},
        {model::McduBoxAmber, "white"},
        {{0.5f, 0.5f, 0.5f, 1}, "white"},
        {{0, 0, 0, 1}, "white"},
        // Whole parts only: near the named values is still the name.
        {{0.1960789f, 0.89f, 0.1960785f, 1}, "green"},
        {{0.859f, 0.529f, 0.19f, 1}, "orange"},
        {{0.4392f, 0.8588f, 0.8588f, 1}, "white"},
    };
    for (const auto& c : cases) {
        t.material.emission = c.colour;
        EXPECT_STREQ(cycle::TextColorName(t), c.name)
            << c.colour.r << " " << c.colour.g << " " << c.colour.b;
    }
}

// The records of one frame, split at "##" as the clients do, each into its
// fields after the keyword (the closing "fin#" dropped).
std::vector<std::vector<std::string>> splitRecords(const std::string& frame)
{
    // Relies on a closing "fin#" behind the last record, which the slice from mcduRecords has.
    std::vector<std::vector<std::string>> records;
    std::size_t at = 0;
    while (at < frame.size()) {
        const std::size_t end = frame.find("fin#", at);
        const std::string record = frame.substr(at, end - at); // "#KEY@f1@...@fn@"
        std::vector<std::string> fields;
        std::istringstream in(record);
        // Empty fields in the middle are kept, and the '@' at the end adds none.
        // "#DATA1L@@turq@-1@" gives four fields: the keyword, an empty text, turq and -1. The
        // counts below depend on this.
        for (std::string field; std::getline(in, field, '@');)
            fields.push_back(field);
        records.push_back(fields);
        // Steps over "fin#" to the '#' that opens the next keyword.
        at = end + 4;
    }
    return records;
}

TEST_F(McduScreen, RecordsCarryEveryTextWithColourAndVisibilityThenTheBoxes)
{
    pass(); // fresh INIT A
    const std::string frame = mcduRecords();
    const auto records = splitRecords(frame);
    ASSERT_EQ(records.size(), 5u);

    const auto& title = records[0];
    // The 1 is the keyword in field 0, so the payload starts at field 1 here and in the other
    // records.
    ASSERT_EQ(title.size(), 1u + 35u);
    EXPECT_EQ(title[0], "#TITLE");
    EXPECT_EQ((std::vector<std::string>(title.begin() + 1, title.begin() + 4)),
              (std::vector<std::string>{"INIT", "white", "-1"}));
    // ovfyDelta, then the up, down, left and right arrows.
    EXPECT_EQ((std::vector<std::string>(title.end() - 5, title.end())),
              (std::vector<std::string>{"0", "0", "0", "-1", "-1"}));

    const auto& data = records[1];
    // Twelve data lines with text, colour and visibility make 36 fields, and the font word is the
    // 37th.
    ASSERT_EQ(data.size(), 1u + 37u);
    EXPECT_EQ(data[0], "#DATA1L");
    EXPECT_EQ((std::vector<std::string>(data.begin() + 1, data.begin() + 4)),
              (std::vector<std::string>{"", "turq", "-1"})); // DATA1L: no CO RTE yet
    // The six left lines fill fields 1 to 18, so the first right line starts at 19. A visibility
    // of -1 means shown and 0 hidden.
    EXPECT_EQ((std::vector<std::string>(data.begin() + 19, data.begin() + 22)),
              (std::vector<std::string>{"/         ", "orange", "-1"})); // DATA1R
    EXPECT_EQ(data.back(), "small");                                     // tropopause 36090
    EXPECT_NE(frame.find("@36090@turq@-1@small@fin##LABEL1L@"), std::string::npos);

    EXPECT_EQ(records[2][0], "#LABEL1L");
    EXPECT_EQ(records[2].size(), 19u);
    EXPECT_EQ(records[2][1], "  CO RTE");
    EXPECT_EQ(records[3][0], "#LABEL1R");
    EXPECT_EQ(records[3].size(), 19u);
    EXPECT_EQ(records[3][1], "FROM/TO  ");

    const auto& boxes = records[4];
    ASSERT_EQ(boxes.size(), 1u + 41u);
    EXPECT_EQ(boxes[0], "#MCDUcarres");
    // With the keyword in field 0, the field index is also the box number, counted from 1.
    std::vector<int> shown;
    for (std::size_t i = 1; i < boxes.size(); ++i)
        if (boxes[i] == "-1")
            shown.push_back(static_cast<int>(i));
        else
            EXPECT_EQ(boxes[i], "0");
    std::vector<int> expected = {10, 11, 12};
    for (int n = 19; n <= 34; ++n)
        expected.push_back(n);
    EXPECT_EQ(shown, expected);

    // The tropopause value picks the font: 36090 was sent as small, 39000 must be sent as big.
    s.ActiveInitA.Tropo = 39000; // the big font
    pass();
    EXPECT_NE(mcduRecords().find("@39000@turq@-1@big@fin#"), std::string::npos);
}

} // namespace
