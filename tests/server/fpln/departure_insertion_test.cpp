// INSERT* of the departure page: the runway and the chosen SID and transition
// in front of the plan, joined or behind a discontinuity, with the positions
// of their legs, their constraints and holds.

#include "common/geo/geodesy.h"
#include "common/plan/kinds.h"
#include "mcdu_fixture.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/procedure_points.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

using fpln::McduKey;

namespace {

// Checks what INSERT* on the departure page does to a flight plan. SID lists are built in memory
// and put straight into the navigation data, RSK6 is pressed on the departure page, and the
// resulting plan elements, holds, departure record and cursor are compared. Most tests go through
// insert(), which replaces the edited plan and sets the selections before the key. The last test
// calls the position calculation directly, without a page or plan.
const std::string Disc(plan::DiscontinuityIdent);
using Idents = std::vector<std::string>;

// A point with a given position, which needs no computing from the legs around it.
model::TSIDPoints fix(const std::string& ident, long double lat = 45, long double lon = 5)
{
    model::TSIDPoints p;
    p.Ident = ident;
    p.IsLatLon = true;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

model::TSIDroute sid(const std::string& name, std::vector<model::TSIDPoints> points,
                     std::vector<model::Ttrans> transitions = {})
{
    model::TSIDroute r;
    r.Name = name;
    r.Points = std::move(points);
    // Index 0 is always NO TRANS, so the transitions passed in start at index 1, as the tests'
    // transition numbers expect.
    r.Transitions.push_back({"NO TRANS", {}});
    for (auto& t : transitions)
        r.Transitions.push_back(std::move(t));
    return r;
}

// Global because the Qt message handler is a plain function and cannot capture a test's state. A
// test has to clear it before use.
std::vector<std::string> logged;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.push_back(message.toStdString());
}

// One runway, 09, with its threshold at 45 N 4 E. The airport's own position differs slightly, so
// a check can tell which of the two the runway element took.
class DepartureInsertion : public McduFixture
{
protected:
    DepartureInsertion()
    {
        model::Tpiste r;
        r.ident = "09";
        r.heading = "090";
        r.lengthM = 3000;
        r.lat = 45;
        r.lon = 4;
        s.ActiveFromAirport = {true, "", "LFXX", {r}, 45.01L, 4.02L};
        s.SecondaryFromAirport = s.ActiveFromAirport;
    }
    // `plan` in the edited plan, `sids` loaded, SID 0 and transition `t`
    // chosen, then INSERT*.
    void insert(const Idents& planIdents, std::vector<model::TSIDroute> sids, std::int32_t t = 0)
    {
        fmgs.navdb.SidList = std::move(sids);
        // The plan is picked by EditingSecondary, so a test must set that flag before it calls
        // insert().
        auto& f = s.EditingSecondary ? s.SecondaryFpln : s.ActiveFpln;
        f.clear();
        // Plan points lie at 46 N 6 E, apart from the default place of the SID fixes, so a join
        // can rest on the ident alone.
        for (const std::string& i : planIdents)
            f.push_back(i == Disc ? fpln::newDiscontinuity() : fpln::newPoint(i, 46, 6));
        // The assignments below reach the indexes of the edited plan through sel; the key handler
        // reads them from there.
        auto sel = fpln::editedSelections(s);
        sel.RwySel = 0;
        sel.SidSel = 0;
        sel.SidTransSel = t;
        s.McduPage = fpln::page::DepartureSid;
        press({McduKey::RSK6});
    }
    Idents idents(const std::vector<plan::TFPLN>& f) const
    {
        Idents r;
        for (const plan::TFPLN& e : f)
            r.push_back(e.Ident);
        return r;
    }
    Idents idents() const { return idents(s.ActiveFpln); }
};

// The SID joins when its last point, or that of the chosen transition, has the ident of the plan's
// first element; that element then appears once. Otherwise a discontinuity follows the last
// inserted element.
TEST_F(DepartureInsertion, PlanShapes)
{
    // Ends at W, so it meets a plan that starts with W although the SID's own points do not.
    model::Ttrans trans{"T1", {fix("TA"), fix("W")}};
    struct Case
    {
        const char* what;
        Idents plan;
        std::vector<model::TSIDroute> sids;
        // 0 is NO TRANS and 1 the first real transition. The 4 in the last case lies past the end
        // of its list.
        std::int32_t transition;
        Idents after;
    };
    const std::vector<Case> cases{
        {"an empty plan",
         {},
         {sid("S1", {fix("A"), fix("B"), fix("C")})},
         0,
         {"09", "A", "B", "C", Disc}},
        {"joined on the first element",
         {"W", "X"},
         {sid("S1", {fix("A"), fix("W")})},
         0,
         {"09", "A", "W", "X"}},
        {"not joined",
         {"W", "X"},
         {sid("S1", {fix("A"), fix("B")})},
         0,
         {"09", "A", "B", Disc, "W", "X"}},
        {"a plan starting with a discontinuity",
         {Disc, "X"},
         {sid("S1", {fix("A")})},
         0,
         {"09", "A", Disc, Disc, "X"}},
        {"joined on the transition's last point",
         {"W"},
         {sid("S1", {fix("A")}, {trans})},
         1,
         {"09", "A", "TA", "W"}},
        {"a SID without points before a plan", {"W"}, {sid("S1", {})}, 0, {"09", Disc, "W"}},
        {"a SID without points on an empty plan", {}, {sid("S1", {})}, 0, {"09", Disc}},
        {"a transition left from another SID is none",
         {},
         {sid("S1", {fix("A")})},
         4,
         {"09", "A", Disc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insert(c.plan, c.sids, c.transition);
        EXPECT_EQ(idents(), c.after);
        // Element 0 is the runway, so the cursor's TO is the element right behind it.
        EXPECT_EQ(s.ActiveFplnCursor.toIndex, 1);
        EXPECT_EQ(s.McduPage, fpln::page::Fpln);
        EXPECT_EQ(s.ActiveDeparture.Runway, "09");
        EXPECT_EQ(s.ActiveDeparture.Sid, "S1");
        // The index that is out of range must be put back to 0 in the state too, not just ignored
        // for this insertion.
        EXPECT_EQ(s.McduListIndexes.SidTransSel, c.transition == 4 ? 0 : c.transition);
    }
    // Holds for the last case, where index 4 fell back to NO TRANS.
    EXPECT_EQ(s.ActiveDeparture.Transition, "NO TRANS");
}

TEST_F(DepartureInsertion, ElementsCarryTheirPointsFlagsAndTheJoinKeepsTheRest)
{
    model::TSIDPoints a = fix("A", 45.5L, 4.5L);
    a.AltCstr = 5000;
    // Both flags are set on purpose: the check below expects MAX to win over MIN, and EXACT over
    // MAX for the speed.
    a.AltMin = a.AltMax = true;
    a.SpeedCstr = 220;
    a.SpeedMax = a.SpeedExact = true;
    a.Overfly = true;
    model::TSIDPoints w = fix("W", 46.5L, 6.5L);
    // W has a speed constraint but no altitude constraint, so the join must bring the speed and
    // leave the plan's altitude values.
    w.SpeedCstr = 250;
    model::Ttrans trans{"T1", {fix("TA"), w}};
    fmgs.navdb.SidList = {sid("S1", {a}, {trans})};
    s.ActiveFpln = {fpln::newPoint("W", 46, 6), fpln::newPoint("X", 47, 7)};
    s.ActiveFpln[0].AltCstrKind = "MIN";
    s.ActiveFpln[0].PassAltitude = 7000;
    // Set by hand, because insert() would replace the plan with plain points and lose the
    // constraints prepared above.
    s.McduListIndexes.RwySel = 0;
    s.McduListIndexes.SidSel = 0;
    s.McduListIndexes.SidTransSel = 1;
    s.McduPage = fpln::page::DepartureSid;
    press({McduKey::RSK6});

    const auto& f = s.ActiveFpln;
    ASSERT_EQ(idents(), (Idents{"09", "A", "TA", "W", "X"}));
    EXPECT_TRUE(f[0].SidPoint);
    // The latitude of the threshold; the airport's position would give 45.01.
    EXPECT_EQ(f[0].Lat, 45);
    EXPECT_EQ(f[1].AltCstrKind, "MAX");
    EXPECT_EQ(f[1].SpeedCstrKind, "EXACT");
    EXPECT_TRUE(f[1].Overfly);
    EXPECT_TRUE(f[1].SidPoint && !f[1].SidTransPoint);
    EXPECT_TRUE(f[2].SidTransPoint && !f[2].SidPoint);
    // The joined element takes the point's position and constraints and keeps
    // the rest.
    EXPECT_EQ(f[3].Lat, 46.5L);
    EXPECT_EQ(f[3].SpeedCstr, 250);
    EXPECT_EQ(f[3].AltCstrKind, "MIN");
    EXPECT_EQ(f[3].PassAltitude, 7000);
    EXPECT_TRUE(f[3].SidTransPoint);
    EXPECT_EQ(s.ActiveDeparture.Transition, "T1");

    // The list stays as read, so a second INSERT* gives the transition once.
    ASSERT_EQ(fmgs.navdb.SidList[0].Points.size(), 1u);
    // The first INSERT* left for the flight plan page, where RSK6 would not be this key.
    s.McduPage = fpln::page::DepartureSid;
    press({McduKey::RSK6});
    // The plan now starts with 09 while the SID ends at W. Only the first element can join, so the
    // W further down does not count and a discontinuity goes in between.
    EXPECT_EQ(idents(), (Idents{"09", "A", "TA", "W", Disc, "09", "A", "TA", "W", "X"}));
}

TEST_F(DepartureInsertion, ComputedLegsAndPointsWithoutAPlace)
{
    model::TSIDPoints rwyHdg;
    rwyHdg.Ident = "1500";
    // This point has no coordinates; its place comes from the runway heading and the altitude to
    // climb to.
    rwyHdg.IsRwyHdg = true;
    rwyHdg.AltCstr = 1500;
    model::TSIDPoints dmeAhead; // 6 NM from a station ahead on the course 090
    dmeAhead.Ident = "D6";
    dmeAhead.IsDmeIntcpt = true;
    dmeAhead.Lat = 45;
    dmeAhead.Lon = 4.5L;
    dmeAhead.CourseBefore = 90;
    dmeAhead.DmeDistance = 6;
    model::TSIDPoints dmeMissed = dmeAhead; // the circle lies behind
    dmeMissed.Ident = "DX";
    // The station is at 4.5 E and the leg starts near 4.1 E, so flying west never meets a circle
    // of 1 NM around it.
    dmeMissed.CourseBefore = 270;
    dmeMissed.DmeDistance = 1;
    model::TSIDPoints kindless;
    // No kind flag is set, so there is nothing to compute a position from. Its hold has to vanish
    // with it.
    kindless.Ident = "K\xC9"; // Latin-1, as the files hold it
    kindless.HasHold = true;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLog);
    // The literal is split because a hex escape takes all hex digits that follow, and the 1 would
    // become part of it.
    insert({}, {sid("S\xC9"
                    "1",
                    {rwyHdg, dmeMissed, kindless, dmeAhead})});
    // Put back before the checks, so their own output and later tests do not end up in the list.
    qInstallMessageHandler(before);
    // The names are Latin-1 in the list and UTF-8 in the log, so the byte C9 must arrive as É.
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "departure SÉ1: point \"DX\" has no position and is left out",
                          "departure SÉ1: point \"KÉ\" has no position and is left out"}));

    const auto& f = s.ActiveFpln;
    ASSERT_EQ(idents(), (Idents{"09", "1500", "D6", Disc}));
    // The runway gives 3000 / 1856 = 1.61638 NM, which leaves about 2.00026 NM for the climb to
    // 1500.
    EXPECT_NEAR(static_cast<double>(fpln::runwayHeadingDistanceNm(1500) + 3000 / 1856.0L), 3.61664,
                1e-5);
    EXPECT_TRUE(f[1].ComputedPoint && f[2].ComputedPoint);
    // DestinationPoint's NM is 1.85 km on a 6371 km sphere.
    const long double d = geo::GreatCircleDistance(45, 4, f[1].Lat, f[1].Lon);
    // 3.61664 x 1.85 = 6.69078 km, which on that sphere is about 3.6103 NM. The difference from
    // 3.61664 is larger than the tolerance, so the conversion is needed.
    EXPECT_NEAR(static_cast<double>(d), 3.61664 * 1.85 * 10800 / geo::Pi / 6371, 1e-4);
    EXPECT_NEAR(static_cast<double>(geo::GreatCircleDistance(45, 4.5L, f[2].Lat, f[2].Lon)), 6,
                0.05);
    // The only hold in the SID belonged to the point left out, and no record may remain without
    // its fix.
    EXPECT_TRUE(s.ActiveHolds.empty());
}

