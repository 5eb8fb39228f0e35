#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace geo;

namespace {
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
}

TEST(Geodesy, DistanceAndBearingTable)
{
    struct Case
    {
        long double lat1, lon1, lat2, lon2;
        long double distanceNm, bearingDeg;
    } cases[] = {
        {45, 7, 45, 7, 0, 0}, // a point with itself
        {48.123456789L, 2.5L, 48.123456789L, 2.5L, 0, 0},
        {0, 0, 1, 0, 60, 0},     // one degree north
        {0, 0, 0, 1, 60, 90},    // due east on the equator
        {0, 0, 0, -1, 60, 270},  // due west: 270, never -90
        {0, 0, 0, 90, 5400, 90}, // a quarter of the equator
        {10, 20, 9, 20, 60, 180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2), c.distanceNm, 1e-9L)
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
        EXPECT_NEAR(InitialBearing(c.lat1, c.lon1, c.lat2, c.lon2), c.bearingDeg, 1e-9L)
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
    }
    EXPECT_EQ(GreatCircleDistance(NaN, 0, 1, 1), 0);
    EXPECT_EQ(InitialBearing(NaN, 0, 1, 1), 0);
}

// The kept results are the library's to the last bit, also for angles that
// share a slot (one long-double step apart) or differ only in sign.
TEST(Geodesy, SinCosGivesTheLibrarysValuesEveryTime)
{
    const long double angles[] = {0.0L,  -0.0L, 0.5L, 0.855211L, std::nextafter(0.855211L, 1.0L),
                                  -2.7L, 1e6L,  NaN};
    for (int round = 0; round < 3; ++round)
        for (long double a : angles) {
            const TSinCos t = SinCos(a);
            const long double s = std::sin(a), c = std::cos(a);
            if (std::isnan(a)) {
                EXPECT_TRUE(std::isnan(t.sin) && std::isnan(t.cos));
                continue;
            }
            EXPECT_EQ(t.sin, s) << static_cast<double>(a);
            EXPECT_EQ(std::signbit(t.sin), std::signbit(s)) << static_cast<double>(a);
            EXPECT_EQ(t.cos, c) << static_cast<double>(a);
        }
}

TEST(Geodesy, BearingStaysBelow360)
{
    // Just west of north by less than the spacing of long doubles near 360:
    // adding 360 to the tiny negative angle rounds to 360 itself.
    for (long double dLon : {-1e-17L, -1e-18L, -1e-19L, -1e-12L}) {
        long double b = InitialBearing(0, 0, 1, dLon);
        EXPECT_GE(b, 0) << static_cast<double>(dLon);
        EXPECT_LT(b, 360) << static_cast<double>(dLon);
    }
}

TEST(Geodesy, DestinationPointUsesItsOwnEarth)
{
    // 60 NM at 1.85 km per NM on a 6371 km sphere: 0.9982 degrees, not 1.
    const TLatLon east = DestinationPoint(0, 0, 90, 60, 0);
    EXPECT_NEAR(east.lat, 0, 1e-15L);
    EXPECT_NEAR(east.lon, 60 * 1.85L / 6371 * 180 / Pi, 1e-12L);
    EXPECT_NEAR(east.lon, 0.9982L, 5e-5L);
    // A magnetic course of 80 with 10 east variation is the same true course.
    const TLatLon same = DestinationPoint(0, 0, 80, 60, 10);
    EXPECT_NEAR(same.lat, east.lat, 1e-15L);
    EXPECT_NEAR(same.lon, east.lon, 1e-15L);
    // The longitude is not wrapped.
    EXPECT_GT(DestinationPoint(0, 179.9L, 90, 60, 0).lon, 180);
}

TEST(Geodesy, SafeDestinationPointZeroesResultsThatAreNotNumbers)
{
    const TLatLon ok = SafeDestinationPoint(0, 0, 90, 60, 0);
    const TLatLon plain = DestinationPoint(0, 0, 90, 60, 0);
    EXPECT_EQ(ok.lat, plain.lat);
    EXPECT_EQ(ok.lon, plain.lon);
    // Either coordinate not a number zeroes both.
    for (TLatLon p :
         {SafeDestinationPoint(NaN, 5, 90, 60, 0), SafeDestinationPoint(45, 5, NaN, 60, 0),
          SafeDestinationPoint(45, 5, 90, 60, NaN), SafeDestinationPoint(45, NaN, 0, 0, 0)}) {
        EXPECT_EQ(p.lat, 0);
        EXPECT_EQ(p.lon, 0);
    }
}

