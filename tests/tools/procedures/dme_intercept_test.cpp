/*
 * Checks SolveDmeIntercept by placing starts in a flat north/east frame of nautical miles around
 * one reference point, solving in latitude and longitude, and converting the answer back into that
 * frame. A table covers which of the two crossings with the circle is returned. A second test
 * covers a track that misses the circle and the call that leaves the variation out.
 */
#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "tools/procedures/model/dme_intercept.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace procedures;
using geo::TLatLon;
using geo::TLocalNm;

namespace {

const TLatLon Reference{45, 5};

TLatLon at(long double northNm, long double eastNm)
{
    return geo::LocalNmToLatLon(Reference, {northNm, eastNm});
}

} // namespace

TEST(DmeIntercept, RootChoiceByBearingFromTheStart)
{
    struct Case
    {
        const char* what;
        TLocalNm start;
        int course;
        long double variation;
        TLocalNm expected; // NM from the reference
    };
    // Distance 5 NM throughout. Great circles bend away from the flat frame's
    // straight lines by a fraction of a mile over these legs.
    const Case cases[] = {
        {"from 10 west on 090: the far, eastern crossing", {0, -10}, 90, 0, {0, 5}},
        {"from 10 west on 270: the western crossing", {0, -10}, 270, 0, {0, -5}},
        {"359 with variation +2: root 1 lies at bearing 1, so root 2", {-10, 0}, 359, 2, {-5, 0}},
        {"inside the circle on 090: root 1 ahead", {-1, 0}, 90, 0, {-1, 4.9}},
        {"inside the circle on 270: root 1 behind, so root 2", {-1, 0}, 270, 0, {-1, -4.9}},
        {"due north: the crossing farther along", {-10, 0}, 0, 0, {5, 0}},
        {"due south: the crossing farther along", {10, 0}, 180, 0, {-5, 0}},
    };
    for (const Case& c : cases) {
        const TLatLon p =
            SolveDmeIntercept(Reference, at(c.start.north, c.start.east), c.course, 5, c.variation);
        ASSERT_TRUE(std::isfinite(p.lat) && std::isfinite(p.lon)) << c.what;
        const TLocalNm local = geo::LatLonToLocalNm(Reference, p);
        EXPECT_NEAR(static_cast<double>(local.north), static_cast<double>(c.expected.north), 0.5)
            << c.what;
        EXPECT_NEAR(static_cast<double>(local.east), static_cast<double>(c.expected.east), 0.5)
            << c.what;
        // The crossing may lie up to half a mile from the flat sketch, but its distance from the
        // reference has to be 5 NM almost exactly.
        EXPECT_NEAR(static_cast<double>(std::hypot(local.north, local.east)), 5, 1e-9) << c.what;
    }
}

TEST(DmeIntercept, MissedCircleAndDefaultVariation)
{
    // Going due north from 6 NM east, the track stays about 6 NM away at its closest, outside the
    // 5 NM circle, so both coordinates come back as NaN.
    const TLatLon missed = SolveDmeIntercept(Reference, at(-10, 6), 0, 5, 0);
    EXPECT_TRUE(std::isnan(missed.lat) && std::isnan(missed.lon));

    const TLatLon start = at(0, -10);
    const TLatLon withModel = SolveDmeIntercept(Reference, start, 90, 5);
    const TLatLon given =
        SolveDmeIntercept(Reference, start, 90, 5, geo::MagneticVariation(start.lat, start.lon));
    EXPECT_EQ(withModel.lat, given.lat);
    EXPECT_EQ(withModel.lon, given.lon);
}
