// The departure pages' keys on fixture airports and SID files: the way in,
// the runway, SID and transition choices, scrolling, the way back, a SID file
// with a SID that cannot be read, and the secondary plan.

#include "platform/text/guard.h"
#include "procedure_files_fixture.h"
#include "tests/support/procedure_records.h"

#include <functional>
#include <string>
#include <vector>

using fpln::McduKey;

namespace {

using Names = std::vector<std::string>;

// The order of the idents matters, because the tests expect a runway by its index in this list:
// with {"01", "02"}, runway 02 is index 1.
model::Tapt airport(const std::string& icao, const Names& runways)
{
    model::Tapt a;
    a.found = true;
    a.icao = icao;
    for (const std::string& ident : runways)
        a.runways.push_back(testsupport::runway(ident, 3000));
    return a;
}

class DeparturePages : public ProcedureFilesFixture
{
protected:
    // The name given to the base is this suite's own, so its SID files are kept apart under that
    // name.
    DeparturePages() : ProcedureFilesFixture("departure-pages-navdata") {}

    void SetUp() override
    {
        ProcedureFilesFixture::SetUp();
        // Runway 01: a SID with five transitions besides NO TRANS, and one
        // with none. Runway 02: two SIDs. Runway 03: six SIDs. Runway 06: one.
        write("LFXX.SID.txt", {"SID|01|S1A|", "P1|OVFY|0|45|5|", "TRANS|A|",    "A1|OVFY|0|45|6|",
                               "TRANS|B|",    "TRANS|C|",        "TRANS|D|",    "TRANS|E|",
                               "SID|01|S1N|", "P2|OVFY|0|45|5|", "SID|02|S2A|", "SID|02|S2B|",
                               "SID|03|S3A|", "SID|03|S3B|",     "SID|03|S3C|", "SID|03|S3D|",
                               "SID|03|S3E|", "SID|03|S3F|",     "SID|06|S6A|", "TRANS|X|"});
        // A number that does not read, between good SIDs, on runways 01 and 02.
        write("LFBD.SID.txt",
              {"SID|01|GOOD|", "P1|OVFY|0|45|5|", "SID|01|BAD|", "P2|OVFY|0|4x|5|", "SID|01|AFTER|",
               "P4|OVFY|0|45|5|", "SID|02|BAD|", "P3|OVFY|0|45|5y|"});
        // The list of a SID's transitions begins with NO TRANS, so SEC1 offers two entries: NO
        // TRANS at index 0 and Z at index 1.
        write("LFYY.SID.txt", {"SID|Y6|SEC1|", "TRANS|Z|"});
    }
    // The active plan from LFXX with six runways, the secondary plan from
    // LFYY, nothing chosen, `page` shown.
    void start(std::string_view page)
    {
        // The cases of a test run on one fixture object, so whatever an earlier case chose or
        // scrolled has to be reset here. After the reset the runway index is -1, which means none
        // chosen.
        s.McduListIndexes = {};
        s.EditingSecondary = false;
        // The loaded SIDs are held by the navigation database and not by the indexes, so resetting
        // the indexes alone would leave the previous case's SIDs in place.
        fmgs.navdb.SidList.clear();
        s.ActiveInitA.FromIcao = "LFXX";
        s.ActiveFromAirport = airport("LFXX", {"01", "02", "03", "04", "05", "06"});
        s.SecondaryInitA.FromIcao = "LFYY";
        s.SecondaryFromAirport = airport("LFYY", {"Y1", "Y2", "Y3", "Y4", "Y5", "Y6"});
        s.McduPage = page;
    }
    // Keys as the server's handlers run them: a failing key ends with a
    // warning, the next key still runs.
    void pressGuarded(const std::vector<McduKey>& keys)
    {
        for (McduKey k : keys)
            text::guarded("MCDU key", [&] { fpln::pressMcduKey(ctx, k); });
    }
    Names sidNames() const { return names(fmgs.navdb.SidList); }

