// Lateral guidance: turn anticipation, fly-by and overfly sequencing, the NAV
// heading word, holds and direct-to radial intercepts.

#include "guidance_fixture.h"
#include "platform/scene/objects.h"
#include "server/cycle/lateral_guidance.h"
#include "server/fpln/mcdu_messages.h"
#include "server/model/fma_modes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace guidance_test;

namespace {

// Exercises the lateral guidance functions against small flight plans built around one reference
// point. The pure calculations come first; the fixtures then cover waypoint sequencing, hold
// circuits and radial intercepts. A scenario builds its plan, sets flags on the elements, places
// the aircraft, calls the function and reads the result from the shared fmgs state or from the
// last word written to the link. Distances are in nautical miles and angles in degrees. Headings
// in fmgs.core are magnetic while bearings between points are true, so expected values often carry
// the variation.
const geo::TLatLon Base{45.0L, 5.0L};

// The expected distance is the radius over the tangent of half the turn angle, plus the ground
// covered in a lead time of 2 seconds, or 15 with an autopilot on. At 300 kt and a right angle
// that is 2.57 / 1 + 0.17 = 2.74 NM.
TEST(TurnAnticipation, RadiusAndDistance)
{
    struct Case
    {
        // turnAngle is the angle between the two legs at the waypoint, not the change of track:
        // 180 is straight on, 0 doubles back, and a 120 degree track change is entered as 60.
        long double ias, gs, turnAngle;
        bool apMaster;
        long double radius, distance;
    };
    // Radius of a level turn at 27 degrees of bank, from the ground speed squared: 90000 / 34966 =
    // 2.574 NM. The indicated speed does not enter this expected value.
    const long double r300 = 300.0L * 300 / (68625.37L * std::tan(geo::degToRad(27.0L)));
    // The 188.4 kt rows have a radius of exactly 1 NM, so their distance is the cotangent of half
    // the angle plus 0.105 NM of lead. That cotangent grows without bound towards an angle of 0,
    // hence the hold at 30 degrees, where it is 3.73.
    const Case cases[] = {
        {250, 300, 90, false, r300, r300 + 300.0L * 2 / 3600}, // about 2.74 NM
        {250, 300, 90, true, r300, r300 + 300.0L * 15 / 3600}, // about 3.82 NM
        {180, 188.4L, 90, false, 1, 1 + 188.4L * 2 / 3600},
        {180, 188.4L, 120, false, 1, 1 / std::sqrt(3.0L) + 188.4L * 2 / 3600},
        // Straight on: the lead time alone.
        {180, 188.4L, 180, false, 1, 188.4L * 2 / 3600},
        // A 120 degree track change: the full anticipation, about 4.46 NM.
        {250, 300, 60, false, r300, r300 * std::sqrt(3.0L) + 300.0L * 2 / 3600},
        // The next leg (nearly) doubles back: held at a 150 degree change's.
        {180, 188.4L, 30, false, 1, 1 / std::tan(geo::degToRad(15.0L)) + 188.4L * 2 / 3600},
        {180, 188.4L, 10, false, 1, 1 / std::tan(geo::degToRad(15.0L)) + 188.4L * 2 / 3600},
        {180, 188.4L, 0, false, 1, 1 / std::tan(geo::degToRad(15.0L)) + 188.4L * 2 / 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ias << " kt, turn angle " << c.turnAngle);
        const long double r = cycle::turnRadiusNm(c.ias, c.gs);
        EXPECT_NEAR(r, c.radius, 1e-9);
        EXPECT_NEAR(cycle::anticipationDistanceNm(r, c.turnAngle, c.gs, c.apMaster), c.distance,
                    1e-9);
    }
    // Plain figures that do not repeat the formulas above. A ground speed of 0 removes the lead,
    // which leaves 2.574 * 1.732 = 4.46.
    EXPECT_NEAR(r300, 2.57, 0.01);
    EXPECT_NEAR(cycle::anticipationDistanceNm(r300, 60, 0, false), 4.46, 0.01);
}

// A full circle is 65536 units, so 90 degrees gives 16384. Negative angles and angles past 360
// wrap through the low sixteen bits: 450 degrees is 81920, and 81920 - 65536 is 16384 again.
TEST(HeadingWord, LowSixteenBitsOfTheTruncatedValue)
{
    EXPECT_EQ(cycle::headingWord(-5), 64626); // trunc(-910.2), 355 degrees
    EXPECT_EQ(cycle::headingWord(90), 16384);
    // The scaled value is about 65535.8. Rounding it would give 65536, which wraps to 0, so this
    // row pins the truncation.
    EXPECT_EQ(cycle::headingWord(359.999L), 65535);
    EXPECT_EQ(cycle::headingWord(450), 16384);
    // C++ leaves the conversion of a NaN to an integer undefined, so the function must catch it
    // first; the result is 0.
    EXPECT_EQ(cycle::headingWord(std::numeric_limits<long double>::quiet_NaN()), 0);
}

// The result is the first angle minus the second, brought into the range above -180 up to and
// including 180. For 358 and 2 the raw 356 becomes -4, and swapping the arguments swaps the sign.
TEST(AngleDifference, ShortestWayRound)
{
    EXPECT_NEAR(cycle::angleDifference(358, 2), -4, 1e-12);
    EXPECT_NEAR(cycle::angleDifference(2, 358), 4, 1e-12);
    EXPECT_NEAR(cycle::angleDifference(10, 370), 0, 1e-12);
    // Both half-turn rows have a raw difference of -180 and must come out as +180, so the boundary
    // has a single sign.
    EXPECT_NEAR(cycle::angleDifference(0, 180), 180, 1e-12);
    EXPECT_NEAR(cycle::angleDifference(-180, 0), 180, 1e-12);
}

// Plans here have WPT1 as element 1 and active, so a passed waypoint shows as the active index
// moving from 1 to 2.
class Sequencing : public GuidanceFixture
{
protected:
    // ORIG -> WPT1 on `course`, then a leg turning by `turn` degrees.
    void buildPlan(long double course, long double turn, std::size_t extra = 0)
    {
        const geo::TLatLon wpt1 = moved(Base, course, 20);
        const geo::TLatLon wpt2 = moved(wpt1, course + turn, 20);
        std::vector<plan::TFPLN> elements{waypoint("ORIG", Base.lat, Base.lon),
                                          waypoint("WPT1", wpt1.lat, wpt1.lon),
                                          waypoint("WPT2", wpt2.lat, wpt2.lon)};
        for (std::size_t i = 0; i < extra; ++i)
            elements.push_back(waypoint("MORE", 46, 6));
        // This replaces the whole plan and makes element 1 active again. Flags such as Overfly or
        // HoldExit must therefore be set after buildPlan, or they are lost.
        setPlan(std::move(elements), 1);
        fmgs.core.Ias = 180;
        fmgs.core.GroundSpeed = 188.4L; // turn radius 1 NM
        // The fraction lets a test tell a rounded altitude from a truncated one.
        fmgs.core.Altitude = 12345.6L;
    }
    // The aircraft `before` NM before WPT1 on the leg and `off` NM to its left.
    void placeBefore(long double course, long double before, long double off)
    {
        // Goes back along the reciprocal of the course first, then sideways at right angles to it,
        // so the two distances stay independent.
        placeAircraft(moved(moved(at(element(1)), course + 180, before), course - 90, off));
    }
};

// A fly-by waypoint is passed inside the anticipation distance if the heading roughly agrees with
// the bearing to it; a hold exit skips that heading check. An overfly waypoint instead needs the
// aircraft to be near and almost abeam.
TEST_F(Sequencing, FlyByOverflyAndTheHeadingCheck)
{
    struct Case
    {
        // The defaults describe a 90 degree left turn met on track with no variation, so a row
        // names just what differs from that.
        const char* name;
        long double course = 90;
        long double turn = -90;
        long double before = 0, off = 0;
        long double headingOff = 0; // true heading minus bearing to WPT1
        long double magVar = 0;
        bool overfly = false;
        bool holdExit = false;
        bool sequenced = false;
    };
    // The doubling-back rows use the capped distance, 3.73 + 0.10 = 3.84 NM: 5 NM is outside it
    // and 1 NM inside. In the last two rows the aircraft is 1.5 NM from the waypoint both times,
    // since 1.2 and 0.9 are the sides of a right triangle. What decides is the distance still to
    // run along the leg, 1.2 against 0.9.
    const Case cases[] = {
        // D = 1 NM radius + 0.1 NM lead for a right-angle turn.
        {.name = "fly-by outside D", .before = 1.2, .sequenced = false},
        {.name = "fly-by inside D", .before = 1.0, .sequenced = true},
        {.name = "fly-by heading 40 off", .before = 1.0, .headingOff = 40, .sequenced = false},
        {.name = "hold exit heading 40 off",
         .before = 1.0,
         .headingOff = 40,
         .holdExit = true,
         .sequenced = true},
        {.name = "leg doubles back, far", .turn = 180, .before = 5, .sequenced = false},
        {.name = "leg doubles back, near", .turn = 180, .before = 1.0, .sequenced = true},
        // Heading 358 and bearing 2 are 4 degrees apart.
        {.name = "north", .course = 2, .before = 1.0, .headingOff = -4, .sequenced = true},
        {.name = "large variation", .before = 1.0, .magVar = 30, .sequenced = true},
        {.name = "overfly at 2.5 NM", .before = 2.5, .overfly = true, .sequenced = false},
        {.name = "overfly at 1.5 NM, abeam 1.2 before",
         .before = 1.2,
         .off = 0.9,
         .overfly = true,
         .sequenced = false},
        {.name = "overfly at 1.5 NM, abeam 0.9 before",
         .before = 0.9,
         .off = 1.2,
         .overfly = true,
         .sequenced = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildPlan(c.course, c.turn);
        fmgs.fpln.ActiveFpln[1].Overfly = c.overfly;
        fmgs.fpln.ActiveFpln[1].HoldExit = c.holdExit;
        fmgs.core.MagVar = c.magVar;
        placeBefore(c.course, c.before, c.off);
        headFor(at(element(1)));
        // The added 360 keeps the sum positive before the modulo: in the north row, 2 - 4 + 360
        // gives 358.
        fmgs.core.Heading = std::fmod(fmgs.core.Heading + c.headingOff + 360, 360.0L);
        cycle::sequenceActiveWaypoint(fmgs);
        EXPECT_EQ(active(), c.sequenced ? 2 : 1);
    }
}

// Passing a waypoint has side effects besides the new index: the rounded altitude is stored on the
// element left behind, the plan-end flag is cleared and the displayed page moves down one line.
// The lateral mode is left alone here.
TEST_F(Sequencing, RecordsTheAltitudeAndFollowsWithThePage)
{
    // Four extra elements make seven, so the plan goes on well past the new active element.
    buildPlan(90, -90, 4);
    fmgs.cycle.PlanEndReached = true;
    fmgs.fpln.ActiveFplnCursor.firstLine = 0;
    placeBefore(90, 0.5, 0);
    headFor(at(element(1)));
    cycle::sequenceActiveWaypoint(fmgs);
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(element(1).PassAltitude, 12346);
    EXPECT_FALSE(fmgs.cycle.PlanEndReached);
    EXPECT_EQ(fmgs.fpln.ActiveFplnCursor.firstLine, 1);
    EXPECT_EQ(fmgs.cycle.FmaLateralActive, "");
}

// The step onto the discontinuity happens with or without the autopilot; the change of lateral
// mode from HDG to NAV needs AP1 engaged.
TEST_F(Sequencing, FlyByOntoADiscontinuityEngagesNavWithAp1)
{
    for (bool ap1 : {false, true}) {
        buildPlan(90, -90);
        fmgs.fpln.ActiveFpln[2] = discontinuity();
        fmgs.cycle.Ap1Engaged = ap1;
        fmgs.cycle.FmaLateralActive = "HDG";
        // 0.05 NM is inside the 0.105 NM that the 2 second lead alone gives at 188.4 kt, so the
        // result does not hang on a turn angle, for which a discontinuity offers no leg.
        placeBefore(90, 0.05L, 0);
        headFor(at(element(1)));
        cycle::sequenceActiveWaypoint(fmgs);
        EXPECT_EQ(active(), 2);
        EXPECT_EQ(fmgs.cycle.FmaLateralActive, ap1 ? "NAV" : "HDG");
    }
}

// Such an element is passed once the aircraft is above its altitude constraint, wherever the
// aircraft is. One call at 3001 ft goes from the 3000 ft element to the 5000 ft one and stops
// there.
TEST_F(Sequencing, AltitudeTerminatedElements)
{
    buildPlan(90, -90);
    fmgs.fpln.ActiveFpln[1].ComputedPoint = true;
    fmgs.fpln.ActiveFpln[1].AltCstr = 3000;
    fmgs.fpln.ActiveFpln[2].ComputedPoint = true;
    fmgs.fpln.ActiveFpln[2].AltCstr = 5000;
    placeBefore(90, 10, 0); // far from it: only the altitude counts

    // Replaces the 12345.6 ft from buildPlan, which would already satisfy both constraints.
    fmgs.core.Altitude = 2999;
    cycle::sequenceAltitudeTerminated(fmgs);
    EXPECT_EQ(active(), 1);
    fmgs.core.Altitude = 3001;
    cycle::sequenceAltitudeTerminated(fmgs);
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(element(1).PassAltitude, 0); // no altitude recorded
    EXPECT_FALSE(fmgs.cycle.PlanEndReached);

    // The last element: the plan's end is reached and it stays active.
    fmgs.core.Altitude = 5001;
    cycle::sequenceAltitudeTerminated(fmgs);
    EXPECT_EQ(active(), 2);
    EXPECT_TRUE(fmgs.cycle.PlanEndReached);
}

// The word steers to the active waypoint: true bearing plus drift minus variation. Nothing is
// written with a selected heading, at the plan's end, or when an armed ILS or LOC approach has a
// NAV1 signal.
TEST_F(Sequencing, NavHeadingWord)
{
    auto& approachText = *fmgs.scene.find<scene::Text>("APPtext");
    struct Case
    {
        const char* name;
        bool hdgManaged = true;
        bool planEnd = false;
        bool apprArmed = false;
        bool ils = false;
        const char* approachName = "ILS09";
        const char* approachText = "";
        std::int32_t nav1ToFrom = 0;
        bool discontinuityActive = false;
        // True by default, so a row that must suppress the write says so.
        bool written = true;
    };
    const Case cases[] = {
        {.name = "managed"},
        {.name = "selected", .hdgManaged = false, .written = false},
        {.name = "plan end", .planEnd = true, .written = false},
        {.name = "ILS armed with a signal",
         .apprArmed = true,
         .ils = true,
         .nav1ToFrom = 1,
         .written = false},
        {.name = "ILS armed, no signal", .apprArmed = true, .ils = true},
        {.name = "ILS flag without a chosen approach: not an ILS approach",
         .apprArmed = true,
         .ils = true,
         .approachName = "",
         .nav1ToFrom = 1},
        {.name = "LOC approach armed with a signal",
         .apprArmed = true,
         .approachText = "LOC APP",
         .nav1ToFrom = 1,
         .written = false},
        {.name = "approach armed, neither ILS nor LOC",
         .apprArmed = true,
         .approachText = "RNAV APP",
         .nav1ToFrom = 1},
        {.name = "discontinuity: present heading", .discontinuityActive = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildPlan(90, -90);
        if (c.discontinuityActive) fmgs.fpln.ActiveFpln[1] = discontinuity();
        fmgs.cycle.HdgManaged = c.hdgManaged;
        fmgs.cycle.PlanEndReached = c.planEnd;
        fmgs.cycle.ApprArmed = c.apprArmed;
        fmgs.fpln.ActiveArrival.IlsApproach = c.ils;
        fmgs.fpln.ActiveArrival.ApprName = c.approachName;
        approachText.text = c.approachText;
        fmgs.core.Nav1ToFrom = c.nav1ToFrom;
        fmgs.core.MagVar = 2;
        fmgs.cycle.DriftAngle = 3;
        fmgs.core.Heading = 123;
        // Being 2 NM left of the leg makes the bearing about 104 degrees instead of the course of
        // 90, so a word built from the course would fail.
        placeBefore(90, 8, 2);
        // Forgets the writes of earlier rows; otherwise lastWrite could return an old word where
        // none is expected.
        link.clearCalls();
        cycle::writeNavHeading(fmgs, link, approachText);
        const auto word = lastWrite<std::uint16_t>(cycle::ApHeadingOffset);
        ASSERT_EQ(word.has_value(), c.written);
        if (!c.written) continue;
        const geo::TLatLon p = aircraft(), w = at(element(1));
        // With drift 3 and variation 2 the heading is the bearing plus 1. On a discontinuity the
        // present heading of 123 goes out without either correction, as it is already a magnetic
        // heading.
        const long double h =
            c.discontinuityActive ? 123 : geo::InitialBearing(p.lat, p.lon, w.lat, w.lon) + 3 - 2;
        EXPECT_EQ(*word, cycle::headingWord(h));
        EXPECT_EQ(link.get<std::uint16_t>(cycle::ApHeadingOffset), *word); // exchanged
    }
}

// The fix, the hold leg and the hold exit all lie at Base as elements 1 to 3. The circuit itself
// comes from the hold's pattern points: 2 NM east of the fix at the end of the turn, then 4 NM
// south at the end of the outbound leg, and back north to the fix.
class Holds : public GuidanceFixture
{
protected:
    Holds()
    {
        plan::TFPLN fix = waypoint("FIX", Base.lat, Base.lon);
        fix.HoldEntry = true;
        plan::TFPLN leg = fix;
        leg.HoldEntry = false;
        leg.Ident = plan::holdLegIdent("R");
        plan::TFPLN exit = waypoint(plan::holdExitIdent("FIX"), Base.lat, Base.lon);
        exit.HoldExit = true;
        setPlan({waypoint("ORIG", 44.5L, 5), fix, leg, exit, waypoint("NEXT", 45.5L, 5)}, 1);
        plan::THold hold;
        hold.FixLat = Base.lat;
        hold.FixLon = Base.lon;
        turnEnd = moved(Base, 90, 2);
        outboundEnd = moved(turnEnd, 180, 4);
        hold.PatternPoints[0] = {turnEnd.lat, turnEnd.lon};
        hold.PatternPoints[1] = {outboundEnd.lat, outboundEnd.lon};
        fmgs.fpln.ActiveHolds = {hold};
    }
    // Makes one call from the given position and returns the heading word it wrote, or nothing if
    // it wrote none. HoldState carries over between calls, so their order matters.
    std::optional<std::uint16_t> fly(geo::TLatLon p)
    {
        placeAircraft(p);
        link.clearCalls();
        cycle::flyHold(fmgs, link);
        return lastWrite<std::uint16_t>(cycle::ApHeadingOffset);
    }
    // Holds no drift or variation, so it matches the written word just when both are zero.
    std::uint16_t towards(geo::TLatLon target) const
    {
        const geo::TLatLon p = aircraft();
        return cycle::headingWord(geo::InitialBearing(p.lat, p.lon, target.lat, target.lon));
    }
    geo::TLatLon turnEnd, outboundEnd;
};

// The hold fix is stepped over so that the hold leg becomes active; the circuit is then flown by
// switching the target as each corner comes near.
TEST_F(Holds, TheFixIsSkippedAndTheCircuitFlown)
{
    cycle::skipHoldFix(fmgs);
    ASSERT_EQ(active(), 2);
    cycle::skipHoldFix(fmgs); // the leg is no fix
    EXPECT_EQ(active(), 2);

    struct Step
    {
        geo::TLatLon aircraft, target;
        std::int32_t state;
    };
    // The steps depend on one another. State 0 flies to the fix; coming within 0.4 NM of it starts
    // state 1, which covers both the turn and the outbound leg. Near the outbound end the state
    // returns to 0 and the fix is the target again.
    const Step steps[] = {
        {moved(Base, 270, 3), Base, 0},
        {moved(Base, 270, 0.4L), turnEnd, 1},
        {moved(turnEnd, 0, 0.1L), outboundEnd, 1},
        {moved(outboundEnd, 0, 0.3L), Base, 0},
    };
    for (const Step& s : steps) {
        const auto word = fly(s.aircraft);
        EXPECT_EQ(word, towards(s.target));
        EXPECT_EQ(fmgs.cycle.HoldState, s.state);
    }
}

// Until the pattern points are filled in they are zero, and steering to them would send the
// aircraft to 0 N 0 E. At the fix the inbound course is held instead and the state stays 0.
TEST_F(Holds, CornersNotYetComputedKeepTheInboundCourseAtTheFix)
{
    fmgs.fpln.ActiveFplnCursor.toIndex = 2;
    auto& hold = fmgs.fpln.ActiveHolds[0];
    hold.PatternPoints = {};
    hold.InboundCourse = 10;
    fmgs.core.MagVar = 2;
    fmgs.cycle.DriftAngle = 3;
    const auto farWord = fly(moved(Base, 270, 3));
    EXPECT_EQ(farWord,
              cycle::headingWord(
                  geo::InitialBearing(aircraft().lat, aircraft().lon, Base.lat, Base.lon) + 3 - 2));
    for (const long double nm : {0.4L, 0.0L}) {
        // The inbound course is already magnetic, so drift is added but the variation of 2 is not
        // taken off: 13 degrees. At 0.0 NM the bearing to the fix means nothing, which this also
        // covers.
        EXPECT_EQ(fly(moved(Base, 270, nm)), cycle::headingWord(10 + 3)); // never 0 N 0 E
        EXPECT_EQ(fmgs.cycle.HoldState, 0);
    }
    // Computed while the aircraft is at the fix: the circuit starts.
    fmgs.core.MagVar = 0;
    // Drift and variation go back to zero because towards() leaves them out.
    fmgs.cycle.DriftAngle = 0;
    hold.PatternPoints[0] = {turnEnd.lat, turnEnd.lon};
    hold.PatternPoints[1] = {outboundEnd.lat, outboundEnd.lon};
    EXPECT_NEAR(fly(moved(Base, 270, 0.1L)).value_or(0), towards(turnEnd), 1);
    EXPECT_EQ(fmgs.cycle.HoldState, 1);
}

// The hold list has one entry, so both the unset index and index 1 point at no hold. The call must
// then write no heading and not read past the list.
TEST_F(Holds, StaleIndexesFlyNothing)
{
    fmgs.fpln.ActiveFplnCursor.toIndex = 2;
    for (std::int32_t index : {plan::Unset, 1}) {
        fmgs.fpln.ActiveFpln[2].HoldIndex = index;
        EXPECT_FALSE(fly(moved(Base, 270, 3)).has_value());
    }
    // A hold fix at the plan's end has no leg after it.
    fmgs.fpln.ActiveFpln.resize(2);
    fmgs.fpln.ActiveFplnCursor.toIndex = 1;
    cycle::skipHoldFix(fmgs);
    EXPECT_EQ(active(), 1);
}

// The active element 2 is the intercept point and element 1 before it the aircraft's position.
// Both start at 0 N 0 E and are filled in by the call under test.
class RadialIntercept : public GuidanceFixture
{
protected:
    // ORIG, PPOS/OUT-BND, IN-BND/MANUAL (active), then the waypoint or a
    // discontinuity; the radial 090 of the waypoint at Base.
    void buildPlan(bool inbound)
    {
        std::vector<plan::TFPLN> elements{waypoint("ORIG", 44, 4),
                                          waypoint(inbound ? "PPOS" : "OUT-BND", 0, 0),
                                          waypoint(inbound ? "IN-BND" : "MANUAL", 0, 0)};
        elements.push_back(inbound ? waypoint("WPT", Base.lat, Base.lon) : discontinuity());
        setPlan(std::move(elements), 2);
        fmgs.fpln.DirToState.InsertedPoint = waypoint("WPT", Base.lat, Base.lon);
        fmgs.fpln.DirToState.InsertedRadial = 90;
    }
};

// The intercept is where the aircraft's present track crosses the radial. It is placed even if the
// inbound turn is judged too sharp; the flag and the scratchpad message then tell the pilot.
TEST_F(RadialIntercept, InboundInterceptAndItsMessages)
{
    struct Case
    {
        const char* name;
        long double magVar;
        long double side;    // the aircraft this far left (+) or right of the radial
        long double heading; // magnetic
        bool interceptable;
    };
    // In the last row the track of 100 is 170 degrees from the inbound course of 270. It still
    // crosses the radial, 10 / tan 10 = 57 NM further out, so the position checks below hold for
    // it too.
    const Case cases[] = {
        {"from the north", 0, 10, 180, true},
        {"from the south", 0, -10, 0, true},
        {"under a variation of 10", 10, 10, 170, true},
        // Flying away from the waypoint, about opposite to the inbound course.
        {"nearly opposite", 0, 10, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildPlan(true);
        fmgs.core.MagVar = c.magVar;
        fmgs.core.Heading = c.heading;
        // Starts from the opposite value, so the check after the call shows that the call itself
        // set the flag.
        fmgs.cycle.RadialInterceptable = !c.interceptable;
        fmgs.fpln.Scratchpad = "";
        // The radial is magnetic: 090 under a variation of 10 is 100 true.
        const long double radialTrue = 90 + c.magVar;
        const geo::TLatLon abeam = moved(Base, radialTrue, 30);
        placeAircraft(moved(abeam, radialTrue - 90, c.side));

        cycle::interceptDirectToRadial(fmgs);
        EXPECT_EQ(fmgs.cycle.RadialInterceptable, c.interceptable);
        EXPECT_EQ(fmgs.fpln.Scratchpad,
                  c.interceptable ? fpln::AdjustDesiredHdgTrkText : fpln::NoNavInterceptText);
        // NAV engagement is held off in both outcomes, even where an intercept exists.
        EXPECT_TRUE(fmgs.fpln.NavEngageInhibit);
        EXPECT_NEAR(element(1).Lat, fmgs.cycle.AircraftLat, 1e-12);
        EXPECT_NEAR(element(1).Lon, fmgs.cycle.AircraftLon, 1e-12);
        // The intercept lies on the radial, on the aircraft's track.
        const geo::TLatLon x = at(element(2));
        EXPECT_NEAR(geo::InitialBearing(Base.lat, Base.lon, x.lat, x.lon), radialTrue, 0.1);
        const geo::TLatLon p = aircraft();
        EXPECT_NEAR(cycle::angleDifference(geo::InitialBearing(p.lat, p.lon, x.lat, x.lon),
                                           c.heading + c.magVar),
                    0, 0.5);
        EXPECT_LT(geo::GreatCircleDistance(p.lat, p.lon, x.lat, x.lon), 200);

        // Said once: the next pass leaves the scratchpad alone.
        fmgs.fpln.Scratchpad = "ABC";
        cycle::interceptDirectToRadial(fmgs);
        EXPECT_EQ(fmgs.fpln.Scratchpad, "ABC");
    }
}

// Outbound, the discontinuity after the intercept receives a position too: 1000 NM further out
// along the radial, which gives the leg an end to steer for.
TEST_F(RadialIntercept, OutboundPlacesTheLineEnd)
{
    buildPlan(false);
    fmgs.core.Heading = 180;
    placeAircraft(moved(moved(Base, 90, 30), 0, 10));
    cycle::interceptDirectToRadial(fmgs);
    const geo::TLatLon x = at(element(2)), end = at(element(3));
    EXPECT_NEAR(geo::GreatCircleDistance(x.lat, x.lon, Base.lat, Base.lon), 30, 0.5);
    EXPECT_NEAR(geo::InitialBearing(x.lat, x.lon, end.lat, end.lon), 90, 0.5);
    EXPECT_NEAR(geo::GreatCircleDistance(x.lat, x.lon, end.lat, end.lon), 1000, 5);
    EXPECT_TRUE(fmgs.cycle.RadialInterceptable);

    // Broken shapes change nothing: no discontinuity behind, or the
    // direct-to element first.
    fmgs.fpln.ActiveFpln.resize(3);
    // A marker: a pass that went ahead would replace it with the aircraft's latitude, near 45.
    fmgs.fpln.ActiveFpln[1].Lat = 1;
    cycle::interceptDirectToRadial(fmgs);
    EXPECT_EQ(element(1).Lat, 1);
    // Leaves the direct-to element at index 0, with no element before it to receive the aircraft's
    // position.
    fmgs.fpln.ActiveFpln.erase(fmgs.fpln.ActiveFpln.begin(), fmgs.fpln.ActiveFpln.begin() + 2);
    fmgs.fpln.ActiveFplnCursor.toIndex = 0;
    fmgs.fpln.NavEngageInhibit = false;
    cycle::interceptDirectToRadial(fmgs);
    EXPECT_FALSE(fmgs.fpln.NavEngageInhibit);
}

} // namespace
