// Whole main-cycle passes flying a plan: after each pass the simulator's
// autopilot flies the heading the guidance wrote, and the next position is
// given to the next pass.

#include "guidance_fixture.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/lateral_guidance.h"
#include "server/cycle/main_cycle.h"
#include "server/cycle/vertical_guidance.h"
#include "server/model/autopilot_offsets.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace guidance_test;
using namespace std::chrono_literals;

namespace {

const geo::TLatLon Base{45.0L, 5.0L};
constexpr long double StepSeconds = 2;

class Flight : public GuidanceFixture
{
protected:
    Flight()
    {
        fmgs.cycle.HdgManaged = true;
        fmgs.cycle.HdgSelected = false;
        fmgs.cycle.Ap1Engaged = true;
        fmgs.core.ApMasterOn = true;
        fmgs.core.MagVar = 2;
    }

    struct Sequenced
    {
        std::int32_t index;
        long double distanceNm; // from the aircraft when it was passed
    };

    // Passes until `done` or the step limit; between passes the aircraft
    // flies StepSeconds on the autopilot heading at the ground speed, and
    // `altitudeAt` gives its altitude for the new place.
    void fly(const std::function<bool()>& done, int maxSteps,
             const std::function<long double(geo::TLatLon)>& altitudeAt = {})
    {
        for (int step = 0; step < maxSteps && !done(); ++step) {
            const std::int32_t before = active();
            link.clearCalls();
            cycle.pass();
            clock.advance(50ms);
            const auto word = lastWrite<std::uint16_t>(cycle::ApHeadingOffset);
            ASSERT_TRUE(word.has_value()) << "no heading written at step " << step;
            if (const auto alt = lastWrite<std::uint32_t>(model::ApAltitudeOffset);
                alt && (altitudeWords.empty() || altitudeWords.back() != *alt))
                altitudeWords.push_back(*alt);
            // Every pass steers to the element active at its end.
            ASSERT_EQ(*word, headingWordTowards(static_cast<std::size_t>(active())))
                << "at step " << step;
            if (active() != before)
                sequenced.push_back({before, distanceTo(static_cast<std::size_t>(before))});
            // The autopilot holds the magnetic heading it was given.
            fmgs.core.Heading = *word * 360.0L / 65536;
            placeAircraft(moved(aircraft(), fmgs.core.Heading + fmgs.core.MagVar,
                                fmgs.core.GroundSpeed * StepSeconds / 3600));
            if (altitudeAt) fmgs.core.Altitude = altitudeAt(aircraft());
        }
    }
    long double distanceTo(std::size_t i) const
    {
        const geo::TLatLon p = aircraft(), w = at(element(i));
        return geo::GreatCircleDistance(p.lat, p.lon, w.lat, w.lon);
    }
    std::uint16_t headingWordTowards(std::size_t i) const
    {
        const geo::TLatLon p = aircraft(), w = at(element(i));
        return cycle::headingWord(geo::InitialBearing(p.lat, p.lon, w.lat, w.lon) -
                                  fmgs.core.MagVar);
    }

