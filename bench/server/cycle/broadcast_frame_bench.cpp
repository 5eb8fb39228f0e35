// The broadcast frame built into the buffer a pass reuses, "bytes" its size:
// in cruise with empty plans and no traffic, and with two 100-element plans,
// 10 holds each and all 96 traffic slots used and shown. And one pass of the
// flight mode annunciator on an ILS approach, its busiest case.

#include "server/cycle/broadcast_frame.h"
#include "server/cycle/flight_mode_annunciator.h"
#include "tests/support/full_frame.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Times cycle::buildFrame and cycle::DrawFma on a hand-filled model::Fmgs, with no simulator link
// or input/output pass. cruise() sets the base state of all three benchmarks and each one adds its
// own on top, so a change here moves every figure. The frame benchmarks bind the screen and ND
// objects once, after the model is filled, then build into the same string on each iteration.
void cruise(model::Fmgs& fmgs)
{
    cycle::State& c = fmgs.cycle;
    c.FlightPhase = "CRZ";
    c.FmaVerticalActive = "ALT";
    c.FmaLateralActive = "NAV";
    c.FcuSpeedText = "---";
    c.FcuHeadingText = "---";
    c.FcuAltitudeText = "35000";
    c.FcuVsText = "-----";
    c.FcuBaroText = "STd ";
    c.Ap1Engaged = c.FdOn = true;
    c.NdRange = 80;
    c.VerticalDeviation = -123.4L;
    c.SpeedLowerLimit = 211.37L;
    core::State& s = fmgs.core;
    s.AthrArmed = s.AthrActive = s.AthrMachHold = true;
    s.ApSpeedTarget = 271.6L;
    s.ApHeadingTarget = 123.4L;
    s.ApAltitudeTarget = 350;
    s.FlapSpeedLimits = {230, 215, 200, 185, 177};
    s.FlapsPositions = {0, 0, 10, 15, 20, 40};
    s.SlatsPositions = {0, 18, 18, 22, 22, 27};
    s.Vle = 280;
    fmgs.fpln.ActiveInitA.CruiseFl = 350;
    fmgs.fpln.ActiveInitA.IrsAligned = true;
}

void BuildFrame(benchmark::State& state)
{
    model::Fmgs fmgs;
    cruise(fmgs);
    const cycle::McduScreen screen = cycle::bindMcduScreen(fmgs);
    const cycle::NdFrameObjects nd = cycle::bindNdFrameObjects(fmgs);
    // Declared outside the loop so that storage grown by one iteration can be reused by the next;
    // inside it, every iteration would also time the buffer's growth.
    std::string frame;
    for (auto _ : state) {
        cycle::buildFrame(fmgs, nd, screen, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    // The size of the last frame built, not a sum over the iterations.
    state.counters["bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BuildFrame);

void BuildFrameWithPlansAndTraffic(benchmark::State& state)
{
    model::Fmgs fmgs;
    cruise(fmgs);
    // Added on top of cruise(), so the gap to BuildFrame is the cost of what this call fills in.
    testsupport::fillPlansAndTraffic(fmgs);
    const cycle::McduScreen screen = cycle::bindMcduScreen(fmgs);
    const cycle::NdFrameObjects nd = cycle::bindNdFrameObjects(fmgs);
    std::string frame;
    for (auto _ : state) {
        cycle::buildFrame(fmgs, nd, screen, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BuildFrameWithPlansAndTraffic);

void DrawFmaOnIlsApproach(benchmark::State& state)
{
    model::Fmgs fmgs;
    cruise(fmgs);
    // Replaces the phase and modes set by cruise(); the engaged autopilot and active autothrust
    // stay.
    fmgs.cycle.FlightPhase = "APPR";
    fmgs.cycle.FmaVerticalActive = "G/S";
    fmgs.cycle.FmaLateralActive = "LOC";
    fmgs.cycle.ApprArmed = true;
    fmgs.fpln.ActiveArrival.ApprName = "ILS26L";
    fmgs.fpln.ActiveArrival.IlsApproach = true;
    fmgs.fpln.ActivePerf.mdaFt = -999;
    fmgs.fpln.ActivePerf.dhFt = 200;
    fmgs.core.GsCaptured = fmgs.core.LocCaptured = true;
    // 100 above the dhFt of 200, so the height is not yet reached.
    fmgs.core.RadioAltitude = 300;
    cycle::FmaStrip strip(fmgs.scene);
    for (auto _ : state)
        cycle::DrawFma(fmgs, strip);
}
BENCHMARK(DrawFmaOnIlsApproach);

} // namespace
