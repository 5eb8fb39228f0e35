/*
 * Checks recomputeLegDistances, which works out the trip distance of a flight plan from its
 * origin, points and destination, then the trip time and fuel from cruise speed and hourly fuel
 * rate. The points lie on the equator, where distances along the route can be added by hand. The
 * results go to ActiveInitB and SecondaryInitB, and one call updates both.
 */
#include "common/plan/kinds.h"
#include "server/navdb/leg_distances.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace navdb;

namespace {

// Points on the equator, `nm` east of 0 E (one NM per minute of arc).
plan::TFPLN at(const std::string& ident, long double nm)
{
    plan::TFPLN p;
    p.Ident = ident;
    p.Lon = nm / 60;
    return p;
}

// Latitude 40 is some 2400 NM off the equator, so counting a discontinuity as a point would show
// at once in the total.
plan::TFPLN discontinuity()
{
    plan::TFPLN p;
    p.Ident = std::string(plan::DiscontinuityIdent);
    p.Lat = 40; // a discontinuity's position means nothing
    return p;
}

model::Tapt airport(const std::string& icao, long double nm)
{
    model::Tapt a;
    a.icao = icao;
    a.lon = nm / 60;
    return a;
}

} // namespace

TEST(LegDistances, EachLegRoundedOnItsOwn)
{
    const plan::TFPLN w1 = at("W1", 10.4), w2 = at("W2", 20.8);
    // Each leg is rounded before adding: 10.4 three times gives 10 + 10 + 10 = 30, though the
    // whole way is 31.2. With W2 alone, 20.8 and 10.4 give 21 + 10 = 31. A lone discontinuity
    // gives 0 and not the direct distance, which is used only when the plan has no elements.
    const struct
    {
        const char* what;
        std::vector<plan::TFPLN> plan;
        std::string originIcao;
        int nm;
    } cases[] = {
        {"origin, W1, W2, destination", {w1, w2}, "A", 30}, // three legs of 10.4
        {"discontinuity left out", {w1, discontinuity(), w2}, "A", 30},
        {"two discontinuities",
         {discontinuity(), w1, discontinuity(), discontinuity(), w2},
         "A",
         30},
        {"one element", {w2}, "A", 31},      // 21 + 10
        {"no element: direct", {}, "A", 31}, // 31.2
        {"no element, no origin ICAO", {}, "", 0},
        {"a discontinuity alone", {discontinuity()}, "A", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fpln::State s;
        s.ActiveFpln = c.plan;
        s.ActiveFromAirport = airport(c.originIcao, 0);
        s.ActiveToAirport = airport("B", 31.2);
        // The found flags are not looked at.
        s.ActiveFromAirport.found = false;
        recomputeLegDistances(s, 450, 2500);
        EXPECT_EQ(s.ActiveInitB.TripDistance, c.nm);
    }
}

TEST(LegDistances, TimeAndFuelFromCruiseSpeedAndFuelRate)
{
    // Fuel is in tonnes with one decimal: 1000 NM at 400 kt takes 2.5 h, and 2.5 x 2450 = 6125 kg
    // becomes 6.1. A speed of zero or less gives no time or fuel.
    const struct
    {
        long double nm, speedKt, fuelRateKgPerHour;
        int hours, minutes;
        long double fuelTonnes;
    } cases[] = {
        {450, 450, 2500, 1, 0, 2.5}, {300, 450, 2500, 0, 40, 1.7},  // 2/3 h: 1666.7 kg
        {900, 450, 2500, 2, 0, 5.0}, {1000, 400, 2450, 2, 30, 6.1}, // 6125 kg: 61.25 rounds to 61
        {450, 0, 2500, 0, 0, 0},                                    // no simulator data yet
        {450, -10, 2500, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nm << " NM at " << c.speedKt << " kt");
        fpln::State s;
        s.ActiveFromAirport = airport("A", 0);
        s.ActiveToAirport = airport("B", c.nm);
        recomputeLegDistances(s, c.speedKt, c.fuelRateKgPerHour);
        // Holds for the cases without a usable speed too: the distance does not depend on it.
        EXPECT_EQ(s.ActiveInitB.TripDistance, c.nm);
        EXPECT_EQ(s.ActiveInitB.TripHours, c.hours);
        EXPECT_EQ(s.ActiveInitB.TripMinutes, c.minutes);
        EXPECT_NEAR(s.ActiveInitB.TripFuel, c.fuelTonnes, 1e-12);
    }
}

TEST(LegDistances, BothPlansRecomputed)
{
    fpln::State s;
    // Editing the secondary plan must not keep the active one from being updated.
    s.EditingSecondary = true;
    s.ActiveFromAirport = airport("A", 0);
    s.ActiveToAirport = airport("B", 100);
    s.SecondaryFromAirport = airport("C", 0);
    s.SecondaryToAirport = airport("D", 40);
    s.SecondaryFpln = {at("W", 25)};
    s.ActiveFpln = {at("V", 30)};
    // Active: 30 + 70 = 100 NM, a quarter of an hour at 400 kt. Secondary: 25 + 15 = 40 NM, a
    // tenth of an hour.
    recomputeLegDistances(s, 400, 2000);
    EXPECT_EQ(s.ActiveInitB.TripDistance, 100);
    EXPECT_EQ(s.ActiveInitB.TripHours, 0);
    EXPECT_EQ(s.ActiveInitB.TripMinutes, 15);
    EXPECT_EQ(s.SecondaryInitB.TripDistance, 40);
    EXPECT_EQ(s.SecondaryInitB.TripMinutes, 6);
}
