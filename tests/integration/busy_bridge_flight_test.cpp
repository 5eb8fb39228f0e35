// The real fmgs-server flying the test aircraft on its offset space, beside
// a bridge that holds the space's lock 45 ms of every 49 ms: the laws'
// commands then reach the simulator in bursts seconds apart and stand there
// meanwhile. Each busy flight is flown beside the same flight on a free
// space, at the same time, and must fly as it does.

#include "server/model/radio_offsets.h"
#include "tests/support/crew_link.h"
#include "tests/support/lock_holder.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"
#include "tests/support/space_aircraft.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::SpaceAircraft;
using test_support::TestAircraft;
using testsupport::Crew;
using testsupport::LockHolder;
using testsupport::waitFor;

// One needle dot: full scale (127) is two dots.
constexpr double kDot = 63.5;

// What the aircraft did at one step.
struct Sample
{
    double seconds = 0;
    TestAircraft::State s;
    int loc = 0, gs = 0;
    bool beams = false;
    std::uint16_t nav1 = 0; // the frequency tuned, as the simulator's word holds it
    bool master = false;    // the simulator's autopilot flies (else the controls)
};

// The sample Nice runway 04L (threshold, course true with no variation,
// length) and its ILS: the glide path meets the runway 1,000 ft past the
// threshold, and the test aircraft's transmitters stand 1 NM further on, so
// the beams are received down to the runway.
constexpr double kNiceLat = 43.651712, kNiceLon = 7.203957, kNiceCourse = 44;
constexpr double kNiceLengthFt = 8433, kNiceHalfWidthFt = 74, kTouchdownZoneFt = 1000;
constexpr double kBeyondFt = 6076;
constexpr double kFtPerNm = 6076.12;

// North and east (NM) of `along` NM down the course and `right` NM right of it
// from the threshold.
std::pair<double, double> onNice04L(double along, double right)
{
    const double c = kNiceCourse * std::numbers::pi / 180;
    return {along * std::cos(c) - right * std::sin(c), along * std::sin(c) + right * std::cos(c)};
}
double latOf(double north)
{
    return kNiceLat + north / TestAircraft::kNmPerDegLat;
}
double lonOf(double east)
{
    return kNiceLon +
           east / (TestAircraft::kNmPerDegLat * std::cos(kNiceLat * std::numbers::pi / 180));
}
// Feet down the course from the threshold and right of the centreline.
std::pair<double, double> fromThreshold(const TestAircraft::State& s)
{
    const double north = (s.lat - kNiceLat) * TestAircraft::kNmPerDegLat;
    const double east = (s.lon - kNiceLon) * TestAircraft::kNmPerDegLat *
                        std::cos(kNiceLat * std::numbers::pi / 180);
    const double c = kNiceCourse * std::numbers::pi / 180;
    return {(north * std::cos(c) + east * std::sin(c)) * kFtPerNm,
            (east * std::cos(c) - north * std::sin(c)) * kFtPerNm};
}

// The server and the test aircraft on a space of their own, a crew at the
// FCU and MCDU, and the lock holder when the bridge is busy.
class Flight
{
public:
    explicit Flight(std::string name) : name(std::move(name)) {}
    ~Flight()
    {
        // Before the samples it records into go.
        if (flying) flying->stop();
    }
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;

