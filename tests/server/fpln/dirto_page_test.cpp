// The DIR TO page's keys through the MCDU: the candidates, the choice by line
// or by entry with its time and distance, the modes, and what INSERT* makes
// of the active plan, on the sample navigation database.

#include "common/geo/geodesy.h"
#include "common/plan/kinds.h"
#include "mcdu_fixture.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/plan_edit.h"
#include "server/model/fma_modes.h"
#include "server/model/hold_list.h"

#include <functional>
#include <string>
#include <vector>

using fpln::McduKey;

namespace {

// Test positions are built around this point. It lies close enough to ABADO in the sample database
// for the distance to come out at 41 NM.
const geo::TLatLon Aircraft{45.0L, 5.0L};

// A point `nm` from `from` on the true course, in GreatCircleDistance's NM.
geo::TLatLon moved(geo::TLatLon from, long double courseDeg, long double nm)
{
    const long double scale = 6371.0L / (1.85L * geo::EarthRadiusNm);
    return geo::DestinationPoint(from.lat, from.lon, courseDeg, nm * scale, 0);
}

// Gives the page tests an aircraft at a known place and speed, a way to build a plan from idents,
// and readers that turn the plan and the candidates back into idents for comparison.
class DirTo : public McduFixture
{
protected:
    DirTo()
    {
        ctx.aircraft.AircraftLat = Aircraft.lat;
        ctx.aircraft.AircraftLon = Aircraft.lon;
        ctx.aircraft.GroundSpeed = 240;
        ctx.aircraft.Heading = 90;
    }
    // Elements named by `idents` ("-" a discontinuity), element i 10 NM
    // further east than element i - 1, the first 20 NM west of the aircraft;
    // flying to `to`.
    void plan(std::vector<std::string> idents, std::int32_t to)
    {
        s.ActiveFpln.clear();
        for (std::size_t i = 0; i < idents.size(); ++i) {
            // A discontinuity still uses up its index, so the points after it keep their spacing:
            // in {"P0", "-", "P2"} the point P2 lies at -20 + 20 = 0 NM, on the aircraft.
            if (idents[i] == "-") {
                s.ActiveFpln.push_back(fpln::newDiscontinuity());
                continue;
            }
            // A negative distance on course 090 means west. Element 0 lies at -20 NM, element 2 at
            // the aircraft and element 4 at +20 NM.
            const geo::TLatLon p =
                moved(Aircraft, 90, -20.0L + 10.0L * static_cast<long double>(i));
            s.ActiveFpln.push_back(fpln::newPoint(idents[i], p.lat, p.lon));
        }
        // The index is stored unchecked, so tests may pass any value. With `to` 0 the first line
        // becomes -1.
        s.ActiveFplnCursor.toIndex = to;
        s.ActiveFplnCursor.firstLine = to - 1;
    }
    // Uses the same "-" as plan(), so an expected result can be written in the form in which a
    // plan is given.
    std::vector<std::string> idents() const
    {
        std::vector<std::string> r;
        for (const auto& e : s.ActiveFpln)
            r.push_back(plan::isDiscontinuity(e) ? "-" : e.Ident);
        return r;
    }
    std::vector<std::string> candidates() const
    {
        std::vector<std::string> r;
        for (const auto& c : d.Candidates)
            r.push_back(c.Ident);
        return r;
    }
    // The checked access throws on a bad index, so a plan that came out too short fails the test
    // instead of reading past the end.
    geo::TLatLon at(std::size_t i) const
    {
        return {s.ActiveFpln.at(i).Lat, s.ActiveFpln.at(i).Lon};
    }

