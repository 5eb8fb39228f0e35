// The PERF pages as the main cycle draws them, in the flight phases that
// change them.

#include "mcdu_cycle_fixture.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/mcdu_screen_objects.h"

#include <string>
#include <string_view>
#include <vector>

using fpln::McduKey;
using model::McduPerf;
namespace page = fpln::page;
namespace phase = cycle::phase;

namespace {

// Sets the page, the flight phase and a plan's values in the shared state, runs a pass and
// compares what is drawn; boxRecord() checks the boxes as the frame sends them. The phase counts
// as much as the values, since it changes colours, prompts and the content of line four.
class PerfScreen : public McduCycleFixture
{
protected:
    PerfScreen()
    {
        // High above the cruise level 0 the climb does not reach it.
        fmgs.core.Altitude = 20000;
        inPhase(phase::Preflight);
    }

    // The phase stays as set: on the ground at rest only before take-off.
    void inPhase(std::string_view p)
    {
        // The inputs have to go with the phase: the inhibit set for the constructor's Preflight
        // would not fit a later climb, so it is rewritten on each change.
        fmgs.core.LocApprArmInhibit = p == phase::Preflight;
        fmgs.core.GroundSpeed = 0;
        fmgs.cycle.FlightPhase = p;
    }

    void show(std::string_view p)
    {
        s.McduPage = p;
        pass();
    }

