// A plan typed on the MCDU reaches the ND through the map worker: the main
// cycle on the manual clock launches the runs, the publish writes the leg
// values back into the plan and draws the path, turn arcs, holds and labels,
// and the server's ND window shows them. A320_ND_MAP_PICTURE=<file> and
// A320_ND_ARCS_PICTURE=<file> keep the pictures.

#include "common/geo/geodesy.h"
#include "common/nd/hold_racetracks.h"
#include "common/nd/nd_colours.h"
#include "common/nd/projection.h"
#include "common/nd/turn_arcs.h"
#include "common/wire/nd_records.h"
#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "platform/simlink/memory_link.h"
#include "platform/text/numbers.h"
#include "platform/timing/manual_clock.h"
#include "platform/work/workers.h"
#include "server/cycle/main_cycle.h"
#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_keys.h"
#include "server/model/hold_list.h"
#include "server/navdb/database.h"
#include "server/ndmap/map_worker.h"
#include "server/shell/nd_window.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int Size = 525;
constexpr double Centre = Size / 2.0;
constexpr double PixelsPerUnit = 90.7;

class NdMapPublish : public testsupport::QtApplicationTest<QApplication>
{
protected:
    NdMapPublish()
    {
        fpln::startMcdu(fmgs);
        fmgs.hooks.launchNdMapWorker = [this] { mapWorker.launch(); };
        link.open();
        core::State& sim = fmgs.core;
        // The cruise scenario's place, 44.9 N 5.9 E, as the cycle converts it.
        sim.RawLatitude = 44.9L * 65536 * 65536;
        sim.RawLongitude = 5.9L / 360 * 65536 * 65536 * 65536;
        sim.Heading = 135;
        sim.MagVar = 1;
        fmgs.cycle.NdMode = 3;
        fmgs.cycle.NdRange = 160;
    }
    ~NdMapPublish() override { workers.stopAll(); }

    void press(fpln::McduKey key) { fpln::pressMcduKey(ctx, key); }
    void enter(const std::string& text)
    {
        for (char c : text)
            fpln::mcduKeyDown(fmgs, static_cast<std::uint16_t>(c == '/' ? 111 : c));
    }

    // Passes of the main cycle, the worker's runs pumped to their ends.
    void passes(int n)
    {
        for (int i = 0; i < n; ++i) {
            cycle.pass();
            ASSERT_TRUE(
                testsupport::waitFor([&] { return bool(fmgs.ndmap.MapThreadDone); }, 10000));
        }
    }

    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    cycle::MainCycle cycle{fmgs, link, clock};
    work::Workers workers;
    ndmap::MapWorker mapWorker{fmgs, workers, "/tmp/"};
    navdb::Database database{A320_SOURCE_DIR "/data/sample/navdata"};
    simlink::KeptWrites kept;
    fpln::McduContext ctx{fmgs, database, link, kept};
};

bool green(QRgb p)
{
    return qGreen(p) > 150 && qRed(p) < 110 && qBlue(p) < 110;
}
bool white(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180;
}

// The pixel of a point of the rose root's frame (Y up, Z to the left).
QPoint pixelOf(double up, double left)
{
    return {static_cast<int>(std::lround(Centre - left * PixelsPerUnit)),
            static_cast<int>(std::lround(Centre - up * PixelsPerUnit))};
}

bool anyNear(const QImage& image, QPoint at, int radius, bool (*colour)(QRgb))
{
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            if (colour(image.pixel(at.x() + dx, at.y() + dy))) return true;
    return false;
}