    // A short name for the page's state inside the MCDU state; it shows the current values after
    // each key.
    model::TMCDUdirto& d = s.DirToState;
};

TEST_F(DirTo, TheDirKeyOffersThePointsAfterTheToWaypointOnTheActivePlan)
{
    // The TO is P2 at index 2, so the candidates begin at index 3, and the discontinuity at index
    // 4 is skipped.
    plan({"P0", "P1", "P2", "W3", "-", "W5", "W6"}, 2);
    // These leftovers of an earlier visit must be gone after the key: the secondary plan, a chosen
    // ident, a mode and a scrolled list.
    s.EditingSecondary = true;
    d.ChosenIdent = "OLD";
    d.RadialInMode = true;
    d.ListTop = 2;
    press({McduKey::DIRTO});
    EXPECT_EQ(s.McduPage, fpln::page::DirTo);
    EXPECT_FALSE(s.EditingSecondary);
    EXPECT_EQ(candidates(), (std::vector<std::string>{"W3", "W5", "W6"}));
    EXPECT_EQ(d.ChosenIdent, "");
    EXPECT_FALSE(d.RadialInMode);
    // -999 is the value for no radial entered; it differs from the 0 that ERASE leaves behind.
    EXPECT_EQ(d.Radial, -999);
    EXPECT_EQ(d.ListTop, 0);
    EXPECT_EQ(d.SelectedIndex, -1);

    // A TO index outside the plan offers what lies after it, if anything.
    for (std::int32_t to : {-5, 7, 100}) {
        s.ActiveFplnCursor.toIndex = to;
        press({McduKey::DIRTO});
        // Before the start all six points qualify, seven elements less the discontinuity. At 7,
        // the size of the plan, and at 100 nothing follows.
        EXPECT_EQ(candidates().size(), to < 0 ? 6u : 0u) << to;
    }
}

TEST_F(DirTo, DistanceAndTimeOverTheChosenWaypoint)
{
    struct Case
    {
        std::int32_t hour, minute;
        long double nm, groundSpeed;
        std::int32_t distance;
        const char* eta;
    };
    // The time is the present time plus distance over ground speed: 30 NM at 120 knots take 15
    // minutes, so 23:50 becomes 24:05 and is shown as 0005. At zero speed there is nothing to
    // divide by and the text is 0000, not the present time. The crawl takes 3,000,000 hours,
    // exactly 125,000 days, so the clock time comes back to 23:00.
    const Case cases[] = {
        {23, 50, 30, 120, 30, "0005"}, // minute 65, hour 24
        {10, 5, 60, 120, 60, "1035"},        {9, 59, 0.4L, 240, 0, "0959"},
        {12, 0, 30, 0, 30, "0000"},          // standing still
        {23, 0, 3000, 0.001L, 3000, "2300"}, // a crawl: 3e6 hours, whole days
    };
    // With the TO at index 1, W is the one candidate, on the first list line, LSK2.
    plan({"P0", "P1", "W"}, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eta);
        const geo::TLatLon w = moved(Aircraft, 45, c.nm);
        // Moving W before the DIR key lets each round list and choose the waypoint at its new
        // distance.
        s.ActiveFpln[2].Lat = w.lat;
        s.ActiveFpln[2].Lon = w.lon;
        ctx.aircraft.UtcHour = c.hour;
        ctx.aircraft.UtcMinute = c.minute;
        ctx.aircraft.GroundSpeed = c.groundSpeed;
        press({McduKey::DIRTO, McduKey::LSK2});
        EXPECT_EQ(d.DistanceNm, c.distance);
        EXPECT_EQ(d.EtaText, c.eta);
        EXPECT_EQ(d.ChosenIdent, "W");
        EXPECT_TRUE(d.FromPlan);
    }
}

TEST_F(DirTo, ChoosingByEntryTakesTheLastCandidateThenTheNearestDatabaseMatch)
{
    // The candidates are W2, W3 and W2 at indexes 0, 1 and 2, so an entry of W2 can tell the first
    // match from the last.
    plan({"P0", "P1", "W2", "W3", "W2"}, 1);
    press({McduKey::DIRTO});
    press({McduKey::LSK1}); // empty scratchpad
    EXPECT_EQ(d.ChosenIdent, "");

    enter("W2");
    press({McduKey::LSK1});
    EXPECT_EQ(d.SelectedIndex, 2);
    EXPECT_EQ(d.ChosenIdent, "W2");
    EXPECT_EQ(s.Scratchpad, "W2"); // a candidate leaves the entry

    // Replaces the W2 still in the scratchpad. The failed lookup must report there and leave the
    // earlier choice untouched.
    s.Scratchpad = "ZZZZZ";
    press({McduKey::LSK1});
    EXPECT_EQ(s.Scratchpad, fpln::NotInDatabaseText);
    EXPECT_EQ(d.ChosenIdent, "W2");
    EXPECT_EQ(d.SelectedIndex, 2);

    s.Scratchpad = "ABADO";
    press({McduKey::LSK1});
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_EQ(d.ChosenIdent, "ABADO");
    // A database waypoint has no line in the list, hence -1, and unlike a candidate it uses up the
    // entry.
    EXPECT_EQ(d.SelectedIndex, -1);
    EXPECT_FALSE(d.FromPlan);
    EXPECT_NEAR(d.ChosenPoint.Lat, 45.655833L, 1e-6);
    EXPECT_NEAR(d.ChosenPoint.Lon, 5.293056L, 1e-6);
    // ABADO is about 39 NM north and 12 NM east of the aircraft, which makes a little over 41 NM.
    EXPECT_EQ(d.DistanceNm, 41);
}

