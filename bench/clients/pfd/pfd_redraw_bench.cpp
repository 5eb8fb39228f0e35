// One PFD redraw pass with the steps built so far, on cruise values (270 kt,
// FL350, a climb trend, a managed range, FD and AP1 on, the IRS aligned), and
// one offscreen paint of the picture at the design size 822 x 761 after it.
// The heading turns a little each pass, so the 108 heading labels, 216 ticks
// and 32 horizon ticks move every time. "allocs" counts heap allocations per
// pass.

#include "bench/support/allocation_count.h"
#include "clients/pfd/pfd_client.h"
#include "platform/scene/renderer.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "pfd_redraw_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

void cruise(pfd::PfdClient& client)
{
    pfd::PfdFrameValues& f = client.frame();
    f.CaptainDisplayPower = true;
    f.FlightPhase = "CRZ";
    f.FmaLateralActive = "NAV";
    f.FmaVerticalActive = "DES";
    f.ThrLeverCl = f.IdlePath = true;
    f.ApSpeedTarget = 280;
    f.ApAltitudeTarget = 350;
    f.TransitionAltitude = 18000;
    f.ApproachTransitionAltitude = 18000;
    f.BaroStd = true;
    f.FlapSpeedLimits = {230, 215, 200, 185, 177};
    f.Vle = 280;
    f.IrsAligned = true;
    f.FdOn = true;
    f.HdgVsMode = true;
    f.Ap1Engaged = true;
    f.AthrArmed = f.AthrActive = f.AthrSpeedMode = true;
    f.CruiseFlightLevel = 350;
    f.ApHeadingTarget = 280;
    pfd::PfdSimValues& s = client.sim();
    s.Ias = 270;
    s.Mach = 0.785;
    s.Altitude = 35000;
    s.VerticalSpeed = -1250;
    s.SpeedTrend = 0.8;
    s.BarberPoleSpeed = 340;
    s.GreenDotSpeed = 250;
    s.StallSpeedClean = 150;
    s.GearUp = true;
    s.RadioAltitude = 35000;
    s.MagneticHeading = 270;
    s.GroundSpeed = 450;
    s.SideVelocity = 5;
    s.AttitudePitch = -2.5;
    s.AttitudeBank = 3;
    s.DmeDistance = 12.7;
}

// A slow turn, wrapping at north as the heading step does.
void turn(pfd::PfdSimValues& s)
{
    s.MagneticHeading = s.MagneticHeading >= 359 ? 0 : s.MagneticHeading + 0.1;
}

void RedrawPass(benchmark::State& state)
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    pfd::PfdClient client(clock, link, false);
    cruise(client);
    client.pass().run();
    const long before = benchsupport::allocationCount();
    long passes = 0;
    for (auto _ : state) {
        turn(client.sim());
        client.pass().run();
        benchmark::ClobberMemory();
        ++passes;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, passes);
}
BENCHMARK(RedrawPass);

void OffscreenPaint(benchmark::State& state)
{
    ensureApp();
    timing::ManualClock clock;
    simlink::MemoryLink link;
    pfd::PfdClient client(clock, link, false);
    cruise(client);
    client.pass().run();
    scene::Renderer renderer;
    const scene::Node* roots[] = {client.pfdScene().GLDummyCube1};
    const scene::Camera camera =
        pfd::pfdCamera(*client.pfdScene().GLDummyCube1, pfd::kDesignSceneScale);
    for (auto _ : state) {
        // A pass between paints, so the picture is drawn anew each time.
        turn(client.sim());
        client.pass().run();
        QImage img =
            renderer.renderImage(roots, camera, {pfd::kDesignWidth, pfd::kDesignHeight}, {});
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["reused"] = static_cast<double>(renderer.picturesReused());
}
BENCHMARK(OffscreenPaint)->Unit(benchmark::kMillisecond);

} // namespace
