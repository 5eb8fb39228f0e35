// Vertical guidance: the deviation from the descent profile, the descent path
// switch and the autopilot altitude target with its constraints.

#include "guidance_fixture.h"
#include "server/cycle/vertical_guidance.h"
#include "server/model/autopilot_offsets.h"

#include <gtest/gtest.h>
#include <optional>

using namespace guidance_test;

namespace {

const geo::TLatLon Base{45.0L, 5.0L};

// 10,000 ft is 3,048 m, and 3,048 x 65,536 = 199,753,728. The wrap comes before the scaling to
// metres: 65,536 ft is about 19,975 m, whose word would still fit in 32 bits, yet the result is 0.
TEST(AltitudeWord, MetresTimes65536)
{
    EXPECT_EQ(cycle::altitudeWord(10000), 199753728u);
    EXPECT_EQ(cycle::altitudeWord(0), 0u);
    // ft x 65536 wraps at 32 bits, as the word holds it.
    EXPECT_EQ(cycle::altitudeWord(65536), 0u);
}

// Elements 1 .. 4 on one line eastwards, 40 NM apart; the active element is 2
// (E), the one before it 1 (P). Profile points and the aircraft are placed by
// their distance before E on that line.
class Deviation : public GuidanceFixture
{
protected:
    // Sets a descent with cruise level 350 that each test then alters. The 777 is a marker: a test
    // that finds it afterwards knows the deviation was left alone, which a starting value of 0
    // could not show.
    Deviation()
    {
        std::vector<plan::TFPLN> elements;
        for (int i = 0; i < 5; ++i) {
            const geo::TLatLon p = moved(Base, 90, 40.0L * i);
            elements.push_back(waypoint("W" + std::to_string(i), p.lat, p.lon));
        }
        setPlan(std::move(elements), 2);
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        fmgs.cycle.FlightPhase = "DES";
        fmgs.cycle.VerticalDeviation = 777;
    }
    // On the great circle from E through P.
    geo::TLatLon before(long double nm) const
    {
        // The bearing is taken from E towards P, so a positive distance runs back along the leg
        // and a distance above 40 NM lies behind P.
        const geo::TLatLon e = at(element(2)), p = at(element(1));
        return moved(e, geo::InitialBearing(e.lat, e.lon, p.lat, p.lon), nm);
    }
    // Sets both where a profile point lies and the element index it belongs to. The two are
    // independent here, so a case can place the top of descent 60 NM before E and still assign it
    // to the 40 NM leg.
    void setProfile(std::int32_t todIndex, long double todBefore, std::int32_t fl100Index,
                    long double fl100Before)
    {
        auto& c = fmgs.fpln.ActiveFpln[0].computed;
        const geo::TLatLon tod = before(todBefore), fl100 = before(fl100Before);
        c.topOfDescent = {0, tod.lat, tod.lon, todIndex};
        c.fl100 = {0, fl100.lat, fl100.lon, fl100Index};
    }
};

TEST_F(Deviation, EachLegOfTheProfile)
{
    struct Case
    {
        const char* name;
        // An index equal to the active element, 2, puts the profile point on the leg being flown;
        // 1 means it is already behind and 4 that it is still ahead. plan::Unset stands for no
        // such point.
        std::int32_t tod, fl100;   // indexes
        long double todBefore = 0; // NM before E
        long double fl100Before = 0;
        long double aircraftBefore, altitude;
        std::int32_t previousAlt, activeAlt; // predicted
        // Profile altitude minus aircraft altitude, so positive means below the profile: 23,500 -
        // 22,000 = 1,500 in the first case.
        long double deviation;
    };
    // With both points on the leg, the aircraft's altitude and not its position picks the segment
    // above or below 10,000 ft. At exactly 10,000 ft neither applies and the line between the
    // predicted altitudes is used: 4,000 + 10 x 16,000 / 40 = 8,000, hence -2,000 in the last
    // case.
    const Case cases[] = {
        // 12,000 + 30 x 23,000 / 60 = 23,500.
        {"top of descent leg", 2, 4, 60, 0, 30, 22000, 0, 12000, 1500},
        // 10,000 + 20 x 25,000 / 40 = 22,500.
        {"TOD and FL100 on the leg, above", 2, 2, 60, 20, 40, 20000, 0, 4000, 2500},
        // 4,000 + 10 x 6,000 / 20 = 7,000.
        {"TOD and FL100 on the leg, below", 2, 2, 60, 20, 10, 8000, 0, 4000, -1000},
        {"FL100 leg, below", 1, 2, 60, 20, 10, 8000, 0, 4000, -1000},
        // 10,000 + 10 x 10,000 / 20 = 15,000.
        {"FL100 leg, above", 1, 2, 60, 20, 30, 14000, 20000, 4000, 1000},
        // 4,000 + 10 x 16,000 / 40 = 8,000.
        {"no profile", plan::Unset, plan::Unset, 0, 0, 10, 9000, 20000, 4000, -1000},
        {"at 10,000 ft on the FL100 leg", 2, 2, 60, 20, 10, 10000, 20000, 4000, -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProfile(c.tod, c.todBefore, c.fl100, c.fl100Before);
        fmgs.fpln.ActiveFpln[1].PassAltitude = c.previousAlt;
        fmgs.fpln.ActiveFpln[2].PassAltitude = c.activeAlt;
        placeAircraft(before(c.aircraftBefore));
        fmgs.core.Altitude = c.altitude;
        cycle::computeVerticalDeviation(fmgs);
        // The distances are worked out again from placed coordinates, so the result is compared to
        // within 1 ft.
        EXPECT_NEAR(fmgs.cycle.VerticalDeviation, c.deviation, 1.0);
    }
}

TEST_F(Deviation, KeptWhereNoLegApplies)
{
    setProfile(plan::Unset, 0, plan::Unset, 0);
    placeAircraft(before(10));
    fmgs.core.Altitude = 9000;
    fmgs.fpln.ActiveFpln[1].PassAltitude = 20000;

    // The active element is still 2 here, so only the phase can hold the calculation back.
    fmgs.cycle.FlightPhase = "CRZ";
    cycle::computeVerticalDeviation(fmgs);
    EXPECT_EQ(fmgs.cycle.VerticalDeviation, 777);

    fmgs.cycle.FlightPhase = "DES";
    fmgs.fpln.ActiveFplnCursor.toIndex = 4; // flying to the last element
    cycle::computeVerticalDeviation(fmgs);
    EXPECT_EQ(fmgs.cycle.VerticalDeviation, 777);

    // The first element has no leg before it.
    fmgs.fpln.ActiveFplnCursor.toIndex = 0;
    cycle::computeVerticalDeviation(fmgs);
    EXPECT_EQ(fmgs.cycle.VerticalDeviation, 777);
}

TEST_F(Deviation, KeptOnALegOfNoLength)
{
    // A hold fix and its hold leg at one place, at one altitude: no slope.
    setProfile(plan::Unset, 0, plan::Unset, 0);
    fmgs.fpln.ActiveFpln[1].Lat = fmgs.fpln.ActiveFpln[2].Lat;
    fmgs.fpln.ActiveFpln[1].Lon = fmgs.fpln.ActiveFpln[2].Lon;
    // A slope over a leg of length zero would be 0 / 0 with equal altitudes and 1,000 / 0 with
    // 9,000 before 8,000. Both must leave the marker instead of storing NaN or infinity.
    for (const std::int32_t previousAlt : {8000, 9000}) {
        fmgs.fpln.ActiveFpln[1].PassAltitude = previousAlt;
        fmgs.fpln.ActiveFpln[2].PassAltitude = 8000;
        placeAircraft(at(element(2)));
        fmgs.core.Altitude = 9000;
        cycle::computeVerticalDeviation(fmgs);
        EXPECT_EQ(fmgs.cycle.VerticalDeviation, 777) << previousAlt;
    }
}

TEST_F(Deviation, DescentPathSwitchesAfterAMinimumSpeedArrivalPoint)
{
    struct Case
    {
        const char* name;
        const char* kind;
        bool starPoint;
        std::int32_t active;
        bool switched;
    };
    const Case cases[] = {
        {"MIN on a STAR point", "MIN", true, 2, true},
        {"MAX", "MAX", true, 2, false},
        {"MIN off the STAR", "MIN", false, 2, false},
        {"first element active", "MIN", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every element gets the same constraint and mark, so the result depends on the active
        // index only through whether an element precedes it. With index 0 the first element
        // carries MIN itself and still causes no switch.
        for (auto& e : fmgs.fpln.ActiveFpln) {
            e.SpeedCstrKind = c.kind;
            e.StarPoint = c.starPoint;
        }
        fmgs.fpln.ActiveFplnCursor.toIndex = c.active;
        // Starting from the idle path shows that the two flags change together: exactly one of
        // them is set after the call.
        fmgs.cycle.IdlePath = true;
        fmgs.cycle.GeomPath = false;
        cycle::switchDescentPath(fmgs);
        EXPECT_EQ(fmgs.cycle.GeomPath, c.switched);
        EXPECT_EQ(fmgs.cycle.IdlePath, !c.switched);
    }
}

class AltitudeTarget : public GuidanceFixture
{
protected:
    // Element 1 is active, so a constraint at 0 is behind the aircraft and one at 2 or 3 is ahead.
    // Cruise level 350 gives the 35,000 ft expected in cruise.
    AltitudeTarget()
    {
        setPlan({waypoint("W0", 45, 5), waypoint("W1", 45, 5.5L), waypoint("W2", 45, 6),
                 waypoint("W3", 45, 6.5L)},
                1);
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
    }
};

TEST_F(AltitudeTarget, ConstraintsOfTheProcedures)
{
    enum Point { Sid, Star, Appr };
    struct Case
    {
        const char* name;
        const char* phase;
        const char* vertical;
        std::int32_t fcu;
        bool altSelected = false;
        std::size_t at = 2; // element carrying the constraint
        const char* kind = "";
        Point point = Sid;
        std::int32_t constraint = 0;
        // The altitude sent to the autopilot and the constraint remembered beside it; 0 means that
        // no constraint was found.
        std::int32_t target, constraintTarget;
    };
    // A climb honours MAX and EXACT on departure points, a descent MIN on arrival and approach
    // points. A pulled selector changes only the altitude sent: the target is the FCU's 20,000,
    // while the constraint of 5,000 is still recorded.
    const Case cases[] = {
        {"climb, MAX ahead", "CLIMB", "CLB", 20000, false, 2, "MAX", Sid, 5000, 5000, 5000},
        {"climb, pulled", "CLIMB", "CLB", 20000, true, 2, "MAX", Sid, 5000, 20000, 5000},
        {"climb, constraint behind", "CLIMB", "CLB", 20000, false, 0, "MAX", Sid, 5000, 20000, 0},
        {"climb, arrival point", "TAKEOFF", "", 20000, false, 2, "EXACT", Star, 5000, 20000, 0},
        {"take-off, EXACT", "TAKEOFF", "", 20000, false, 3, "EXACT", Sid, 7000, 7000, 7000},
        {"descent, MIN ahead", "DES", "DES", 3000, false, 2, "MIN", Star, 6000, 6000, 6000},
        {"approach, MIN on the approach", "APPR", "V/S", 3000, false, 1, "MIN", Appr, 4000, 4000,
         4000},
        {"descent, departure point", "DES", "DES", 3000, false, 2, "MIN", Sid, 6000, 3000, 0},
        {"cruise: the cruise level", "CRZ", "ALT", 20000, false, 2, "", Sid, 0, 35000, 0},
        {"vertical speed: the FCU", "DES", "V/S", 7000, false, 2, "", Sid, 0, 7000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding each element from its ident and position drops the constraint and marks left
        // by the case before.
        for (auto& e : fmgs.fpln.ActiveFpln)
            e = waypoint(e.Ident, e.Lat, e.Lon);
        plan::TFPLN& e = fmgs.fpln.ActiveFpln[c.at];
        e.AltCstr = c.constraint;
        e.AltCstrKind = c.kind;
        e.SidPoint = c.point == Sid;
        e.StarPoint = c.point == Star;
        e.ApprPoint = c.point == Appr;
        fmgs.cycle.FlightPhase = c.phase;
        fmgs.cycle.FmaVerticalActive = c.vertical;
        fmgs.cycle.FcuAltTarget = c.fcu;
        fmgs.cycle.AltSelected = c.altSelected;
        fmgs.cycle.AltConstraintTarget = 0;
        // Without this, lastWrite could find the write of an earlier case when the current one
        // sends nothing.
        link.clearCalls();
        cycle::writeAutopilotAltitude(fmgs, link);
        EXPECT_EQ(lastWrite<std::uint32_t>(model::ApAltitudeOffset), cycle::altitudeWord(c.target));
        EXPECT_EQ(fmgs.cycle.AltConstraintTarget, c.constraintTarget);
        EXPECT_EQ(link.get<std::uint32_t>(model::ApAltitudeOffset), cycle::altitudeWord(c.target));
    }
}

} // namespace
