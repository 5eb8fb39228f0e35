// INSERT* of the arrival page, pressed through the STAR and APPR VIAS pages on
// fixture lists: where the arrival lands behind the plan, what each element
// carries, the computed legs and holds, the refusals, and NAV1 with the
// approach label.

#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "common/plan/kinds.h"
#include "mcdu_fixture.h"
#include "platform/simlink/exchange.h"
#include "platform/text/errors.h"
#include "platform/text/guard.h"
#include "server/fpln/nav_frequency.h"
#include "server/fpln/plan_edit.h"
#include "server/model/radio_offsets.h"

#include <QString>
#include <QtGlobal>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using fpln::McduKey;

namespace {

const std::string Disc(plan::DiscontinuityIdent);
using Idents = std::vector<std::string>;
using Points = std::vector<model::TSIDPoints>;

// GreatCircleDistance's NM per NM of DestinationPoint (1.85 km on 6371 km).
const double PlacedNm = 1.85 * 10800 / geo::Pi / 6371;

// A point with its own coordinates. The defaults suit tests that look only at idents; those
// measuring distances or crossings pass a position.
model::TSIDPoints fix(const std::string& ident, long double lat = 43.5L, long double lon = 7.1L)
{
    model::TSIDPoints p;
    p.Ident = ident;
    p.IsLatLon = true;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

// The threshold as an approach point: it has its own coordinates and is overflown. They differ
// slightly from the airport's runway entry, so a test can tell which of the two was used.
model::TSIDPoints runwayPoint(const std::string& ident)
{
    model::TSIDPoints p;
    p.Ident = ident;
    p.IsRwy = true;
    p.Overfly = true;
    p.Lat = 43.65L;
    p.Lon = 7.2L;
    return p;
}

// A leg without coordinates: it follows the heading of the runway named by its ident until the
// altitude is reached, so its end has to be computed. 1,500 ft gives a leg of 2.0 NM in the tests
// below.
model::TSIDPoints runwayHeading(std::int32_t altitudeFt)
{
    model::TSIDPoints p;
    p.Ident = "04";
    p.IsRwyHdg = true;
    p.AltCstr = altitudeFt;
    return p;
}

// "NO TRANS" is put first, so row 0 means no transition and the first one passed in is row 1.
model::TSTARroute star(const std::string& name, Points points,
                       std::vector<model::Ttrans> transitions = {})
{
    model::TSTARroute r{name, std::move(points), {{"NO TRANS", {}}}};
    for (auto& t : transitions)
        r.Transitions.push_back(std::move(t));
    return r;
}

// "NO VIA" takes row 0 in the same way. IsIls follows from the kind here, so a case cannot set the
// two at odds.
model::TAPPR approach(const std::string& name, Points points, std::vector<model::Ttrans> vias = {},
                      const std::string& kind = "RNAV", const std::string& frequency = "000")
{
    model::TAPPR a;
    a.Name = name;
    a.Runway = "04";
    a.Points = std::move(points);
    a.Vias = {{"NO VIA", {}}};
    for (auto& v : vias)
        a.Vias.push_back(std::move(v));
    a.Kind = kind;
    a.IsIls = kind == "ILS";
    a.Frequency = frequency;
    return a;
}

class ArrivalInsertion : public McduFixture
{
protected:
    ArrivalInsertion()
    {
        link.open();
        model::Tpiste r;
        r.ident = "04";
        // The heading is text and is turned into a number only when a leg needs it; a later test
        // puts letters in it to make that fail.
        r.heading = "044";
        r.lat = 43.64L;
        r.lon = 7.19L;
        model::Tapt to{true, "", "LFXX", {r}, 43.66L, 7.21L};
        // Both plans get the same destination. Tests that alter the active one must put it back if
        // further cases follow.
        s.ActiveToAirport = to;
        s.SecondaryToAirport = to;
    }

    // Chooses by EditingSecondary at each call, so the flag has to be set before setPlan or insert
    // runs.
    std::vector<plan::TFPLN>& edited()
    {
        return s.EditingSecondary ? s.SecondaryFpln : s.ActiveFpln;
    }
    // An ident equal to Disc becomes a real discontinuity element rather than a point that merely
    // has that name.
    void setPlan(const Idents& planIdents)
    {
        edited().clear();
        for (const std::string& i : planIdents)
            edited().push_back(i == Disc ? fpln::newDiscontinuity() : fpln::newPoint(i, 43.4L, 7));
    }
    // On the STAR page with approach 0 chosen: STAR 0, the transition of row
    // `t` and the VIA of row `v` chosen on the pages (-1: none), then INSERT*.
    void choose(int t = -1, int v = -1)
    {
        // The approach is chosen directly, the rest by key. LSK3 takes STAR 0 and RSK3 to RSK5
        // take transition rows 0 to 2; LSK2 then opens the VIAS page, where LSK2 to LSK4 take VIA
        // rows 0 to 2. The order matters because the transition keys belong to the STAR page.
        fpln::editedSelections(s).ApprSel = 0;
        s.McduPage = fpln::page::Star;
        press({McduKey::LSK3});
        if (t >= 0) press({t == 0 ? McduKey::RSK3 : t == 1 ? McduKey::RSK4 : McduKey::RSK5});
        if (v >= 0)
            press({McduKey::LSK2, v == 0 ? McduKey::LSK2 : v == 1 ? McduKey::LSK3 : McduKey::LSK4});
    }
    // The plan, the lists, the choices, INSERT* (in the key guard).
    bool insert(const Idents& planIdents, std::vector<model::TSTARroute> stars,
                std::vector<model::TAPPR> apprs, int t = -1, int v = -1)
    {
        // The lists must be in place before choose, whose keys pick rows from them.
        setPlan(planIdents);
        fmgs.navdb.StarList = std::move(stars);
        fmgs.navdb.ApprList = std::move(apprs);
        choose(t, v);
        // Returns false when the key ends in an error, so a test can tell an aborted INSERT* from
        // one that finished.
        return text::guarded("MCDU key", [&] { press({McduKey::RSK6}); });
    }
    Idents idents() { return identsOf(edited()); }
    static Idents identsOf(const std::vector<plan::TFPLN>& f)
    {
        Idents r;
        for (const plan::TFPLN& e : f)
            r.push_back(e.Ident);
        return r;
    }
    const plan::TFPLN& last() { return edited().back(); }
    static double nm(const plan::TFPLN& a, geo::TLatLon b)
    {
        return static_cast<double>(geo::GreatCircleDistance(a.Lat, a.Lon, b.lat, b.lon));
    }
    // Reads the active destination only. The secondary cases can use it because the fixture gives
    // both the same runway.
    geo::TLatLon runwayAt() const
    {
        return {s.ActiveToAirport.runways[0].lat, s.ActiveToAirport.runways[0].lon};
    }
};

TEST_F(ArrivalInsertion, WhereTheArrivalLands)
{
    // Two lists without transitions or VIAs, so the arrival is S1, S2, F1, RW04 and only its joint
    // with the plan varies.
    const Points starPoints{fix("S1"), fix("S2")};
    const Points apprPoints{fix("F1"), runwayPoint("RW04")};
    struct Case
    {
        const char* what;
        bool secondary;
        Idents plan;
        Idents after;
    };
    // When the last ident of the plan equals the first of the arrival, the point is used once: A,
    // S1 becomes A, S1, S2 and so on. In the other cases a discontinuity goes between them, even
    // with an empty plan, and the comparison is case-sensitive: "s1" does not join S1.
    const std::vector<Case> cases{
        {"a plan ending on the first point joins",
         false,
         {"A", "S1"},
         {"A", "S1", "S2", "F1", "RW04"}},
        {"another ident: one discontinuity",
         false,
         {"A", "X"},
         {"A", "X", Disc, "S1", "S2", "F1", "RW04"}},
        {"the same letters in another case",
         false,
         {"A", "s1"},
         {"A", "s1", Disc, "S1", "S2", "F1", "RW04"}},
        {"an empty plan starts with a discontinuity", false, {}, {Disc, "S1", "S2", "F1", "RW04"}},
        {"the secondary plan joins", true, {"S1"}, {"S1", "S2", "F1", "RW04"}},
        {"the secondary plan behind a discontinuity",
         true,
         {"A"},
         {"A", Disc, "S1", "S2", "F1", "RW04"}},
        {"an empty secondary plan", true, {}, {Disc, "S1", "S2", "F1", "RW04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.EditingSecondary = c.secondary;
        // In the secondary cases this stands for an active plan that must survive. In the active
        // cases insert replaces it with the case's own plan.
        s.ActiveFpln = {fpln::newPoint("KEEP", 1, 1)};
        ASSERT_TRUE(insert(c.plan, {star("STAR1", starPoints)}, {approach("APP1", apprPoints)}));
        EXPECT_EQ(idents(), c.after);
        EXPECT_EQ(s.McduPage, c.secondary ? fpln::page::SecFpln : fpln::page::Fpln);
        const model::TselAPPR& a = c.secondary ? s.SecondaryArrival : s.ActiveArrival;
        EXPECT_EQ(a.ApprName, "APP1");
        EXPECT_EQ(a.StarName, "STAR1");
        EXPECT_EQ(a.ViaName, "NO VIA");
        EXPECT_EQ(a.TransName, "NO TRANS");
        EXPECT_EQ(a.Runway, "04");
        if (c.secondary) {
            EXPECT_EQ(identsOf(s.ActiveFpln), Idents{"KEEP"});
        }
    }
}

TEST_F(ArrivalInsertion, TransitionStarViaAndApproachInOrderWithTheirMarks)
{
    // None of the kind flags is set, so no position can be worked out. It asks for a hold as well,
    // to show that a dropped point does not leave a hold behind.
    model::TSIDPoints kindless;
    kindless.Ident = "D10";
    kindless.HasHold = true;
    const model::TSTARroute st = star("STAR1", {fix("S1"), kindless, fix("S2")},
                                      {{"T1", {fix("TA"), fix("TB")}}, {"T2", {fix("TC")}}});
    const model::TAPPR ap =
        approach("APP1", {fix("F1"), runwayPoint("RW04")}, {{"V1", {fix("VA")}}});
    // Transition T2 (row 2) and VIA V1 (row 1).
    ASSERT_TRUE(insert({"A"}, {st}, {ap}, 2, 1));
    // The order is transition, STAR, VIA, approach. Row 2 of the transitions is T2, as row 0 is
    // "NO TRANS", and row 1 of the VIAS is V1. D10 is missing between S1 and S2.
    ASSERT_EQ(idents(), (Idents{"A", Disc, "TC", "S1", "S2", "VA", "F1", "RW04"}));
    EXPECT_EQ(s.ActiveArrival.TransName, "T2");
    EXPECT_EQ(s.ActiveArrival.ViaName, "V1");
    struct Flags
    {
        bool star, starTrans, via, appr;
    };
    const std::vector<Flags> flags{{false, true, false, false}, {true, false, false, false},
                                   {true, false, false, false}, {false, false, true, false},
                                   {false, false, false, true}, {false, false, false, true}};
    for (std::size_t k = 0; k < flags.size(); ++k) {
        SCOPED_TRACE(k);
        // The offset of 2 skips A and the discontinuity, so k = 0 is TC, the transition point.
        const plan::TFPLN& e = s.ActiveFpln[k + 2];
        EXPECT_EQ(e.StarPoint, flags[k].star);
        EXPECT_EQ(e.StarTransPoint, flags[k].starTrans);
        EXPECT_EQ(e.ViaPoint, flags[k].via);
        EXPECT_EQ(e.ApprPoint, flags[k].appr);
        EXPECT_FALSE(e.SidPoint || e.SidTransPoint);
    }
    // The kindless point gave no element and no hold; the lists stay as read.
    EXPECT_TRUE(s.ActiveHolds.empty());
    // The marks are set on copies. If they were written to the lists, or the kindless point
    // removed from them, a second insertion from the same lists would start from changed data.
    EXPECT_EQ(fmgs.navdb.StarList[0].Points.size(), 3u);
    EXPECT_FALSE(fmgs.navdb.StarList[0].Points[0].FromAppr);
    EXPECT_EQ(fmgs.navdb.ApprList[0].Points.size(), 2u);
    EXPECT_FALSE(fmgs.navdb.ApprList[0].Points[0].FromAppr);

    // A second INSERT* appends again, joined now that the plan ends on the
    // first point.
    const model::TAPPR loop = approach("APP2", {fix("F1"), fix("TC")});
    ASSERT_TRUE(insert({"A"}, {st}, {loop}, 2));
    // The first INSERT* left the STAR page. The choices outlast it, so going back and pressing the
    // key is enough to insert again. The plan now ends on TC, the first point of T2, so TC is
    // shared and S1 follows directly.
    s.McduPage = fpln::page::Star;
    press({McduKey::RSK6});
    EXPECT_EQ(idents(), (Idents{"A", Disc, "TC", "S1", "S2", "F1", "TC", "S1", "S2", "F1", "TC"}));
}

TEST_F(ArrivalInsertion, ConstraintsRunwayPointAndOverfly)
{
    // Conflicting marks have a fixed precedence: MAX wins over MIN for the speed, and EXACT wins
    // over both for the altitude.
    model::TSIDPoints both = fix("B");
    both.SpeedCstr = 220;
    both.SpeedMin = both.SpeedMax = true;
    both.AltCstr = 5000;
    both.AltMin = both.AltMax = both.AltExact = true;
    both.Overfly = true;
    // Values without a mark keep the number and get an empty kind, so a reader of the plan must
    // look at the kind as well.
    model::TSIDPoints bare = fix("N");
    bare.SpeedCstr = 180;
    bare.AltCstr = 3000;
    // Of the runway point only the place, the overfly mark and the approach mark get through. Its
    // 1,000 ft, 140 kt and hold are dropped, and both constraints read 0 in the plan.
    model::TSIDPoints rwy = runwayPoint("RW04");
    rwy.AltCstr = 1000;
    rwy.SpeedCstr = 140;
    rwy.HasHold = true; // a hold line after a runway point is dropped
    ASSERT_TRUE(insert({}, {star("STAR1", {both, bare})}, {approach("APP1", {rwy})}));

    const auto& f = s.ActiveFpln;
    ASSERT_EQ(idents(), (Idents{Disc, "B", "N", "RW04"}));
    EXPECT_EQ(f[1].SpeedCstrKind, "MAX");
    EXPECT_EQ(f[1].AltCstrKind, "EXACT");
    EXPECT_EQ(f[1].SpeedCstr, 220);
    EXPECT_TRUE(f[1].Overfly);
    EXPECT_EQ(f[2].SpeedCstrKind, "");
    EXPECT_EQ(f[2].AltCstrKind, "");
    EXPECT_EQ(f[2].SpeedCstr, 180);
    EXPECT_EQ(f[2].AltCstr, 3000);
    EXPECT_FALSE(f[2].Overfly);
    const plan::TFPLN& r = f[3];
    EXPECT_TRUE(r.RunwayPoint && r.ApprPoint && r.Overfly);
    EXPECT_FALSE(r.StarPoint || r.ComputedPoint || r.HoldEntry);
    EXPECT_EQ(r.AltCstr, 0);
    EXPECT_EQ(r.SpeedCstr, 0);
    EXPECT_EQ(r.Lat, 43.65L);
    EXPECT_TRUE(s.ActiveHolds.empty());
}

TEST_F(ArrivalInsertion, RunwayHeadingLegs)
{
    // 1500 ft: 2.0 NM on the runway heading; 3.5 NM from the runway behind
    // the active plan's discontinuity; from the runway, plain, in the other
    // cases behind a discontinuity.
    struct Case
    {
        const char* what;
        bool secondary;
        Idents plan;
        Points starPoints;
        double fromRunwayNm; // 0: measured from the previous element
        double nm;
    };
    // In the first case the plan ends on S1 and joins, so the leg starts at F1. In the others the
    // STAR has no points, which makes the runway-heading leg the first element behind the
    // discontinuity. Only the active plan with an element before that discontinuity uses 3.5 NM.
    const std::vector<Case> cases{
        {"after a fix", false, {"S1"}, {fix("S1"), fix("F1")}, 0, 2.0},
        {"after the active plan's discontinuity", false, {"A"}, {}, 3.5, 3.5},
        {"after the discontinuity of an empty plan", false, {}, {}, 2.0, 2.0},
        {"after the secondary plan's discontinuity", true, {"A"}, {}, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.EditingSecondary = c.secondary;
        ASSERT_TRUE(insert(c.plan, {star("STAR1", c.starPoints)},
                           {approach("APP1", {runwayHeading(1500)})}));
        const plan::TFPLN& e = last();
        const plan::TFPLN& prev = edited()[edited().size() - 2];
        // The runway is the origin behind a discontinuity, where the previous element has no
        // position to measure from.
        const geo::TLatLon from =
            c.fromRunwayNm > 0 ? runwayAt() : geo::TLatLon{prev.Lat, prev.Lon};
        // Placing and measuring use slightly different Earth radii: PlacedNm is about 0.998, so a
        // leg placed at 3.5 NM measures about 3.494. The difference grows with length, hence the
        // factor instead of a wider tolerance.
        EXPECT_NEAR(nm(e, from), c.nm * PlacedNm, 0.01);
        // The runway heading is magnetic while InitialBearing is true, so the variation at the
        // leg's origin is added to 44.
        const long double var = geo::MagneticVariation(from.lat, from.lon);
        EXPECT_NEAR(static_cast<double>(geo::InitialBearing(from.lat, from.lon, e.Lat, e.Lon)),
                    static_cast<double>(44 + var), 0.1);
        EXPECT_TRUE(e.ComputedPoint && e.ApprPoint);
        EXPECT_FALSE(e.StarPoint);
        EXPECT_EQ(e.AltCstr, 1500);
    }
}

TEST_F(ArrivalInsertion, InterceptLegs)
{
    // A DME intercept first behind a discontinuity flies from the destination:
    // 5 NM from a station 10 NM north of it, on the course 000.
    model::TSIDPoints dme;
    dme.Ident = "D5";
    dme.IsDmeIntcpt = true;
    // One minute of latitude is one nautical mile, so 10 / 60 of a degree puts the station 10 NM
    // due north of the destination.
    dme.Lat = 43.66L + 10 / 60.0L;
    dme.Lon = 7.21L;
    // The course is magnetic: subtracting the variation gives a true track close to 000. Rounding
    // to a whole degree leaves it up to half a degree off, which explains the wider tolerance on
    // the distance from the destination.
    dme.CourseBefore = std::nearbyint(-static_cast<double>(geo::MagneticVariation(43.66L, 7.21L)));
    dme.DmeDistance = 5;
    // Flown southwards from a point at least 5 NM south of the station, the course moves away from
    // a circle of 2 NM radius. Without a crossing there is no position, so D99 is left out and F1
    // follows D5.
    model::TSIDPoints missed = dme; // a circle the course never meets
    missed.Ident = "D99";
    missed.CourseBefore = dme.CourseBefore + 180;
    missed.DmeDistance = 2;
    ASSERT_TRUE(insert({"A"}, {star("STAR1", {dme, missed})}, {approach("APP1", {fix("F1")})}));
    ASSERT_EQ(idents(), (Idents{"A", Disc, "D5", "F1"}));
    const plan::TFPLN& d = s.ActiveFpln[2];
    EXPECT_TRUE(d.ComputedPoint);
    EXPECT_NEAR(nm(d, {dme.Lat, dme.Lon}), 5, 0.1);
    EXPECT_NEAR(nm(d, {43.66L, 7.21L}), 5, 0.3);

    // A radial intercept takes the crossing nearer the destination; for one
    // of the two headings it is the antipode, its longitude kept past 180.
    const geo::TLatLon west{40, -70}; // a destination in the west
    s.ActiveToAirport.lat = west.lat;
    s.ActiveToAirport.lon = west.lon;
    bool farSide = false;
    // Two great circles cross at two opposite places on the globe, and which of them the formula
    // gives first depends on the heading. Flying east from -70.5 and west from -69.5 towards the
    // same radial covers both outcomes.
    for (long double heading : {90.0L, 270.0L}) {
        SCOPED_TRACE(static_cast<double>(heading));
        model::TSIDPoints from = fix("P", 40, heading == 90 ? -70.5L : -69.5L);
        model::TSIDPoints radial;
        radial.Ident = "INT";
        radial.IsIntcpt = true;
        radial.Lat = 40.5L;
        radial.Lon = -70;
        // The radial runs due south from 40.5 N along the meridian -70 and so passes through the
        // destination. The crossing must therefore lie close to it.
        radial.Radial = 180;
        radial.CourseBefore = heading;
        ASSERT_TRUE(insert({}, {star("STAR1", {from, radial})}, {approach("APP1", {fix("F1")})}));
        const plan::TFPLN& i = s.ActiveFpln[2];
        EXPECT_EQ(i.Ident, "INT");
        EXPECT_FALSE(i.ComputedPoint);
        // The bound is coarse on purpose: it only has to separate the near crossing from the one
        // on the far side of the globe. The distance function accepts the longitude past 180.
        EXPECT_LT(nm(i, west), 40);
        farSide = farSide || i.Lon > 180;
    }
    // Fails if both headings give a plain longitude, in which case the antipode branch would have
    // gone untested.
    EXPECT_TRUE(farSide);
}

TEST_F(ArrivalInsertion, TwoHolds)
{
    model::TSIDPoints a = fix("H1");
    a.HasHold = true;
    a.HoldTurn = "L";
    // The half degree shows the conversion to whole degrees: 224.5 is recorded as 224, not 225.
    a.HoldInbound = 224.5L;
    a.HoldLeg = 1; // minute
    model::TSIDPoints b = fix("H2", 43.6L, 7.3L);
    b.HasHold = true;
    b.HoldTurn = "R";
    // Decides what HoldLeg means: 5 is a distance here, while the same field of the first hold is
    // a time of 1 minute. The two end up in separate fields of the hold.
    b.HoldLegIsDistance = true;
    b.HoldLeg = 5;
    ASSERT_TRUE(insert({"A"}, {star("STAR1", {a, fix("X")})}, {approach("APP1", {b, fix("F1")})}));
    // The fixes stood at 2 and 4; the second moved to 6 with the first hold.
    EXPECT_EQ(idents(),
              (Idents{"A", Disc, "H1", "HOLD L", "H1 ", "X", "H2", "HOLD R", "H2 ", "F1"}));
    ASSERT_EQ(s.ActiveHolds.size(), 2u);
    EXPECT_EQ(s.ActiveFpln[2].HoldIndex, 0);
    // The index refers to the list of holds and not to the plan: element 6 uses hold 1. Inserting
    // further elements therefore does not disturb it.
    EXPECT_EQ(s.ActiveFpln[6].HoldIndex, 1);
    EXPECT_EQ(s.ActiveHolds[0].InboundCourse, 224);
    EXPECT_TRUE(s.ActiveHolds[0].LegIsTime);
    EXPECT_EQ(s.ActiveHolds[0].LegTime, 1);
    EXPECT_FALSE(s.ActiveHolds[1].LegIsTime);
    EXPECT_EQ(s.ActiveHolds[1].HoldLegDistance, 5);
    EXPECT_EQ(s.ActiveHolds[1].FixLat, 43.6L);
    EXPECT_TRUE(s.ActiveFpln[6].HoldEntry && s.ActiveFpln[6].ApprPoint);
}

TEST_F(ArrivalInsertion, WhatIsLeftOpenChangesNothing)
{
    struct Case
    {
        const char* what;
        // Runs after the choices are made and just before the key, so each case spoils one thing
        // that was valid while the pages were being used.
        std::function<void()> arrange;
        std::vector<model::TSTARroute> stars;
        std::vector<model::TAPPR> apprs;
    };
    // One unusable runway leg refuses the whole arrival, although S1 alone could have been
    // inserted. The last case uses an ILS with a valid frequency to show that a refusal comes
    // before any tuning.
    const std::vector<Case> cases{
        {"a runway-heading leg whose runway the destination lacks",
         [&] { s.ActiveToAirport.runways[0].ident = "22"; },
         {star("STAR1", {fix("S1")})},
         {approach("APP1", {runwayHeading(1500)})}},
        {"a runway heading that is no whole number",
         [&] { s.ActiveToAirport.runways[0].heading = "04X"; },
         {star("STAR1", {fix("S1")})},
         {approach("APP1", {runwayHeading(1500)})}},
        {"no point to insert",
         [] {},
         {star("STAR1", {model::TSIDPoints{}})},
         {approach("APP1", {})}},
        {"a STAR without an approach",
         [&] { fmgs.navdb.ApprList.clear(); },
         {star("STAR1", {fix("S1")})},
         {approach("APP1", {fix("F1")}, {}, "ILS", "109.50")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases change the runway in place. The copy is put back at the end of the loop, or
        // the next case would inherit the fault.
        const model::Tapt to = s.ActiveToAirport;
        setPlan({"A"});
        fmgs.navdb.StarList = c.stars;
        fmgs.navdb.ApprList = c.apprs;
        choose();
        c.arrange();
        // Setting up a case is not what is tested; from here on, any exchange would come from
        // INSERT* itself.
        link.clearCalls();
        press({McduKey::RSK6});
        EXPECT_EQ(idents(), Idents{"A"});
        // The choice is not recorded either, and the page stays, so the crew can correct it and
        // press the key again.
        EXPECT_TRUE(s.ActiveArrival.StarName.empty());
        EXPECT_FALSE(s.ApprLabelOn);
        EXPECT_EQ(s.McduPage, fpln::page::Star);
        EXPECT_TRUE(link.calls().empty());
        s.ActiveToAirport = to;
    }
}

namespace {

// Qt takes a plain function as message handler, which cannot capture anything, so the lines are
// collected in a variable at namespace scope.
std::vector<std::string> logged;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // toStdString gives UTF-8, the form in which the expected lines are written.
    logged.push_back(message.toStdString());
}

} // namespace

// The procedure files are Latin-1: a log line shows their names as they read.
TEST_F(ArrivalInsertion, ALogLineShowsTheNamesItQuotes)
{
    model::TSIDPoints missed; // a DME circle behind the course flown
    // 0xC9 is É in Latin-1. Taken as UTF-8, this single byte would be malformed, so the log text
    // has to be converted before it is shown.
    missed.Ident = "D\xC9";
    missed.IsDmeIntcpt = true;
    missed.Lat = 43.5L;
    missed.Lon = 7.5L;
    // The course leads west from S1 at 7.1 E while the station is at 7.5 E, so the circle of 1 NM
    // lies behind.
    missed.CourseBefore = 270;
    missed.DmeDistance = 1;
    struct Case
    {
        std::function<void()> arrange;
        std::vector<model::TSTARroute> stars;
        std::vector<model::TAPPR> apprs;
        std::string line;
    };
    const std::vector<Case> cases{
        {[] {},
         {star("\xC9TOILE", {fix("S1"), missed})},
         {approach("APP1", {fix("F1")})},
         "arrival ÉTOILE: point \"DÉ\" has no position and is left out"},
        {[&] { s.ActiveToAirport.runways[0].heading = "04X"; },
         {star("STAR1", {fix("S1")})},
         {approach("APP\xC9", {runwayHeading(1500)})},
         "arrival APPÉ: runway 04 has no heading at LFXX; nothing inserted"},
        {[] {},
         {star("\xC9TOILE", {model::TSIDPoints{}})},
         {approach("APP\xC9", {})},
         "arrival ÉTOILE APPÉ: no point to insert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const model::Tapt to = s.ActiveToAirport;
        setPlan({"A"});
        fmgs.navdb.StarList = c.stars;
        fmgs.navdb.ApprList = c.apprs;
        choose();
        c.arrange();
        // Lines logged while the pages were being operated must not count, because the test
        // expects exactly one line from INSERT*.
        logged.clear();
        const QtMessageHandler before = qInstallMessageHandler(keepLog);
        press({McduKey::RSK6});
        // The handler is put back before the check, so it covers just this one key press and later
        // messages go to the usual place.
        qInstallMessageHandler(before);
        EXPECT_EQ(logged, std::vector<std::string>{c.line});
        s.ActiveToAirport = to;
    }
}

TEST_F(ArrivalInsertion, Nav1AndTheApproachLabel)
{
    auto& label = *fmgs.scene.find<scene::Text>("APPtext");
    // A value that none of the frequencies here produces, so finding it afterwards proves that
    // NAV1 was not written.
    constexpr std::uint16_t Untouched = 0x1234;
    struct Case
    {
        const char* kind;
        const char* frequency;
        bool secondary;
        std::uint16_t nav1;
        const char* text;
    };
    // Only an ILS in the active plan tunes NAV1, and a decimal comma is read like a point:
    // "110,30" gives 0x1030. The other kinds change just the label, RNAV being shortened to "RNV
    // APP". An insertion into the secondary plan does neither, though it still records whether the
    // approach is an ILS.
    const std::vector<Case> cases{
        {"ILS", "109.50", false, 0x0950, "ILS APP"},
        {"ILS", "110,30", false, 0x1030, "ILS APP"},
        {"VOR", "115.00", false, Untouched, "VOR APP"},
        {"LOC", "110.10", false, Untouched, "LOC APP"},
        {"RNAV", "000", false, Untouched, "RNV APP"},
        {"ILS", "109.50", true, Untouched, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.secondary ? " secondary" : ""));
        link.set<std::uint16_t>(model::Nav1BcdOffset, Untouched);
        // The simulator's tuning, read by a pass before the crew's insert.
        std::uint16_t tuned = 0;
        // This read comes before the insertion, so the case covers a write to a word whose earlier
        // value has already been fetched through the link.
        ASSERT_TRUE(simlink::readNow(link, model::Nav1BcdOffset, tuned));
        label.text = "before";
        label.visible = false;
        s.ApprLabelOn = false;
        s.EditingSecondary = c.secondary;
        ASSERT_TRUE(insert({}, {star("STAR1", {fix("S1")})},
                           {approach("APP1", {fix("F1")}, {}, c.kind, c.frequency)}));
        EXPECT_EQ(link.get<std::uint16_t>(model::Nav1BcdOffset), c.nav1);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.visible, !c.secondary);
        EXPECT_EQ(s.ApprLabelOn, !c.secondary);
        EXPECT_FALSE(s.SecApprLabelOn);
        EXPECT_EQ((c.secondary ? s.SecondaryArrival : s.ActiveArrival).IlsApproach,
                  std::string(c.kind) == "ILS");
    }

    // An ILS frequency that is no number ends the key once the arrival is
    // recorded: no tuning, no label, the plan as it was.
    s.EditingSecondary = false;
    // Cleared because the earlier cases have filled it; otherwise the two checks after the failure
    // could pass on old data.
    s.ActiveArrival = {};
    s.ApprLabelOn = false;
    label.text = "before";
    link.clearCalls();
    // The empty frequency fails on conversion and the guard reports false. The order of the steps
    // shows in what remains: the arrival is recorded first, while tuning, label, plan and page
    // change come after the conversion and do not happen.
    EXPECT_FALSE(insert({"A"}, {star("STAR1", {fix("S1")})},
                        {approach("APP1", {fix("F1")}, {}, "ILS", "")}));
    EXPECT_EQ(s.ActiveArrival.ApprName, "APP1");
    EXPECT_TRUE(s.ActiveArrival.IlsApproach);
    EXPECT_EQ(idents(), Idents{"A"});
    EXPECT_EQ(s.McduPage, fpln::page::Star);
    EXPECT_EQ(label.text, "before");
    EXPECT_FALSE(s.ApprLabelOn);
    EXPECT_TRUE(link.calls().empty());
}

TEST(NavFrequencyBcd, DigitsAfterTheLeadingOne)
{
    // The frequency is taken in hundredths and its last four digits become the four hex digits:
    // 113.5 gives 11350 and so 0x1350. At 0.125 the 12.5 hundredths round to the even 12, not to
    // 13.
    const std::vector<std::pair<long double, std::uint16_t>> cases{
        {109.50L, 0x0950}, {110.30L, 0x1030}, {108.05L, 0x0805},
        {109.95L, 0x0995}, {117.95L, 0x1795}, {113.5L, 0x1350},
        {108, 0x0800},     {118, 0x1800},     {0.125L, 0x0012}, // hundredths half to even
    };
    for (const auto& [mhz, word] : cases)
        EXPECT_EQ(fpln::navFrequencyBcd(mhz), word) << static_cast<double>(mhz);
    // A negative or far too large value is refused with an exception instead of being cut down to
    // four digits that look valid.
    EXPECT_THROW(fpln::navFrequencyBcd(-109.5L), text::ConversionError);
    EXPECT_THROW(fpln::navFrequencyBcd(1e12L), text::ConversionError);
}

} // namespace