TEST_F(DirTo, SixCandidatesScrollOverThreeTopsAndTheLineKeysFollow)
{
    plan({"P0", "C1", "C2", "C3", "C4", "C5", "C6"}, 0);
    press({McduKey::DIRTO});
    press({McduKey::DOWN});
    EXPECT_EQ(d.ListTop, 0);
    // The list shows four of the six candidates at a time, so the top can be 0, 1 or 2, and the
    // last two of these four keys change nothing.
    for (int i = 0; i < 4; ++i)
        press({McduKey::UP});
    EXPECT_EQ(d.ListTop, 2);
    // The line key counts from the top: 2 + 3 = 5, which is C6.
    press({McduKey::LSK5});
    EXPECT_EQ(d.ChosenIdent, "C6");
    EXPECT_EQ(d.SelectedIndex, 5);
    // DOWN brings the top back to 1, so the first line now stands for index 1, C2.
    press({McduKey::DOWN, McduKey::LSK2});
    EXPECT_EQ(d.ChosenIdent, "C2");

    // Fewer candidates than lines: an empty line chooses nothing.
    plan({"P0", "C1"}, 0);
    // LSK3 means index 1, but C1 at index 0 is the sole candidate; a list this short does not
    // scroll either.
    press({McduKey::DIRTO, McduKey::LSK3, McduKey::UP});
    EXPECT_EQ(d.ChosenIdent, "");
    EXPECT_EQ(d.ListTop, 0);
}

TEST_F(DirTo, ModeKeysRadialsAndErase)
{
    plan({"P0", "P1", "W"}, 1);
    press({McduKey::DIRTO, McduKey::RSK1, McduKey::LSK6});
    EXPECT_EQ(d.Radial, -999); // nothing chosen: ERASE does nothing

    // A radial has to read as a whole number. Any other entry, including none, leaves both the
    // mode and the scratchpad as they were.
    for (const char* entry : {"ABC", "", "5.5"}) {
        s.Scratchpad = entry;
        press({McduKey::RSK4});
        EXPECT_FALSE(d.RadialInMode) << entry;
        EXPECT_EQ(s.Scratchpad, entry);
    }
    // A sign is accepted and the number stored as typed; the entry is then cleared from the
    // scratchpad.
    s.Scratchpad = "-5";
    press({McduKey::RSK4});
    EXPECT_TRUE(d.RadialInMode);
    EXPECT_EQ(d.Radial, -5);
    EXPECT_EQ(s.Scratchpad, "");
    s.Scratchpad = "400";
    press({McduKey::RSK5});
    // The modes exclude one another, so each mode key has to switch off the one before. The checks
    // follow the chain radial in, radial out, abeam, direct to.
    EXPECT_TRUE(d.RadialOutMode && !d.RadialInMode);
    EXPECT_EQ(d.Radial, 400);
    press({McduKey::RSK3});
    EXPECT_TRUE(d.AbeamMode && !d.RadialOutMode);
    press({McduKey::RSK2});
    EXPECT_TRUE(d.DirectToMode && !d.AbeamMode);

    press({McduKey::RSK6}); // no waypoint: no insertion
    EXPECT_EQ(s.McduPage, fpln::page::DirTo);
    // Now W is chosen, so ERASE takes effect: it clears the ident and the mode and sets the radial
    // to 0.
    press({McduKey::LSK2, McduKey::LSK6});
    EXPECT_EQ(d.ChosenIdent, "");
    EXPECT_FALSE(d.DirectToMode);
    EXPECT_EQ(d.Radial, 0);
    EXPECT_EQ(d.SelectedIndex, 0); // the choice's values stay
}