TEST_F(NdMapPublish, FixesTypedOnTheMcduGetTheirLegsAndAreDrawnOnTheNd)
{
    press(fpln::McduKey::INIT);
    enter("LFPG/LFMN");
    press(fpln::McduKey::RSK1);
    press(fpln::McduKey::RSK3); // IRS aligned: no ADIRU-fault picture
    press(fpln::McduKey::FPLN);
    const char* fixes[] = {"TEKOT", "OKTET", "BODRU"};
    const fpln::McduKey lines[] = {fpln::McduKey::LSK2, fpln::McduKey::LSK3, fpln::McduKey::LSK4};
    for (int i = 0; i < 3; ++i) {
        enter(fixes[i]);
        press(lines[i]);
    }
    const std::vector<plan::TFPLN>& plan = fmgs.fpln.ActiveFpln;
    ASSERT_EQ(plan.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(plan[static_cast<std::size_t>(i)].Ident, fixes[i]);

    passes(6); // two launches

    for (std::size_t i = 0; i < 2; ++i) {
        const plan::TFPLN& a = plan[i];
        const plan::TFPLN& b = plan[i + 1];
        long double course = geo::InitialBearing(a.Lat, a.Lon, b.Lat, b.Lon) - 1;
        if (course < 0) course += 360;
        EXPECT_NEAR(static_cast<double>(a.LegCourse), static_cast<double>(course), 1e-9) << i;
        EXPECT_NEAR(static_cast<double>(a.LegDistance),
                    static_cast<double>(geo::GreatCircleDistance(a.Lat, a.Lon, b.Lat, b.Lon)), 1e-9)
            << i;
        EXPECT_GT(a.LegDistance, 5);
    }
    EXPECT_EQ(plan[2].LegCourse, 0); // the last leg has no next point

    // The path turns on an arc at OKTET (140 kt radius, the aircraft has no
    // ground speed here), so it breaks there: TEKOT to the arc, the arc's end
    // to BODRU.
    const nd::NdPools& pools = fmgs.ndmap.Pools;
    const auto& arc = pools.TurnArcLines[1]->nodes;
    ASSERT_EQ(arc.size(), 21u);
    const auto& before = pools.ActivePathLines[0]->nodes;
    const auto& after = pools.ActivePathLines[1]->nodes;
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(before[1], arc.front());
    EXPECT_EQ(after[0], arc.back());
    EXPECT_TRUE(pools.ActivePathLines[2]->nodes.empty());
    const std::vector<scene::Vec3f> path = {before[0], arc[10], after[1]};
    const cycle::State& c = fmgs.cycle;
    for (std::size_t i = 0; i < 3; ++i) {
        const nd::NdXY p =
            nd::ProjectToNd(3, 160, {c.AircraftLat, c.AircraftLon}, 135, 1,
                            {plan[i].Lat, plan[i].Lon}, std::nullopt, std::nullopt, false);
        if (i == 1) { // the arc passes within a radius of the fly-by point
            EXPECT_LT(std::hypot(path[i].y - p.x, path[i].z - p.y), 0.56 * 4 / 160) << i;
        } else {
            EXPECT_FLOAT_EQ(path[i].y, static_cast<float>(p.x)) << i;
            EXPECT_FLOAT_EQ(path[i].z, static_cast<float>(p.y)) << i;
        }
        EXPECT_GT(p.x, 0.5); // ahead
    }
    const nd::NdPublishObjects& o = fmgs.ndmap.Publish;
    ASSERT_EQ(o.WaypointLabels.size(), 3u);
    EXPECT_EQ(o.WaypointLabels[0]->text, "TEKOT");
    EXPECT_EQ(o.WaypointLabels[0]->material.emission, nd::White); // the TO waypoint
    EXPECT_EQ(o.WaypointLabels[2]->material.emission, nd::Green);

    shell::NdWindow window{fmgs, {}};
    const QImage image = window.viewer().renderToImage(QSize(Size, Size));
    if (const char* keep = std::getenv("A320_ND_MAP_PICTURE")) image.save(keep);
    // The path between the points, the diamonds at them, the labels beside.
    for (std::size_t i = 0; i < 2; ++i) {
        const QPoint mid =
            pixelOf((path[i].y + path[i + 1].y) / 2, (path[i].z + path[i + 1].z) / 2);
        EXPECT_TRUE(anyNear(image, mid, 2, green)) << "leg " << i;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const scene::Vec3f at = o.WaypointLabels[i]->position;
        // The ident runs to the right of its point, a little above.
        EXPECT_TRUE(anyNear(image, pixelOf(at.y, at.z - 0.2), 6, i == 0 ? white : green))
            << o.WaypointLabels[i]->text;
    }
    EXPECT_FALSE(anyNear(image, pixelOf(-1, 1), 6, green)); // behind the aircraft: nothing
}

// Sample fixes zigzagging south toward LFMN, a right hold at PERUS, the last
// fix an approach point: the run turns the path on arcs at OKTET and BODRU,
// draws the racetrack and, on run 15, places the descent profile.
TEST_F(NdMapPublish, ArcsHoldAndDescentProfileReachThePlanAndTheNd)
{
    press(fpln::McduKey::INIT);
    enter("LFPG/LFMN");
    press(fpln::McduKey::RSK1);
    press(fpln::McduKey::RSK3);
    press(fpln::McduKey::FPLN);
    // Line 6 is the destination's: PERUS goes in before AGEVU, on line 4.
    const char* typed[] = {"TEKOT", "OKTET", "BODRU", "AGEVU", "PERUS"};
    const fpln::McduKey lines[] = {fpln::McduKey::LSK2, fpln::McduKey::LSK3, fpln::McduKey::LSK4,
                                   fpln::McduKey::LSK5, fpln::McduKey::LSK4};
    for (int i = 0; i < 5; ++i) {
        enter(typed[i]);
        press(lines[i]);
    }
    const char* fixes[] = {"TEKOT", "OKTET", "BODRU", "PERUS", "AGEVU"};
    fpln::State& f = fmgs.fpln;
    std::vector<plan::TFPLN>& plan = f.ActiveFpln;
    ASSERT_EQ(plan.size(), 5u);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(plan[static_cast<std::size_t>(i)].Ident, fixes[i]) << i;

    plan::THold hold;
    hold.FixLat = plan[3].Lat;
    hold.FixLon = plan[3].Lon;
    hold.InboundCourse = 60;
    hold.Turn = "R";
    hold.LegIsTime = true;
    hold.LegTime = 1;
    const std::int32_t at[] = {3};
    ASSERT_TRUE(model::InsertHolds(plan, f.ActiveHolds, at, {&hold, 1}));
    ASSERT_EQ(plan.size(), 7u); // ... PERUS, HOLD R, PERUS_, AGEVU
    plan[6].ApprPoint = true;
    f.ActiveInitA.CruiseFl = 350;

    core::State& sim = fmgs.core;
    sim.RawLatitude = 44.35L * 65536 * 65536;
    sim.RawLongitude = 6.3L / 360 * 65536 * 65536 * 65536;
    sim.Heading = 180;
    sim.GroundSpeed = 250;
    fmgs.cycle.NdRange = 40;
    fmgs.ndmap.MapRunCounter = 14; // the next run is the slow one
    passes(6);                     // runs 15 and 0: the profile stays drawn

    const cycle::State& c = fmgs.cycle;
    const geo::TLatLon aircraft{c.AircraftLat, c.AircraftLon};
    auto project = [&](geo::TLatLon p) {
        return nd::ProjectToNd(3, 40, aircraft, 180, 1, p, std::nullopt, std::nullopt, false);
    };
    auto expectNode = [](const scene::Vec3f& node, nd::NdXY p, const char* what) {
        EXPECT_FLOAT_EQ(node.y, static_cast<float>(p.x)) << what;
        EXPECT_FLOAT_EQ(node.z, static_cast<float>(p.y)) << what;
    };
    auto where = [](const plan::TFPLN& e) { return geo::TLatLon{e.Lat, e.Lon}; };
    const nd::NdPools& pools = fmgs.ndmap.Pools;

    // The hold: its corners back in the live hold, 22 points and the closing
    // node in the first hold line.
    plan::THold expected = hold;
    const auto racetrack = nd::HoldRacetrack(expected, 250);
    ASSERT_EQ(f.ActiveHolds.size(), 1u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NE(f.ActiveHolds[0].PatternPoints[k].lat, 0) << k;
        EXPECT_NEAR(static_cast<double>(f.ActiveHolds[0].PatternPoints[k].lat),
                    static_cast<double>(expected.PatternPoints[k].lat), 1e-12)
            << k;
        EXPECT_NEAR(static_cast<double>(f.ActiveHolds[0].PatternPoints[k].lon),
                    static_cast<double>(expected.PatternPoints[k].lon), 1e-12)
            << k;
    }
    const auto& holdNodes = pools.ActiveHoldLines[0]->nodes;
    ASSERT_EQ(holdNodes.size(), 23u);
    EXPECT_TRUE(pools.ActiveHoldLines[0]->visible);
    EXPECT_EQ(holdNodes.front().y, holdNodes.back().y);
    EXPECT_EQ(holdNodes.front().z, holdNodes.back().z);
    for (std::size_t k = 0; k < 22; ++k)
        expectNode(holdNodes[k], project(racetrack[k]), "hold point");
    EXPECT_TRUE(pools.ActiveHoldLines[1]->nodes.empty());

    // Arcs at OKTET and BODRU only; the path breaks at each.
    const long double r = nd::TurnRadius(250);
    nd::TurnDirection last = nd::TurnDirection::Unknown;
    const auto atOktet = nd::flyByArc(where(plan[0]), where(plan[1]), where(plan[2]), r, last);
    const auto atBodru = nd::flyByArc(where(plan[1]), where(plan[2]), where(plan[3]), r, last);
    ASSERT_TRUE(atOktet && atBodru);
    for (std::size_t m = 0; m < plan.size(); ++m) {
        const auto& arcNodes = pools.TurnArcLines[m]->nodes;
        if (m != 1 && m != 2) {
            EXPECT_TRUE(arcNodes.empty()) << m;
            continue;
        }
        ASSERT_EQ(arcNodes.size(), 21u) << m;
        EXPECT_TRUE(pools.TurnArcLines[m]->visible);
        const nd::TurnArc& points = (m == 1 ? atOktet : atBodru)->points;
        for (std::size_t k = 0; k < 21; ++k)
            expectNode(arcNodes[k], project(points[k]), "arc point");
    }
    const auto& path = pools.ActivePathLines;
    ASSERT_EQ(path[0]->nodes.size(), 2u); // TEKOT, start of the OKTET arc
    expectNode(path[0]->nodes[0], project(where(plan[0])), "TEKOT");
    EXPECT_EQ(path[0]->nodes[1], pools.TurnArcLines[1]->nodes.front());
    ASSERT_EQ(path[1]->nodes.size(), 2u); // between the arcs
    EXPECT_EQ(path[1]->nodes[0], pools.TurnArcLines[1]->nodes.back());
    EXPECT_EQ(path[1]->nodes[1], pools.TurnArcLines[2]->nodes.front());
    ASSERT_EQ(path[2]->nodes.size(), 5u); // from the BODRU arc through the hold to AGEVU
    EXPECT_EQ(path[2]->nodes[0], pools.TurnArcLines[2]->nodes.back());
    expectNode(path[2]->nodes[1], project(where(plan[3])), "PERUS");
    expectNode(path[2]->nodes[4], project(where(plan[6])), "AGEVU");
    EXPECT_TRUE(path[3]->nodes.empty());

    // The profile written back into element 0, the predicted altitudes.
    const plan::ComputedBlock& first = plan[0].computed;
    const plan::ComputedBlock& copied = fmgs.ndmap.MapWorker.MapActivePlan[0].computed;
    EXPECT_EQ(first.topOfDescent.index, copied.topOfDescent.index);
    EXPECT_EQ(first.topOfDescent.distanceNm, copied.topOfDescent.distanceNm);
    EXPECT_EQ(first.fl100.index, copied.fl100.index);
    EXPECT_EQ(first.decel.index, copied.decel.index);
    // Down from FL350 at 5 degrees the top of descent lies on the leg into BODRU.
    EXPECT_EQ(first.topOfDescent.index, 2);
    EXPECT_GT(first.topOfDescent.distanceNm, 0);
    const long double onLeg =
        geo::GreatCircleDistance(plan[1].Lat, plan[1].Lon, first.topOfDescent.lat,
                                 first.topOfDescent.lon) +
        geo::GreatCircleDistance(first.topOfDescent.lat, first.topOfDescent.lon, plan[2].Lat,
                                 plan[2].Lon) -
        geo::GreatCircleDistance(plan[1].Lat, plan[1].Lon, plan[2].Lat, plan[2].Lon);
    EXPECT_LT(onLeg, 0.01L);
    EXPECT_EQ(first.fl100.index, 6); // on the last leg, below the hold
    ASSERT_TRUE(first.decel.found);
    EXPECT_EQ(first.decel.index, 6);
    EXPECT_NEAR(static_cast<double>(geo::GreatCircleDistance(first.decel.lat, first.decel.lon,
                                                             plan[6].Lat, plan[6].Lon)),
                15, 0.05);
    const long double toLfmn = geo::GreatCircleDistance(
        plan[6].Lat, plan[6].Lon, f.ActiveToAirport.lat, f.ActiveToAirport.lon);
    EXPECT_NEAR(plan[6].PassAltitude, toLfmn * std::tan(3 * geo::Pi / 180) / 0.000164578834L, 1);
    // The walk stops at OKTET, the first point at or above FL350.
    for (std::size_t i = 1; i + 1 < plan.size(); ++i)
        EXPECT_GE(plan[i].PassAltitude, plan[i + 1].PassAltitude) << i;
    EXPECT_GE(plan[1].PassAltitude, 35000);
    EXPECT_LT(plan[2].PassAltitude, 35000);

    const nd::NdPublishObjects& o = fmgs.ndmap.Publish;
    EXPECT_TRUE(o.todLine->visible);
    const nd::NdXY tod = project({first.topOfDescent.lat, first.topOfDescent.lon});
    EXPECT_FLOAT_EQ(o.todLine->position.y, static_cast<float>(tod.x));
    EXPECT_FLOAT_EQ(o.todLine->position.z, static_cast<float>(tod.y));
    EXPECT_TRUE(o.decelPoint->visible);
    const nd::NdXY decel = project({first.decel.lat, first.decel.lon});
    EXPECT_FLOAT_EQ(o.decelPoint->position.y, static_cast<float>(decel.x));
    EXPECT_FLOAT_EQ(o.decelPoint->position.z, static_cast<float>(decel.y));

    shell::NdWindow window{fmgs, {}};
    const QImage image = window.viewer().renderToImage(QSize(Size, Size));
    if (const char* keep = std::getenv("A320_ND_ARCS_PICTURE")) image.save(keep);
    for (std::size_t m : {1u, 2u}) {
        const scene::Vec3f mid = pools.TurnArcLines[m]->nodes[10];
        EXPECT_TRUE(anyNear(image, pixelOf(mid.y, mid.z), 2, green)) << "arc " << m;
    }
    for (std::size_t k : {3u, 5u, 8u}) // the first turn; the far end is under the rose's rim
        EXPECT_TRUE(anyNear(image, pixelOf(holdNodes[k].y, holdNodes[k].z), 2, green))
            << "hold point " << k;
}

// The scenario's traffic, 10 NM ahead on the same track and 1,000 ft above,
// with the TCAS choices the panel bridge decodes from the panel's byte 0xC0
// (ALL, TA/RA): the run classifies and places it, and the next frame sends the
// slot with the class and position the scene shows, then "#noTCAS@" once the
// table empties the slot.
// The sample arrival at LFMN (ILS04L with NIZ1A) in the plan, the aircraft at
// 460 kt on the final: the descent ends at the runway threshold RW04L at the
// runway's 12 ft, the missed approach after it is given no altitude, and the
// turn after flying over the threshold (a radius of about 6 NM) starts
// ahead of it, never back up the final. A320_ND_APPROACH_PICTURE=<file> keeps
// the ND (NAV 10 NM) and prints the predicted altitudes.
TEST_F(NdMapPublish, TheSampleApproachDescendsToTheThresholdAndTurnsAheadOfIt)
{
    press(fpln::McduKey::INIT);
    enter("LFPG/LFMN");
    press(fpln::McduKey::RSK1);
    press(fpln::McduKey::RSK3);
    press(fpln::McduKey::FPLN);
    enter("AGEVU"); // a first point: the profile needs one
    press(fpln::McduKey::LSK2);
    // LAT REV at the destination, ARRIVAL, ILS04L, NIZ1A, INSERT*.
    for (const fpln::McduKey key : {fpln::McduKey::LSK6, fpln::McduKey::RSK1, fpln::McduKey::LSK3,
                                    fpln::McduKey::LSK3, fpln::McduKey::RSK6})
        press(key);
    fpln::State& f = fmgs.fpln;
    std::vector<plan::TFPLN>& plan = f.ActiveFpln;
    const auto at = [&](const char* ident) {
        const auto e = std::find_if(plan.begin(), plan.end(),
                                    [&](const plan::TFPLN& p) { return p.Ident == ident; });
        return static_cast<std::size_t>(e - plan.begin());
    };
    const std::size_t runway = at("RW04L");
    const std::size_t final = at("D4AZR");
    ASSERT_LT(runway, plan.size());
    ASSERT_EQ(final + 1, runway);
    ASSERT_TRUE(plan[runway].RunwayPoint && plan[runway].Overfly);
    ASSERT_GT(plan.size(), runway + 1) << "the missed approach follows";
    f.ActiveInitA.CruiseFl = 350;

    // 2 NM before D4AZR on the final, heading along it.
    const plan::TFPLN& d4 = plan[final];
    const plan::TFPLN& rw = plan[runway];
    const long double finalCourse = geo::InitialBearing(d4.Lat, d4.Lon, rw.Lat, rw.Lon);
    const geo::TLatLon aircraft = geo::DestinationPoint(d4.Lat, d4.Lon, finalCourse + 180, 2, 0);
    core::State& sim = fmgs.core;
    sim.RawLatitude = aircraft.lat * 65536 * 65536;
    sim.RawLongitude = aircraft.lon / 360 * 65536 * 65536 * 65536;
    sim.Heading = finalCourse;
    sim.MagVar = 0;
    sim.GroundSpeed = 460;
    fmgs.cycle.NdRange = 10;
    fmgs.ndmap.MapRunCounter = 14; // the next run is the slow one
    passes(6);

    std::string altitudes;
    for (const plan::TFPLN& e : plan)
        altitudes += e.Ident + " " + std::to_string(e.PassAltitude) + "\n";
    EXPECT_EQ(plan[runway].PassAltitude, 12) << altitudes;
    EXPECT_EQ(plan[final].PassAltitude, 1500) << altitudes;
    for (std::size_t i = runway + 1; i < plan.size(); ++i)
        EXPECT_EQ(plan[i].PassAltitude, 0) << plan[i].Ident;

    // The turn at the threshold, in the display's frame: no point of it
    // behind the threshold along the final.
    const cycle::State& c = fmgs.cycle;
    auto project = [&](const plan::TFPLN& e) {
        return nd::ProjectToNd(3, 10, {c.AircraftLat, c.AircraftLon}, finalCourse, 0,
                               {e.Lat, e.Lon}, std::nullopt, std::nullopt, false);
    };
    const nd::NdXY a = project(d4), b = project(rw);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const nd::NdPools& pools = fmgs.ndmap.Pools;
    ASSERT_LT(runway, pools.TurnArcLines.size());
    const auto& turn = pools.TurnArcLines[runway]->nodes;
    ASSERT_EQ(turn.size(), 21u);
    for (std::size_t k = 0; k < turn.size(); ++k) {
        const double ahead =
            ((turn[k].y - b.x) * (b.x - a.x) + (turn[k].z - b.y) * (b.y - a.y)) / length;
        EXPECT_GT(ahead, -0.001) << "point " << k << " lies behind the threshold";
    }

    if (const char* keep = std::getenv("A320_ND_APPROACH_PICTURE")) {
        shell::NdWindow window{fmgs, {}};
        window.viewer().renderToImage(QSize(Size, Size)).save(keep);
        std::printf("%s", altitudes.c_str());
    }
}

TEST_F(NdMapPublish, TrafficReachesTheFrameAsTheSceneShowsIt)
{
    cycle::State& c = fmgs.cycle;
    c.NdOptionFlags = {true, true, false, true, false, false, false, false};
    fmgs.core.Altitude = 35000;
    fmgs.core.GroundSpeed = 460;
    c.TrafficUsed[0] = true;
    c.TrafficLat[0] = 44.782149f;
    c.TrafficLon[0] = 6.066206f;
    c.TrafficAlt[0] = 36000;
    c.TrafficHeading[0] = 135;
    c.TrafficGs[0] = 460;
    passes(4);
    cycle.pass(); // its frame shows what the last publish left

    const auto trafficRecord = [&] {
        for (std::string_view part :
             wire::SplitMessageParts(cycle.lastFrame(), wire::Incomplete::Blank))
            if (part.starts_with("#TCAS@0@") || part.starts_with("#noTCAS@0@"))
                return std::string(part);
        return std::string("(none)");
    };
    const std::string record = trafficRecord();
    wire::TrafficIn t;
    wire::FieldReader reader{wire::FieldWalk(record, wire::kTcas.size(), wire::kNoCut)};
    ASSERT_TRUE(record.starts_with(wire::kTcas)) << record;
    wire::trafficFields(t, reader);
    EXPECT_EQ(t.Class, "OTHER") << record;
    const scene::Node& symbol = *fmgs.ndmap.Pools.TcasOtherSymbols[0];
    EXPECT_TRUE(symbol.visible);
    EXPECT_EQ(static_cast<float>(t.X), symbol.position.z); // 15 digits of the widened float
    EXPECT_EQ(static_cast<float>(t.Y), symbol.position.y);
    EXPECT_GT(t.Y, 0.1L); // ahead
    EXPECT_EQ(t.Trend, "STEADY");
    EXPECT_EQ(t.Altitude, 36000);
    EXPECT_EQ(t.AltText, fmgs.ndmap.Pools.TcasAltTexts[0]->text);
    EXPECT_FALSE(t.AltText.empty());

    c.TrafficUsed[0] = false; // the table emptied the slot; the scene still shows it
    cycle.pass();
    EXPECT_EQ(trafficRecord(), "#noTCAS@0@fin#");
}

} // namespace