    // A reference is enough because start() assigns new values into the same object, so x keeps
    // showing the current indexes.
    model::McduListIndexes& x = s.McduListIndexes;
};

TEST_F(DeparturePages, RunwaySidAndTransitionChoices)
{
    using fpln::page::DepartureRwy;
    using fpln::page::DepartureSid;
    using fpln::page::LatRevDep;
    // Line keys 2 to 5 on either side stand for the four lines of a list, so key n picks index top
    // + n - 2: LSK5 with the top at 2 picks 5. The left keys pick runways or SIDs, the right keys
    // transitions. An index past the end of the list picks nothing.
    struct Case
    {
        const char* what;
        std::string_view page;
        std::function<void()> arrange;
        std::vector<McduKey> keys;
        std::function<void()> check;
    };
    // The origin's SID file has a bad number; a SID was chosen before.
    const auto fromBadFile = [&] {
        s.ActiveInitA.FromIcao = "LFBD";
        // These stand for a choice made on another runway; the cases below check that both are
        // reset although a SID of the new runway cannot be read.
        x.SidSel = 1;
        x.SidTop = 3;
    };
    const std::vector<Case> cases{
        {"six runways scroll to top 2; the lowest line is runway 5",
         LatRevDep,
         [] {},
         {McduKey::LSK1, McduKey::UP, McduKey::UP, McduKey::UP, McduKey::LSK5},
         [&] {
             // Six runways on four lines give a highest top of 6 - 4 = 2, so the third UP changes
             // nothing. LSK5 then picks 2 + 3 = 5, runway 06, whose one SID is S6A.
             EXPECT_EQ(x.RwyTop, 2);
             EXPECT_EQ(x.RwySel, 5);
             EXPECT_EQ(sidNames(), (Names{"S6A"}));
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"the way in starts the runways at the top",
         LatRevDep,
         [&] { x.RwyTop = 2; },
         {McduKey::LSK1, McduKey::LSK3},
         [&] { EXPECT_EQ(x.RwySel, 1); }},
        {"a runway clears the SID choice and loads its own SIDs only",
         DepartureRwy,
         [&] {
             // The old choice and the nine blank entries must be gone after the key. If the loader
             // appended to the list instead of replacing it, the names would not match.
             x.SidSel = 3;
             x.SidTop = 2;
             fmgs.navdb.SidList.resize(9);
         },
         {McduKey::LSK3},
         [&] {
             EXPECT_EQ(x.RwySel, 1);
             EXPECT_EQ(x.SidSel, -1);
             EXPECT_EQ(x.SidTop, 0);
             EXPECT_EQ(sidNames(), (Names{"S2A", "S2B"}));
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"a SID with NO TRANS alone: only RSK2 chooses",
         DepartureRwy,
         [] {},
         {McduKey::LSK2, McduKey::LSK3, McduKey::RSK3, McduKey::RSK4, McduKey::RSK5},
         [&] {
             // SID index 1 is S1N, whose list of transitions is NO TRANS alone. RSK3 to RSK5 point
             // at indexes 1 to 3, past its end, so the transition stays at 0.
             EXPECT_EQ(x.SidSel, 1);
             EXPECT_EQ(x.SidTransSel, 0);
         }},
        {"six transitions with the top at 2: RSK5 chooses the last",
         DepartureRwy,
         [] {},
         {McduKey::LSK2, McduKey::LSK2, McduKey::UP, McduKey::UP, McduKey::UP, McduKey::RSK5},
         [&] {
             // With S1A chosen, UP moves the transitions and leaves the SIDs at the top. Its six
             // entries stop at top 2, so RSK5 picks 2 + 3 = 5, transition E.
             EXPECT_EQ(x.SidTop, 0);
             EXPECT_EQ(x.SidTransTop, 2);
             EXPECT_EQ(x.SidTransSel, 5);
         }},
        {"up with no SID chosen moves the SIDs alone",
         DepartureRwy,
         [&] { x.SidTransTop = 1; },
         {McduKey::LSK4, McduKey::UP, McduKey::UP, McduKey::UP, McduKey::RSK2},
         [&] {
             // Runway 03 has six SIDs, so their top stops at 2. The transition top keeps the 1 set
             // beforehand, and RSK2 has no SID whose transition it could choose.
             EXPECT_EQ(x.SidTop, 2);
             EXPECT_EQ(x.SidTransTop, 1);
             EXPECT_EQ(x.SidSel, -1);
             EXPECT_EQ(x.SidTransSel, 0);
         }},
        {"back to the runways and a new runway keep the transition",
         DepartureRwy,
         [&] { x.SidTransTop = 2; },
         {McduKey::LSK2, McduKey::LSK2, McduKey::RSK3, McduKey::LSK6, McduKey::LSK3},
         [&] {
             // RSK3 with the top at 2 picks 2 + 1 = 3. LSK6 and the choice of runway 02 reset the
             // SID but leave both transition values as they are; a kept index is checked against
             // the new SID when that SID is chosen, as the next two cases show.
             EXPECT_EQ(x.SidTransSel, 3);
             EXPECT_EQ(x.SidTransTop, 2);
             EXPECT_EQ(x.SidSel, -1);
             EXPECT_EQ(sidNames(), (Names{"S2A", "S2B"}));
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"a kept transition the new SID has stays",
         DepartureRwy,
         [&] { x.SidTransSel = 5; },
         {McduKey::LSK2, McduKey::LSK2},
         [&] { EXPECT_EQ(x.SidTransSel, 5); }},
        {"a kept transition the new SID lacks becomes NO TRANS",
         DepartureRwy,
         [&] { x.SidTransSel = 5; },
         {McduKey::LSK2, McduKey::LSK2, McduKey::LSK3},
         [&] { EXPECT_EQ(x.SidTransSel, 0); }},
        {"a stale top and empty lines choose nothing",
         DepartureRwy,
         [&] { x.RwyTop = 5; },
         {McduKey::LSK3, McduKey::LSK2, McduKey::LSK3, McduKey::RSK2, McduKey::LSK1},
         [&] {
             // With the top at 5, LSK3 means index 6, past the six runways, so the page stays and
             // LSK2 can still pick index 5. On the SID page LSK3 then means SID index 1, but
             // runway 06 has just one SID.
             EXPECT_EQ(x.RwySel, 5);
             EXPECT_EQ(x.SidSel, -1);
             EXPECT_EQ(x.SidTransSel, 0);
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"a runway without SIDs offers none",
         DepartureRwy,
         [] {},
         {McduKey::LSK5, McduKey::LSK2, McduKey::RSK2},
         [&] {
             // Runway 04 is in the airport but has no entry in the SID file. The runway is still
             // chosen and the SID page still shown, with an empty list on which LSK2 and RSK2 do
             // nothing.
             EXPECT_EQ(x.RwySel, 3);
             EXPECT_TRUE(fmgs.navdb.SidList.empty());
             EXPECT_EQ(x.SidSel, -1);
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"a SID with a bad number is left out: the SID page with the others, none chosen",
         DepartureRwy,
         fromBadFile,
         {McduKey::LSK2},
         [&] {
             EXPECT_EQ(x.RwySel, 0);
             EXPECT_EQ(x.SidTop, 0);
             EXPECT_EQ(x.SidSel, -1);
             // AFTER follows the unreadable SID in the file, so its presence shows that reading
             // goes on past the bad number "4x" and does not stop there.
             EXPECT_EQ(sidNames(), (Names{"GOOD", "AFTER"}));
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"a runway whose only SID is left out: its SID page, empty",
         DepartureRwy,
         fromBadFile,
         {McduKey::LSK3},
         [&] {
             EXPECT_EQ(x.RwySel, 1);
             EXPECT_EQ(x.SidSel, -1);
             // The number "5y" drops the one SID of runway 02, and the result is the same as for a
             // runway without SIDs.
             EXPECT_TRUE(sidNames().empty());
             EXPECT_EQ(s.McduPage, DepartureSid);
         }},
        {"the secondary plan chooses from its own origin",
         LatRevDep,
         [&] {
             s.EditingSecondary = true;
             // The active airport gets just two runways, so scrolling to top 2 and picking index 5
             // can work only with the six runways of LFYY.
             s.ActiveFromAirport = airport("LFXX", {"01", "02"});
             x.SidSel = 7;
             x.SidTransSel = 7;
         },
         {McduKey::LSK1, McduKey::UP, McduKey::UP, McduKey::UP, McduKey::LSK5, McduKey::LSK2,
          McduKey::UP, McduKey::RSK3},
         [&] {
             // The list tops are shared by both plans, while the chosen indexes are separate: the
             // Sec fields change and the active plan's 7s stay. UP leaves the transition top at 0
             // because NO TRANS and Z fit on the lines, and RSK3 picks Z at index 1.
             EXPECT_EQ(x.RwyTop, 2);
             EXPECT_EQ(x.SecRwySel, 5);
             EXPECT_EQ(x.SecSidSel, 0);
             EXPECT_EQ(x.SecSidTransSel, 1);
             EXPECT_EQ(x.SidTransTop, 0);
             EXPECT_EQ(sidNames(), (Names{"SEC1"}));
             EXPECT_EQ(x.RwySel, -1);
             EXPECT_EQ(x.SidSel, 7);
             EXPECT_EQ(x.SidTransSel, 7);
             // Choosing on these pages moves indexes only; neither plan's departure is filled in
             // by these keys.
             EXPECT_TRUE(s.ActiveDeparture.Runway.empty());
             EXPECT_TRUE(s.SecondaryDeparture.Runway.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.page);
        // This has to follow start(), which would otherwise overwrite what the case sets up.
        c.arrange();
        pressGuarded(c.keys);
        c.check();
    }
}

TEST_F(DeparturePages, ReturnGoesBackOnePageAtATimeToThePlanEdited)
{
    for (bool secondary : {false, true}) {
        start(fpln::page::DepartureSid);
        // start() switches back to the active plan, so the secondary plan must be selected after
        // it.
        s.EditingSecondary = secondary;
        std::vector<std::string> pages;
        for (int i = 0; i < 3; ++i) {
            // One key per round, so that each page on the way is recorded and not just the last
            // one.
            press({McduKey::LSK6});
            pages.push_back(s.McduPage);
        }
        const std::string_view plan = secondary ? fpln::page::SecFpln : fpln::page::Fpln;
        EXPECT_EQ(pages, (Names{std::string(fpln::page::DepartureRwy),
                                std::string(fpln::page::LatRevDep), std::string(plan)}));
    }
    // The selections survive the way out.
    start(fpln::page::DepartureRwy);
    // The first three keys choose runway 01, SID S1A and transition A; the three LSK6 then leave
    // through all the departure pages.
    press(
        {McduKey::LSK2, McduKey::LSK2, McduKey::RSK3, McduKey::LSK6, McduKey::LSK6, McduKey::LSK6});
    EXPECT_EQ(x.SidSel, 0);
    EXPECT_EQ(x.SidTransSel, 1);
}

} // namespace
