// The editing operations of the procedure tabs: the row map, adding,
// deleting and moving points and transitions, the row texts, and the copy of
// a point into the point dialog's entries and back.

#include "platform/text/errors.h"
#include "tools/procedures/model/procedure_editing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace procedures;

namespace {

// newPoint starts a point as a lat/lon one, which is why tests of another kind clear KindLatLon
// before they set their own flag.
TSIDPoints named(const std::string& name)
{
    return newPoint(name);
}

// Main route A B, transition T0 with C D, transition T1 with E.
TSIDroute sample()
{
    // As table rows this is 0 A, 1 B, 2 header of T0, 3 C, 4 D, 5 header of T1, 6 E. The row
    // numbers in the tests below refer to this layout.
    return TSIDroute{"SID1",
                     "27R",
                     {named("A"), named("B")},
                     {Ttrans{"T0", {named("C"), named("D")}}, Ttrans{"T1", {named("E")}}},
                     false};
}

// The route as "A B | T0: C D | T1: E".
std::string layout(const TSIDroute& r)
{
    std::string s;
    // A space goes in front of each main point but the first. An empty transition shows as its
    // name and colon alone, so "T1:" at the end means that T1 is still there without points.
    for (const auto& p : r.Points)
        s += (s.empty() ? "" : " ") + p.Name;
    for (const auto& t : r.Trans) {
        s += " | " + t.Name + ":";
        for (const auto& p : t.Points)
            s += " " + p.Name;
    }
    return s;
}

} // namespace

TEST(RowMap, RowsOfMainRouteHeadersAndTransitionPoints)
{
    TSIDroute r = sample();
    const RouteRef route = routeOf(r);
    // Two main points, a header with two points and a header with one make 2 + 3 + 2 = 7 rows, and
    // the header of T1 follows at 2 + 1 + 2 = 5.
    EXPECT_EQ(rowCount(route), 7);
    EXPECT_EQ(headerRow(route, 0), 2);
    EXPECT_EQ(headerRow(route, 1), 5);
    struct Case
    {
        int row;
        RowKind kind;
        int transition, point;
    };
    // -1 marks an index that does not apply: a header has a transition but no point, a main point
    // has no transition. Rows -1 and 7 lie just outside the table on either side and belong to
    // nothing.
    for (const Case& c : {Case{-1, RowKind::None, -1, -1}, Case{1, RowKind::MainPoint, -1, 1},
                          Case{2, RowKind::Header, 0, -1}, Case{4, RowKind::TransPoint, 0, 1},
                          Case{5, RowKind::Header, 1, -1}, Case{6, RowKind::TransPoint, 1, 0},
                          Case{7, RowKind::None, -1, -1}}) {
        SCOPED_TRACE(c.row);
        const RowPlace at = rowPlace(route, c.row);
        EXPECT_EQ(at.kind, c.kind);
        EXPECT_EQ(at.transition, c.transition);
        EXPECT_EQ(at.point, c.point);
    }
    // Without transitions one placeholder row still follows the main points, so row 2 exists and
    // the count is 2 + 1 = 3.
    r.Trans.clear();
    EXPECT_EQ(rowPlace(routeOf(r), 2).kind, RowKind::NoTrans);
    EXPECT_EQ(rowCount(routeOf(r)), 3);
}