    // Started in toy mode at `altitudeFt`, `ias` kt, heading `headingTrue`,
    // at `lat`/`lon`, the levers in CL with the autothrust armed, AP1 off.
    bool start(double altitudeFt, double ias, double headingTrue, double lat, double lon,
               std::optional<TestAircraft::Ils> ils = {})
    {
        if (!server.loadScenario(SIM_OFFSETS,
                                 A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt") ||
            !server.copySampleAircraft(A320_SOURCE_DIR))
            return false;
        std::error_code ec;
        std::filesystem::copy(A320_SOURCE_DIR "/data/sample/navdata",
                              server.home.filePath("navdata").toStdString(),
                              std::filesystem::copy_options::recursive, ec);
        const auto altitudeWord =
            static_cast<long long>(std::llround(altitudeFt / 3.2808399 * 65536));
        // The Mach the test aircraft does not write, near enough.
        const double mach = ias * (1 + 0.02 * altitudeFt / 1000) / 661.5;
        // The simulator's heading hold on the aircraft's heading, not the
        // scenario's: a loaded machine may start the server seconds late.
        const long headingWord = std::lround(headingTrue * 65536 / 360) % 65536;
        const std::string fragment = server.home.filePath("start.txt").toStdString();
        std::ofstream(fragment) << "0x0E90 u16 0\n"    // no wind
                                << "0x0810 s32 1\n"    // autothrust armed
                                << "0x332E s16 8000\n" // levers in CL
                                << "0x07D4 u32 " << altitudeWord << "\n"
                                << "0x07CC u16 " << headingWord << "\n"
                                << "0x07E2 u16 " << std::lround(ias) << "\n"
                                << "0x07E4 s32 0\n" // speed, not Mach
                                << "0x11C6 u16 " << std::lround(mach * 20480) << "\n"
                                << "0x07E8 s32 " << std::lround(mach * 65536) << "\n";
        if (!server.runSimOffsets(SIM_OFFSETS, {"load", QString::fromStdString(fragment)}))
            return false;
        flying = std::make_unique<SpaceAircraft>(server.space());
        if (!flying->opened()) return false;
        auto& a = flying->aircraft;
        a.s.onGround = false;
        a.s.groundFt = 0;
        a.s.magVar = 0;
        a.s.altitudeFt = altitudeFt;
        a.s.ias = ias;
        a.s.headingTrue = headingTrue;
        a.s.pitchUpDeg = a.angleOfAttack();
        a.s.n1 = 60;
        a.s.lat = lat;
        a.s.lon = lon;
        a.ils = ils;
        if (!flying->exchange()) return false;
        flying->start([this] { record(); });
        server.logFile = server.home.filePath("server.log");
        return server.start(FMGS_SERVER) && crew.connect(server.port);
    }

    void busy(bool on)
    {
        if (on && !holder) holder = std::make_unique<LockHolder>(server.space());
        if (!on && holder) {
            holder->stop();
            holder.reset();
        }
    }

    std::vector<Sample> samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }
    Sample last() const
    {
        std::lock_guard lock(mutex_);
        return samples_.empty() ? Sample{} : samples_.back();
    }
    bool landed() const
    {
        std::lock_guard lock(mutex_);
        return touchdown_.has_value();
    }
    // The step that met the ground, with the V/S it came down at.
    std::optional<Sample> touchdown() const
    {
        std::lock_guard lock(mutex_);
        return touchdown_;
    }

    std::string name;
    testsupport::ServerProcess server;
    Crew crew;
    std::unique_ptr<SpaceAircraft> flying;
    std::unique_ptr<LockHolder> holder;

private:
    // On the aircraft's thread, after each exchange.
    void record()
    {
        Sample x;
        x.seconds = flying->seconds;
        x.s = flying->aircraft.s;
        x.loc = flying->link.get<std::int8_t>(model::LocNeedleOffset);
        x.gs = flying->link.get<std::int8_t>(model::GsNeedleOffset);
        x.beams = flying->link.get<std::int8_t>(model::Nav1ToFromOffset) != 0;
        x.nav1 = flying->link.get<std::uint16_t>(model::Nav1BcdOffset);
        x.master = flying->link.get<std::int32_t>(model::ApMasterOffset) != 0;
        std::lock_guard lock(mutex_);
        // Within a foot: the simulator's V/S hold comes down onto its altitude
        // word, the ground, through a last step that may leave a trace above it.
        if (!touchdown_ && !samples_.empty() && x.s.altitudeFt - x.s.groundFt < 1) {
            touchdown_ = x;
            touchdown_->s.vsFpm = samples_.back().s.vsFpm;
        }
        samples_.push_back(x);
    }

    mutable std::mutex mutex_;
    std::vector<Sample> samples_;
    std::optional<Sample> touchdown_;
};

// A speed window showing `kt`, give or take the little the aircraft's speed
// moved before the server's first read took it.
bool near(const std::string& window, int kt)
{
    return window.size() == 3 && std::isdigit(static_cast<unsigned char>(window[0])) &&
           std::abs(std::atoi(window.c_str()) - kt) <= 3;
}