    timing::ManualClock clock;
    cycle::MainCycle cycle{fmgs, link, clock};
    std::vector<Sequenced> sequenced;
    std::vector<std::uint32_t> altitudeWords;
};

TEST_F(Flight, ThreeWaypointsFlyByAndOverfly)
{
    const geo::TLatLon alpha = moved(Base, 90, 12);
    const geo::TLatLon bravo = moved(alpha, 30, 12);
    const geo::TLatLon charlie = moved(bravo, 120, 12);
    const geo::TLatLon dest = moved(charlie, 180, 12);
    plan::TFPLN overfly = waypoint("BRAVO", bravo.lat, bravo.lon);
    overfly.Overfly = true;
    setPlan({waypoint("ORIG", Base.lat, Base.lon), waypoint("ALPHA", alpha.lat, alpha.lon), overfly,
             waypoint("CHARL", charlie.lat, charlie.lon), waypoint("DEST", dest.lat, dest.lon)},
            1);
    fmgs.core.Ias = 200;
    fmgs.core.GroundSpeed = 240; // turn radius 240 / 188.4 NM, lead 15 s = 1 NM
    fmgs.core.Altitude = 8000;
    placeAircraft(moved(Base, 90, 1));
    headFor(alpha);

    fly([&] { return active() == 4 && distanceTo(4) < 0.5; }, 2000);

    ASSERT_EQ(sequenced.size(), 3u);
    const long double radius = 240 / 188.4L;
    // ALPHA: a 60 degree turn, anticipated by r tan 30 plus the lead.
    EXPECT_EQ(sequenced[0].index, 1);
    EXPECT_NEAR(sequenced[0].distanceNm, radius * std::tan(geo::degToRad(30.0L)) + 1, 0.15);
    // BRAVO is overflown: passed within a mile once abeam.
    EXPECT_EQ(sequenced[1].index, 2);
    EXPECT_LT(sequenced[1].distanceNm, 1);
    // CHARL: a 60 degree turn again.
    EXPECT_EQ(sequenced[2].index, 3);
    EXPECT_NEAR(sequenced[2].distanceNm, radius * std::tan(geo::degToRad(30.0L)) + 1, 0.15);
    for (const Sequenced& s : sequenced)
        EXPECT_EQ(element(static_cast<std::size_t>(s.index)).PassAltitude, 8000);
    EXPECT_FALSE(fmgs.cycle.PlanEndReached);
    EXPECT_LT(distanceTo(4), 0.5);
}

// A descent along a line of arrival points with the profile the map worker
// predicted: the cruise level at the top of descent (45 NM), STAR1 16,000 ft
// (60 NM), 10,000 ft at the FL100 point (75 NM), STAR2 8,000 ft (90 NM),
// APP1 3,000 ft (120 NM); the deceleration point at 113 NM. Once descending,
// the aircraft keeps 500 ft below the profile.
class Descent : public Flight
{
protected:
    Descent()
    {
        struct Point
        {
            const char* ident;
            long double nm;
            std::int32_t predicted, constraint;
            const char* kind;
            bool star, approach;
        };
        const Point points[] = {
            {"ORIG", 0, 35000, 0, "", false, false},
            {"CRZ1", 30, 35000, 0, "", false, false},
            {"STAR1", 60, 16000, 15000, "MIN", true, false},
            {"STAR2", 90, 8000, 7000, "MIN", true, false},
            {"APP1", 120, 3000, 3000, "EXACT", false, true},
            {"RWY", 130, 1000, 0, "", false, false},
        };
        std::vector<plan::TFPLN> elements;
        for (const Point& p : points) {
            predicted.push_back(p.predicted);
            const geo::TLatLon at = along(p.nm);
            plan::TFPLN e = waypoint(p.ident, at.lat, at.lon);
            e.PassAltitude = p.predicted;
            e.AltCstr = p.constraint;
            e.AltCstrKind = p.kind;
            e.StarPoint = p.star;
            e.ApprPoint = p.approach;
            elements.push_back(e);
        }
        // Slowing down at STAR1 ends the idle descent.
        elements[2].SpeedCstrKind = "MIN";
        auto& profile = elements[0].computed;
        profile.topOfDescent = {85, along(45).lat, along(45).lon, 2};
        profile.fl100 = {55, along(75).lat, along(75).lon, 3};
        profile.decel = {along(113).lat, along(113).lon, true, 4};
        setPlan(std::move(elements), 2);

        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        fmgs.cycle.FcuAltWindow = 2000;
        fmgs.cycle.FcuAltTarget = 35000;
        fmgs.cycle.FlightPhase = "CRZ";
        fmgs.cycle.FmaVerticalActive = "ALT";
        fmgs.cycle.FmaLateralActive = "NAV";
        fmgs.core.Ias = 250;
        fmgs.core.GroundSpeed = 300;
        fmgs.core.MagVar = 0;
    }
    static geo::TLatLon along(long double nm) { return moved(Base, 90, nm); }
    // What the map worker writes back between passes: a sequenced element
    // keeps the altitude it was passed at only until then.
    void publishPredictions()
    {
        for (std::size_t i = 0; i < predicted.size(); ++i)
            fmgs.fpln.ActiveFpln[i].PassAltitude = predicted[i];
    }
    // The profile altitude `nm` along the line.
    static long double profile(long double nm)
    {
        if (nm < 45) return 35000;
        if (nm < 60) return 16000 + (60 - nm) * 19000 / 15;
        if (nm < 75) return 10000 + (75 - nm) * 400;
        if (nm < 90) return 8000 + (90 - nm) * 2000 / 15;
        return 3000 + (120 - nm) * 5000 / 30;
    }
    static long double nmAlong(geo::TLatLon p)
    {
        return geo::GreatCircleDistance(Base.lat, Base.lon, p.lat, p.lon);
    }
    std::vector<std::int32_t> predicted;
};

TEST_F(Descent, ConstraintsHoldTheTargetAndTheDeviationFollowsTheProfile)
{
    const auto altitudeAt = [this](geo::TLatLon p) {
        return fmgs.cycle.FlightPhase == "CRZ" ? 35000 : profile(nmAlong(p)) - 500;
    };
    placeAircraft(along(40));
    fmgs.core.Altitude = 35000;
    headFor(at(element(2)));

    // Mid-leg samples of each case of the profile, with the descent path.
    struct Sample
    {
        long double nm;
        bool idlePath;
    };
    const Sample samples[] = {{52, true}, {70, false}, {82, false}, {105, false}};
    std::size_t next = 0;
    long double descentStart = 0;
    std::string phaseSeen;
    std::vector<std::string> phases;
    fly(
        [&] {
            if (fmgs.cycle.FlightPhase != phaseSeen) {
                phaseSeen = fmgs.cycle.FlightPhase;
                phases.push_back(phaseSeen);
                if (phaseSeen == "DES") descentStart = nmAlong(aircraft());
            }
            publishPredictions();
            if (next < std::size(samples) && nmAlong(aircraft()) >= samples[next].nm) {
                SCOPED_TRACE(testing::Message() << "at " << samples[next].nm << " NM");
                cycle.pass();
                EXPECT_NEAR(fmgs.cycle.VerticalDeviation, 500, 2);
                EXPECT_EQ(fmgs.cycle.IdlePath, samples[next].idlePath);
                EXPECT_EQ(fmgs.cycle.GeomPath, !samples[next].idlePath);
                ++next;
            }
            return active() == 5;
        },
        2000, altitudeAt);
    EXPECT_EQ(next, std::size(samples));

    // The descent starts abeam the top of descent, the approach abeam the
    // deceleration point.
    EXPECT_EQ(phases, (std::vector<std::string>{"CRZ", "DES", "APPR"}));
    EXPECT_NEAR(descentStart, 45, 1);
    EXPECT_EQ(fmgs.cycle.FcuAltTarget, 2000);
    // The cruise level, then the highest arrival constraint ahead, then the
    // FCU once all are passed.
    const std::vector<std::uint32_t> expected{cycle::altitudeWord(35000),
                                              cycle::altitudeWord(15000), cycle::altitudeWord(7000),
                                              cycle::altitudeWord(3000), cycle::altitudeWord(2000)};
    EXPECT_EQ(altitudeWords, expected);
    ASSERT_EQ(sequenced.size(), 3u);
}

} // namespace