TEST_F(DepartureInsertion, HoldsFollowTheirPointsAfterTheLegDistances)
{
    model::TSIDPoints a = fix("A");
    a.HasHold = true;
    a.HoldTurn = "L";
    a.HoldInbound = 270.5L;
    a.HoldLeg = 1.5L; // minutes
    model::TSIDPoints c = fix("C", 46, 5);
    c.HasHold = true;
    c.HoldTurn = "R";
    c.HoldLegIsDistance = true;
    c.HoldLeg = 4;
    // Points 1 and 3: fixes at elements 2 and 4 before the holds go in.
    insert({"W"}, {sid("S1", {fix("P0"), a, fix("B"), c})});
    // A hold adds two elements behind its fix: the hold itself and the fix again, its ident ending
    // in a blank. The first hold therefore moves C from element 4 to element 6.
    EXPECT_EQ(idents(),
              (Idents{"09", "P0", "A", "HOLD L", "A ", "B", "C", "HOLD R", "C ", Disc, "W"}));
    // The entry flag sits on the fix before the hold, not on the hold element.
    EXPECT_TRUE(s.ActiveFpln[2].HoldEntry && s.ActiveFpln[6].HoldEntry);
    ASSERT_EQ(s.ActiveHolds.size(), 2u);
    const plan::THold& h = s.ActiveHolds[0];
    EXPECT_TRUE(h.LegIsTime);
    EXPECT_EQ(h.LegTime, 1.5L);
    // The leg's number is stored here for a timed hold too, so LegIsTime must be read before it is
    // taken as a distance.
    EXPECT_EQ(h.HoldLegDistance, 1.5L);
    // The course is kept in whole degrees: 270.5 is stored as 270.
    EXPECT_EQ(h.InboundCourse, 270);
    EXPECT_EQ(h.FixIdent, "A");
    EXPECT_FALSE(s.ActiveHolds[1].LegIsTime);
    EXPECT_EQ(s.ActiveHolds[1].HoldLegDistance, 4);
}

