// The ND block of the main cycle, through whole passes on the manual clock:
// mode and range from the FCU keys, plans from plan records.

#include "common/nd/nd_block.h"
#include "common/nd/nd_colours.h"
#include "common/pfd/pfd_radio_objects.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "tests/server/cycle/guidance_fixture.h"

#include <clocale>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using cycle::FcuKey;
using guidance_test::discontinuity;
using guidance_test::waypoint;

// Drives the navigation display as a user would: a test presses FCU keys, lets whole main-cycle
// passes run, and reads the resulting scene objects by name. The panel and the cycle work on the
// same fmgs, link and clock, and the constructor joins them. Receiver and aircraft values go into
// fmgs.core and plans into fmgs.fpln; they reach the display with the next pass, so a change needs
// press() or cycle.pass() before a check. Scene objects keep their state between passes, which is
// why the loops go through the modes in sequence and check what is hidden as well as what is
// shown.
class NdBlockTest : public guidance_test::GuidanceFixture
{
protected:
    NdBlockTest() { cycle.setFcuPanel(&panel); }

    // Looks an object up by name and by the type asked for. A missing one throws with its name as
    // the message, so the test fails with a usable hint instead of going through a null pointer.
    template <class T = scene::Node> T& object(const char* name)
    {
        T* found = fmgs.scene.find<T>(name);
        if (!found) throw std::logic_error(name);
        return *found;
    }
    bool visible(const char* name) { return object(name).visible; }
    const std::string& text(const char* name) { return object<scene::Text>(name).text; }
    // Text colours are read from the material's emission, while the colours of line objects are in
    // lineColor, read below.
    scene::Rgba emission(const char* name) { return object(name).material.emission; }
    scene::Rgba lineColour(const char* name) { return object<scene::Lines>(name).lineColor; }
    // The pass belongs to the press: values a test wrote to fmgs beforehand are taken in by the
    // same call.
    void press(FcuKey key)
    {
        panel.pressFcuKey(key);
        cycle.pass();
    }
    // Looks at the first count entries only and ignores the rest, so a pool may hold spare
    // objects. A pool shorter than count throws from at().
    static bool allShown(const std::vector<scene::Disk*>& pool, std::size_t count, bool shown)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (pool.at(i)->visible != shown) return false;
        return true;
    }

    // Members are built in the order of declaration, and the cycle and the panel both take the
    // clock, so it has to stay above them.
    timing::ManualClock clock;
    cycle::MainCycle cycle{fmgs, link, clock};
    cycle::FcuPanel panel{fmgs, link, clock};
};

struct ModeCase
{
    FcuKey key;
    const char* name;
    bool rose, arc, roseMarks, arcMarks, glide, plan;
    // pointer and arcPointer are for the two separate sets of bearing pointers, rose and arc;
    // typeText applies with the selectors on.
    bool pointer, arcPointer, typeText;
};

// PLAN is the odd one out: it hides the rose itself but keeps the rose range marks, and it shows
// no pointers or type texts.
const ModeCase Modes[] = {
    // key           name    rose   arc    rmarks amarks glide  plan   ptr    arcptr type
    {FcuKey::ILSmode, "ILS", true, false, true, false, true, false, true, false, true},
    {FcuKey::VORmode, "VOR", true, false, true, false, false, false, true, false, true},
    {FcuKey::NAVmode, "NAV", true, false, true, false, false, false, true, false, true},
    {FcuKey::ARCmode, "ARC", false, true, false, true, false, false, false, true, true},
    {FcuKey::PLANmode, "PLAN", false, false, true, false, false, true, false, false, false},
};

