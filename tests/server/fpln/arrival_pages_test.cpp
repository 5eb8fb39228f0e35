// The arrival pages' keys on fixture approach and STAR files: the way in, the
// approach, STAR, transition and VIA choices, scrolling, choices kept across
// new lists, the way back, a missing file, and the secondary plan.

#include "platform/text/guard.h"
#include "procedure_files_fixture.h"

#include <functional>
#include <string>
#include <vector>

using fpln::McduKey;

namespace {

using Names = std::vector<std::string>;

// Plays MCDU key sequences on the arrival pages and checks the loaded lists, the list indexes and
// the page shown. SetUp writes small approach and STAR files, start() puts the shared state back
// to a known beginning, and a case then arranges its own state, presses its keys and checks. The
// pages pass data on through that state: the destination airport decides which file is read, the
// read list bounds the scrolling, and a line key turns the top index plus its row into a
// selection. The second test walks the pages backwards with LSK6.
model::Tapt airport(const std::string& icao)
{
    model::Tapt a;
    a.found = true;
    a.icao = icao;
    return a;
}

// The files are written once for a whole test, while start() runs before each case of a table, so
// cases share the files but not the lists or indexes.
class ArrivalPages : public ProcedureFilesFixture
{
protected:
    ArrivalPages() : ProcedureFilesFixture("arrival-pages-navdata") {}

    void SetUp() override
    {
        ProcedureFilesFixture::SetUp();
        // LFXX: five approaches (the first with five VIAs besides NO VIA, the
        // second with one) and five STARs (the first with five transitions
        // besides NO TRANS, the second with none, the third with one).
        write("LFXX.APPR.txt",
              {"APPR|A1|27R|ILS|273|110.30|", "P1|OVFY|0|45|5|", "TRANS|V1|", "TRANS|V2|",
               "TRANS|V3|", "TRANS|V4|", "TRANS|V5|", "APPR|A2|09L|VOR|093|115.00|", "TRANS|V1|",
               "APPR|A3|09L|RNAV|093|000|", "APPR|A4|09L|RNAV|093|000|",
               "APPR|A5|09L|RNAV|093|000|"});
        // With NO TRANS added, S1 offers six transition rows, S2 one and S3 two. The cases on
        // scrolling and on kept transition indexes count on these sizes.
        write("LFXX.STAR.txt",
              {"STAR|S1|", "P1|OVFY|0|45|5|", "TRANS|T1|", "TRANS|T2|", "TRANS|T3|", "TRANS|T4|",
               "TRANS|T5|", "STAR|S2|", "STAR|S3|", "TRANS|T1|", "STAR|S4|", "STAR|S5|"});
        // LFYY: a short STAR list with a long transition list.
        write("LFYY.APPR.txt", {"APPR|Y1|04|RNAV|040|000|", "TRANS|W1|", "TRANS|W2|"});
        // Two STARs fit on the page without scrolling, while YS1 has five transition rows with NO
        // TRANS, so UP can move one column and not the other.
        write("LFYY.STAR.txt",
              {"STAR|YS1|", "TRANS|T1|", "TRANS|T2|", "TRANS|T3|", "TRANS|T4|", "STAR|YS2|"});
        // One approach and no STAR file; three approaches.
        write("LFON.APPR.txt", {"APPR|O1|04|RNAV|040|000|"});
        // A number that does not read, after a good approach or STAR.
        write("LFBD.APPR.txt", {"APPR|B1|04|RNAV|040|000|", "APPR|B2|04|RNAV|040|000|",
                                "P1|OVFY|0|4x|5|", "APPR|B3|04|RNAV|040|000|"});
        // The approach file is good here, so that the way to the STAR page is open and only the
        // STAR file holds the bad number.
        write("LFBS.APPR.txt", {"APPR|G1|04|RNAV|040|000|"});
        write("LFBS.STAR.txt",
              {"STAR|GOOD|", "P1|OVFY|0|45|5|", "STAR|BAD|", "P2|OVFY|0|4x|5|", "STAR|AFTER|"});
        // Three approaches fill the rows of LSK3 to LSK5 exactly, the largest list that does not
        // scroll.
        write("LFTH.APPR.txt",
              {"APPR|H1|04|RNAV|040|000|", "APPR|H2|04|RNAV|040|000|", "APPR|H3|04|RNAV|040|000|"});
    }
    // The active plan to LFXX, the secondary plan to LFYY, nothing loaded or
    // chosen, `page` shown.
    void start(std::string_view page)
    {
        // Assigns into the existing object, so the reference x stays valid. A case that needs
        // other indexes has to set them after start().
        s.McduListIndexes = {};
        s.EditingSecondary = false;
        // Lists left by the case before would let a key select something although nothing was
        // loaded in this case.
        fmgs.navdb.ApprList.clear();
        fmgs.navdb.StarList.clear();
        s.ActiveToAirport = airport("LFXX");
        s.SecondaryToAirport = airport("LFYY");
        s.McduPage = page;
    }
    Names approachNames() const { return names(fmgs.navdb.ApprList); }
    Names starNames() const { return names(fmgs.navdb.StarList); }