TEST_F(DepartureInsertion, SecondaryPlanAndRefusals)
{
    // The active plan must come through an insertion into the secondary plan unchanged.
    s.ActiveFpln = {fpln::newPoint("KEEP", 1, 1)};
    s.EditingSecondary = true;
    insert({"W"}, {sid("S1", {fix("A")})});
    EXPECT_EQ(idents(s.SecondaryFpln), (Idents{"09", "A", Disc, "W"}));
    EXPECT_EQ(s.SecondaryDeparture.Sid, "S1");
    EXPECT_EQ(s.McduPage, fpln::page::SecFpln);
    EXPECT_EQ(s.SecondaryFplnCursor.toIndex, 1);
    EXPECT_EQ(idents(), (Idents{"KEEP"}));
    EXPECT_TRUE(s.ActiveDeparture.Sid.empty());

    // A runway heading that is not a number, or no SID chosen: nothing moves.
    s.EditingSecondary = false;
    // The ident 09 is still good; only the heading fails to read, and that must stop the insertion
    // before the plan is touched.
    s.ActiveFromAirport.runways[0].heading = "09X";
    insert({"W"}, {sid("S1", {fix("A")})});
    EXPECT_EQ(idents(), (Idents{"W"}));
    EXPECT_EQ(s.McduPage, fpln::page::DepartureSid);
    EXPECT_TRUE(s.ActiveDeparture.Sid.empty());
    // The key is pressed directly, since insert() would choose SID 0 again. The heading is made
    // good first, so the missing SID is the only reason left for refusing.
    s.McduListIndexes.SidSel = -1;
    s.ActiveFromAirport.runways[0].heading = "090";
    press({McduKey::RSK6});
    EXPECT_EQ(idents(), (Idents{"W"}));
}