TEST(EditingOperations, ChangeTheRouteAsTheTableShowsIt)
{
    enum Op { Add, Delete, Up, Down, DeleteTrans };
    struct Case
    {
        const char* what;
        Op op;
        int row;
        bool changed;
        const char* after;
    };
    // New points go to the end of their list, not behind the chosen row. A move inside a list
    // swaps two neighbours. A move across a border leaves the overall order of the points alone
    // and shifts only the border: C going up from T0 becomes the last main point, B going down
    // becomes the first of T0. Headers are not symmetric: up on the header of T1 sends its first
    // point E to the end of T0, while down on a header does nothing.
    const Case cases[] = {
        {"add on point 0 appends to the main route", Add, 0, true,
         "A B NEW POINT | T0: C D | T1: E"},
        {"add on a transition point", Add, 3, true, "A B | T0: C D NEW POINT | T1: E"},
        {"add on a header", Add, 5, true, "A B | T0: C D | T1: E NEW POINT"},
        {"add without a row goes to the last transition", Add, -1, true,
         "A B | T0: C D | T1: E NEW POINT"},
        {"delete a main-route point", Delete, 0, true, "B | T0: C D | T1: E"},
        {"delete a transition point", Delete, 4, true, "A B | T0: C | T1: E"},
        {"delete on a header", Delete, 5, false, "A B | T0: C D | T1: E"},
        {"up within the main route", Up, 1, true, "B A | T0: C D | T1: E"},
        {"up on point 0", Up, 0, false, "A B | T0: C D | T1: E"},
        {"up on the header of transition 0", Up, 2, false, "A B | T0: C D | T1: E"},
        {"up on the first point of transition 0", Up, 3, true, "A B C | T0: D | T1: E"},
        {"up on the header of transition 1", Up, 5, true, "A B | T0: C D E | T1:"},
        {"up within a transition", Up, 4, true, "A B | T0: D C | T1: E"},
        {"down into transition 0", Down, 1, true, "A | T0: B C D | T1: E"},
        {"down within a transition", Down, 3, true, "A B | T0: D C | T1: E"},
        {"down into the next transition", Down, 4, true, "A B | T0: C | T1: D E"},
        {"down on the last point of the last transition", Down, 6, false, "A B | T0: C D | T1: E"},
        {"down on a header", Down, 2, false, "A B | T0: C D | T1: E"},
        {"delete a transition by its point", DeleteTrans, 3, true, "A B | T1: E"},
        {"delete a transition by its header", DeleteTrans, 5, true, "A B | T0: C D"},
        {"delete a transition on a main point", DeleteTrans, 1, false, "A B | T0: C D | T1: E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new sample, so the row numbers stay valid and no case depends on
        // the one before.
        TSIDroute r = sample();
        bool changed = false;
        switch (c.op) {
        case Add:
            changed = addPoint(routeOf(r), c.row);
            break;
        case Delete:
            changed = deletePoint(routeOf(r), c.row);
            break;
        case Up:
            changed = moveUp(routeOf(r), c.row);
            break;
        case Down:
            changed = moveDown(routeOf(r), c.row);
            break;
        case DeleteTrans:
            changed = deleteTransition(routeOf(r), c.row);
            break;
        }
        EXPECT_EQ(changed, c.changed);
        // Compared for refused operations too: returning false must go with an untouched route.
        EXPECT_EQ(layout(r), c.after);
    }
}

TEST(EditingOperations, AddWithoutARowFollowsTheTableLength)
{
    // A single empty transition: n + 1 rows, so the main route gets it.
    TSIDroute r{"S", "27R", {named("A")}, {Ttrans{"T0", {}}}, false};
    EXPECT_TRUE(addPoint(routeOf(r), -1));
    EXPECT_EQ(layout(r), "A NEW POINT | T0:");
    // One point in the transition makes it three rows, and now the same call goes to the last
    // transition.
    r = TSIDroute{"S", "27R", {named("A")}, {Ttrans{"T0", {named("C")}}}, false};
    EXPECT_TRUE(addPoint(routeOf(r), -1));
    EXPECT_EQ(layout(r), "A | T0: C NEW POINT");
    // No transitions: the "NO TRANS" row adds nothing, the main route a point.
    r = TSIDroute{"S", "27R", {named("A")}, {}, false};
    // Row 1 is the placeholder here. Each of the four refused calls must leave the route alone,
    // and the final layout with a single new point confirms it.
    EXPECT_FALSE(addPoint(routeOf(r), 1));
    EXPECT_FALSE(moveDown(routeOf(r), 0));
    EXPECT_FALSE(moveUp(routeOf(r), 1));
    EXPECT_FALSE(deleteTransition(routeOf(r), 1));
    EXPECT_TRUE(addPoint(routeOf(r), -1));
    EXPECT_EQ(layout(r), "A NEW POINT");
}

TEST(EditingOperations, AMovedPointKeepsItsFields)
{
    TSIDroute r = sample();
    r.Points[1].Speed = 250;
    r.Points[1].SpdMax = true;
    r.Points[1].HasHold = true;
    // A copy, not a reference: the move takes the point out of r.Points, which would leave a
    // reference to it invalid.
    const TSIDPoints b = r.Points[1];
    ASSERT_TRUE(moveDown(routeOf(r), 1));
    EXPECT_EQ(r.Trans[0].Points[0], b);
    // After the first move the rows are 0 A, 1 header of T0, 2 B, so B is now found at row 2
    // instead of 1.
    ASSERT_TRUE(moveUp(routeOf(r), 2)); // the first point of transition 0 goes back
    EXPECT_EQ(r.Points.back(), b);
}

TEST(PointRows, TextsOfEachColumn)
{
    TSIDPoints held = newPoint("MTD");
    held.HasHold = true;
    held.Lat = 49.5526;
    held.Lon = -2.4894;
    // All three speed flags are set at once to fix the order in which they are written: Max.,
    // Min., At.
    TSIDPoints fast = newPoint("F");
    fast.Speed = 250;
    fast.SpdExact = fast.SpdMin = fast.SpdMax = true;
    fast.Overfly = true;
    TSIDPoints rwy = newPoint("27R");
    rwy.KindLatLon = false;
    rwy.KindRwyHdg = true;
    // No altitude flag is set, so the text is the bare value without a leading word.
    rwy.Altitude = 1200;

    // The columns are type, overfly, latitude, longitude, speed and altitude. Tenths of minutes
    // are cut, not rounded: 0.5526 * 60 = 33.156 is shown as 33'.1. The sign turns into a letter,
    // and longitude degrees are padded to three digits. The literals are split after \xB0 because
    // a hex escape would otherwise swallow the digits that follow.
    EXPECT_EQ(pointColumns(held), (std::array<std::string, 6>{"Normal /HOLD", "No",
                                                              "49\xB0"
                                                              "33'.1N",
                                                              "002\xB0"
                                                              "29'.3W",
                                                              "None", "None"}));
    EXPECT_EQ(pointColumns(fast)[1], "Yes");
    EXPECT_EQ(pointColumns(fast)[4], "Max. Min. At 250 knots");
    EXPECT_EQ(pointColumns(rwy)[0], "RWY heading");
    EXPECT_EQ(pointColumns(rwy)[5], "1200 ft");

    TSIDroute r = sample();
    const auto rows = pointRows(routeOf(r));
    ASSERT_EQ(rows.size(), 7u);
    // Header and placeholder rows have a caption and an empty column list, so code that reads
    // columns by index has to check for that first.
    EXPECT_EQ(rows[2], (PointRow{"->TRANS T0", {}}));
    EXPECT_EQ(rows[3].caption, "C");
    EXPECT_EQ(rows[3].columns.size(), 6u);
    r.Trans.clear();
    EXPECT_EQ(pointRows(routeOf(r)).back(), (PointRow{"NO TRANS", {}}));
}

TEST(PointTransfer, LoadsAndStoresEveryKind)
{
    // The same entries serve for all the points below, so whatever one load leaves behind would be
    // visible in the next.
    PointEntries e;
    TSIDPoints held = newPoint("HLD");
    held.HasHold = true;
    held.HoldTurn = "R";
    held.HoldByDistance = false;
    held.HoldLeg = 1.5;
    held.HoldInbound = 250;
    // The position has no more than the six decimals the boxes show, so it survives the way
    // through text and the whole points can be compared exactly afterwards.
    held.Lat = 49.552639L;
    held.Lon = 2.489472L;
    held.Speed = 250;
    held.SpdMin = true;
    held.Altitude = 8000;
    held.AltMax = true;
    // The point may hold several flags, but the entries have room for one kind, so a load and
    // store reduces Max with At to At alone.
    held.AltExact = true; // the later flag wins
    loadPoint(held, e);
    EXPECT_TRUE(e.hold);
    EXPECT_TRUE(e.holdRightTurns);
    EXPECT_TRUE(e.holdLegIsTime);
    EXPECT_EQ(e.holdLeg, "1.5");
    EXPECT_EQ(e.holdInbound, "250");
    EXPECT_EQ(e.type, PointTypeLatLon);
    EXPECT_EQ(e.position, (CoordinateText{"49.552639", "2.489472"}));
    EXPECT_EQ(e.speedKind, ConstraintMin);
    EXPECT_EQ(e.speed, "250");
    EXPECT_EQ(e.altitudeKind, ConstraintAt);
    // Starts with another name and none of held's values, so the comparison below fails if
    // storePoint misses a compared field that differs.
    TSIDPoints back = newPoint("x");
    storePoint(e, back);
    held.AltMax = false; // one flag is set back
    EXPECT_EQ(back, held);

    // The next point has no hold and no constraints: nothing of the last stays.
    TSIDPoints rdl = newPoint("D340L");
    rdl.KindLatLon = false;
    rdl.KindRdlDme = true;
    // Radials are shown as whole degrees while distances keep their decimals. Storing the
    // untouched entries therefore turns 123.4 into 123 but leaves 12.5 as it was.
    rdl.Radial = 123.4;
    rdl.Distance = 12.5;
    rdl.Lat = 49.019917;
    rdl.Lon = 2.500111;
    loadPoint(rdl, e);
    // Hold and constraint entries belong to every type and are reset by each load. The position
    // boxes belong to one type and are written only when a point of that type is loaded.
    EXPECT_FALSE(e.hold);
    EXPECT_EQ(e.holdLeg, "");
    EXPECT_EQ(e.type, PointTypeRadialDistance);
    EXPECT_EQ(e.radialDistanceRadial, "123");
    EXPECT_EQ(e.radialDistanceDistance, "12.5");
    EXPECT_EQ(e.speedKind, ConstraintNone);
    EXPECT_EQ(e.speed, "");
    EXPECT_EQ(e.altitude, "");
    EXPECT_EQ(e.position.lat, "49.552639"); // another kind's boxes keep their texts
    storePoint(e, rdl);
    EXPECT_EQ(rdl.Radial, 123);
    EXPECT_EQ(rdl.Distance, 12.5L);
    EXPECT_FALSE(rdl.HasHold);

    TSIDPoints dme = newPoint("D7AZR");
    dme.KindLatLon = false;
    dme.KindDmeIntcpt = true;
    dme.Distance = 7.25;
    // A tie goes to the even neighbour: 224.5 gives 224, whereas 225.5 would give 226.
    dme.CourseBefore = 224.5; // half to even
    loadPoint(dme, e);
    EXPECT_EQ(e.type, PointTypeDmeIntercept);
    EXPECT_EQ(e.dmeInterceptDistance, "7.25");
    EXPECT_EQ(e.dmeInterceptCourse, "224");
    e.dmeInterceptDistance = "7,75"; // what OK refuses does not convert either
    EXPECT_THROW(storePoint(e, dme), text::ConversionError);
    // Blanks around a number are accepted, unlike the decimal comma above.
    e.dmeInterceptDistance = " 7.75 ";
    storePoint(e, dme);
    EXPECT_EQ(dme.Distance, 7.75L);
    EXPECT_EQ(dme.CourseBefore, 224);

    TSIDPoints icpt = newPoint("I250B");
    icpt.KindLatLon = false;
    icpt.KindIntcpt = true;
    icpt.Radial = 250;
    icpt.CourseBefore = 60;
    loadPoint(icpt, e);
    EXPECT_EQ(e.type, PointTypeRadialIntercept);
    EXPECT_EQ(e.radialInterceptRadial, "250");
    EXPECT_EQ(e.radialInterceptHeading, "60");

    // A point of no kind after it has no type: its OK is no change.
    TSIDPoints kindless = newPoint("YTEST");
    kindless.KindLatLon = false;
    loadPoint(kindless, e);
    EXPECT_EQ(e.type, PointTypeNone);
    EXPECT_TRUE(entriesShowPoint(e, kindless));
}

TEST(PointTransfer, RunwayHeadingKeepsItsAltitudeFlags)
{
    TSIDPoints rwy = newPoint("27R");
    rwy.KindLatLon = false;
    rwy.KindRwyHdg = true;
    rwy.Altitude = 1200;
    rwy.AltMin = true;
    rwy.Speed = 220;
    rwy.SpdMax = true;
    PointEntries e;
    // A runway-heading leg has its altitude in a box of its own. The general altitude entries stay
    // empty although AltMin is set, while the speed constraint is loaded as usual.
    loadPoint(rwy, e);
    EXPECT_EQ(e.type, PointTypeRunwayHeading);
    EXPECT_EQ(e.runwayHeadingAltitude, "1200");
    EXPECT_EQ(e.altitudeKind, ConstraintNone);
    EXPECT_EQ(e.altitude, "");
    EXPECT_EQ(e.speedKind, ConstraintMax);
    e.runwayHeadingAltitude = "1500";
    storePoint(e, rwy);
    EXPECT_EQ(rwy.Altitude, 1500);
    // The general entry says ConstraintNone, so storing it as for other types would clear AltMin.
    // For this type only the altitude value is written.
    EXPECT_TRUE(rwy.AltMin);
    EXPECT_TRUE(rwy.KindRwyHdg);
    EXPECT_FALSE(rwy.KindLatLon);

    // A type change sets one kind flag; no type leaves the kind alone.
    e.type = PointTypeLatLon;
    e.position = {"1", "2"};
    storePoint(e, rwy);
    EXPECT_TRUE(rwy.KindLatLon);
    EXPECT_FALSE(rwy.KindRwyHdg);
    EXPECT_EQ(rwy.Lat, 1);
    // Without a type the name is still stored, but the position is ignored: Lat stays 1 instead of
    // becoming 5.
    e.type = PointTypeNone;
    e.position = {"5", "6"};
    e.name = "N";
    storePoint(e, rwy);
    EXPECT_EQ(rwy.Name, "N");
    EXPECT_TRUE(rwy.KindLatLon);
    EXPECT_EQ(rwy.Lat, 1);

    e.type = PointTypeRadialDistance;
    e.radialDistanceRadial = "12.5";
    EXPECT_THROW(storePoint(e, rwy), text::ConversionError);
}

TEST(PreviewFlags, ByPositionOrAllSet)
{
    std::vector<TSIDroute> routes(3);
    // Flags are matched by index, so the third route, which has no old flag, ends up switched off.
    carryPreview({true, false}, false, routes);
    EXPECT_TRUE(routes[0].Preview);
    EXPECT_FALSE(routes[1].Preview);
    EXPECT_FALSE(routes[2].Preview);
    // With the second argument true the list is not needed: the routes past its end are set as
    // well.
    carryPreview({}, true, routes);
    EXPECT_TRUE(routes[1].Preview && routes[2].Preview);
}

TEST(KindDifferences, RowTextsTypeListsAndCaptions)
{
    // The type counts are given for main-route points and for transition points. An approach
    // offers one type more in its main route than in a VIA.
    struct Case
    {
        ProcedureKind kind;
        const char* none;
        const char* header;
        int mainTypes, transitionTypes;
        const char* mainCaption;
        const char* transitionCaption;
    };
    for (const Case& c : {
             Case{ProcedureKind::Sid, "NO TRANS", "->TRANS T0", 5, 5, "Edit SID Point",
                  "Edit SID Point"},
             Case{ProcedureKind::Star, "NO TRANS", "->TRANS T0", 4, 4, "Edit STAR Point",
                  "Edit STAR Point"},
             Case{ProcedureKind::Appr, "NO VIA", "->VIA T0", 6, 5, "Edit APPR Point",
                  "Edit APPR VIA Point"},
         }) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TSIDroute r = sample();
        // Built by hand to put each kind on the same sample. It refers to the route's own lists,
        // so after r.Trans.clear() the same route already shows the placeholder row.
        RouteRef route{r.Points, r.Trans, c.kind};
        EXPECT_EQ(pointRows(route)[2].caption, c.header);
        r.Trans.clear();
        EXPECT_EQ(pointRows(route).back().caption, c.none);
        EXPECT_EQ(pointTypeCount(c.kind, true), c.mainTypes);
        EXPECT_EQ(pointTypeCount(c.kind, false), c.transitionTypes);
        EXPECT_STREQ(editPointCaption(c.kind, true), c.mainCaption);
        EXPECT_STREQ(editPointCaption(c.kind, false), c.transitionCaption);
    }
}

