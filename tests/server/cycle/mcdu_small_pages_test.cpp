// The RAD NAV, PROG, TCAS, SEC INDEX, MCDU MENU and CLIMB WIND screens, drawn
// by the MCDU screen pass from values the fixture sets.

#include "common/geo/geodesy.h"
#include "mcdu_cycle_fixture.h"
#include "server/cycle/mcdu_screen.h"
#include "server/model/flight_phase_names.h"

#include <string>

using fpln::McduKey;
namespace page = fpln::page;
namespace phase = cycle::phase;

namespace {

// Draws one page at a time from values put into the state, and compares the resulting texts and
// colours. The derived fixtures fill in radio and flight data in their constructors; a test
// changes what it needs and calls draw() again on the same screen. What an earlier draw left
// behind must therefore be overwritten or reset.
class SmallScreens : public McduCycleFixture
{
protected:
    // The page's screen block over the pass's resets, without the rest of
    // the cycle (which would move the phase and the position).
    void draw(std::string_view pageName)
    {
        // The page name stays in the state after drawing, so a key pressed afterwards acts on this
        // page.
        s.McduPage = pageName;
        cycle::renderMcduScreen(screen, fmgs);
    }

    // Bound once, when the base fixture and its fmgs already exist, and used again for every draw
    // of the test.
    cycle::McduScreen screen = cycle::bindMcduScreen(fmgs);
};

// The values are picked for their formatting. Frequencies get two decimals for the VORs (112
// becomes 112.00) and one for the ADFs (420 becomes 420.0). Courses are rounded to whole degrees,
// and 359.6 shows as 360, not as 0.
class RadNavScreen : public SmallScreens
{
protected:
    RadNavScreen()
    {
        core::State& c = fmgs.core;
        c.Nav1Ident = "LGL";
        c.Nav1Frequency = 113.05L;
        c.Nav1Course = 7.4L;
        c.LocCourse = 265.5L;
        c.Nav2Ident = "ABB";
        c.Nav2Frequency = 112;
        c.Nav2Course = 359.6L;
        c.Adf1Ident = "AB";
        c.Adf1Frequency = 379.5L;
        c.Adf2Ident = "ABN";
        c.Adf2Frequency = 420;
    }
};

// With the bit at 0 the first receiver fills the VOR1 line together with Nav1Course, 7.4 shown as
// 7. The ILS line then has empty brackets, although LocCourse holds a value.
TEST_F(RadNavScreen, Nav1OnAVorShowsOnTheVorLine)
{
    fmgs.core.Nav1CodeBit7 = 0;
    draw(page::RadNav);
    expectScreen({{"TitleLine", "RADIO NAV", "white"},
                  {"Label1L", "VOR1/FREQ", "white"},
                  {"Label1R", "FREQ/VOR2", "white"},
                  {"DATA1L", "LGL/113.05", "turq"},
                  {"DATA1R", "112.00/ABB", "turq"},
                  {"Label2L", "CRS", "white"},
                  {"LABEL2R", "CRS", "white"},
                  {"DATA2L", "7", "turq"},
                  {"DATA2R", "360", "turq"},
                  {"Label3L", "ILS/FREQ", "white"},
                  {"DATA3L", "[   ]/[   .]", "turq"},
                  {"Label4L", "CRS", "white"},
                  {"DATA4L", "[   ]", "turq"},
                  {"Label5L", "ADF1/FREQ", "white"},
                  {"Label5R", "FREQ/ADF2", "white"},
                  {"DATA5L", "AB/379.5", "turq"},
                  {"DATA5R", "420.0/ABN", "turq"},
                  {"DATA6L", "", "white"},
                  {"DATA6R", "", "white"}});
    EXPECT_EQ(text("TitleRight").text, "");
    EXPECT_FALSE(visible("TitleLeft") || visible("TitleRight"));
}

// With the bit at 1 the same ident and frequency move to the ILS line. The course there comes from
// LocCourse, 265.5 shown as 266, and the VOR1 line goes back to brackets. VOR2 does not depend on
// the bit.
TEST_F(RadNavScreen, Nav1OnALocalizerShowsOnTheIlsLine)
{
    fmgs.core.Nav1CodeBit7 = 1;
    draw(page::RadNav);
    expectScreen({{"DATA1L", "[   ]/[   .]", "turq"},
                  {"DATA2L", "[   ]", "turq"},
                  {"DATA3L", "LGL/113.05", "turq"},
                  {"DATA4L", "266", "turq"},
                  {"DATA1R", "112.00/ABB", "turq"}});
}

class ProgScreen : public SmallScreens
{
protected:
    // Cruise is the starting phase; the phase test replaces it row by row.
    ProgScreen()
    {
        fmgs.fpln.ActiveInitA.FlightNumber = "AFR123";
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        fmgs.cycle.FlightPhase = phase::Crz;
    }
    // A reference `nm` due north of the aircraft at 45N 5E.
    void referenceNorth(long double nm)
    {
        // Putting the reference on the aircraft's own meridian fixes the bearing at 0, so the
        // cases differ in distance alone.
        fmgs.cycle.AircraftLat = 45;
        fmgs.cycle.AircraftLon = 5;
        // Degrees of latitude per NM on the sphere of the distance.
        const long double perNm = 1 / geo::GreatCircleDistance(0, 0, 1, 0);
        // The scale comes from the project's own distance function. The page should thus get back
        // the distance asked for, without the error a rounded number of miles per degree would
        // bring.
        fmgs.fpln.ProgBrgDistRef = {"REF", 45 + nm * perNm, 5, true};
    }
};

// The byte B0 is the degree sign in a one-byte character set. In these literals the slash ends the
// hex escape; a digit or a letter from A to F in its place would be read as part of it.
TEST_F(ProgScreen, WithoutAReferenceTheLineIsDashedAndTheFieldEmpty)
{
    draw(page::Prog);
    expectScreen({{"TitleLine", "CRUISE", "green"},
                  {"TitleLeft", "", "turq"},
                  {"TitleRight", "AFR123", "white"},
                  {"Label1L", "CRZ", "white"},
                  {"DATA1L", "350", "turq"},
                  {"LABEL2R", "", "white"},
                  {"Label4L", "BRG/DIST", "white"},
                  {"DATA4L", "---\xB0/---.-", "green"},
                  {"DATA4R", "[     ]", "turq"},
                  {"DATA5R", "GPS PRIMARY", "green"},
                  {"Label6L", "REQUIRED    ", "white"},
                  {"DATA6L", "1.00NM", "white"},
                  {"Label6R", "ACCUR               ESTIMATED", "white"},
                  {"DATA6R", "HIGH          0.08NM", "green"}});
    // PROGto is visible here, while the pass hides it on the pages that do not draw it.
    EXPECT_TRUE(visible("TitleLeft") && visible("TitleRight") && visible("PROGto"));
}

// 12.96 has to show as 12.9, where rounding would give 13.0. 12.7 guards the other side: a
// computed value a hair below it must not drop to 12.6. Anything under a tenth, such as 0.04,
// shows as 0.0.
TEST_F(ProgScreen, TheDistanceTenthIsCutNotRounded)
{
    const struct
    {
        long double nm;
        const char* shown;
    } cases[] = {{12.96L, "0\xB0/12.9NM"}, {12.7L, "0\xB0/12.7NM"}, {0.04L, "0\xB0/0.0NM"}};
    for (const auto& c : cases) {
        referenceNorth(c.nm);
        draw(page::Prog);
        EXPECT_EQ(text("DATA4L").text, c.shown) << static_cast<double>(c.nm);
        EXPECT_EQ(text("DATA4R").text, "REF");
    }
}

TEST_F(ProgScreen, TitleCruiseLevelAndVdevFollowThePhase)
{
    // Set for all phases, so an empty VDEV field is the result of the phase and not of a missing
    // value.
    fmgs.cycle.VerticalDeviation = -152.5L;
    const struct
    {
        std::string_view phase;
        const char* title;
        const char* cruise;
        // An empty string means that neither the number nor its VDEV label may be drawn. Of the
        // listed phases, descent and approach show them.
        const char* vdev;
    } cases[] = {{phase::Preflight, "PREFLIGHT", "350", ""},
                 {phase::Takeoff, "CLIMB", "350", ""},
                 {phase::Climb, "CLIMB", "350", ""},
                 {phase::Crz, "CRUISE", "350", ""},
                 {phase::Des, "DES", "-----", "-152"},
                 {phase::Appr, "APPROACH", "-----", "-152"},
                 {phase::GoAround, "", "-----", ""},
                 {phase::Crz2, "", "350", ""},
                 {phase::ToyMode, "", "350", ""}};
    for (const auto& c : cases) {
        fmgs.cycle.FlightPhase = c.phase;
        draw(page::Prog);
        EXPECT_EQ(text("TitleLine").text, c.title) << c.phase;
        EXPECT_EQ(text("DATA1L").text, c.cruise) << c.phase;
        // The expected colour follows from the first character: dashes are white, a real cruise
        // level is turquoise.
        EXPECT_EQ(colour("DATA1L"), *c.cruise == '-' ? "white" : "turq") << c.phase;
        EXPECT_EQ(text("LABEL2R").text, *c.vdev ? "VDEV" : "") << c.phase;
        EXPECT_EQ(text("DATA2R").text, c.vdev) << c.phase;
    }
}

TEST_F(SmallScreens, TcasOptionsHighlightTheChoices)
{
    // Transponder in mode C, THREAT, TA/RA.
    fmgs.cycle.NdOptionFlags = {true, false, false, true, true, false, false, false};
    draw(page::Tcas);
    expectScreen({{"TitleLine", "TCAS OPTIONS", "white"},
                  {"TitleLeft", "", "turq"},
                  {"Label1L", "TRANSPONDER", "white"},
                  {"Label1R", "TCAS TFC", "white"},
                  {"Label3L", "TCAS MODE", "white"},
                  {"DATA1L", "<OFF/STBY", "white"},
                  {"DATA2L", "<MODE C", "turq"},
                  {"DATA3L", "<STBY", "white"},
                  {"DATA4L", "<TA", "white"},
                  {"DATA5L", "<TA/RA", "turq"},
                  {"DATA1R", "ALL>", "white"},
                  {"DATA2R", "THREAT>", "turq"},
                  {"DATA3R", "ABOVE>", "white"},
                  {"DATA4R", "BELOW>", "white"},
                  {"DATA5R", "", "white"},
                  {"DATA6L", "", "white"}});
    // Transponder on standby, ABOVE, STBY.
    fmgs.cycle.NdOptionFlags = {false, false, false, false, false, true, false, true};
    // Two true flags light up three choices here: OFF/STBY, STBY and ABOVE. MODE C, TA/RA and
    // THREAT were turquoise in the first draw and have to fall back to white.
    draw(page::Tcas);
    EXPECT_EQ(colours({"DATA1L", "DATA2L", "DATA3L", "DATA5L", "DATA2R", "DATA3R"}),
              (std::vector<std::string>{"turq", "white", "turq", "white", "white", "turq"}));
}

TEST_F(SmallScreens, McduMenuShowsTheTerrainSwitch)
{
    // Both states are drawn on the same screen, so the second round also shows that the ON text is
    // replaced.
    for (const bool on : {true, false}) {
        fmgs.cycle.TerrainOnNd = on;
        draw(page::McduMenu);
        expectScreen({
            {"TitleLine", "MCDU MENU", "white"},
            {"DATA1L", "<TCAS...", "white"},
            {"DATA2L", on ? "<EGPWS ON" : "<EGPWS OFF", "white"},
        });
        EXPECT_EQ(lines({"Label1L", "Label2L", "DATA3L", "DATA1R"}),
                  (std::vector<std::string>{"", "", "", ""}));
    }
}

// Without a secondary plan the page offers copying, INIT and the plan itself. Once a copy exists,
// INIT gives way and the lines to delete and activate appear.
TEST_F(SmallScreens, SecIndexOffersActivationOnlyWithASecondaryPlan)
{
    s.ActiveFpln.resize(3);
    draw(page::SecIndex);
    const std::vector<const char*> data{"DATA1L", "DATA1R", "DATA2L", "DATA2R",
                                        "DATA3L", "DATA4L", "DATA5L", "DATA6L"};
    EXPECT_EQ(lines(data), (std::vector<std::string>{"<COPY ACTIVE", "INIT>", "<SEC F-PLN", "", "",
                                                     "", "", ""}));
    EXPECT_EQ(text("TitleLine").text, "SEC INDEX");
    EXPECT_FALSE(visible("flechedroite") || visible("flechegauche"));

    link.open();
    s.EditingSecondary = true;
    // The copy is made by the real key logic, not by filling SecondaryFpln by hand. The page set
    // by the draw before is the one the key acts on.
    press({McduKey::LSK1}); // COPY ACTIVE
    draw(page::SecIndex);
    EXPECT_EQ(lines(data), (std::vector<std::string>{"<COPY ACTIVE", "", "<SEC F-PLN", "",
                                                     "<DELETE SEC", "*ACTIVATE SEC", "", ""}));
    EXPECT_EQ(colours({"DATA1L", "DATA2L", "DATA3L"}),
              (std::vector<std::string>{"turq", "white", "turq"}));
    // Compared as a raw colour with the lines of a scene object, so the test follows that object
    // and needs no colour name.
    EXPECT_EQ(text("DATA4L").material.emission,
              fmgs.scene.find<scene::Lines>("carreorange")->lineColor);
}

TEST_F(SmallScreens, ClimbWindShowsTheRowsAndTheInsertLine)
{
    draw(page::ClimbWind);
    const std::vector<const char*> left{"DATA1L", "DATA2L", "DATA3L", "DATA4L", "DATA5L"};
    expectScreen({{"TitleLine", "CLIMB WIND", "white"},
                  {"Label1L", "TRU WIND/ALT", "white"},
                  {"Label5R", "NEXT", "white"},
                  {"DATA5R", "PHASE>", "white"},
                  {"DATA6L", "<RETURN", "white"},
                  {"Label6L", "", "white"},
                  {"DATA6R", "", "white"}});
    EXPECT_EQ(lines(left), (std::vector<std::string>{"[  ]\xB0/[  ]/[    ]", "", "", "", ""}));

    // Direction, speed and flight level in that order: 270, 25, 50 is drawn as 270 degrees, 25,
    // FL50.
    s.ClimbWindEdit[0] = {270, 25, 50, true};
    s.ClimbWindEdit[1] = {300, 40, 180, true};
    draw(page::ClimbWind);
    EXPECT_EQ(lines(left), (std::vector<std::string>{"270\xB0/25/FL50", "300\xB0/40/FL180",
                                                     "[  ]\xB0/[  ]/[    ]", "", ""}));
    EXPECT_EQ(colour("DATA2L"), "turq");
    // With rows waiting in the edit list the bottom line changes: RETURN makes way for CANCEL, and
    // INSERT appears on the right.
    expectScreen({{"Label6L", "UPDATE", "orange"},
                  {"Label6R", "UPDATE", "orange"},
                  {"DATA6L", "<-CANCEL", "orange"},
                  {"DATA6R", "INSERT*", "orange"}});
}

// The tests above call the renderer directly. Here two of the pages go through the whole cycle, to
// show that the main pass reaches them too.
TEST_F(SmallScreens, TheMainPassDrawsThePages)
{
    fmgs.core.Nav1Frequency = 113.5L;
    fmgs.core.Nav1Ident = "LGL";
    s.McduPage = page::RadNav;
    // 113.5 gains its second decimal here as well, as in the direct drawing.
    pass();
    EXPECT_EQ(text("DATA1L").text, "LGL/113.50");
    s.McduPage = page::ClimbWind;
    pass();
    EXPECT_EQ(text("DATA1L").text, "[  ]\xB0/[  ]/[    ]");
}

} // namespace
