/*
 * Presses UP and DOWN on the F-PLN, departure, arrival and approach pages and checks where the
 * first shown entry stops. The walk helper presses the key and returns that index after each
 * press, so one vector shows both the step and the stop. The lists are filled by size alone, since
 * their counts set the limits. The index stays in the state between walks, so a DOWN walk after an
 * UP walk starts where the first one ended.
 */
#include "mcdu_fixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using fpln::McduKey;

namespace {

class Slew : public McduFixture
{
protected:
    // The values `top` takes over `presses` presses of `key` on `page`.
    std::vector<std::int32_t> walk(std::string_view page, McduKey key, const std::int32_t& top,
                                   int presses)
    {
        s.McduPage = page;
        std::vector<std::int32_t> seen;
        for (int i = 0; i < presses; ++i) {
            press({key});
            // top refers to the live index in the state, so it is read afresh after each press; a
            // copy would repeat the starting value.
            seen.push_back(top);
        }
        return seen;
    }

    template <typename T> static std::vector<T> listOf(std::size_t n) { return std::vector<T>(n); }
    static model::TSIDroute sidWith(std::size_t transitions)
    {
        model::TSIDroute sid;
        sid.Transitions.resize(transitions);
        return sid;
    }
    model::McduListIndexes& x = s.McduListIndexes;
    using V = std::vector<std::int32_t>;
};

// The highest top is the size less 4: 6 for ten elements, -1 for three, 0 for four. DOWN stops at
// 2, one before the TO element 3.
TEST_F(Slew, FplnPagesStopAtTheLastFiveElementsAndAtTheFromElement)
{
    s.ActiveFpln.resize(10);
    s.ActiveFplnCursor = {0, 3, 5};
    EXPECT_EQ(walk(fpln::page::Fpln, McduKey::UP, s.ActiveFplnCursor.firstLine, 2), (V{6, 6}));
    EXPECT_EQ(walk(fpln::page::Fpln, McduKey::DOWN, s.ActiveFplnCursor.firstLine, 5),
              (V{5, 4, 3, 2, 2}));

    // The secondary page moves only the secondary plan's first line.
    s.SecondaryFpln.resize(3);
    s.SecondaryFplnCursor = {0, 0, -1};
    EXPECT_EQ(walk(fpln::page::SecFpln, McduKey::DOWN, s.SecondaryFplnCursor.firstLine, 1),
              (V{-1}));
    EXPECT_EQ(walk(fpln::page::SecFpln, McduKey::UP, s.SecondaryFplnCursor.firstLine, 2),
              (V{-1, -1}));
    s.SecondaryFpln.resize(4);
    EXPECT_EQ(walk(fpln::page::SecFpln, McduKey::UP, s.SecondaryFplnCursor.firstLine, 2),
              (V{0, 0}));
    EXPECT_EQ(s.ActiveFplnCursor.firstLine, 2);
}

TEST_F(Slew, ListsStopAtTheirLastPageAndAtZero)
{
    // SIDs and runways show four lines, so six entries stop at 2; approaches and STARs show three
    // and stop at 3.
    struct Case
    {
        std::string_view page;
        std::function<void()> fill; // six entries
        std::int32_t* top;
        std::int32_t last; // six entries less the lines the page shows
    };
    const std::vector<Case> cases{
        {fpln::page::DepartureSid, [&] { fmgs.navdb.SidList.resize(6); }, &x.SidTop, 2},
        {fpln::page::DepartureRwy, [&] { s.ActiveFromAirport.runways.resize(6); }, &x.RwyTop, 2},
        {fpln::page::Appr, [&] { fmgs.navdb.ApprList.resize(6); }, &x.ApprTop, 3},
        {fpln::page::Star, [&] { fmgs.navdb.StarList.resize(6); }, &x.StarTop, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        c.fill();
        *c.top = 0;
        const auto ups = walk(c.page, McduKey::UP, *c.top, 5);
        EXPECT_EQ(ups.back(), c.last);
        // The stop is reached after exactly as many presses as its value, which proves one step
        // per press.
        EXPECT_EQ(ups[static_cast<std::size_t>(c.last) - 1], c.last);
        EXPECT_EQ(walk(c.page, McduKey::DOWN, *c.top, 5).back(), 0);
    }
}

// The active origin's six runways would allow a top of 2. The secondary one's single runway keeps
// it at 0, and five give 5 - 4 = 1.
TEST_F(Slew, RunwaysAreTheEditedPlansOrigins)
{
    s.EditingSecondary = true;
    s.ActiveFromAirport.runways.resize(6);
    s.SecondaryFromAirport.runways.resize(1);
    EXPECT_EQ(walk(fpln::page::DepartureRwy, McduKey::UP, x.RwyTop, 2), (V{0, 0}));
    s.SecondaryFromAirport.runways.resize(5);
    EXPECT_EQ(walk(fpln::page::DepartureRwy, McduKey::UP, x.RwyTop, 2), (V{1, 1}));
}

TEST_F(Slew, TransitionsScrollWithTheEditedPlansSelection)
{
    fmgs.navdb.SidList = {sidWith(1), sidWith(6)};
    x.SidSel = 1;    // active plan: the SID with six transitions
    x.SecSidSel = 0; // secondary plan: one transition
    // One press scrolls both lists on the page, each with its own limit: 6 - 4 = 2 for the
    // transitions.
    EXPECT_EQ(walk(fpln::page::DepartureSid, McduKey::UP, x.SidTransTop, 3), (V{1, 2, 2}));
    EXPECT_EQ(x.SidTop, 0); // two SIDs fit on the page
    s.EditingSecondary = true;
    x.SidTransTop = 0;
    EXPECT_EQ(walk(fpln::page::DepartureSid, McduKey::UP, x.SidTransTop, 1), (V{0}));

    // Without a selection the transitions stay; a stale one scrolls nothing
    // past its list, yet the SIDs still move.
    fmgs.navdb.SidList.resize(6, sidWith(6));
    x.SecSidSel = -1;
    x.SidTransTop = 1;
    EXPECT_EQ(walk(fpln::page::DepartureSid, McduKey::DOWN, x.SidTransTop, 1), (V{1}));
    EXPECT_EQ(walk(fpln::page::DepartureSid, McduKey::UP, x.SidTransTop, 1), (V{1}));
    // Index 9 is past the six SIDs, so UP leaves the transitions at 1, while DOWN still lowers
    // them to 0. SidTop goes 0, 1, 2 over the three walks up to its check.
    x.SecSidSel = 9;
    EXPECT_EQ(walk(fpln::page::DepartureSid, McduKey::UP, x.SidTransTop, 1), (V{1}));
    EXPECT_EQ(x.SidTop, 2);
    EXPECT_EQ(walk(fpln::page::DepartureSid, McduKey::DOWN, x.SidTransTop, 2), (V{0, 0}));
}

TEST_F(Slew, StarTransitionsAndViasUseTheirSelectedEntry)
{
    model::TSTARroute star;
    star.Transitions.resize(5);
    fmgs.navdb.StarList = {star};
    x.StarSel = 0;
    EXPECT_EQ(walk(fpln::page::Star, McduKey::UP, x.StarTransTop, 3), (V{1, 2, 2}));
    EXPECT_EQ(walk(fpln::page::Star, McduKey::DOWN, x.StarTransTop, 3), (V{1, 0, 0}));

    model::TAPPR appr;
    appr.Vias.resize(6);
    // The first approach has no vias, so scrolling to 6 - 4 = 2 needs the selected entry.
    // Selections -1 and 2 lie just outside this list of two and must not be used as an index.
    fmgs.navdb.ApprList = {model::TAPPR{}, appr};
    for (std::int32_t stale : {-1, 2}) {
        x.ApprSel = stale;
        EXPECT_EQ(walk(fpln::page::ApprVias, McduKey::UP, x.ViaTop, 1), (V{0}));
    }
    x.ApprSel = 1;
    EXPECT_EQ(walk(fpln::page::ApprVias, McduKey::UP, x.ViaTop, 3), (V{1, 2, 2}));
    EXPECT_EQ(walk(fpln::page::ApprVias, McduKey::DOWN, x.ViaTop, 3), (V{1, 0, 0}));
}

} // namespace