// Two rounds are run so that ILS is also entered from PLAN and the objects have to come back after
// having been hidden.
TEST_F(NdBlockTest, EachModeShowsItsObjects)
{
    const nd::NdPools& p = fmgs.ndmap.Pools;
    // Both selectors are switched on, one to a VOR and one to an ADF, since a selector that is off
    // would hide its pointer in all modes.
    press(FcuKey::Sel1VOR);
    press(FcuKey::Sel2ADF);
    // The 13th dash of the half-range arc ring is not one of the ND's marks.
    scene::Disk* spare = p.ArcRangeMarks2.at(12);
    spare->visible = false;
    for (int round = 0; round < 2; ++round)
        for (const ModeCase& m : Modes) {
            press(m.key);
            SCOPED_TRACE(m.name);
            EXPECT_EQ(visible("rose"), m.rose);
            EXPECT_EQ(visible("ARCarc"), m.arc);
            EXPECT_TRUE(allShown(p.RoseRangeMarks, 18, m.roseMarks));
            EXPECT_TRUE(allShown(p.ArcRangeMarks1, 7, m.arcMarks));
            EXPECT_TRUE(allShown(p.ArcRangeMarks2, 12, m.arcMarks));
            EXPECT_TRUE(allShown(p.ArcRangeMarks3, 25, m.arcMarks));
            // The display must neither show nor hide this dash: it stays hidden through the first
            // round, even in ARC, and visible through the second, even where the other arc marks
            // are hidden.
            EXPECT_EQ(spare->visible, round == 1);
            EXPECT_EQ(visible("GlideRoseLine"), m.glide);
            EXPECT_EQ(visible("DummyPlanND"), m.plan);
            for (const char* n : {"pointerNAV1", "PointerNAV2"})
                EXPECT_EQ(visible(n), m.pointer) << n;
            for (const char* n : {"ARCpointerNAV1", "ARCpointerNAV2"})
                EXPECT_EQ(visible(n), m.arcPointer) << n;
            for (const char* n : {"NAV1typetxt", "NAV2typetxt"})
                EXPECT_EQ(visible(n), m.typeText) << n;
            EXPECT_EQ(visible("NDroseScaleTexts"), !m.arc);
            EXPECT_EQ(visible("NDArcScaleTexts"), m.arc);
            // PLAN is the last mode of the table, so the dash changes over between the rounds,
            // after the checks of the first.
            if (m.key == FcuKey::PLANmode) spare->visible = true;
        }
}

TEST_F(NdBlockTest, SelectorOffHidesItsPointerInEveryMode)
{
    // Only selector 2 is pressed. Selector 1 keeps its starting position, which the checks below
    // expect to be off.
    press(FcuKey::Sel2VOR);
    for (const ModeCase& m : Modes) {
        press(m.key);
        SCOPED_TRACE(m.name);
        EXPECT_FALSE(visible("pointerNAV1"));
        EXPECT_FALSE(visible("ARCpointerNAV1"));
        EXPECT_FALSE(visible("NAV1typetxt"));
        EXPECT_EQ(visible("PointerNAV2"), m.pointer);
        EXPECT_EQ(visible("ARCpointerNAV2"), m.arcPointer);
    }
}

