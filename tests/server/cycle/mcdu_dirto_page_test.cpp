// The DIR TO page as the main cycle draws it, and the guidance pass that
// follows a radial insertion.

#include "common/plan/kinds.h"
#include "mcdu_cycle_fixture.h"
#include "server/cycle/lateral_guidance.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/plan_edit.h"

#include <string>
#include <vector>

using fpln::McduKey;

namespace {

// Opens the page through the DIR TO key and makes the choices with the line keys, so the tests
// cover the key logic together with the drawing. Where a value would otherwise have to be
// computed, such as the distance, it is set in the state before pass().
class DirToPage : public McduCycleFixture
{
protected:
    // Candidates C1 .. C<n> after the TO element P0.
    void candidates(int n)
    {
        // P0 is the TO element at index 0, and the page lists what comes after it, so C1 is the
        // first row. Pressing the key again also starts the list at its top, which lets a test
        // call this several times.
        s.ActiveFpln = {fpln::newPoint("P0", 45, 5)};
        for (int i = 1; i <= n; ++i)
            s.ActiveFpln.push_back(fpln::newPoint("C" + std::to_string(i), 45, 5 + 0.1L * i));
        s.ActiveFplnCursor.toIndex = 0;
        press({McduKey::DIRTO});
    }
    std::vector<std::string> listLines() const
    {
        std::vector<std::string> r;
        for (const char* name : {"DATA2L", "DATA3L", "DATA4L", "DATA5L"})
            r.push_back(text(name).text);
        return r;
    }
};

TEST_F(DirToPage, NothingChosen)
{
    candidates(2);
    pass();
    expectScreen({{"TitleLine", "DIR TO", "white"},
                  {"Label1L", "WAYPOINT", "white"},
                  {"Label1R", "UTC                    DIST  ", "white"},
                  {"DATA1L", "[            ]", "turq"},
                  {"DATA1R", "----               ---  ", "turq"},
                  {"Label2L", "F-PLN WPTS", "white"},
                  {"DATA2L", "<-C1", "turq"},
                  {"DATA3L", "<-C2", "turq"},
                  {"DATA4L", "", "turq"},
                  {"DATA2R", "DIRECT TO->", "turq"},
                  {"Label3R", "WITH", "white"},
                  {"DATA3R", "ABEAM PTS->", "turq"},
                  {"Label4R", "RADIAL IN", "white"},
                  {"DATA4R", "[   ]\xB0->", "turq"},
                  {"Label5R", "RADIAL OUT", "white"},
                  {"DATA5R", "[   ]\xB0->", "turq"},
                  {"DATA6L", "", "orange"},
                  {"DATA6R", "", "orange"}});
    EXPECT_TRUE(visible("TitleRight"));
    // Two candidates fit into the four rows, so there is nothing to scroll to and both arrows stay
    // hidden.
    EXPECT_FALSE(visible("flechehaut") || visible("flechebas"));
}

TEST_F(DirToPage, ArrowsFollowTheListAndItsTop)
{
    struct Case
    {
        int count, ups;
        bool up, down;
        std::vector<std::string> lines;
    };
    // Each UP press moves the list one entry on. The up arrow shows while entries remain below the
    // fourth row, the down arrow once the top has left 0. Six candidates allow tops of 0, 1 and 2:
    // at 2 the rows end with C6 and the up arrow goes out. With four candidates the press has no
    // effect.
    const Case cases[] = {
        {4, 1, false, false, {"<-C1", "<-C2", "<-C3", "<-C4"}},
        {6, 0, true, false, {"<-C1", "<-C2", "<-C3", "<-C4"}},
        {6, 1, true, true, {"<-C2", "<-C3", "<-C4", "<-C5"}},
        {6, 2, false, true, {"<-C3", "<-C4", "<-C5", "<-C6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " candidates, " << c.ups << " up");
        candidates(c.count);
        for (int i = 0; i < c.ups; ++i)
            press({McduKey::UP});
        pass();
        EXPECT_EQ(visible("flechehaut"), c.up);
        EXPECT_EQ(visible("flechebas"), c.down);
        EXPECT_EQ(listLines(), c.lines);
    }
}

TEST_F(DirToPage, TheChosenWaypointItsTimeAndDistance)
{
    struct Case
    {
        long double groundSpeed;
        std::int32_t distance;
        std::string shown;
        const char* colour;
    };
    // Without ground speed there is no time to give, so the dashes stay despite the distance of 5.
    // Otherwise the gap after the time shrinks by two spaces for each further digit: 18 for 5, 16
    // for 42 and 10 for 12000.
    const Case cases[] = {
        {0, 5, "----               ---  ", "turq"},
        {300, 5, "1234" + std::string(18, ' ') + "5", "yellow"},
        {300, 42, "1234" + std::string(16, ' ') + "42", "yellow"},
        {300, 420, "1234" + std::string(14, ' ') + "420", "yellow"},
        {300, 4200, "1234" + std::string(12, ' ') + "4200", "yellow"},
        {300, 12000, "1234" + std::string(10, ' ') + "12000", "yellow"},
    };
    candidates(3);
    // Line key 3 stands beside DATA3L, the second row of the list, and so chooses C2.
    press({McduKey::LSK3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        fmgs.core.GroundSpeed = c.groundSpeed;
        s.DirToState.DistanceNm = c.distance;
        s.DirToState.EtaText = "1234";
        pass();
        expectScreen({{"DATA1L", "C2", "yellow"}, {"DATA1R", c.shown, c.colour}});
        EXPECT_EQ(listLines(), (std::vector<std::string>{"<-C1", "  C2", "<-C3", ""}));
    }
}

TEST_F(DirToPage, OptionsAndThePromptLine)
{
    candidates(3);
    // The radial is typed before its key is pressed: the key takes the scratchpad's value into the
    // option. The other radial keeps its empty brackets.
    s.Scratchpad = "5";
    press({McduKey::RSK4});
    pass();
    expectScreen({{"DATA4R", "5\xB0  ", "yellow"}, {"DATA5R", "[   ]\xB0->", "turq"}});
    // A mode without a waypoint: no prompt.
    EXPECT_EQ(text("DATA6R").text, "");

    // With C1 chosen both a waypoint and an option are there, and the ERASE and INSERT prompts
    // appear together.
    press({McduKey::LSK2});
    pass();
    expectScreen({{"Label6L", "DIR TO", "orange"},
                  {"DATA6L", "<-ERASE", "orange"},
                  {"Label6R", "DIR TO", "orange"},
                  {"DATA6R", "INSERT*", "orange"}});

    // The options exclude each other: DIRECT TO takes the highlight and the radial 5 entered
    // before is gone. ABEAM PTS then does the same to DIRECT TO.
    press({McduKey::RSK2});
    pass();
    expectScreen({{"DATA2R", "DIRECT TO   ", "yellow"},
                  {"DATA3R", "ABEAM PTS->", "turq"},
                  {"DATA4R", "[   ]\xB0->", "turq"}});
    press({McduKey::RSK3});
    pass();
    expectScreen({{"DATA2R", "DIRECT TO->", "turq"}, {"DATA3R", "ABEAM PTS   ", "yellow"}});

    press({McduKey::LSK6}); // erase: no prompt
    pass();
    EXPECT_EQ(text("DATA6L").text, "");
    EXPECT_EQ(text("DATA3R").text, "ABEAM PTS->");
}

// A radial inserted under a variation of 3 degrees is interceptable for the
// key and stays so for the guidance pass after it.
TEST_F(DirToPage, TheGuidanceAgreesWithTheInsertionUnderVariation)
{
    for (McduKey mode : {McduKey::RSK4, McduKey::RSK5}) {
        SCOPED_TRACE(mode == McduKey::RSK4 ? "inbound" : "outbound");
        // The TO element is P1, so the candidates are P2, W and P4, and line key 3 chooses W.
        s.ActiveFpln = {fpln::newPoint("P0", 44, 4), fpln::newPoint("P1", 44.5L, 4.5L),
                        fpln::newPoint("P2", 44.8L, 4.8L), fpln::newPoint("W", 45, 5),
                        fpln::newPoint("P4", 46, 6)};
        s.ActiveFplnCursor.toIndex = 1;
        const long double magVar = 3;
        // 30 NM out on the radial 090 (true 093), 10 NM to its north.
        const geo::TLatLon abeam = geo::DestinationPoint(45, 5, 90, 30 * 1.00178L, magVar);
        const geo::TLatLon p = geo::DestinationPoint(abeam.lat, abeam.lon, 0, 10, magVar);
        ctx.aircraft = {};
        // The key logic reads the position from ctx.aircraft and the guidance from fmgs, so both
        // get the same values. If they differed, the two results could disagree for that reason
        // alone.
        ctx.aircraft.AircraftLat = fmgs.cycle.AircraftLat = p.lat;
        ctx.aircraft.AircraftLon = fmgs.cycle.AircraftLon = p.lon;
        ctx.aircraft.MagVar = fmgs.core.MagVar = magVar;
        // Heading is magnetic: 177 plus the variation of 3 is true 180, which leads from the point
        // north of the radial down to it. Leaving out the variation on either side would shift the
        // crossing.
        ctx.aircraft.Heading = fmgs.core.Heading = 177; // true 180
        // Cleared for each mode, so that the result of the inbound round can't satisfy the check
        // in the outbound one.
        fmgs.cycle.RadialInterceptable = false;
        press({McduKey::DIRTO, McduKey::LSK3}); // W
        s.Scratchpad = "90";
        press({mode, McduKey::RSK6});
        ASSERT_EQ(s.Scratchpad, fpln::AdjustDesiredHdgTrkText);
        ASSERT_TRUE(fmgs.cycle.RadialInterceptable);

        // The insertion has left its message here. Clearing it makes the last check show that the
        // guidance adds none of its own.
        s.Scratchpad.clear();
        cycle::interceptDirectToRadial(fmgs);
        EXPECT_TRUE(fmgs.cycle.RadialInterceptable);
        EXPECT_EQ(s.Scratchpad, "");
    }
}

// The leg flown stays where INSERT* put it while the page chooses another
// waypoint: the pending choice counts only at the next INSERT*.
TEST_F(DirToPage, AChoiceWithoutInsertLeavesTheFlownRadialAlone)
{
    // The guidance flies a plan whose first element is a waypoint.
    s.ActiveFpln = {fpln::newPoint("Q0", 43, 3),       fpln::newPoint("Q1", 43.5L, 3.5L),
                    fpln::newPoint("P0", 44, 4),       fpln::newPoint("P1", 44.5L, 4.5L),
                    fpln::newPoint("P2", 44.8L, 4.8L), fpln::newPoint("W", 45, 5),
                    fpln::newPoint("P4", 46, 6)};
    // Index 3 is P1, so W is again the second candidate, and the inserted point lands at index 4,
    // directly behind the TO element.
    s.ActiveFplnCursor.toIndex = 3;
    // 30 NM out on the radial 090, 10 NM to its north, heading south.
    const geo::TLatLon abeam = geo::DestinationPoint(45, 5, 90, 30 * 1.00178L, 0);
    const geo::TLatLon p = geo::DestinationPoint(abeam.lat, abeam.lon, 0, 10, 0);
    ctx.aircraft = {};
    ctx.aircraft.AircraftLat = p.lat;
    ctx.aircraft.AircraftLon = p.lon;
    ctx.aircraft.Heading = fmgs.core.Heading = 180;
    // The whole cycle runs here, so the position is given in the raw units it starts from: 2 to
    // the power 32 per degree of latitude, and 2 to the power 48 for the full 360 degrees of
    // longitude.
    fmgs.core.RawLatitude = p.lat * 65536 * 65536;
    fmgs.core.RawLongitude = p.lon * 65536 * 65536 * 65536 / 360;
    press({McduKey::DIRTO, McduKey::LSK3}); // W
    s.Scratchpad = "90";
    press({McduKey::RSK4, McduKey::RSK6});
    ASSERT_EQ(s.ActiveFpln.at(4).Ident, "IN-BND");
    s.Scratchpad.clear();
    pass();
    // A copy, because the guidance may write to this element in later passes and the comparison
    // needs the values from before them.
    const plan::TFPLN flown = s.ActiveFpln.at(4);
    // Flying due south from 10 NM north of the radial, the aircraft meets it at the abeam point,
    // so that is where the inserted point must be.
    EXPECT_NEAR(flown.Lat, abeam.lat, 0.01L);

    // EVX, far to the north-west, chosen from the database without INSERT*.
    press({McduKey::DIRTO});
    enter("EVX");
    press({McduKey::LSK1});
    // Makes sure that a different waypoint really is pending. Without it the checks below would
    // pass even if the page had ignored the entry.
    ASSERT_EQ(s.DirToState.ChosenIdent, "EVX");
    pass();
    pass();
    EXPECT_EQ(s.ActiveFpln.at(4).Ident, "IN-BND");
    // The tolerance is far tighter than the 0.01 degrees above: the point may be computed anew in
    // each pass from the same radial, but it must not move towards EVX.
    EXPECT_NEAR(s.ActiveFpln.at(4).Lat, flown.Lat, 1e-9L);
    EXPECT_NEAR(s.ActiveFpln.at(4).Lon, flown.Lon, 1e-9L);
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_TRUE(fmgs.cycle.RadialInterceptable);
}

} // namespace
