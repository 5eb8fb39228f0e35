// The ND client's share of a full frame, split at "##" and read part by part:
// the mode group, two 100-element plans with 10 holds each, 96 used traffic
// slots and the TCAS message (goal: 0.5 ms); and one display cycle tick on a
// full state in ARC mode. "allocs" counts heap allocations per iteration.

#include "bench/support/allocation_count.h"
#include "clients/nd/display_cycle.h"
#include "clients/nd/nd_reader.h"
#include "common/wire/nd_records.h"
#include "common/wire/overhead_records.h"
#include "common/wire/split.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Builds the plan both benchmarks use: fullFrame encodes it for the wire, DisplayCycleTick puts it
// straight into the client state. Positions step evenly from the first element, so with size 100
// the last one, WPT99, lies at 43 + 99 * 0.05 = 47.95 and 5 + 99 * 0.04 = 8.96. A negative size
// would become a huge count in the cast.
std::vector<plan::TFPLN> samplePlan(int size)
{
    std::vector<plan::TFPLN> plan(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k) {
        plan::TFPLN& p = plan[static_cast<std::size_t>(k)];
        p.Ident = "WPT" + std::to_string(k);
        p.Lat = 43 + k * 0.05L;
        p.Lon = 5 + k * 0.04L;
        p.AltCstr = 10000;
        p.AltCstrKind = "MIN";
        p.LegCourse = 42;
        p.LegDistance = 17;
    }
    return plan;
}

// Ten identical holds. Their fix ident matches no element of samplePlan, whose idents are all WPT
// and a number.
std::vector<plan::THold> sampleHolds()
{
    std::vector<plan::THold> holds(10);
    for (plan::THold& h : holds) {
        h.FixIdent = "OKTET";
        h.Turn = "R";
        h.InboundCourse = 270;
        h.FixLat = 43.5L;
        h.FixLon = 5.5L;
    }
    return holds;
}

std::string fullFrame()
{
    std::string frame;
    wire::appendOverheadElec(frame, {true, 1, true});
    wire::ModeNdOut m;
    m.NdMode = 4;
    m.NdRange = 80;
    m.FmaLateralActive = "NAV";
    m.IrsAligned = true;
    m.XtkText = "0.4R";
    wire::appendModeNdGroup(frame, m);
    // One plan serves both lists, so the active and secondary records carry the same content and
    // cost the same to read.
    const auto plan = samplePlan(100);
    wire::appendPlanRecords(frame, wire::kActivePlanList, plan);
    wire::appendPlanRecords(frame, wire::kSecondaryPlanList, plan);
    for (int slot = 0; slot < wire::kTrafficSlotCount; ++slot) {
        wire::TrafficOut t;
        t.Slot = slot;
        // Every fourth slot, from 0 to 92, is a TA: 24 of the 96, the other 72 being of the other
        // class.
        t.Class = slot % 4 == 0 ? wire::kTrafficTa : wire::kTrafficOther;
        t.X = 0.01L * slot;
        t.Y = -0.5L;
        t.Trend = wire::kTrendUp;
        t.Altitude = 35000;
        t.AltText = "+02";
        wire::appendTrafficRecord(frame, t);
    }
    wire::appendTcasFlagRecord(frame, {false, "", 1, 1, 0, 0});
    const auto holds = sampleHolds();
    wire::appendHoldRecords(frame, wire::kActiveHoldList, holds);
    wire::appendHoldRecords(frame, wire::kSecondaryHoldList, holds);
    frame += "#CONNECTED#fin#";
    return frame;
}

void ReadFullFrame(benchmark::State& state)
{
    const std::string frame = fullFrame();
    ndclient::NdClientScene scene;
    ndclient::NdClientState values;
    ndclient::NdReader reader(scene, values, false);
    std::vector<std::string_view> parts;
    // The split is inside the timed work, not just the reading. The parts are views into frame, so
    // frame must stay alive and unchanged while they are read; parts is declared outside so that
    // its storage can carry over between calls.
    const auto readAll = [&] {
        wire::SplitMessageParts(frame, wire::Incomplete::Blank, parts);
        for (std::string_view part : parts)
            if (!part.empty()) reader.readPart(part);
    };
    // Runs before the count is taken, so first-time growth stays out of "allocs". Each timed read
    // then repeats a frame the client already holds.
    readAll();
    const long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        readAll();
        benchmark::DoNotOptimize(values.ActiveFpln.data());
        ++frames;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, frames);
    // The length of one frame, not a rate or a total over the iterations.
    state.counters["bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(ReadFullFrame)->Unit(benchmark::kMicrosecond);

void DisplayCycleTick(benchmark::State& state)
{
    ndclient::NdClientScene scene;
    ndclient::NdClientState s;
    s.CaptainSidePowered = true;
    s.IrsAligned = true;
    s.NdMode = 4;
    s.NdRange = 80;
    s.Selector1Position = 2;
    s.Selector2Position = 0;
    s.GroundSpeed = 450;
    s.LateralVelocity = 12;
    s.AircraftLat = 43.2L;
    s.AircraftLon = 5.1L;
    s.Nav1FreqText = "110.90";
    s.Vor1DmeText = "12.3 NM";
    s.Adf2Freq = 375.5L;
    s.ActiveFpln = samplePlan(100);
    s.FplnAct = 3;
    ndclient::NdDisplayCycle cycle(scene);
    const ndclient::NdDisplayCycle::Send send = [](std::string_view) { return true; };
    const ndclient::NdDisplayCycle::StartMap start = [](std::int32_t) {};
    cycle.tick(s, false, send, start);
    const long before = benchsupport::allocationCount();
    long ticks = 0;
    // The loop itself changes nothing in s between ticks, so no new input arrives from one tick to
    // the next.
    for (auto _ : state) {
        cycle.tick(s, false, send, start);
        ++ticks;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, ticks);
}
BENCHMARK(DisplayCycleTick)->Unit(benchmark::kMicrosecond);

} // namespace