// Two great circles cross at two opposite points of the sphere, so the reference position has to
// decide between them.
TEST_F(DepartureInsertion, RadialInterceptTakesTheCrossingNearerTheAirport)
{
    model::TSIDPoints p;
    p.IsIntcpt = true;
    p.Lat = 0; // station on the equator, radial 090
    p.Lon = 0;
    p.Radial = 90;
    p.CourseBefore = 0; // north from 10E
    fpln::PointLegs legs;
    // The leg starts one degree south of the equator and runs north, so it crosses the radial near
    // 10 E.
    legs.previous = {-1, 10};
    legs.reference = {0, 10};
    const auto near = fpln::procedurePointPosition(p, legs);
    // Only the reference moves to the other side; the same lines must now give the opposite
    // crossing.
    legs.reference = {0, -170};
    const auto far = fpln::procedurePointPosition(p, legs);
    // An assertion that ends the test, as the lines below read through both results.
    ASSERT_TRUE(near && far);
    // The lines are magnetic, so the crossings lie a little off the equator.
    EXPECT_NEAR(static_cast<double>(near->lat), 0, 2);
    EXPECT_NEAR(static_cast<double>(near->lon), 10, 2);
    EXPECT_NEAR(static_cast<double>(far->lat), static_cast<double>(-near->lat), 1e-9);
    // The longitude is not brought back into the range up to 180: near 10 E the opposite point
    // comes out as about 190, not -170.
    EXPECT_NEAR(static_cast<double>(far->lon), static_cast<double>(near->lon) + 180, 1e-9);

    // Flown from the station along its own radial the lines are one circle:
    // no crossing, rather than a point made of rounding noise.
    legs.previous = {p.Lat, p.Lon};
    p.CourseBefore = p.Radial;
    // An empty result means no position, which a caller must check before reading the coordinates.
    EXPECT_FALSE(fpln::procedurePointPosition(p, legs));
}

} // namespace