TEST(Geodesy, LocalFrameRoundTrip)
{
    const TLatLon origin{48.5L, 2.25L};
    const TLocalNm oneDegreeNorth = LatLonToLocalNm(origin, {49.5L, 2.25L});
    EXPECT_NEAR(oneDegreeNorth.north, 60, 1e-12L);
    EXPECT_NEAR(oneDegreeNorth.east, 0, 1e-12L);
    for (TLatLon p : {TLatLon{49.1L, 3.7L}, TLatLon{47.0L, -1.5L}, TLatLon{48.5L, 2.25L}}) {
        const TLatLon back = LocalNmToLatLon(origin, LatLonToLocalNm(origin, p));
        EXPECT_NEAR(back.lat, p.lat, 1e-15L);
        EXPECT_NEAR(back.lon, p.lon, 1e-15L);
    }
}

TEST(Geodesy, GreatCircleVectorsAndCrossings)
{
    const TVector3 equator = GreatCircleNormal(0, 0.1L, 0, 0.4L);
    EXPECT_EQ(equator.x, 0);
    EXPECT_EQ(equator.y, 0);
    EXPECT_NE(equator.z, 0);

    struct Case
    {
        TVector3 v;
        long double lat, lon;
    } cases[] = {
        {{0, 0, 1}, Pi / 2, 0},  {{1, 0, 0}, 0, 0},
        {{0, -1, 0}, 0, Pi / 2},                           // the -y axis is east
        {{0, 1, 0}, 0, -Pi / 2}, {{0, 0, -2}, -Pi / 2, 0}, // any length
    };
    for (const auto& c : cases) {
        const TLatLon r = VectorToLatLon(c.v);
        EXPECT_NEAR(r.lat, c.lat, 1e-18L);
        EXPECT_NEAR(r.lon, c.lon, 1e-18L);
    }
    EXPECT_EQ(VectorNorm({2, 3, 6}), 7);
    const TVector3 z = CrossProduct({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(z.z, 1);

    // The equator and the meridian of 10 E cross at (0, 10) or its antipode.
    auto crossing = GreatCircleCrossing({0, 0}, {0, 20}, {-5, 10}, {5, 10});
    ASSERT_TRUE(crossing);
    TLatLon near = std::fabs(crossing->lon - 10) < 1 ? *crossing : Antipode(*crossing);
    EXPECT_NEAR(near.lat, 0, 1e-15L);
    EXPECT_NEAR(near.lon, 10, 1e-15L);
    EXPECT_NEAR(Antipode({0, 10}).lon, -170, 1e-15L);
    // One circle given twice has no single crossing.
    EXPECT_FALSE(GreatCircleCrossing({0, 0}, {0, 20}, {0, 5}, {0, 30}));
    EXPECT_FALSE(GreatCircleCrossing({NaN, 0}, {0, 20}, {-5, 10}, {5, 10}));
}

TEST(Geodesy, CourseDmeInterceptTable)
{
    // Variation here is 0.002 degrees, so a magnetic course is all but true.
    const TLatLon station{48, 6};
    ASSERT_NEAR(MagneticVariation(station.lat, station.lon), 0, 0.01L);
    auto at = [&](long double north, long double east) {
        return LocalNmToLatLon(station, {north, east});
    };
    struct Case
    {
        const char* what;
        TLatLon start;
        int course;
        long double dme;
        bool found;
        long double north, east; // expected crossing in the station frame
    } cases[] = {
        {"5 W, course 090: the crossing ahead, 10 E", at(0, -5), 90, 10, true, 0, 10},
        {"15 W, course 090: both ahead, the first reached", at(0, -15), 90, 10, true, 0, -10},
        {"inside, course 270: the western one", at(0, 3), 270, 10, true, 0, -10},
        {"5 S, course 000: north-south line", at(-5, 0), 0, 10, true, 10, 0},
        {"15 E, course 090: both behind", at(0, 15), 90, 10, false, 0, 0},
        {"line passes 20 N of a 10 NM circle", at(20, -30), 90, 10, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = CourseDmeIntercept(station, c.start, c.course, c.dme);
        ASSERT_EQ(p.has_value(), c.found) << c.what;
        if (!p) continue;
        const TLocalNm l = LatLonToLocalNm(station, *p);
        EXPECT_NEAR(std::hypot(l.north, l.east), c.dme, 1e-9L) << c.what;
        // The course is a great circle, which bends a little in the flat frame.
        EXPECT_NEAR(l.north, c.north, 0.5L) << c.what;
        EXPECT_NEAR(l.east, c.east, 0.05L) << c.what;
    }
    EXPECT_FALSE(CourseDmeIntercept({NaN, 6}, at(0, -5), 90, 10));
    EXPECT_FALSE(CourseDmeIntercept(station, at(0, -5), 90, NaN));
}