// Runs the event loop for `ms`, so every crew's socket is served.
void wait(std::chrono::milliseconds ms)
{
    waitFor([] { return false; }, static_cast<int>(ms.count()));
}

// The FCU key `key` pressed on every flight.
void pressAll(std::vector<std::unique_ptr<Flight>>& flights, const char* key)
{
    for (auto& f : flights)
        f->crew.press(key);
}

// Flies until `done` holds for every flight or `ms` pass, with `each` run
// between looks; then every bridge ends, so the samples stand still.
void flyUntilAll(std::vector<std::unique_ptr<Flight>>& flights, const std::function<void()>& each,
                 const std::function<bool(const Flight&)>& done, int ms)
{
    waitFor(
        [&] {
            each();
            return std::all_of(flights.begin(), flights.end(),
                               [&](const auto& f) { return done(*f); });
        },
        ms);
    for (auto& f : flights)
        f->busy(false);
}

// The ILS approach to Nice 04L as a crew flies it: 8 NM out on the centreline
// at 2,000 ft and 180 kt, AP1 on, the destination and ILS04L entered on the
// MCDU (which tunes NAV1), LOC then APPR; the glide path met from below.
// Flown on a free space, under the busy bridge from before the crew's first
// key on, and under it from the glide path's capture on.
TEST(BusyBridgeFlight, AnIlsApproachLandsOnTheRunwayAsOnAFreeSpace)
{
    testsupport::ensureCoreApplication();
    enum Busy { Free, FromStart, FromGsCapture };
    const char* names[] = {"free space", "busy from the start", "busy from G/S capture"};
    std::vector<std::unique_ptr<Flight>> flights;
    const auto [north, east] = onNice04L(-8, 0);
    const auto [tn, te] = onNice04L((kTouchdownZoneFt + kBeyondFt) / kFtPerNm, 0);
    const TestAircraft::Ils ils{.lat = latOf(tn),
                                .lon = lonOf(te),
                                .courseTrue = kNiceCourse,
                                .pathDeg = 3,
                                .elevationFt = -kBeyondFt * std::tan(3 * std::numbers::pi / 180)};
    for (const char* name : names) {
        flights.push_back(std::make_unique<Flight>(name));
        ASSERT_TRUE(flights.back()->start(2000, 180, kNiceCourse, latOf(north), lonOf(east), ils))
            << name;
    }
    for (auto& f : flights)
        ASSERT_TRUE(waitFor([&] { return f->crew.shown().AltitudeText == "02000"; }, 90000))
            << f->name << ": " << f->crew.shown().SpeedText << " " << f->crew.shown().AltitudeText;
    // The bridge busy before the crew's first key: ILS04L is entered, and
    // NAV1 tuned, through it.
    flights[FromStart]->busy(true);
    pressAll(flights, "AP1");
    wait(2s);
    const auto mcdu = [&](const std::function<void(Crew&)>& key) {
        for (auto& f : flights)
            key(f->crew);
        wait(300ms);
    };
    mcdu([](Crew& c) { c.pressMcdu("INIT"); });
    for (const int key : std::initializer_list<int>{'L', 'F', 'P', 'G', 111, 'L', 'F', 'M', 'N'})
        mcdu([key](Crew& c) { c.typeMcdu(key); });
    // FROM/TO, the plan, LAT REV at the destination, ARRIVAL, ILS04L, NIZ1A,
    // INSERT*.
    for (const char* key : {"RSK1", "FPLN", "LSK6", "RSK1", "LSK3", "LSK3", "RSK6"})
        mcdu([key](Crew& c) { c.pressMcdu(key); });
    for (auto& f : flights)
        ASSERT_TRUE(waitFor([&] { return f->last().nav1 == 0x0995; }, 90000))
            << f->name << ": NAV1 on 109.95";
    pressAll(flights, "LOC");
    wait(1s);
    pressAll(flights, "APPR");

    // Whatever the simulator's altitude hold is given meanwhile, the FCU
    // window keeps the altitude the crew set.
    std::vector<std::string> otherAltitudeShown(flights.size());
    flyUntilAll(
        flights,
        [&] {
            // The glide path flown down on the elevator, the simulator's
            // autopilot off.
            const Sample x = flights[FromGsCapture]->last();
            if (!x.master && x.s.altitudeFt < 1990) flights[FromGsCapture]->busy(true);
            for (std::size_t k = 0; k < flights.size(); ++k)
                if (const std::string shown = flights[k]->crew.shown().AltitudeText;
                    shown != "02000" && otherAltitudeShown[k].empty())
                    otherAltitudeShown[k] = shown;
        },
        [](const Flight& f) { return f.landed(); }, 260000);

    double freeBank = 0, freeLeastVs = 0, freeAlong = 0;
    for (std::size_t k = 0; k < flights.size(); ++k) {
        const Flight& f = *flights[k];
        SCOPED_TRACE(f.name);
        const auto samples = f.samples();
        const auto touchdown = f.touchdown();
        ASSERT_TRUE(touchdown) << "never reached the ground; last at " << f.last().s.altitudeFt
                               << " ft";
        const auto [along, right] = fromThreshold(touchdown->s);
        double bank = 0, pitchLow = 90, pitchHigh = -90, leastVs = 0, lowestGs = 127;
        bool gsCaptured = false;
        std::optional<Sample> at[3];
        const double heights[3] = {1000, 500, 200};
        for (const Sample& x : samples) {
            if (x.seconds >= touchdown->seconds) break;
            const double radio = x.s.altitudeFt - x.s.groundFt;
            bank = std::max(bank, std::fabs(x.s.bankLeftDeg));
            if (x.beams && std::abs(x.gs) < 20) gsCaptured = true;
            if (gsCaptured && x.beams && radio > 100) lowestGs = std::min<double>(lowestGs, x.gs);
            for (int h = 0; h < 3; ++h)
                if (!at[h] && radio <= heights[h]) at[h] = x;
            if (radio < 1000) {
                pitchLow = std::min(pitchLow, x.s.pitchUpDeg);
                pitchHigh = std::max(pitchHigh, x.s.pitchUpDeg);
                leastVs = std::min(leastVs, x.s.vsFpm);
            }
        }
        std::printf("%s: touchdown %.0f ft past the threshold, %.0f ft right, at %.0f ft/min; "
                    "max bank %.1f; below 1,000 ft pitch %.1f to %.1f, least V/S %.0f; lowest G/S "
                    "needle %.2f dot\n",
                    f.name.c_str(), along, right, touchdown->s.vsFpm, bank, pitchLow, pitchHigh,
                    leastVs, lowestGs / kDot);
        for (int h = 0; h < 3; ++h)
            if (at[h])
                std::printf("  at %.0f ft: LOC %.2f dot, G/S %.2f dot\n", heights[h],
                            at[h]->loc / kDot, at[h]->gs / kDot);
        EXPECT_GE(along, 0);
        EXPECT_LE(along, kNiceLengthFt);
        EXPECT_LE(std::fabs(right), kNiceHalfWidthFt);
        EXPECT_GE(lowestGs, -kDot) << "more than a dot below the glide path";
        EXPECT_EQ(otherAltitudeShown[k], "") << "the FCU altitude window left 02000";
        for (int h = 0; h < 2; ++h) {
            ASSERT_TRUE(at[h]);
            EXPECT_LE(std::abs(at[h]->loc), kDot) << "LOC at " << heights[h] << " ft";
            EXPECT_LE(std::abs(at[h]->gs), kDot) << "G/S at " << heights[h] << " ft";
        }
        if (k == Free) {
            freeBank = bank;
            freeLeastVs = leastVs;
            freeAlong = along;
            continue;
        }
        EXPECT_LE(bank, freeBank + 5);
        EXPECT_GE(leastVs, freeLeastVs - 500);
        // The bridge's free moments carry every pass's exchange: the modes
        // are flown as shown, and the aircraft lands where the free one does.
        EXPECT_NEAR(along, freeAlong, 300);
    }
}