    // An alias for the indexes inside s: what a case sets through x is what the key handlers see,
    // and their changes show in x.
    model::McduListIndexes& x = s.McduListIndexes;
};

TEST_F(ArrivalPages, ApproachStarTransitionAndViaChoices)
{
    using fpln::page::Appr;
    using fpln::page::ApprVias;
    using fpln::page::LatRevArr;
    using fpln::page::Star;
    using K = McduKey;
    struct Case
    {
        // Shown with a failing check through SCOPED_TRACE, as the cases share one test.
        const char* what;
        std::string_view page;
        // Runs after start(), so it can replace the airport, the plan edited or an index.
        std::function<void()> arrange;
        std::vector<McduKey> keys;
        std::function<void()> check;
    };
    // The lambdas capture by reference and run only in the loop below, so building the table
    // changes nothing.
    const std::vector<Case> cases{
        {"the way in loads the destination's approaches at the top",
         LatRevArr,
         [&] { x.ApprTop = 2; },
         {K::RSK1},
         [&] {
             EXPECT_EQ(approachNames(), (Names{"A1", "A2", "A3", "A4", "A5"}));
             // The top was 2 before the key; loading has to put it back, or the page would open
             // scrolled.
             EXPECT_EQ(x.ApprTop, 0);
             EXPECT_EQ(s.McduPage, Appr);
         }},
        {"three approaches do not scroll",
         LatRevArr,
         [&] { s.ActiveToAirport = airport("LFTH"); },
         {K::RSK1, K::UP, K::UP, K::LSK5},
         [&] {
             // Three rows are visible, so the largest top is the list size less three: 3 - 3 = 0,
             // and UP has nowhere to go.
             EXPECT_EQ(x.ApprTop, 0);
             // LSK5 is the third row: top 0 + 2 = 2.
             EXPECT_EQ(x.ApprSel, 2);
         }},
        {"five approaches scroll to top 2; the lowest line is the fifth",
         LatRevArr,
         [] {},
         {K::RSK1, K::UP, K::UP, K::UP, K::LSK5},
         [&] {
             // The largest top is 5 - 3 = 2, so the third UP changes nothing.
             EXPECT_EQ(x.ApprTop, 2);
             // Top 2 + row 2 = 4, the index of A5.
             EXPECT_EQ(x.ApprSel, 4);
         }},
        {"and back to top 0",
         LatRevArr,
         [] {},
         {K::RSK1, K::UP, K::UP, K::UP, K::DOWN, K::DOWN, K::DOWN, K::LSK3},
         [&] {
             // The third DOWN finds the top at 0 already and must not take it below.
             EXPECT_EQ(x.ApprTop, 0);
             EXPECT_EQ(x.ApprSel, 0);
         }},
        {"an approach loads the STARs, none chosen, the STARs at the top",
         LatRevArr,
         [&] {
             x.StarTop = 2;
             x.StarSel = 3;
         },
         {K::RSK1, K::LSK4},
         [&] {
             // LSK4 is the second row, so top 0 + 1 selects A2.
             EXPECT_EQ(x.ApprSel, 1);
             EXPECT_EQ(starNames(), (Names{"S1", "S2", "S3", "S4", "S5"}));
             EXPECT_EQ(x.StarTop, 0);
             // -1 stands for no STAR chosen. The 3 set before belonged to an earlier list and must
             // not select S4 here.
             EXPECT_EQ(x.StarSel, -1);
             EXPECT_EQ(s.McduPage, Star);
         }},
        {"with one approach LSK4 does nothing",
         LatRevArr,
         [&] {
             s.ActiveToAirport = airport("LFON");
             x.ApprSel = 3;
             x.StarSel = 2;
         },
         {K::RSK1, K::LSK4, K::LSK5},
         [&] {
             // The keys point at rows 1 and 2 of a list with one entry. The old index 3 also shows
             // that loading the approaches alone does not touch the selection.
             EXPECT_EQ(x.ApprSel, 3);
             EXPECT_EQ(x.StarSel, 2);
             EXPECT_EQ(s.McduPage, Appr);
         }},
        {"with one approach LSK3 selects it; no STAR file, no STARs",
         LatRevArr,
         [&] {
             s.ActiveToAirport = airport("LFON");
             // Stale entries, so that the list is empty at the end only if the failed load clears
             // it.
             fmgs.navdb.StarList.resize(4);
         },
         {K::RSK1, K::LSK3, K::LSK3},
         [&] {
             EXPECT_EQ(x.ApprSel, 0);
             EXPECT_TRUE(fmgs.navdb.StarList.empty());
             // The second LSK3 is pressed on the STAR page, where the empty list gives it nothing
             // to choose.
             EXPECT_EQ(x.StarSel, -1);
             EXPECT_EQ(s.McduPage, Star);
         }},
        {"a missing approach file leaves the lists empty",
         LatRevArr,
         [&] {
             // SetUp writes no file for LFNO. The three stale approaches would make LSK3 open the
             // STAR page if they stayed.
             s.ActiveToAirport = airport("LFNO");
             fmgs.navdb.ApprList.resize(3);
         },
         {K::RSK1, K::LSK3},
         [&] {
             EXPECT_TRUE(fmgs.navdb.ApprList.empty());
             EXPECT_TRUE(fmgs.navdb.StarList.empty());
             EXPECT_EQ(s.McduPage, Appr);
         }},
        {"RSK4 with no STAR chosen does nothing",
         LatRevArr,
         [&] {
             x.StarTransTop = 2;
             x.StarTransSel = 4;
         },
         {K::RSK1, K::LSK3, K::RSK4, K::RSK5},
         [&] { EXPECT_EQ(x.StarTransSel, 4); }},
        {"RSK3 with no STAR chosen takes the transition top",
         LatRevArr,
         [&] {
             // Unlike the STAR top, the transition top survives the choice of an approach, so RSK3
             // takes 2 + 0 = 2 in place of the 4.
             x.StarTransTop = 2;
             x.StarTransSel = 4;
         },
         {K::RSK1, K::LSK3, K::RSK3},
         [&] { EXPECT_EQ(x.StarTransSel, 2); }},
        {"a STAR with only NO TRANS: RSK4, RSK5 nothing, no transition scrolling",
         LatRevArr,
         [] {},
         {K::RSK1, K::LSK3, K::LSK4, K::RSK4, K::RSK5, K::UP},
         [&] {
             // LSK4 chose S2, whose only transition row is NO TRANS at index 0; RSK4 and RSK5 ask
             // for rows 1 and 2, which do not exist.
             EXPECT_EQ(x.StarSel, 1);
             EXPECT_EQ(x.StarTransSel, 0);
             EXPECT_EQ(x.StarTransTop, 0);
             // UP still moves the five STARs by one, since the two columns have separate limits.
             EXPECT_EQ(x.StarTop, 1);
         }},
        {"STARs and transitions scroll together to their last rows",
         LatRevArr,
         [] {},
         {K::RSK1, K::LSK3, K::LSK3, K::UP, K::UP, K::UP, K::UP, K::RSK5},
         [&] {
             // The limits are 5 - 3 = 2 for the STARs and 6 - 3 = 3 for the transitions of S1. The
             // four UPs give 1 and 1, 2 and 2, 2 and 3, then no change.
             EXPECT_EQ(x.StarTop, 2);
             EXPECT_EQ(x.StarTransTop, 3);
             // Top 3 + row 2 = 5, which is T5.
             EXPECT_EQ(x.StarTransSel, 5);
             EXPECT_EQ(x.StarSel, 0);
         }},
        {"up with a short STAR list moves the transitions alone",
         LatRevArr,
         [&] { s.ActiveToAirport = airport("LFYY"); },
         {K::RSK1, K::LSK3, K::LSK3, K::UP, K::UP, K::UP, K::RSK3},
         [&] {
             // Two STARs give no room to scroll, while the five transition rows of YS1 stop at 5 -
             // 3 = 2; the third UP is lost.
             EXPECT_EQ(x.StarTop, 0);
             EXPECT_EQ(x.StarTransTop, 2);
             EXPECT_EQ(x.StarTransSel, 2);
         }},
        {"a new STAR and a new approach keep the transition and its top",
         LatRevArr,
         [&] {
             // Index 4 is valid among the six transition rows of S1, which is chosen both before
             // and after the change of approach, so it may stay.
             x.StarTransSel = 4;
             x.StarTransTop = 2;
         },
         {K::RSK1, K::LSK3, K::LSK3, K::LSK6, K::LSK4, K::LSK3},
         [&] {
             EXPECT_EQ(x.ApprSel, 1);
             EXPECT_EQ(x.StarSel, 0);
             EXPECT_EQ(x.StarTransSel, 4);
             EXPECT_EQ(x.StarTransTop, 2);
         }},
        {"a new STAR with fewer transitions than the kept index: NO TRANS",
         LatRevArr,
         [&] {
             x.StarTransSel = 4;
             x.StarTransTop = 2;
         },
         {K::RSK1, K::LSK3, K::LSK3, K::LSK5},
         [&] {
             // LSK5 chose S3, which has NO TRANS and T1 only. Index 4 would point past its end, so
             // both the choice and the top fall back to 0.
             EXPECT_EQ(x.StarSel, 2);
             EXPECT_EQ(x.StarTransSel, 0);
             EXPECT_EQ(x.StarTransTop, 0);
         }},
        {"a new approach keeps a VIA it has",
         LatRevArr,
         [&] { x.ViaSel = 5; },
         {K::RSK1, K::LSK3},
         [&] { EXPECT_EQ(x.ViaSel, 5); }},
        {"a new approach with fewer VIAs than the kept index: NO VIA",
         LatRevArr,
         [&] { x.ViaSel = 2; },
         {K::RSK1, K::LSK4},
         [&] { EXPECT_EQ(x.ViaSel, 0); }},
        {"an approach with a bad number is left out: APPR with the others",
         LatRevArr,
         [&] {
             // B2 holds the unreadable number 4x, and B3 after it shows that reading goes on
             // behind the bad approach.
             s.ActiveToAirport = airport("LFBD");
             x.ApprTop = 2;
         },
         {K::RSK1},
         [&] {
             EXPECT_EQ(approachNames(), (Names{"B1", "B3"}));
             EXPECT_EQ(x.ApprTop, 0);
             EXPECT_EQ(s.McduPage, Appr);
         }},
        {"a STAR with a bad number is left out: STAR with the others, none chosen",
         LatRevArr,
         [&] {
             s.ActiveToAirport = airport("LFBS");
             x.StarSel = 1;
         },
         {K::RSK1, K::LSK3},
         [&] {
             EXPECT_EQ(x.ApprSel, 0);
             // The 1 set before would now mean AFTER; choosing the approach has to drop it.
             EXPECT_EQ(x.StarSel, -1);
             EXPECT_EQ(starNames(), (Names{"GOOD", "AFTER"}));
             EXPECT_EQ(s.McduPage, Star);
         }},
        {"LSK6 on STAR clears the VIA of both plans",
         Star,
         [&] {
             // The active plan is the one edited, yet the secondary plan's VIA goes to 0 as well.
             x.ViaSel = 3;
             x.SecViaSel = 1;
         },
         {K::LSK6},
         [&] {
             EXPECT_EQ(x.ViaSel, 0);
             EXPECT_EQ(x.SecViaSel, 0);
             EXPECT_EQ(s.McduPage, Appr);
         }},
        {"LSK2 opens the VIAs at the top; LSK2 there chooses NO VIA",
         LatRevArr,
         [&] {
             // Index 3 stays valid through the choice of A1, which has six VIA rows, so the final
             // 0 comes from LSK2 on the VIA page.
             x.ViaSel = 3;
             x.ViaTop = 2;
         },
         {K::RSK1, K::LSK3, K::LSK2, K::LSK2},
         [&] {
             EXPECT_EQ(x.ViaTop, 0);
             EXPECT_EQ(x.ViaSel, 0);
             EXPECT_EQ(s.McduPage, Star);
         }},
        {"six VIAs scroll to top 2; LSK5 chooses the last",
         LatRevArr,
         [] {},
         {K::RSK1, K::LSK3, K::LSK2, K::UP, K::UP, K::UP, K::LSK5},
         [&] {
             // The VIA page has four rows, LSK2 to LSK5, so the largest top is 6 - 4 = 2 and LSK5
             // chooses 2 + 3 = 5, which is V5.
             EXPECT_EQ(x.ViaTop, 2);
             EXPECT_EQ(x.ViaSel, 5);
             EXPECT_EQ(s.McduPage, Star);
         }},
        {"an approach with NO VIA alone: LSK3 on the VIAs does nothing",
         LatRevArr,
         [] {},
         {K::RSK1, K::LSK5, K::LSK2, K::UP, K::LSK3},
         [&] {
             // A3 has one VIA row: UP cannot scroll, and LSK3 asks for index 1 and leaves the page
             // open.
             EXPECT_EQ(x.ViaTop, 0);
             EXPECT_EQ(x.ViaSel, 0);
             EXPECT_EQ(s.McduPage, ApprVias);
         }},
        {"the secondary plan: its destination and selections, the shared tops",
         LatRevArr,
         [&] {
             s.EditingSecondary = true;
             // Values for the active plan that the secondary keys must leave alone; the checks at
             // the end look for them unchanged.
             x.ApprSel = 3;
             x.StarSel = 2;
             x.StarTransSel = 1;
         },
         {K::RSK1, K::LSK3, K::LSK3, K::UP, K::RSK4, K::LSK2, K::LSK4},
         [&] {
             EXPECT_EQ(approachNames(), (Names{"Y1"}));
             EXPECT_EQ(starNames(), (Names{"YS1", "YS2"}));
             EXPECT_EQ(x.SecApprSel, 0);
             EXPECT_EQ(x.SecStarSel, 0);
             EXPECT_EQ(x.StarTransTop, 1);
             // One UP sets the shared transition top to 1, and RSK4 is the second row: 1 + 1 = 2,
             // which is T2.
             EXPECT_EQ(x.SecStarTransSel, 2);
             // On the VIA page LSK4 is the third row: 0 + 2 = 2, which is W2.
             EXPECT_EQ(x.SecViaSel, 2);
             EXPECT_EQ(x.ApprSel, 3);
             EXPECT_EQ(x.StarSel, 2);
             EXPECT_EQ(x.StarTransSel, 1);
             EXPECT_EQ(x.ViaSel, 0);
             // Choosing on these pages moves indexes only; the arrival of either plan stays
             // unwritten.
             EXPECT_TRUE(s.ActiveArrival.StarName.empty());
             EXPECT_TRUE(s.SecondaryArrival.StarName.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.page);
        c.arrange();
        // As the server's handlers run them: a failing key ends with a
        // warning, the next key still runs.
        for (McduKey k : c.keys)
            text::guarded("MCDU key", [&] { fpln::pressMcduKey(ctx, k); });
        c.check();
    }
}

// No list is loaded here, so the way back must not depend on one.
TEST_F(ArrivalPages, ReturnGoesBackOnePageAtATimeToThePlanEdited)
{
    for (bool secondary : {false, true}) {
        start(fpln::page::ApprVias);
        // Has to follow start(), which sets the flag to false.
        s.EditingSecondary = secondary;
        Names pages;
        for (int i = 0; i < 4; ++i) {
            // One key for each call, so that the page after every single step can be recorded.
            press({McduKey::LSK6});
            pages.push_back(s.McduPage);
        }
        // The first three steps are the same for both plans; only the last page depends on the
        // plan edited.
        const std::string_view plan = secondary ? fpln::page::SecFpln : fpln::page::Fpln;
        EXPECT_EQ(pages, (Names{std::string(fpln::page::Star), std::string(fpln::page::Appr),
                                std::string(fpln::page::LatRevArr), std::string(plan)}));
    }
}

} // namespace