namespace {

// Main route A, the runway point RW and B; VIA V0 with C.
TAPPR approach()
{
    TSIDPoints rw = named("RW");
    rw.KindLatLon = false;
    rw.KindRwy = true;
    // The rows are 0 A, 1 RW, 2 B, 3 header of V0, 4 C.
    return TAPPR{"ILS27R", "27R",
                 "ILS",    "266",
                 "110.35", {named("A"), rw, named("B")},
                 false,    {Ttrans{"V0", {named("C")}}}};
}

std::string layout(TAPPR& a)
{
    // Copies the approach into a TSIDroute so that the other overload can write it in the same
    // form, with the VIAs in place of the transitions.
    TSIDroute r{a.Name, a.Runway, a.Points, a.Vias, false};
    return layout(r);
}

} // namespace

TEST(ApproachEditing, ARunwayPointStaysInTheMainRoute)
{
    TAPPR a = approach();
    EXPECT_TRUE(moveDown(routeOf(a), 2)); // B into VIA 0
    EXPECT_EQ(layout(a), "A RW | V0: B C");
    // B is the first VIA point now, at row 3 behind the header in row 2; going up makes it the
    // last main point again.
    EXPECT_TRUE(moveUp(routeOf(a), 3)); // and back
    EXPECT_EQ(layout(a), "A RW B | V0: C");
    EXPECT_TRUE(moveDown(routeOf(a), 1)); // within the main route it moves
    EXPECT_EQ(layout(a), "A B RW | V0: C");
    // A further step down would put the runway point into V0. B made that same step above, so it
    // is the point's kind that stops it, not its row.
    EXPECT_FALSE(moveDown(routeOf(a), 2)); // the last main-route point, of the runway kind
    // Fatal on failure, because the lines below index into the lists by this layout.
    ASSERT_EQ(layout(a), "A B RW | V0: C");
    EXPECT_TRUE(a.Points[2].KindRwy);

    const auto rows = pointRows(routeOf(a));
    EXPECT_EQ(rows[2].columns[0], "RWY");
    EXPECT_EQ(rows[3], (PointRow{"->VIA V0", {}}));
    a.Vias[0].Points[0] = a.Points[2]; // a VIA row never shows "RWY"
    // Row 4 is the VIA's only point. The copied runway kind has no name there, so the type column
    // stays empty.
    EXPECT_EQ(pointRows(routeOf(a))[4].columns[0], "");
}