TEST_F(DirTo, DirectToAndAbeamPointsFromTheList)
{
    // The chosen line and mode lead to the expected idents. In each plan P1 is the TO, so LSK2
    // stands for plan index 2 and LSK4 for index 4.
    struct Case
    {
        const char* name;
        std::vector<std::string> plan;
        McduKey line, mode;
        std::vector<std::string> result;
    };
    // The TO itself turns into the turning point "T-P" and the elements between it and the target
    // are dropped. In the second case the choice is the W2 at index 2, but the target is the last
    // element with that ident, so W3 and the first W2 go too. Abeam keeps the points in between,
    // moved and with "AB" before their idents.
    const Case cases[] = {
        {"direct to the next point",
         {"P0", "P1", "W2", "W3", "W4"},
         McduKey::LSK2,
         McduKey::RSK2,
         {"P0", "T-P", "W2", "W3", "W4"}},
        {"direct to the last of two equal idents",
         {"P0", "P1", "W2", "W3", "W2"},
         McduKey::LSK2,
         McduKey::RSK2,
         {"P0", "T-P", "W2"}},
        {"abeam two points",
         {"P0", "P1", "W2", "W3", "W4"},
         McduKey::LSK4,
         McduKey::RSK3,
         {"P0", "T-P", "ABW2", "ABW3", "W4"}},
    };
    // 5 NM behind the plan's zero point, so no point lies abeam the aircraft.
    const geo::TLatLon p = moved(Aircraft, 270, 5);
    ctx.aircraft.AircraftLat = p.lat;
    ctx.aircraft.AircraftLon = p.lon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan(c.plan, 1);
        // Off the straight line, so the abeam points must move.
        s.ActiveFpln[2].Lat += 0.1L;
        // The 0.1 degrees are about 6 NM, north for one point and south for the other, so both
        // would fail the course check below if they kept their places.
        s.ActiveFpln[3].Lat -= 0.1L;
        // Must be read before the insertion, which can shorten the plan and move the elements.
        const geo::TLatLon target = at(4);
        press({McduKey::DIRTO, c.line, c.mode, McduKey::RSK6});
        EXPECT_EQ(idents(), c.result);
        // The turning point at index 1 counts as passed, so the plan now flies to the element
        // after it, whether that is the target or the first abeam point.
        EXPECT_EQ(s.ActiveFplnCursor.toIndex, 2);
        EXPECT_EQ(s.ActiveFplnCursor.firstLine, 2);
        EXPECT_EQ(s.McduPage, fpln::page::Fpln);
        EXPECT_EQ(d.ChosenIdent, "");
        EXPECT_FALSE(d.DirectToMode || d.AbeamMode);
        // Exact equality holds because the turning point takes over the aircraft's coordinates
        // without any calculation.
        EXPECT_EQ(at(1).lat, p.lat);
        EXPECT_EQ(at(1).lon, p.lon);
        const bool abeam = c.mode == McduKey::RSK3;
        // Overfly on the turning point tells the two modes apart: set for abeam, not set for
        // direct to.
        EXPECT_EQ(s.ActiveFpln[1].Overfly, abeam);
        if (!abeam) continue;
        // The abeam points lie on the course to the chosen waypoint.
        const long double course = geo::InitialBearing(p.lat, p.lon, target.lat, target.lon);
        // Indexes 2 and 3 are ABW2 and ABW3. Seen from the aircraft, both must have the same
        // bearing as the target, to within 0.01 degrees.
        for (std::size_t k : {2u, 3u})
            EXPECT_NEAR(geo::InitialBearing(p.lat, p.lon, at(k).lat, at(k).lon), course, 0.01);
    }
}

TEST_F(DirTo, ADatabaseWaypointBecomesTheToWithADiscontinuityBehind)
{
    // Both modes give the same plan here, since the waypoint is not in the plan and there are no
    // points between to carry over.
    for (McduKey mode : {McduKey::RSK2, McduKey::RSK3}) {
        plan({"P0", "P1", "P2", "P3"}, 1);
        // P1 is the TO that becomes the turning point, so its constraint must turn up again at
        // index 1.
        s.ActiveFpln[1].AltCstr = 5000;
        press({McduKey::DIRTO});
        s.Scratchpad = "ABADO";
        press({McduKey::LSK1, mode, McduKey::RSK6});
        // ABADO goes in behind the turning point. The discontinuity separates it from P2, because
        // nothing joins a database waypoint to the rest of the route.
        EXPECT_EQ(idents(), (std::vector<std::string>{"P0", "T-P", "ABADO", "-", "P2", "P3"}));
        EXPECT_EQ(s.ActiveFplnCursor.toIndex, 2);
        EXPECT_EQ(s.ActiveFpln[1].AltCstr, 5000); // the turning point keeps its fields
        EXPECT_FALSE(s.ActiveFpln[1].Overfly);
        EXPECT_NEAR(s.ActiveFpln[2].Lat, 45.655833L, 1e-6);
    }
}