    // The "#MCDUcarres@" fields of the last frame: 39 boxes, the ZFW and BLOCK
    // planes.
    std::vector<std::string> boxRecord() const
    {
        // The marker is 12 characters long, so the fields begin at at + 12. end is the @ that
        // closes the last field: for 0@-1@fin# the loop takes 0, then -1, and steps past end. An
        // absent record gives an empty vector, which fails the comparison.
        const std::string& frame = mainCycle.lastFrame();
        const std::size_t at = frame.find("#MCDUcarres@");
        std::vector<std::string> fields;
        if (at == std::string::npos) return fields;
        const std::size_t end = frame.find("@fin#", at);
        std::size_t from = at + 12;
        while (from <= end) {
            const std::size_t next = frame.find('@', from);
            fields.push_back(frame.substr(from, next - from));
            from = next + 1;
        }
        return fields;
    }
};

TEST_F(PerfScreen, AFreshTakeOffPageBoxesTheMissingSpeedsAndTransitionAltitude)
{
    show(page::PerfTo);
    expectScreen({
        {"TitleLine", "TAKE OFF", "white"},
        {"Label1L", "   V1", "white"},
        {"Label1R", "RWY  ", "white"},
        {"Label2L", "   VR", "white"},
        {"Label3L", "   V2", "white"},
        {"Label3R", "FLAPS", "white"},
        {"Label4L", "TRANS ALT", "white"},
        {"Label5L", "THR RED/ACC", "white"},
        {"Label6L", "", "white"},
        {"Label6R", "NEXT  ", "white"},
        {"DATA1L", "", "turq"},
        {"DATA2L", "", "turq"},
        {"DATA3L", "", "turq"},
        {"DATA4L", "", "turq"},
        {"DATA5L", "2000/2000", "turq"},
        {"DATA1R", "---", "white"},
        {"DATA3R", "[  ]", "turq"},
        {"DATA6R", "PHASE>", "white"},
    });
    EXPECT_EQ(text("DATA2R").text.get() + text("DATA4R").text.get() + text("DATA5R").text.get() +
                  text("DATA6L").text.get(),
              "");
    // Together these stand for V1, VR, V2 and the transition altitude. They are listed in
    // ascending order because the two vectors are compared element by element.
    std::vector<int> boxes = boxRange(1, 9);
    for (int n : boxRange(35, 39))
        boxes.push_back(n);
    EXPECT_EQ(shownBoxes(), boxes);
    // 39 boxes and two planes make 41 fields, 0 for hidden and -1 for shown. Box n sits at index n
    // - 1, so box 35 is at index 34; the last two fields stay 0 because this page does not use the
    // ZFW and BLOCK planes.
    std::vector<std::string> record(41, "0");
    for (int n : boxes)
        record[static_cast<std::size_t>(n - 1)] = "-1";
    EXPECT_EQ(boxRecord(), record);
    EXPECT_FALSE(visible("TitleLeft") || visible("TitleRight"));
}

TEST_F(PerfScreen, TakeOffValuesTurnGreenAfterTakeOffAndShowTheChosenRunway)
{
    McduPerf& p = s.ActivePerf;
    p.v1 = 140;
    p.vr = 145;
    p.v2 = 150;
    p.takeoffTransAltFt = 5000;
    p.thrRedFt = 1500;
    p.accFt = 2500;
    p.flaps = 2;
    s.ActiveFromAirport.icao = "LFPG";
    s.ActiveFromAirport.runways.resize(2);
    s.ActiveFromAirport.runways[1].ident = "09R";
    // The selection counts from 0, so 1 picks the second runway, the only one given an ident.
    s.McduListIndexes.RwySel = 1;
    show(page::PerfTo);
    expectScreen({{"DATA1L", "140", "turq"},
                  {"DATA2L", "145", "turq"},
                  {"DATA3L", "150", "turq"},
                  {"DATA4L", "5000", "turq"},
                  {"DATA5L", "1500/2500", "turq"},
                  {"DATA3R", "2", "turq"},
                  {"DATA1R", "09R", "green"}});
    EXPECT_TRUE(shownBoxes().empty());

    // The values stay as entered, so the turn from turquoise to green comes from the phase alone.
    inPhase(phase::Climb);
    pass();
    for (const char* name : {"DATA1L", "DATA2L", "DATA3L", "DATA4L", "DATA5L", "DATA3R"})
        EXPECT_EQ(colour(name), "green") << name;

    // A selection outside the runway list, or a list of an origin without ident.
    s.McduListIndexes.RwySel = 2;
    // Two runways end at index 1, so 2 is the first index past the list and must not be read.
    pass();
    expectScreen({{"DATA1R", "---", "white"}});
    s.McduListIndexes.RwySel = -1;
    pass();
    expectScreen({{"DATA1R", "---", "white"}});
    // Back to a valid index, so the dashes that follow are due to the cleared ident and not to the
    // selection.
    s.McduListIndexes.RwySel = 1;
    s.ActiveFromAirport.icao.clear();
    pass();
    expectScreen({{"DATA1R", "---", "white"}});
}

// No runway before one is chosen, and none again after a new FROM/TO of the
// same plan; the other plan's choice stays.
TEST_F(PerfScreen, TheTakeOffRunwayIsNoneUntilChosenAndAfterANewFromTo)
{
    // The rounds share state: the first leaves SecRwySel at 0, a real index, so the dashes at the
    // start of the second show that the secondary FROM/TO cleared it.
    for (const bool secondary : {false, true}) {
        SCOPED_TRACE(secondary ? "secondary" : "active");
        s.EditingSecondary = secondary;
        s.McduPage = secondary ? page::SecInitA : page::InitA;
        enter("LFPG/LFMN");
        press({McduKey::RSK1});
        ASSERT_EQ(s.Scratchpad, "");
        show(page::PerfTo);
        expectScreen({{"DATA1R", "---", "white"}});

        model::McduListIndexes& x = s.McduListIndexes;
        (secondary ? x.SecRwySel : x.RwySel) = 1;
        pass();
        EXPECT_EQ(colour("DATA1R"), "green");

        std::int32_t& other = secondary ? x.RwySel : x.SecRwySel;
        // 0 is a real index, unlike -1, so a FROM/TO that reset both plans would change it and be
        // noticed.
        other = 0;
        s.McduPage = secondary ? page::SecInitA : page::InitA;
        enter("LFMN/LFPG");
        press({McduKey::RSK1});
        show(page::PerfTo);
        // The old index 1 could still fall inside the new origin's list and would then show a
        // runway that was not chosen for it.
        expectScreen({{"DATA1R", "---", "white"}});
        EXPECT_EQ(other, 0) << "the other plan's runway";
    }
}

TEST_F(PerfScreen, TheSecondaryTakeOffPageShowsBracketsInsteadOfBoxes)
{
    s.EditingSecondary = true;
    s.SecondaryPerf.v1 = 135;
    s.ActivePerf.vr = 140; // not the page's plan
    show(page::PerfTo);
    // VR keeps its brackets although the active plan holds 140, so the values come from the
    // secondary plan.
    expectScreen({{"TitleLine", "SEC   TAKE OFF      ", "white"},
                  {"DATA1L", "135", "turq"},
                  {"DATA2L", "[   ]", "turq"},
                  {"DATA3L", "[   ]", "turq"},
                  {"DATA4L", "[   ]", "turq"}});
    EXPECT_TRUE(shownBoxes().empty());
}

TEST_F(PerfScreen, ClimbPageBeforeTakeOffShowsThePreselection)
{
    struct Case
    {
        std::int32_t presel;
        bool selected;
        const char* text;
        const char* mode;
        const char* managed;
    };
    // The star stands on the line that is not in force: on the preselection while speed is
    // managed, on 250/.79 while it is selected. A preselection of 0 means none and gives brackets;
    // a speed is shown with a Mach that the page supplies, as the cases set none.
    const Case cases[] = {
        {0, false, "*[  ]", "MANAGED", "250/.79"},
        {0, true, "[  ]", "SELECTED", "*250/.79"},
        {300, true, "300/.50", "SELECTED", "*250/.79"},
        {250, false, "*250/.42", "MANAGED", "250/.79"},
    };
    s.ActiveInitA.CostIndex = 35;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.ActivePerf.preselKt = c.presel;
        fmgs.cycle.SpdSelected = c.selected;
        show(page::PerfClb);
        expectScreen({{"TitleLine", "CLB", "white"},
                      {"Label1L", "ACT MODE       TIME", "white"},
                      {"Label1R", "DEST  EFOB", "white"},
                      {"DATA1L", c.mode, "green"},
                      {"Label2L", "CI", "white"},
                      {"DATA2L", "35", "turq"},
                      {"Label3L", "MANAGED", "white"},
                      {"DATA3L", c.managed, "green"},
                      {"Label4L", "PRESEL", "white"},
                      {"DATA4L", c.text, "turq"},
                      {"Label6L", "PREV", "white"},
                      {"DATA6L", "<PHASE", "white"},
                      {"Label6R", "NEXT", "white"},
                      {"DATA6R", "PHASE>", "white"}});
    }
}

