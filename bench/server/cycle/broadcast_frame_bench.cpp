// The broadcast frame built into the buffer a pass reuses, "bytes" its size:
// in cruise with empty plans and no traffic, and with two 100-element plans,
// 10 holds each and all 96 traffic slots used and shown. And one pass of the
// flight mode annunciator on an ILS approach, its busiest case.

#include "server/cycle/broadcast_frame.h"
#include "server/cycle/flight_mode_annunciator.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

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
    std::string frame;
    for (auto _ : state) {
        cycle::buildFrame(fmgs, nd, screen, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BuildFrame);

void fillPlan(std::vector<plan::TFPLN>& plan, std::vector<plan::THold>& holds)
{
    plan.resize(100);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        plan::TFPLN& p = plan[i];
        p.Ident = "WPT" + std::to_string(i);
        p.Lat = 45.123456789L + static_cast<long double>(i) / 100;
        p.Lon = 2.987654321L + static_cast<long double>(i) / 50;
        p.LegCourse = 123.456L;
        p.LegDistance = 12.34L;
        p.SpeedCstr = i % 3 == 0 ? 250 : 0;
        p.SpeedCstrKind = i % 3 == 0 ? "MAX" : "";
        p.AltCstr = i % 2 == 0 ? 12000 : 0;
        p.AltCstrKind = i % 2 == 0 ? "MIN" : "";
    }
    plan[0].computed.topOfDescent = {123.456789L, 45.5L, 3.25L, 40};
    plan[0].computed.levelOff = {23.45L, 45.2L, 3.1L};
    plan[0].computed.decel = {46.1L, 4.9L, true, 90};
    holds.resize(10);
    for (std::size_t h = 0; h < holds.size(); ++h) {
        holds[h].FixIdent = "WPT" + std::to_string(h * 9);
        holds[h].Turn = "R";
        holds[h].FixLat = 45.5L;
        holds[h].FixLon = 3.5L;
        for (plan::PatternPoint& c : holds[h].PatternPoints)
            c = {45.51234567L, 3.51234567L};
    }
}

void BuildFrameWithPlansAndTraffic(benchmark::State& state)
{
    model::Fmgs fmgs;
    cruise(fmgs);
    fillPlan(fmgs.fpln.ActiveFpln, fmgs.fpln.ActiveHolds);
    fillPlan(fmgs.fpln.SecondaryFpln, fmgs.fpln.SecondaryHolds);
    const nd::NdPools& pools = fmgs.ndmap.Pools;
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        fmgs.cycle.TrafficUsed[i] = true;
        fmgs.cycle.TrafficAlt[i] = 30000 + 25 * static_cast<long double>(i);
        scene::Node* symbol = i % 2 ? static_cast<scene::Node*>(pools.TcasOtherSymbols[i])
                                    : static_cast<scene::Node*>(pools.TcasTaSymbols[i]);
        symbol->visible = true;
        symbol->position = {-0.05f, 0.1f * static_cast<float>(i % 12),
                            0.3f * static_cast<float>(i / 12) - 1.1f};
        pools.TcasAltTexts[i]->text = "+12";
        pools.TcasUpArrows[i]->visible = i % 3 == 0;
    }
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
    fmgs.cycle.FlightPhase = "APPR";
    fmgs.cycle.FmaVerticalActive = "G/S";
    fmgs.cycle.FmaLateralActive = "LOC";
    fmgs.cycle.ApprArmed = true;
    fmgs.fpln.ActiveArrival.ApprName = "ILS26L";
    fmgs.fpln.ActiveArrival.IlsApproach = true;
    fmgs.fpln.ActivePerf.mdaFt = -999;
    fmgs.fpln.ActivePerf.dhFt = 200;
    fmgs.core.GsCaptured = fmgs.core.LocCaptured = true;
    fmgs.core.RadioAltitude = 300;
    cycle::FmaStrip strip(fmgs.scene);
    for (auto _ : state)
        cycle::DrawFma(fmgs, strip);
}
BENCHMARK(DrawFmaOnIlsApproach);

} // namespace