// Heading mode and the intercept of both radial modes, with the aircraft
// 30 NM east of the waypoint and 10 NM north of its radial 090.
class DirToRadial : public DirTo
{
protected:
    DirToRadial()
    {
        // The insertion is tested with an autopilot engaged and a heading of 180, so the aircraft
        // flies south towards the radial. With no drift, track and heading are equal.
        ctx.aircraft.Ap1Engaged = true;
        ctx.aircraft.Heading = 180;
        ctx.aircraft.DriftAngle = 0;
        // The hook just counts, so a test can tell one pull from none or several.
        fmgs.hooks.pullHeadingKnob = [this] { ++pulls; };
    }
    // The aircraft placed east and north of the waypoint.
    void aircraftFrom(geo::TLatLon w, long double east, long double north)
    {
        // East first and then north, so the aircraft stands north of the point on radial 090 that
        // lies `east` NM out.
        const geo::TLatLon p = moved(moved(w, 90, east), 0, north);
        ctx.aircraft.AircraftLat = p.lat;
        ctx.aircraft.AircraftLon = p.lon;
    }
    // What both radial modes must leave behind: heading mode on the present heading with NAV armed
    // to capture later, the flight plan page shown and the choice cleared. The inserted radial
    // outlives the choice, as the later intercept still needs a radial to refer to.
    void expectHeadingMode()
    {
        EXPECT_TRUE(s.NavEngageInhibit);
        // The count is not reset between insertions, so this helper fits tests that insert once.
        EXPECT_EQ(pulls, 1);
        EXPECT_EQ(fmgs.cycle.FmaLateralActive, cycle::mode::Hdg);
        EXPECT_EQ(fmgs.cycle.FmaLateralArmed, cycle::mode::Nav);
        EXPECT_EQ(fmgs.cycle.HeadingTarget, 180);
        EXPECT_EQ(fmgs.cycle.FcuHdgWindow, 180);
        EXPECT_EQ(fmgs.core.ApHeadingTarget, 180);
        EXPECT_EQ(s.McduPage, fpln::page::Fpln);
        EXPECT_EQ(d.InsertedRadial, 90);
        EXPECT_EQ(d.ChosenIdent, "");
        EXPECT_EQ(d.Radial, 0);
    }
    int pulls = 0;
};

TEST_F(DirToRadial, RadialOutOnTheLastToGrowsThePlanByFour)
{
    plan({"P0", "P1", "P2"}, 2);
    // Both belong to P2. They must move along with it and not remain at its old place, where a new
    // element will stand.
    s.ActiveFpln[2].HoldEntry = true; // the TO carries a hold flag and a constraint
    s.ActiveFpln[2].AltCstr = 7000;
    const geo::TLatLon w{45.655833L, 5.293056L}; // ABADO
    // Heading south from 10 NM north of the radial, the aircraft meets it about 30 NM out, the
    // distance checked below.
    aircraftFrom(w, 30, 10);
    press({McduKey::DIRTO});
    s.Scratchpad = "ABADO";
    press({McduKey::LSK1});
    s.Scratchpad = "90";
    press({McduKey::RSK5, McduKey::RSK6});

    EXPECT_EQ(idents(),
              (std::vector<std::string>{"P0", "P1", "-", "OUT-BND", "MANUAL", "-", "P2"}));
    // Four elements go in before the TO at index 2, so P2 moves to index 6. The new TO is
    // "MANUAL", the intercept point, at index 4.
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 4);
    expectHeadingMode();
    const plan::TFPLN& manual = s.ActiveFpln[4];
    EXPECT_FALSE(manual.HoldEntry);
    EXPECT_EQ(manual.AltCstr, 0);
    EXPECT_EQ(s.ActiveFpln[6].AltCstr, 7000); // the old TO, whole
    // "OUT-BND" marks where the aircraft was at the insertion.
    EXPECT_EQ(at(3).lat, ctx.aircraft.AircraftLat);
    // The intercept 30 NM out on the radial, the line's end 1000 NM further.
    EXPECT_NEAR(geo::GreatCircleDistance(w.lat, w.lon, manual.Lat, manual.Lon), 30, 0.5);
    // Index 5 is a discontinuity, yet it carries coordinates: those of the outbound line's far
    // end, which gives the line its direction.
    EXPECT_NEAR(geo::InitialBearing(manual.Lat, manual.Lon, at(5).lat, at(5).lon), 90, 0.5);
    EXPECT_EQ(s.Scratchpad, fpln::AdjustDesiredHdgTrkText);
    EXPECT_TRUE(fmgs.cycle.RadialInterceptable);
}