TEST(ApproachTransfer, RunwayTypeAndConstraintRules)
{
    // The rules depend on the procedure and on whether the point lies in the main route. Load,
    // store and compare have to be given the same ones, or a point can be shown one way and stored
    // another.
    const TransferRules main = transferRules(ProcedureKind::Appr, true);
    const TransferRules via = transferRules(ProcedureKind::Appr, false);
    EXPECT_TRUE(main.runwayType && main.constraintsAboveZero);
    EXPECT_FALSE(via.runwayType || via.constraintsAboveZero);
    EXPECT_FALSE(transferRules(ProcedureKind::Star, true).runwayType);

    TSIDPoints rw = named("RW27R");
    rw.KindLatLon = false;
    rw.KindRwy = true;
    rw.Lat = 49.0;
    rw.Lon = 2.5;
    rw.Speed = 160;
    rw.SpdMax = true;
    PointEntries e;
    // Preset to another type, so the load has to overwrite it.
    e.type = PointTypeDmeIntercept;
    loadPoint(rw, e, main);
    EXPECT_EQ(e.type, PointTypeRunway);
    EXPECT_EQ(e.speedKind, ConstraintNone); // a runway point shows no constraint
    EXPECT_EQ(e.speed, "");

    Tpistes runway;
    runway.Ident = "27R";
    runway.Lat = 49.026678L;
    runway.Lon = 2.561694L;
    e.name = "RW27";
    // A copy, so that rw keeps its kind, position and constraints for the cases that follow.
    TSIDPoints stored = rw;
    // The runway supplies the position, but the name comes from the entries: "RW27" is stored, not
    // the ident "27R".
    storePoint(e, stored, main, &runway);
    EXPECT_EQ(stored.Name, "RW27");
    EXPECT_EQ(stored.Lat, runway.Lat);
    EXPECT_EQ(stored.Lon, runway.Lon);
    EXPECT_TRUE(stored.KindRwy);
    // The entries hold no constraint for a runway point, so storing them would wipe the 160; the
    // store skips constraints for this type.
    EXPECT_EQ(stored.Speed, 160); // constraints untouched
    EXPECT_TRUE(stored.SpdMax);
    stored = rw;
    storePoint(e, stored, main, nullptr); // no such runway: the position stays
    EXPECT_EQ(stored.Lat, 49.0L);

    // Another type clears the runway kind in the main route; a VIA leaves it.
    e.type = PointTypeLatLon;
    e.position = {"49.1", "2.6"};
    stored = rw;
    storePoint(e, stored, main);
    EXPECT_TRUE(stored.KindLatLon);
    EXPECT_FALSE(stored.KindRwy);
    stored = rw;
    storePoint(e, stored, via);
    EXPECT_TRUE(stored.KindLatLon && stored.KindRwy);

    // A negative speed counts only in a VIA.
    TSIDPoints slow = named("S");
    slow.Speed = -20;
    slow.SpdMax = true;
    slow.Altitude = -100;
    // With constraintsAboveZero set, -20 and -100 are treated as no constraint, even with SpdMax
    // set. The VIA rules below show the same values as they are.
    loadPoint(slow, e, main);
    EXPECT_EQ(e.speedKind, ConstraintNone);
    EXPECT_EQ(e.speed, "");
    EXPECT_EQ(e.altitude, "");
    loadPoint(slow, e, via);
    EXPECT_EQ(e.speedKind, ConstraintMax);
    EXPECT_EQ(e.speed, "-20");
    // No altitude flag is set on this point: the value is shown regardless of the kind.
    EXPECT_EQ(e.altitude, "-100");
}