TEST_F(NdBlockTest, RangeLabelsUseAPointWhateverTheLocale)
{
    // A locale with a decimal comma, when the machine has one.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale the machine lacks, so the loop stops at the first one
    // that works. With none of them the test still checks the labels, in the locale already set.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_ALL, name)) break;
    struct Case
    {
        FcuKey mode, range;
        std::vector<std::string> labels; // rose 1, 2 or arc 1 .. 4
    };
    // The rose is labelled at a half and a quarter of the range, 5 and 2.5 for 10 NM. The arc is
    // labelled at three quarters and a half, 7.5 and 5, each twice. The rows for 10 NM are the
    // ones with a decimal point to get wrong.
    const std::vector<Case> cases{
        {FcuKey::NAVmode, FcuKey::NDscale10, {"5", "2.5"}},
        {FcuKey::ILSmode, FcuKey::NDscale20, {"10", "5"}},
        {FcuKey::PLANmode, FcuKey::NDscale320, {"160", "80"}},
        {FcuKey::ARCmode, FcuKey::NDscale10, {"7.5", "5", "7.5", "5"}},
        {FcuKey::ARCmode, FcuKey::NDscale20, {"15", "10", "15", "10"}},
    };
    for (const Case& k : cases) {
        press(k.mode);
        press(k.range);
        // The number of labels tells the two layouts apart: four for the arc, two for the rose.
        const bool arc = k.labels.size() == 4;
        const char* const rose[] = {"rosescale1", "rosescale2"};
        const char* const roseIrs[] = {"IRSroseScaletext1", "IRSroseScaletext2"};
        const char* const arcs[] = {"ArcScale1", "ArcScale2", "ArcScale3", "ArcScale4"};
        const char* const arcIrs[] = {"IRSarcScaletext1", "IRSarcScaletext2", "IRSarcScaletext3",
                                      "IRSarcScaletext4"};
        for (std::size_t i = 0; i < k.labels.size(); ++i) {
            EXPECT_EQ(text(arc ? arcs[i] : rose[i]), k.labels[i]) << fmgs.cycle.NdRange;
            EXPECT_EQ(text(arc ? arcIrs[i] : roseIrs[i]), k.labels[i]) << fmgs.cycle.NdRange;
        }
        EXPECT_EQ(visible("IRSscaleArctext"), arc);
        EXPECT_EQ(visible("IRSscaleRoseText"), !arc);
    }
    // The locale belongs to the whole process, so leaving it changed would affect tests that run
    // later.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(NdBlockTest, RadioModesShowTheReceiverCourseAndTexts)
{
    // The two courses differ so that a mix-up shows: ILS has to use the localiser course, VOR the
    // course set for NAV1.
    fmgs.core.LocCourse = 267.4L;
    fmgs.core.Nav1Course = 123;
    fmgs.core.Nav1Ident = "CGN";
    // The frequency on the ND is taken from this PFD text and not from a number in the core state,
    // so the test fills in the text.
    object<scene::Text>(pfd::IlsFrequencyTextName).text = "109.90";
    struct Case
    {
        FcuKey mode;
        const char* type;
        scene::Rgba course;
        // The course line is turned by minus the course, hence -267.4 for ILS and -123 for VOR.
        float roll;
        const char* courseText;
        const char* courseLabel;
        scene::Rgba labels; // ident and frequency
        bool toFrom;
    };
    const Case cases[] = {
        {FcuKey::ILSmode, "ILS1", nd::Magenta, -267.4f, "267", "", nd::Magenta, false},
        {FcuKey::VORmode, "VOR1", nd::VorCourseBlue, -123, "123", "CRS", nd::White, true},
    };
    for (const Case& k : cases) {
        press(k.mode);
        SCOPED_TRACE(k.type);
        EXPECT_TRUE(visible("NAV1OBSline"));
        for (const char* line : {"NAV1OBSline", "GLLines29", "VOR1devline"})
            EXPECT_EQ(lineColour(line), k.course) << line;
        EXPECT_NEAR(object("NAV1OBSline").rollAngle(), k.roll, 1e-3);
        EXPECT_EQ(visible("TOfromline"), k.toFrom);
        EXPECT_EQ(text("NAVtypeTxt"), k.type);
        EXPECT_EQ(emission("NAVtypeTxt"), nd::White);
        EXPECT_EQ(text("NAVNAVtext"), "");
        EXPECT_EQ(text("CRStxt"), k.courseLabel);
        EXPECT_EQ(text("Navcoursetxt"), k.courseText);
        EXPECT_EQ(emission("Navcoursetxt"), k.course);
        EXPECT_EQ(text("NAVidTxt"), "CGN");
        EXPECT_EQ(text("NAVfreqtxt"), "109.90");
        EXPECT_EQ(emission("NAVidTxt"), k.labels);
        EXPECT_EQ(emission("NAVfreqtxt"), k.labels);
    }
    // Any other mode hides the course line again.
    press(FcuKey::NAVmode);
    EXPECT_FALSE(visible("NAV1OBSline"));
    EXPECT_FALSE(visible("GlideRoseLine"));
}

TEST_F(NdBlockTest, GlideslopeMarksFollowTheNeedleAndLeaveTheScale)
{
    press(FcuKey::ILSmode);
    struct Case
    {
        std::int32_t needle;
        // The marks move against the needle, 1.5 units for a full 127: -122 gives 122 * 1.5 / 127
        // = 1.4409.
        float y;
        // Whether GPNDb and GPNDh are shown. Near the end of the scale one of them goes while the
        // other stays: a needle of 124 hides the low one, -127 the high one, and -122 still shows
        // both.
        bool low, high;
    };
    const Case cases[] = {
        {0, 0, true, true},          {127, -1.5f, false, true},    {-127, 1.5f, true, false},
        {-122, 1.4409f, true, true}, {124, -1.4646f, false, true},
    };
    for (const Case& k : cases) {
        fmgs.core.GsDeviation = k.needle;
        // No key is pressed here; an ordinary pass in the same mode has to move the marks.
        cycle.pass();
        EXPECT_NEAR(object("GPNDh").position.y, k.y, 1e-4) << k.needle;
        EXPECT_NEAR(object("GPNDb").position.y, k.y, 1e-4) << k.needle;
        EXPECT_EQ(visible("GPNDb"), k.low) << k.needle;
        EXPECT_EQ(visible("GPNDh"), k.high) << k.needle;
    }
}

TEST_F(NdBlockTest, ToWaypointTextsGiveTheRoundedDistanceAndTheWrappedBearing)
{
    // Aircraft at 0 N 0 E; the TO waypoint 60 NM due east (true bearing 90).
    setPlan({waypoint("ORIG", 0, -1), waypoint("EAST", 0, 1), waypoint("DEST", 0, 2)}, 1);
    struct Case
    {
        long double magVar;
        const char* bearing;
    };
    // The bearing is the true 90 minus the variation, brought into 0 to 359. 95 gives -5 and so
    // 355, and -275 gives 365 and so 5. With -269.6 the result is 359.6, which rounds to 360 and
    // must read 0.
    const Case cases[] = {{0, "90\xB0"}, {95, "355\xB0"}, {-275, "5\xB0"}, {-269.6L, "0\xB0"}};
    for (FcuKey mode : {FcuKey::NAVmode, FcuKey::ARCmode})
        for (const Case& k : cases) {
            fmgs.core.MagVar = k.magVar;
            press(mode);
            EXPECT_EQ(text("NAVNAVtext"), "EAST");
            EXPECT_EQ(text("Navcoursetxt"), "60 NM");
            EXPECT_EQ(text("NAVfreqtxt"), k.bearing) << static_cast<double>(k.magVar);
            EXPECT_EQ(text("NAVtypeTxt"), "");
            EXPECT_EQ(text("CRStxt"), "");
            // These texts have to share the colour of the ground speed text, whatever that colour
            // is.
            for (const char* t : {"NAVfreqtxt", "NAVidTxt", "Navcoursetxt"})
                EXPECT_EQ(emission(t), emission("GStxt")) << t;
        }
}

TEST_F(NdBlockTest, EmptyActivePlanEmptiesTheToWaypointTexts)
{
    for (FcuKey mode : {FcuKey::NAVmode, FcuKey::ARCmode, FcuKey::PLANmode}) {
        // Filled first, so an empty text afterwards proves that the pass cleared it.
        for (const char* t : {"NAVNAVtext", "Navcoursetxt", "NAVfreqtxt"})
            object<scene::Text>(t).text = "X";
        // An empty plan offers no centre to choose, so the index must come through the pass
        // unchanged.
        fmgs.cycle.PlanPointIndex = 3;
        press(mode);
        for (const char* t : {"NAVNAVtext", "Navcoursetxt", "NAVfreqtxt"})
            EXPECT_EQ(text(t), "") << t << " mode " << fmgs.cycle.NdMode;
        EXPECT_EQ(fmgs.cycle.PlanPointIndex, 3);
    }
    // A TO index left past the plan reads as no plan.
    setPlan({waypoint("ORIG", 0, -1), waypoint("DEST", 0, 2)}, 5);
    press(FcuKey::NAVmode);
    EXPECT_EQ(text("Navcoursetxt"), "");
}

TEST_F(NdBlockTest, PlanCentreSkipsDiscontinuitiesAndStaysInsideThePlan)
{
    // Two discontinuities in a row check that skipping does not stop after one, and the one at the
    // end leaves nothing to skip to.
    const std::vector<plan::TFPLN> plan{waypoint("ORIG", 0, 0), waypoint("WPA", 0, 0.5L),
                                        discontinuity(),        discontinuity(),
                                        waypoint("WPC", 0, 1),  discontinuity()};
    struct Case
    {
        std::int32_t topLine;
        std::int32_t centre;
    };
    const Case cases[] = {
        {-1, 0},                         // the origin line: element 0
        {0, 1},  {1, 4}, {2, 4}, {4, 4}, // only a discontinuity after it: the top element
        {5, 5},                          // the last element
        {9, 5},                          // a top line left past the plan
    };
    press(FcuKey::PLANmode);
    for (const Case& k : cases) {
        setPlan(plan, 1);
        fmgs.fpln.ActiveFplnCursor.firstLine = k.topLine;
        cycle.pass();
        EXPECT_EQ(fmgs.cycle.PlanPointIndex, k.centre) << k.topLine;
        EXPECT_EQ(text("NAVNAVtext"), plan[static_cast<std::size_t>(k.centre)].Ident) << k.topLine;
    }
    // The texts describe the centre: WPC is 60 NM due east.
    fmgs.fpln.ActiveFplnCursor.firstLine = 1;
    cycle.pass();
    EXPECT_EQ(text("Navcoursetxt"), "60 NM");
    EXPECT_EQ(text("NAVfreqtxt"), "90\xB0");
    EXPECT_EQ(text("NAVtypeTxt"), "");
    EXPECT_EQ(text("NAVidTxt"), "");
    // Marks that belong to the aircraft's own position and track have no place in PLAN and must
    // all be hidden.
    for (const char* hidden :
         {"trackND", "TrackNDarc", "LineTK", "lineTKarc", "whitearrows", "avionRose"})
        EXPECT_FALSE(visible(hidden)) << hidden;
}

TEST_F(NdBlockTest, SecondaryPlanCentreIsKeptWhileThatPlanIsEmpty)
{
    press(FcuKey::PLANmode);
    // With no secondary plan yet, the index has to keep this value.
    fmgs.cycle.SecPlanPointIndex = 7;
    cycle.pass();
    EXPECT_EQ(fmgs.cycle.SecPlanPointIndex, 7);
    fmgs.fpln.SecondaryFpln = {waypoint("S0", 0, 0), discontinuity(), waypoint("S2", 0, 1)};
    fmgs.fpln.SecondaryFplnCursor.firstLine = 0;
    cycle.pass();
    EXPECT_EQ(fmgs.cycle.SecPlanPointIndex, 2);
}

TEST_F(NdBlockTest, CrossTrackTextCutsTheTenthAndSitsOnTheSideOfTheError)
{
    // The leg runs due east along the equator; north of it is left.
    setPlan({waypoint("P0", 0, -1), waypoint("P1", 0, 0), waypoint("P2", 0, 1)}, 2);
    struct Case
    {
        FcuKey mode;
        // Divided by 60 to give degrees of latitude. 1.27 NM reads 1.2 and 0.45 reads 0.4, so the
        // second decimal is dropped and not rounded.
        long double latNm; // north of the leg
        const char* text;
        float z;
        // The text is written even when it is not shown: an error of 0.25 NM is too small to
        // display, and PLAN hides the text at any error.
        bool shown;
    };
    const Case cases[] = {
        {FcuKey::NAVmode, 1.27L, "1.2L", 0.5f, true},
        {FcuKey::NAVmode, -0.45L, "0.4R", -0.5f, true},
        {FcuKey::ARCmode, 1.27L, "1.2L", 0.5f, true},
        {FcuKey::NAVmode, 0.25L, "0.2L", 0.5f, false},
        {FcuKey::PLANmode, 1.27L, "1.2L", 0.5f, false},
    };
    for (const Case& k : cases) {
        placeAircraft({k.latNm / 60, 0.5L});
        press(k.mode);
        EXPECT_EQ(text("XTKtext"), k.text) << static_cast<double>(k.latNm);
        EXPECT_EQ(text("XTKtxt2"), k.text);
        EXPECT_EQ(object("XTKtext").position.z, k.z) << static_cast<double>(k.latNm);
        EXPECT_EQ(visible("XTKtext"), k.shown) << static_cast<double>(k.latNm);
    }
    // On the first leg the texts keep their last state.
    fmgs.fpln.ActiveFplnCursor.toIndex = 0;
    // The error is now 0.9 NM, so a text worked out afresh would no longer read 1.2L.
    placeAircraft({0.9L / 60, 0.5L});
    cycle.pass();
    EXPECT_EQ(text("XTKtext"), "1.2L");
}

TEST_F(NdBlockTest, BearingPointersShowTheStationOrItsFrequency)
{
    core::State& s = fmgs.core;
    // The VOR bearing is measured from north, so its pointer turns by heading minus bearing, 100 -
    // 130 = -30. The ADF bearing is already relative to the nose, so 45 gives -45 without the
    // heading.
    s.Heading = 100;
    s.Vor1Bearing = 130;
    // Without an ident the text falls back to the frequency: for NAV1 the PFD text set below, for
    // ADF 2 the number with one decimal.
    s.Nav1Ident.clear();
    s.Dme1Available = false;
    object<scene::Text>(pfd::IlsFrequencyTextName).text = "108.35";
    s.Adf2Bearing = 45;
    s.Adf2Ident.clear();
    s.Adf2Frequency = 375;
    press(FcuKey::Sel1VOR);
    press(FcuKey::Sel2ADF);
    EXPECT_EQ(text("NAV1typetxt"), "VOR1");
    EXPECT_EQ(text("NAV1idTxt"), "108.35");
    EXPECT_TRUE(visible("NAV1DMEtxt"));
    EXPECT_EQ(text("NAV1DMEtxt"), "---NM");
    for (const char* l : {"pointerNAV1", "GLLines30", "ARCpointerNAV1", "GLLines35"})
        EXPECT_EQ(lineColour(l), nd::White) << l;
    EXPECT_NEAR(object("pointerNAV1").rollAngle(), -30, 1e-4);
    EXPECT_NEAR(object("ARCpointerNAV1").rollAngle(), -30, 1e-4);
    EXPECT_EQ(text("NAV2typetxt"), "ADF2");
    EXPECT_EQ(text("NAV2idtxt"), "375.0");
    // An ADF gives no distance, so the DME text of that side is hidden instead of showing dashes.
    EXPECT_FALSE(visible("NAV2DMEtxt"));
    for (const char* l : {"PointerNAV2", "GLLines33", "ARCpointerNAV2", "GLLines50"})
        EXPECT_EQ(lineColour(l), nd::Green) << l;
    EXPECT_NEAR(object("PointerNAV2").rollAngle(), -45, 1e-4);

    // Idents and DME distances once the receivers have them; the pass keeps
    // the pointers up to date.
    s.Nav1Ident = "CGN";
    s.Dme1Available = true;
    // The distance is cut to the tenth, 12.38 to 12.3, as is the ADF frequency below, 375.56 to
    // 375.5.
    s.Dme1Distance = 12.38L; // the PFD's DME text
    s.Adf2Frequency = 375.56L;
    cycle.pass();
    EXPECT_EQ(text("NAV1idTxt"), "CGN");
    EXPECT_EQ(text("NAV1DMEtxt"), "12.3 NM");
    EXPECT_EQ(text("NAV2idtxt"), "375.5");
    s.Adf2Ident = "OL";
    cycle.pass();
    EXPECT_EQ(text("NAV2idtxt"), "OL");

    // Selector 2 on VOR: its own frequency and DME.
    s.Nav2Ident.clear();
    s.Nav2Frequency = 112.05L;
    s.Dme2Available = true;
    s.Dme2Distance = 8.47L;
    // With the ident empty, side 2 builds its VOR frequency from its own receiver, with two
    // decimals, and its distance carries no unit, unlike side 1.
    press(FcuKey::Sel2VOR);
    EXPECT_EQ(text("NAV2idtxt"), "112.05");
    EXPECT_EQ(text("NAV2DMEtxt"), "8.4");

    // PLAN hides both pointers and both type texts; OFF hides the type text.
    press(FcuKey::PLANmode);
    for (const char* n : {"pointerNAV1", "PointerNAV2", "NAV1typetxt", "NAV2typetxt"})
        EXPECT_FALSE(visible(n)) << n;
    press(FcuKey::NAVmode);
    press(FcuKey::Sel1OFF);
    EXPECT_FALSE(visible("NAV1typetxt"));
    EXPECT_TRUE(visible("NAV2typetxt"));
}

TEST_F(NdBlockTest, TrackAndHeadingMarksTurnWithTheAircraft)
{
    core::State& s = fmgs.core;
    s.Heading = 80;
    cycle.pass(); // toy mode starts the FCU windows from the heading
    // Has to come after the pass above, which would replace it with the heading.
    s.ApHeadingTarget = 95;
    // Both speeds end in a half and round to the even number: 250.5 becomes 250 and 281.5 becomes
    // 282.
    s.TrueAirspeed = 250.5L;
    s.GroundSpeed = 281.5L;
    s.AmbientWindDirection = 269.6L;
    s.AmbientWindSpeed = 35.2L;
    fmgs.cycle.FmaLateralActive = "HDG";
    press(FcuKey::NAVmode);
    const float drift = static_cast<float>(fmgs.cycle.DriftAngle);
    EXPECT_NEAR(object("rose").rollAngle(), 80, 1e-4);
    EXPECT_NEAR(object("hdgselrose").pitchAngle(), -95, 1e-4);
    EXPECT_NEAR(object("trackND").pitchAngle(), -drift, 1e-4);
    EXPECT_TRUE(visible("LineTK"));
    EXPECT_EQ(text("TAStxt"), "250");
    EXPECT_EQ(text("GStxt"), "282");
    EXPECT_EQ(text("WindND"), "270/35");
    // On the rose the wind arrow is relative to the heading, 269.6 - 80 = 189.6. In PLAN, further
    // down, it keeps the full 269.6 because the heading plays no part there.
    EXPECT_NEAR(object("windarrowND").pitchAngle(), 189.6f, 1e-3);
    EXPECT_EQ(object("avionRose").position.y, 0);

    fmgs.cycle.FmaLateralActive = "NAV";
    press(FcuKey::ARCmode);
    // The arc's heading mark takes the difference from the heading, 80 - 95 = -15, where the
    // rose's mark takes the full -95.
    EXPECT_NEAR(object("HDGselARC").pitchAngle(), -15, 1e-4);
    EXPECT_NEAR(object("dummyarcc").rollAngle(), 80, 1e-4);
    EXPECT_FALSE(visible("lineTKarc"));
    EXPECT_EQ(object("avionRose").position.y, -2);
    EXPECT_TRUE(visible("dummyarcc"));

    press(FcuKey::PLANmode);
    EXPECT_NEAR(object("windarrowND").pitchAngle(), 269.6f, 1e-3);
    press(FcuKey::ILSmode);
    EXPECT_FALSE(visible("hdgselrose"));
    EXPECT_FALSE(visible("LineTK")); // NAV holds the track line
}

// The track line is a short mark inside the scale (it once crossed the whole
// map from the aircraft), shown outside the modes that hold it and only with
// a ground speed to take the track from.
TEST_F(NdBlockTest, TrackLineIsAShortMarkOnTheScaleWithAValidTrack)
{
    core::State& s = fmgs.core;
    // In NAV the track line stays hidden, so a selected heading is needed to see it at all.
    fmgs.cycle.FmaLateralActive = "HDG";
    struct Case
    {
        FcuKey mode;
        const char* line;
        // Height at which the scale lies for that line. The line's nodes must fall strictly within
        // the last quarter unit below it: 1.75 to 2 on the rose, 3.75 to 4 on the arc.
        float scale;
    } const cases[] = {{FcuKey::NAVmode, "LineTK", 2}, {FcuKey::ARCmode, "lineTKarc", 4}};
    for (const Case& c : cases) {
        s.GroundSpeed = 0; // no track: the unset track of a start on the ground
        press(c.mode);
        EXPECT_FALSE(visible(c.line)) << c.line;
        s.GroundSpeed = 250;
        press(c.mode);
        EXPECT_TRUE(visible(c.line)) << c.line;
        for (const scene::Vec3f& n : object<scene::Lines>(c.line).nodes) {
            EXPECT_GT(n.y, c.scale - 0.25f) << c.line;
            EXPECT_LT(n.y, c.scale) << c.line;
        }
    }
}

} // namespace