TEST_F(DirToRadial, RadialInOverwritesTheThreeElementsBeforeTheWaypoint)
{
    // W is at index 5, so indexes 2 to 4 are overwritten by a discontinuity, "PPOS" and "IN-BND".
    // The plan keeps its seven elements, and P3 and P4 are lost.
    plan({"P0", "P1", "P2", "P3", "P4", "W", "P6"}, 2);
    s.ActiveFpln[4].HoldEntry = true; // displaced: not carried onto "IN-BND"
    s.ActiveFpln[4].HoldIndex = 0;
    s.ActiveFpln[4].AltCstr = 3000;
    aircraftFrom(at(5), 30, 10);
    // The TO is P2, so the candidates are P3, P4, W and P6, and LSK4 picks the third.
    press({McduKey::DIRTO, McduKey::LSK4}); // W
    s.Scratchpad = "90";
    press({McduKey::RSK4, McduKey::RSK6});

    EXPECT_EQ(idents(), (std::vector<std::string>{"P0", "P1", "-", "PPOS", "IN-BND", "W", "P6"}));
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 4);
    expectHeadingMode();
    EXPECT_FALSE(s.ActiveFpln[4].HoldEntry);
    EXPECT_EQ(s.ActiveFpln[4].AltCstr, 0);
    // "PPOS" holds the aircraft's position at the insertion.
    EXPECT_EQ(at(3).lon, ctx.aircraft.AircraftLon);
    const geo::TLatLon w = at(5), x = at(4);
    // Seen from W, "IN-BND" must lie on the radial that was entered, so that the leg from it to W
    // runs along the radial.
    EXPECT_NEAR(geo::InitialBearing(w.lat, w.lon, x.lat, x.lon), 90, 0.1);
    EXPECT_EQ(s.Scratchpad, fpln::AdjustDesiredHdgTrkText);
    EXPECT_TRUE(fmgs.cycle.RadialInterceptable);
}