// A climb from 5,000 ft and 200 kt to 8,300 ft (AP1 on, the levers in CL
// with the autothrust), flown on a free space and under
// the busy bridge from 5 s before the keys, the bridge ending 16 s and 33 s into the
// climb. No climb ever sinks; once the bridge ends the elevator law takes over
// without pitching beyond the free climb or dipping, and the capture flies a
// normal rate.
TEST(BusyBridgeFlight, AClimbHandedBackToTheElevatorFliesAsOnAFreeSpace)
{
    testsupport::ensureCoreApplication();
    const double endsAt[] = {0, 16, 33};
    std::vector<std::unique_ptr<Flight>> flights;
    for (const double end : endsAt) {
        flights.push_back(std::make_unique<Flight>(
            end == 0 ? std::string("free space") : "busy for " + std::to_string(int(end)) + " s"));
        ASSERT_TRUE(flights.back()->start(5000, 200, 90, 49.0, 2.0));
    }
    for (auto& f : flights)
        ASSERT_TRUE(waitFor([&] {
            return near(f->crew.shown().SpeedText, 200) && f->crew.shown().AltitudeText == "05000";
        })) << f->name
            << ": " << f->crew.shown().SpeedText << " " << f->crew.shown().AltitudeText;
    pressAll(flights, "AP1");
    wait(10s);
    // The bridge busy a while before the keys, so the climb begins on a link
    // already known to miss its exchanges.
    for (std::size_t k = 1; k < flights.size(); ++k)
        flights[k]->busy(true);
    wait(5s);
    std::vector<double> keysAt;
    for (auto& f : flights)
        keysAt.push_back(f->last().seconds);
    // 1,000 ft a press, then 100 ft a press.
    for (const char* key : {"ALT+", "ALT+", "ALT+", "ALTcent", "ALT+", "ALT+", "ALT+"}) {
        pressAll(flights, key);
        wait(100ms);
    }
    const auto level = [](const Flight& f) {
        const Sample x = f.last();
        return std::fabs(x.s.altitudeFt - 8300) < 20 && std::fabs(x.s.vsFpm) < 100;
    };
    flyUntilAll(
        flights,
        [&] {
            for (std::size_t k = 1; k < flights.size(); ++k)
                if (flights[k]->last().seconds - keysAt[k] >= endsAt[k]) flights[k]->busy(false);
        },
        level, 200000);

    double freePitch = 0, freeAt8250 = 0, freeClimbing = 0;
    for (std::size_t k = 0; k < flights.size(); ++k) {
        const Flight& f = *flights[k];
        SCOPED_TRACE(f.name);
        double pitch = -90, leastVs = 1e9, lowest = 1e9, at8250 = -1, climbing = -1;
        std::string each;
        double nextSecond = 0;
        for (const Sample& x : f.samples()) {
            const double t = x.seconds - keysAt[k];
            if (t < 0) continue;
            pitch = std::max(pitch, x.s.pitchUpDeg);
            leastVs = std::min(leastVs, x.s.vsFpm);
            lowest = std::min(lowest, x.s.altitudeFt);
            if (at8250 < 0 && x.s.altitudeFt >= 8250) at8250 = t;
            if (climbing < 0 && x.s.vsFpm >= 500) climbing = t;
            if (t >= nextSecond) {
                char line[48];
                std::snprintf(line, sizeof line, " %.1f/%.0f", x.s.pitchUpDeg, x.s.vsFpm);
                each += line;
                nextSecond += 1;
            }
        }
        std::printf("%s: climbing (500 ft/min) at %.1f s, max pitch %.1f, least V/S %.0f, lowest "
                    "%.0f ft, 8,250 ft at %.0f s; pitch/V/S each second:%s\n",
                    f.name.c_str(), climbing, pitch, leastVs, lowest, at8250, each.c_str());
        EXPECT_TRUE(level(f)) << "levelled at 8,300 ft";
        EXPECT_GE(leastVs, -50) << "a climb sank";
        EXPECT_GE(lowest, 4995);
        if (k == 0) {
            freePitch = pitch;
            freeAt8250 = at8250;
            freeClimbing = climbing;
            continue;
        }
        // CLB shown is CLB flown, at once, as on the free space.
        EXPECT_GE(climbing, 0);
        EXPECT_LE(climbing, freeClimbing + 1);
        // Nor does it pitch beyond the free climb: one that flew its last
        // elevator command through seconds of missed exchanges pitched 3 to 5
        // degrees beyond.
        EXPECT_LE(pitch, freePitch + 2.5);
        EXPECT_LE(at8250, freeAt8250 + 5);
    }
}

} // namespace