TEST_F(PerfScreen, CruiseAndDescentShowTheSelectedSpeedAndMachOnLineFour)
{
    struct Case
    {
        std::string_view page;
        std::string_view phase;
        const char* title;
        const char* managed;
    };
    const Case cases[] = {{page::PerfCrz, phase::Crz, "CRZ", "*.79"},
                          {page::PerfDes, phase::Des, "DES", "*.79"},
                          {page::PerfClb, phase::Climb, "CLB", "*250/.79"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each page is drawn in its own phase, because before take-off line four of CLB holds the
        // preselection instead, as the test above shows.
        inPhase(c.phase);
        // Set again in each round, because the round before ended with managed speed.
        fmgs.cycle.SpdSelected = true;
        fmgs.core.ApSpeedTarget = 280.4L;
        fmgs.core.ApMachTarget = 0.78L;
        show(c.page);
        expectScreen({{"TitleLine", c.title, "white"},
                      {"DATA3L", c.managed, "green"},
                      {"Label4L", "SELECTED", "white"},
                      {"DATA4L", "280/.78", "green"}});
        fmgs.core.ApMachTarget = 0.05L;
        pass();
        EXPECT_EQ(text("DATA4L").text, "280/.5");

        fmgs.cycle.SpdSelected = false;
        pass();
        EXPECT_EQ(text("Label4L").text.get() + text("DATA4L").text.get(), "");
    }
    s.EditingSecondary = true;
    show(page::PerfCrz);
    EXPECT_EQ(text("TitleLine").text, "SEC   CRZ   ");
}

TEST_F(PerfScreen, ApproachPageShowsEntriesAndBracketsForTheMissingOnes)
{
    s.ActiveArrival.ApprName = "ILS04L";
    show(page::PerfAppr);
    expectScreen({{"TitleLine", "APPR", "white"},
                  {"Label1L", "QNH", "white"},
                  {"Label1R", "FINAL", "white"},
                  {"Label2L", "TEMP", "white"},
                  {"LABEL2R", "MDA", "white"},
                  {"Label3L", "MAG WIND", "white"},
                  {"Label3R", "DH", "white"},
                  {"Label4L", "TRANS ALT", "white"},
                  {"Label5L", "VAPP", "white"},
                  {"DATA1L", "[   ]", "turq"},
                  {"DATA1R", "ILS04L", "green"},
                  {"DATA2L", "[   ]", "turq"},
                  {"DATA2R", "[   ]", "turq"},
                  {"DATA3L", "[   ]\xB0/[   ]", "turq"},
                  {"DATA3R", "[   ]", "turq"},
                  {"DATA4L", "[   ]", "turq"},
                  {"DATA5L", "[   ]", "turq"},
                  {"Label6L", "PREV", "white"},
                  {"DATA6L", "<PHASE", "white"}});
    // The left title part keeps the text DEST while hidden, so visibility and text have to be
    // checked separately.
    EXPECT_FALSE(visible("TitleLeft"));
    EXPECT_EQ(text("TitleLeft").text, "DEST");

    McduPerf& p = s.ActivePerf;
    p.qnhHpa = 1013;
    // A negative temperature is a real entry and must not be taken for a missing one.
    p.tempC = -3;
    p.mdaFt = 400;
    p.apprTransAltFt = 5000;
    p.vappKt = 137;
    pass();
    expectScreen({{"DATA1L", "1013", "turq"},
                  {"DATA2L", "-3", "turq"},
                  {"DATA2R", "400", "turq"},
                  {"DATA4L", "5000", "turq"},
                  {"DATA5L", "137", "turq"}});
    // A reserved value, distinct from a height not yet entered: this one reads NO, the other reads
    // as brackets.
    p.dhFt = McduPerf::NoDecisionHeight;
    pass();
    EXPECT_EQ(text("DATA3R").text, "NO");
    p.dhFt = 200;
    pass();
    EXPECT_EQ(text("DATA3R").text, "200");

    // The active plan's QNH of 1013 is still set, so the brackets show that the secondary values
    // are read.
    s.EditingSecondary = true;
    pass();
    EXPECT_EQ(text("TitleLine").text, "SEC     APPR        ");
    EXPECT_EQ(text("DATA1L").text, "[   ]");
}

TEST_F(PerfScreen, WindShowsDirectionWithLeadingZeroAndSpeed)
{
    struct Case
    {
        std::int32_t dir;
        std::int32_t speed;
        const char* text;
    };
    // -999 marks a missing direction or speed, and each is replaced by brackets on its own. A
    // direction of 50 gets a zero in front and reads 050. \xB0 is the degree sign in Latin-1, a
    // single byte.
    const Case cases[] = {{270, -999, "270\xB0/[   ]"},
                          {50, 20, "050\xB0/20"},
                          {5, 20, "05\xB0/20"},
                          {-999, 20, "[   ]\xB0/20"},
                          {180, 5, "180\xB0/5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.ActivePerf.windDirDeg = c.dir;
        s.ActivePerf.windSpeedKt = c.speed;
        show(page::PerfAppr);
        EXPECT_EQ(text("DATA3L").text, c.text);
    }
}

TEST_F(PerfScreen, ApproachPhasePromptsFollowThePhaseAndTheArmedActivation)
{
    inPhase(phase::Des);
    show(page::PerfAppr);
    expectScreen({{"Label6L", "ACTIVATE", "turq"}, {"DATA6L", "<APPR PHASE", "turq"}});

    // The first press arms the activation; the second one below carries it out.
    press({McduKey::LSK6});
    pass();
    // The box amber, which the frame sends as white.
    expectScreen({{"Label6L", "CONFIRM", "white"}, {"DATA6L", "*APPR PHASE", "white"}});
    // The frame's colour names cannot tell this amber from white, so the material itself is
    // compared with the line colour of the box template.
    const scene::Rgba amber = fmgs.scene.find<scene::Lines>(model::McduBoxTemplateName)->lineColor;
    EXPECT_EQ(text("Label6L").material.emission, amber);
    EXPECT_EQ(text("DATA6L").material.emission, amber);

    // The armed activation concerns the active plan: the secondary page shows its usual PREV
    // prompt, and drawing it does not disarm.
    s.EditingSecondary = true;
    pass();
    expectScreen({{"Label6L", "PREV", "white"}, {"DATA6L", "<PHASE", "white"}});
    // The active plan has to be back before the key is pressed, since on the secondary page LSK6
    // stands beside <PHASE and not beside the confirmation.
    s.EditingSecondary = false;

    press({McduKey::LSK6});
    pass();
    ASSERT_EQ(fmgs.cycle.FlightPhase, phase::Appr);
    EXPECT_EQ(text("Label6L").text.get() + text("DATA6L").text.get(), "");
}

} // namespace