TEST_F(DirToRadial, InterceptOutcomes)
{
    // Each case places the aircraft relative to the waypoint and states whether its present
    // heading meets the radial.
    struct Case
    {
        const char* name;
        McduKey mode;
        long double heading, magVar, east, north;
        bool interceptable;
    };
    // With variation 3, heading 177 is 180 true and radial 090 is 093 true, so the aircraft flies
    // south onto it. Heading 87 is 090 true, which leads slowly away from the radial lying to the
    // south. Taking one of the two as true and the other as magnetic would shift the angle between
    // them by 3 degrees.
    const Case cases[] = {
        // Dead astern: the waypoint 180 degrees from the heading.
        {"out, dead astern", McduKey::RSK5, 90, 0, 30, 0, false},
        {"in, dead astern", McduKey::RSK4, 90, 0, 30, 0, false},
        // Heading and radial magnetic under a variation of 3 degrees.
        {"in, variation 3", McduKey::RSK4, 177, 3, 30, 10, true},
        {"out, variation 3", McduKey::RSK5, 177, 3, 30, 10, true},
        {"in, variation 3, astern", McduKey::RSK4, 87, 3, 30, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan({"P0", "P1", "P2", "P3", "W", "P5"}, 2);
        // Removes the message that the previous case left in the scratchpad.
        s.Scratchpad.clear();
        ctx.aircraft.Heading = c.heading;
        ctx.aircraft.MagVar = c.magVar;
        // Starts from the opposite value, so the check passes only if the insertion really writes
        // the flag.
        fmgs.cycle.RadialInterceptable = !c.interceptable;
        // The radial 090 magnetic lies on the true course 090 + variation.
        const geo::TLatLon abeam = moved(at(4), 90 + c.magVar, c.east);
        // The offset runs at right angles to the radial, which itself is turned by the variation:
        // courses 093 and 003 for 3 degrees.
        const geo::TLatLon p = moved(abeam, c.magVar, c.north);
        ctx.aircraft.AircraftLat = p.lat;
        ctx.aircraft.AircraftLon = p.lon;
        // Candidates are P3, W and P5, so LSK3 picks W at index 4, with enough elements before it
        // for radial in to overwrite.
        press({McduKey::DIRTO, McduKey::LSK3});
        s.Scratchpad = "90";
        press({c.mode, McduKey::RSK6});
        EXPECT_EQ(s.Scratchpad,
                  c.interceptable ? fpln::AdjustDesiredHdgTrkText : fpln::NoNavInterceptText);
        EXPECT_EQ(fmgs.cycle.RadialInterceptable, c.interceptable);
    }
}

// Runs insertions that cannot be carried out. Each must leave the plan, the choice, the scratchpad
// and the guidance as they were, so the pilot stays on the page.
TEST_F(DirToRadial, OpenCasesChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"direct to a point no longer in the plan",
         [&] {
             press({McduKey::LSK2, McduKey::RSK2});
             // Renamed after the choice, so the search through the plan for W2 finds nothing.
             s.ActiveFpln[2].Ident = "GONE";
         }},
        {"abeam a point no longer after the TO",
         [&] {
             press({McduKey::LSK2, McduKey::RSK3});
             // The chosen W2 at index 2 is still in the plan, but now lies before the TO.
             s.ActiveFplnCursor.toIndex = 4;
         }},
        {"database direct to on an empty plan",
         [&] {
             s.Scratchpad = "ABADO";
             press({McduKey::LSK1, McduKey::RSK2});
             s.ActiveFpln.clear();
         }},
        {"database abeam with the TO past the end",
         [&] {
             s.Scratchpad = "ABADO";
             press({McduKey::LSK1, McduKey::RSK3});
             // Index 5 equals the size of the plan, the first value past its end.
             s.ActiveFplnCursor.toIndex = 5;
         }},
        {"radial out with TO index 0",
         [&] {
             press({McduKey::LSK2});
             s.Scratchpad = "90";
             press({McduKey::RSK5});
             s.ActiveFplnCursor.toIndex = 0;
         }},
        {"radial in to a database waypoint",
         [&] {
             // Radial in overwrites the elements before the waypoint in the plan; a waypoint that
             // is not in the plan has none.
             s.Scratchpad = "ABADO";
             press({McduKey::LSK1});
             s.Scratchpad = "90";
             press({McduKey::RSK4});
         }},
        {"radial in with no element matching the point",
         [&] {
             press({McduKey::LSK4});
             s.Scratchpad = "90";
             press({McduKey::RSK4});
             // The ident W4 still matches, so this shows that the position is compared too: 0.001
             // degrees, about 0.06 NM, is enough to make it a different point.
             s.ActiveFpln[4].Lat += 0.001L;
         }},
        {"radial in with two elements before the point",
         [&] {
             // The W2 in the scratchpad picks index 2, which has P0 and P1 before it, while radial
             // in needs three elements to overwrite.
             press({McduKey::LSK1});
             s.Scratchpad = "90";
             press({McduKey::RSK4});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan({"P0", "P1", "W2", "W3", "W4"}, 1);
        // A value that none of the cases enters, so a radial written by mistake would show.
        d.InsertedRadial = 45;
        press({McduKey::DIRTO});
        s.Scratchpad = "W2"; // for LSK1
        c.arrange();
        // Taken after arrange, because the cases themselves change the plan, the TO or the
        // scratchpad.
        const std::vector<std::string> before = idents();
        const std::int32_t to = s.ActiveFplnCursor.toIndex;
        const std::string scratchpad = s.Scratchpad;
        const std::string chosen = d.ChosenIdent;
        // Without a chosen waypoint RSK6 does nothing in any case, and the checks below would pass
        // without testing the refusal.
        ASSERT_FALSE(chosen.empty());
        press({McduKey::RSK6});
        EXPECT_EQ(idents(), before);
        EXPECT_EQ(s.ActiveFplnCursor.toIndex, to);
        EXPECT_EQ(s.Scratchpad, scratchpad);
        EXPECT_EQ(d.ChosenIdent, chosen);
        EXPECT_EQ(d.InsertedRadial, 45);
        EXPECT_EQ(s.McduPage, fpln::page::DirTo);
        EXPECT_FALSE(s.NavEngageInhibit);
        EXPECT_EQ(pulls, 0);
    }
}

TEST_F(DirTo, DirectToPastAHoldDropsItAndKeepsLaterHoldsIndexed)
{
    // P1 (TO), FIX/HOLD R/FIX exit, W, FIX2/HOLD L/FIX2 exit.
    plan({"P0", "P1", "FIX", "W", "FIX2"}, 1);
    std::vector<plan::THold> holds(2);
    holds[0].FixIdent = "FIX";
    holds[0].Turn = "R";
    holds[1].FixIdent = "FIX2";
    holds[1].Turn = "L";
    // Indexes into the plan before the holds go in: FIX at 2 and FIX2 at 4. Each hold adds two
    // elements, so the plan grows from five to nine and FIX2 moves to index 6.
    const std::int32_t at[] = {2, 4};
    ASSERT_TRUE(model::InsertHolds(s.ActiveFpln, s.ActiveHolds, at, holds));
    ASSERT_EQ(s.ActiveHolds.size(), 2u);
    press({McduKey::DIRTO});
    // Choosing by entry avoids counting list lines, which the hold elements would shift.
    s.Scratchpad = "W";
    press({McduKey::LSK1, McduKey::RSK2, McduKey::RSK6});
    // FIX, its hold and its exit are dropped, nine less three.
    ASSERT_EQ(s.ActiveFpln.size(), 6u);
    EXPECT_EQ(s.ActiveFpln[2].Ident, "W");
    ASSERT_EQ(s.ActiveHolds.size(), 1u);
    EXPECT_EQ(s.ActiveHolds[0].FixIdent, "FIX2");
    // FIX2 moves from 6 to 3 in the plan, and its hold from 1 to 0 in the list. The two refer to
    // each other by index, so both numbers must be corrected together.
    EXPECT_EQ(s.ActiveHolds[0].PlanIndex, 3);
    EXPECT_EQ(s.ActiveFpln[3].HoldIndex, 0);
}

// Checks the removal on its own: a hold that loses its leg must vanish from the list and from the
// flags at its fix, while a hold that is not touched keeps both.
TEST(RemoveElements, OrphanedHoldFlagsAreCleared)
{
    auto point = [](const char* ident) { return fpln::newPoint(ident, 45, 5); };
    std::vector<plan::TFPLN> f{point("A"), point("FIX"), point("B")};
    std::vector<plan::THold> holds;
    plan::THold hold;
    hold.FixIdent = "FIX";
    hold.Turn = "R";
    const std::int32_t at = 1;
    ASSERT_TRUE(model::InsertHolds(f, holds, {&at, 1}, {&hold, 1}));
    ASSERT_EQ(f.size(), 5u); // A, FIX, HOLD, FIX exit, B

    std::vector<plan::TFPLN> legGone = f;
    std::vector<plan::THold> h1 = holds;
    // Removes just the hold leg at index 2. The fix and its exit remain as plain points, now at
    // indexes 1 and 2.
    fpln::removeElements(legGone, h1, 2, 1);
    EXPECT_FALSE(legGone[1].HoldEntry);
    EXPECT_FALSE(legGone[2].HoldExit);
    EXPECT_TRUE(h1.empty());

    // A fresh copy, as the first removal has already taken the hold apart.
    std::vector<plan::TFPLN> beyond = f;
    std::vector<plan::THold> h2 = holds;
    // Ten elements from index 4 are cut down to the one that exists, B, so four remain and the
    // hold before it stays whole.
    fpln::removeElements(beyond, h2, 4, 10); // clamped
    fpln::removeElements(beyond, h2, 9, 1);  // outside: nothing
    ASSERT_EQ(beyond.size(), 4u);
    EXPECT_TRUE(beyond[1].HoldEntry);
    EXPECT_TRUE(beyond[3].HoldExit);
    EXPECT_EQ(h2.size(), 1u);
}

} // namespace