// What the dialog's OK with the entries of a point is no change of it.
TEST(PointTransfer, EntriesShowThePointTheyWereLoadedFrom)
{
    const TransferRules main = transferRules(ProcedureKind::Appr, true);
    TSIDPoints rw = named("RW27R");
    rw.KindLatLon = false;
    rw.KindRwy = true;
    rw.Lat = 49.02; // not its runway's position
    TSIDPoints kindless = named("X");
    kindless.KindLatLon = false;
    // The point is held by reference, so rw and kindless have to be declared before the cases and
    // stay alive while they run. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct Case
    {
        const char* what;
        const TSIDPoints& point;
        void (*change)(PointEntries&);
        bool shown;
    };
    // Entries that do not matter for the point are ignored: the position boxes of a runway point,
    // or the turn of a hold that is switched off. A constraint kind counts as a difference even on
    // a runway point, where loading always shows none.
    const Case cases[] = {
        {"as loaded", rw, [](PointEntries&) {}, true},
        {"a box of another type", rw, [](PointEntries& e) { e.position.lat = "1"; }, true},
        {"the hold's turn without a hold", rw, [](PointEntries& e) { e.holdRightTurns ^= true; },
         true},
        {"the overfly tick", rw, [](PointEntries& e) { e.overfly ^= true; }, false},
        {"the name", rw, [](PointEntries& e) { e.name = "RW27"; }, false},
        {"a constraint", rw, [](PointEntries& e) { e.speedKind = ConstraintMax; }, false},
        {"a point of no kind, as loaded", kindless, [](PointEntries&) {}, true},
        {"a point of no kind given a type", kindless,
         [](PointEntries& e) { e.type = PointTypeLatLon; }, false},
    };
    for (const Case& c : cases) {
        // New entries for each case, so a change made by one lambda cannot leak into the next
        // comparison.
        PointEntries e;
        loadPoint(c.point, e, main);
        c.change(e);
        EXPECT_EQ(entriesShowPoint(e, c.point, main), c.shown) << c.what;
    }
}

TEST(ApproachTransfer, TheRunwayIsTheLastOfItsIdent)
{
    Tapt apt;
    apt.Runways.resize(3);
    apt.Runways[0].Ident = "27R";
    apt.Runways[1].Ident = "27r";
    apt.Runways[2].Ident = "27R";
    // The result points into apt.Runways, so it is valid only until that list changes. Two runways
    // share the ident, and the later one is returned.
    EXPECT_EQ(approachRunway(apt, "27R"), &apt.Runways[2]);
    // An unknown ident gives a null pointer, which storePoint accepts and answers by leaving the
    // position as it is.
    EXPECT_EQ(approachRunway(apt, "09L"), nullptr);
}
