/*
 * Checks the flap and slat display and the memo lists, from raw lever counts up to the drawn
 * picture. Two tests call the lever and surface-state functions directly with tables of cases. The
 * rest work on the fixture's state and picture: they set fields in the state, draw, and read back
 * which nodes are visible and what their texts say. State carries over from one draw to the next
 * within a test, so a later step starts from what earlier steps set. The last test runs a whole
 * display cycle over a link instead, so lever and surface state come from raw simulator values.
 */
#include "clients/ewd/flaps_memos.h"
#include "common/ewd/flap_lever.h"
#include "tests/clients/ewd/ewd_fixture.h"

#include <string>
#include <vector>

using namespace ewd;
using ewdtest::EwdFixture;

namespace {

// Indexed by state 0 to 5. States 0 and 1 share 0 degrees, so the flap angle alone cannot tell
// them apart.
constexpr std::array<long double, 6> kFlapPositions{0, 0, 10, 15, 20, 35};

TEST(FlapLever, DetentsAndValuesBetweenThem)
{
    // Detents lie about 3276.6 counts apart (16383 / 5). A raw value a few counts off still
    // counts: 3270 gives 1 and 13100 gives 4. At 3266 or 3300 the lever is between detents and the
    // previous one is returned. The last detent needs its full count: 16382 keeps 4, 16383 gives
    // 5.
    struct Case
    {
        std::int32_t raw;
        int previous, expected;
    } cases[] = {{0, 3, 0},    {3270, 0, 1},  {3266, 4, 4},  {3300, 2, 2}, {6553, 0, 2},
                 {9830, 0, 3}, {13100, 0, 4}, {16382, 4, 4}, {16383, 0, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(flapLeverDetent(c.raw, c.previous), c.expected) << c.raw;
}

TEST(SurfaceState, BetweenPositionsShowsTheOneMovedAwayFrom)
{
    // An angle within a degree of a position takes that position's state, so 35.9 gives 5 whatever
    // the lever says. Between two positions the lever decides: 12 degrees lies between 10 (state
    // 2) and 15 (state 3), so lever 3 means the flaps are leaving 2 and lever 1 means they are
    // leaving 3.
    struct Case
    {
        long double angle;
        int lever, previous, expected;
    } cases[] = {
        {12, 3, 0, 2},                   // selected 2, moving out of 1+F
        {12, 1, 0, 3},                   // lever back at 1, moving in from 2
        {0.5L, 5, 4, 0},                 // within 1 degree of the first position
        {35.9L, 0, 2, 5}, {40, 0, 3, 3}, // beyond every position: unchanged
        {-2, 0, 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(surfaceState(c.angle, kFlapPositions, c.lever, c.previous), c.expected)
            << double(c.angle) << " lever " << c.lever;
    // No positions yet: near 0 gives 0, larger angles keep the state.
    EXPECT_EQ(surfaceState(0.8L, {}, 0, 3), 0);
    EXPECT_EQ(surfaceState(5, {}, 0, 3), 3);
}

struct FlapsMemos : EwdFixture
{
    int shownFlap() const
    {
        // Gives the index of the one visible line. With several visible it gives the negated
        // count, such as -2 for two, which can match no expected index.
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < picture.flapLines.size(); ++i)
            if (picture.flapLines[i]->visible) shown = int(i), ++count;
        return count == 1 ? shown : -count;
    }
    int shownSlat() const
    {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < picture.slatLines.size(); ++i)
            if (picture.slatLines[i]->visible) shown = int(i), ++count;
        return count == 1 ? shown : -count;
    }
    // Joins the visible marks into one string, flaps before slats and numbered from 1, so "T2U2"
    // means flapTargets[1] and slatTargets[1]. One comparison then also catches a mark that should
    // be hidden.
    std::string targets() const
    {
        std::string s;
        for (std::size_t i = 0; i < 4; ++i)
            if (picture.flapTargets[i]->visible) s += "T" + std::to_string(i + 1);
        for (std::size_t i = 0; i < 3; ++i)
            if (picture.slatTargets[i]->visible) s += "U" + std::to_string(i + 1);
        return s;
    }
    // The member pointer picks which text of a row to read (title, item or value). Rows come in
    // picture order and unused ones give "", so an expected list must name all six rows.
    std::vector<std::string> column(scene::Text* MemoRow::*which) const
    {
        std::vector<std::string> texts;
        for (const MemoRow& row : picture.memoRows)
            texts.push_back((row.*which)->text);
        return texts;
    }
};

TEST_F(FlapsMemos, SymbolsFollowTheStates)
{
    // Neighbouring states share a symbol where the surface does not move between them: flaps stay
    // at 0 in states 0 and 1, slats at 18 in states 1 and 2 and at 22 in states 3 and 4.
    const int flapSymbol[] = {0, 0, 1, 2, 3, 4};
    const int slatSymbol[] = {0, 1, 1, 2, 2, 3};
    for (int k = 0; k <= 5; ++k) {
        state.FlapState = state.SlatState = k;
        drawFlapsAndSlats(state, picture);
        EXPECT_EQ(shownFlap(), flapSymbol[k]) << k;
        EXPECT_EQ(shownSlat(), slatSymbol[k]) << k;
    }
}

TEST_F(FlapsMemos, ConfigurationTextAndTargetMarks)
{
    state.FlapPositions = kFlapPositions;
    state.SlatPositions = {0, 18, 18, 22, 22, 27};
    // The text names the selected configuration. It is cyan with target marks while a surface is
    // still away from its position, and green without marks once both are there. At 210.1 kt lever
    // 2 means configuration 1, whose flap position is 0, so flaps at 10 are still on their way.
    // Flaps at 35.5 count as having reached 35.
    struct Case
    {
        int lever;
        long double airspeed, flap, slat;
        const char* text;
        bool cyan;
        const char* marks;
    } cases[] = {
        {0, 250, 0, 0, "", false, ""},          {1, 250, 0, 18, "1", false, ""},
        {1, 250, 0, 0, "1", true, "T1"},        {2, 210, 10, 18, "1+F", false, ""},
        {2, 210.1L, 10, 18, "1", true, "T1"}, // above 210 kt: configuration 1
        {2, 200, 0, 18, "1+F", true, "T1U1"},   {3, 200, 10, 18, "2", true, "T2U2"},
        {4, 180, 15, 22, "3", true, "T3U2"},    {5, 150, 20, 22, "FULL", true, "T4U3"},
        {5, 150, 35.5L, 27, "FULL", false, ""},
    };
    // Each case sets all four inputs again, because the state is shared and would otherwise keep
    // the values of the case before.
    for (const Case& c : cases) {
        state.FlapLever = c.lever;
        state.Airspeed = c.airspeed;
        state.FlapAngle = c.flap;
        state.SlatAngle = c.slat;
        drawFlapsAndSlats(state, picture);
        EXPECT_EQ(picture.FlapsText->text, c.text) << c.lever << " " << double(c.airspeed);
        EXPECT_EQ(picture.FlapsText->material.emission, c.cyan ? kCyan : kGreen) << c.text;
        EXPECT_EQ(targets(), c.marks) << c.lever << " " << double(c.flap);
    }
}

TEST_F(FlapsMemos, MemoListOverflowArrow)
{
    for (std::size_t i : {0, 1, 2, 3, 4, 5})
        state.MemoFlags[i] = true;
    state.MemoFlags[13] = true;
    // A cleared flag takes no row, which leaves flags 1 to 5 and 13: exactly the six that fit, so
    // there is no arrow yet.
    state.MemoFlags[0] = false;
    drawMemos(state, picture);
    EXPECT_EQ(column(&MemoRow::item),
              (std::vector<std::string>{"PARK BRK", "WING A.ICE", "ENG A.ICE", "LDG LT",
                                        "STROBE LT OFF", "HYD PTU"}));
    EXPECT_FALSE(picture.memoArrow->visible);
    // Items are listed in flag order, so flag 12 goes in ahead of flag 13. RAT OUT takes the sixth
    // row, HYD PTU drops off the end and the arrow reports the overflow.
    state.MemoFlags[12] = true; // seventh item
    drawMemos(state, picture);
    EXPECT_EQ(picture.memoRows[5].item->text, "RAT OUT");
    EXPECT_TRUE(picture.memoArrow->visible);
    EXPECT_EQ(column(&MemoRow::title), std::vector<std::string>(6));
    EXPECT_EQ(column(&MemoRow::value), std::vector<std::string>(6));
}

TEST_F(FlapsMemos, TakeoffMemoDoneAndNotDone)
{
    // Nearly every flag is set, far more than six ordinary items, yet the takeoff memo replaces
    // that list and shows no arrow. Flag 10 is cleared because it would bring up the landing memo
    // instead.
    state.MemoFlags.fill(true);
    state.MemoFlags[10] = false;
    state.TakeoffFlaps = -1; // not entered: never done
    drawMemos(state, picture);
    EXPECT_EQ(picture.memoRows[0].title->text, "T.O");
    EXPECT_TRUE(picture.memoRows[0].underline->visible);
    EXPECT_FALSE(picture.memoArrow->visible);
    EXPECT_EQ(column(&MemoRow::item),
              (std::vector<std::string>{"AUTO BRK", "SIGNS", "SPLRS", "FLAPS", "T.O CONFIG", ""}));
    EXPECT_EQ(column(&MemoRow::value),
              (std::vector<std::string>{" . . . . . . . . . . . .MAX", "ON", "ARM",
                                        ". . . . . . . . . . . . . . . T.O",
                                        " . . . . . . . . . . TEST", ""}));
    // An item still to be done has a dotted value in cyan; a done one has the bare value in green.
    EXPECT_EQ(picture.memoRows[0].value->material.emission, kCyan);
    EXPECT_EQ(picture.memoRows[1].value->material.emission, kGreen);

    // Turns each line round: the three that were open are now done, while clearing flags 6 and 0
    // reopens SIGNS and SPLRS. The flaps line is done because the entered takeoff setting equals
    // the actual state.
    state.AutobrakeMode = 3;
    state.MemoFlags[6] = false;
    state.MemoFlags[0] = false;
    state.TakeoffFlaps = state.FlapState = 3;
    state.TakeoffConfigTested = true;
    drawMemos(state, picture);
    EXPECT_EQ(column(&MemoRow::value),
              (std::vector<std::string>{"MAX", ". . . . . . . . . . . . . . . . ON",
                                        ". . . . . . . . . . . . . . . ARM", "T.O", "TEST", ""}));
}

TEST_F(FlapsMemos, LandingMemoWinsAndFollowsTheFlapChoice)
{
    state.MemoFlags[10] = state.MemoFlags[11] = true;
    // An ordinary memo (PARK BRK) that must not show while the landing memo is up.
    state.MemoFlags[1] = true;
    state.LdgFlap3 = true;
    // State 4 is configuration 3, the landing setting chosen by LdgFlap3, so the line is done.
    state.FlapState = 4;
    drawMemos(state, picture);
    EXPECT_EQ(picture.memoRows[0].title->text, "LDG");
    EXPECT_EQ(column(&MemoRow::item),
              (std::vector<std::string>{"LDG GEAR", "SIGNS", "CABIN", "SPLRS", "FLAPS", ""}));
    EXPECT_EQ(column(&MemoRow::value),
              (std::vector<std::string>{" . . . . . . . . . . . . . DN",
                                        ". . . . . . . . . . . . . . . ON", "CHECK",
                                        ". . . . . . . . . . . . . . . ARM", "3", ""}));
    EXPECT_EQ(picture.memoRows[4].value->material.emission, kGreen);
    // The state has to match the choice exactly: full flaps (state 5) reopen the line when
    // configuration 3 was chosen.
    state.FlapState = 5;
    drawMemos(state, picture);
    EXPECT_EQ(picture.memoRows[4].value->text, ". . . . . . . . . . . . . . . . 3");
    EXPECT_EQ(picture.memoRows[4].value->material.emission, kCyan);

    // Without LdgFlap3 the line is renamed from FLAPS to CONF and asks for FULL, which state 5
    // meets and state 4 does not.
    state.LdgFlap3 = false;
    state.GearDown = true;
    drawMemos(state, picture);
    EXPECT_EQ(picture.memoRows[0].value->text, "DN");
    EXPECT_EQ(picture.memoRows[4].item->text, "CONF");
    EXPECT_EQ(picture.memoRows[4].value->text, "FULL");
    state.FlapState = 4;
    drawMemos(state, picture);
    EXPECT_EQ(picture.memoRows[4].value->text, ". . . . . . . . . . . . . . .FULL");
}

TEST_F(FlapsMemos, CycleStoresLeverAndStatesOnlyAfterAGoodExchange)
{
    DisplayCycle cycle(state, picture, link, flapsAndMemosHooks(picture));
    state.FlapPositions = kFlapPositions;
    link.set<std::int32_t>(0x0BDC, 9830);     // lever 3
    link.set<std::int16_t>(0x30F0, 12 * 256); // 12 degrees
    link.set<std::int16_t>(0x30F8, 0);
    cycle.run();
    EXPECT_EQ(state.FlapLever, 3);
    EXPECT_EQ(state.FlapState, 2);
    EXPECT_EQ(shownFlap(), 1);
    EXPECT_EQ(picture.FlapsText->text, "2");

    link.setExchangesFail(true);
    // This would read as detent 1, so a lever value stored despite the failed exchange would show
    // up as 1 instead of 3.
    link.set<std::int32_t>(0x0BDC, 3276);
    cycle.run();
    EXPECT_EQ(state.FlapLever, 3);
    EXPECT_EQ(picture.FlapsText->text, "2");
}

} // namespace
