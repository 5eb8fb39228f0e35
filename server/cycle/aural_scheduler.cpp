/*
 * Turns the ground-proximity state, the TCAS advisories and the call-out value into spoken
 * samples. startOrStop marks a cycle active and starts the repeat timer; repeatTick then chooses
 * the sample from the alert state, plays it and arms the timers for what follows; endCycle clears
 * the active flags, which lets startOrStop begin another cycle. AlertStep holds the progress
 * within an alert of several samples, and TcasAuralLatch remembers that an advisory was spoken.
 * The retard series runs on its own timer, outside the cycle that started it.
 */
#include "server/cycle/aural_scheduler.h"

#include "platform/text/numbers.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>

// Debug output off unless asked for ("a320.aural.debug=true").
Q_LOGGING_CATEGORY(auralLog, "a320.aural", QtInfoMsg)

namespace cycle {

namespace {

// Either advisory is announced: the map worker may raise a resolution
// advisory without a traffic advisory.
bool trafficAdvisory(const ndmap::State& m)
{
    return m.TaActive || m.RaActive;
}

} // namespace

int calloutSample(std::int32_t calloutValue)
{
    // The order must match the sample indexes, since the position is added to Callout2500: 500 is
    // at position 3 and gives 11, 10 is at position 12 and gives 20, just below HundredAbove.
    static constexpr std::array<std::int32_t, 13> Heights{2500, 2000, 1000, 500, 400, 300, 200,
                                                          100,  50,   40,   30,  20,  10};
    for (std::size_t i = 0; i < Heights.size(); ++i)
        if (Heights[i] == calloutValue) return aural::Callout2500 + static_cast<int>(i);
    if (calloutValue == -100) return aural::HundredAbove;
    if (calloutValue == -200) return aural::Minimum;
    return -1;
}

AuralScheduler::AuralScheduler(model::Fmgs& fmgs, audio::SampleLibrary& samples,
                               timing::Clock& clock)
    : fmgs_(fmgs), samples_(samples),
      repeatTimer_(
          clock, 1000, [this] { repeatTick(); }, "auralRepeatTimer"),
      endTimer_(
          clock, 1000, [this] { endCycle(); }, "auralEndTimer"),
      calloutRepeatDelayTimer_(
          clock, 4000,
          [this] {
              fmgs_.cycle.CalloutRepeatEnabled = true;
              calloutRepeatDelayTimer_.stop();
          },
          "calloutRepeatDelayTimer"),
      retardTimer_(
          clock, 1000, [this] { retardTick(); }, "retardTimer")
{
}

void AuralScheduler::startOrStop()
{
    cycle::State& c = fmgs_.cycle;
    const bool traffic = trafficAdvisory(fmgs_.ndmap);
    const bool running = c.AlertCycleActive || c.CalloutCycleActive;
    // The latch counts as something due after the advisory itself has gone, because "clear of
    // conflict" is still to be spoken.
    if (c.CalloutValue == 0 && c.GpwsAlertState == 0 && !traffic && !c.TcasAuralLatch) {
        repeatTimer_.stop();
        // A cycle stopped before its first sample armed nothing that ends it,
        // and no other could ever start.
        if (running && !endTimer_.enabled()) endCycle();
        return;
    }
    if (running) return;
    if (c.CalloutValue != 0 && c.GpwsAlertState == 0 && !traffic && !c.TcasAuralLatch)
        c.CalloutCycleActive = true;
    else
        c.AlertCycleActive = true;
    repeatTimer_.setInterval(StartDelayMs);
    repeatTimer_.start();
    c.AlertStep = 0;
}

int AuralScheduler::lengthMs(int sample) const
{
    return text::roundHalfEven32(static_cast<long double>(samples_.lengthSeconds(sample)) * 1000);
}

void AuralScheduler::play(int sample)
{
    qCDebug(auralLog, "aural sample %d: %s", sample, samples_.name(sample).c_str());
    samples_.play(sample);
}

void AuralScheduler::arm(timing::Timer& timer, int sample, int extraMs)
{
    timer.setInterval(std::max(1, lengthMs(sample) + extraMs));
    timer.start();
}

bool AuralScheduler::callout()
{
    cycle::State& c = fmgs_.cycle;
    const std::uint32_t now = repeatTimer_.clock().tickCount();
    const int sample = calloutSample(c.CalloutValue);
    // An unchanged call-out waits L + 4000 ms from its last start.
    const bool again =
        c.CalloutRepeatEnabled && sample >= 0 &&
        now - c.LastCalloutTick >= static_cast<std::uint32_t>(std::max(0, lengthMs(sample) + 4000));
    // A changed value is spoken at once. The same value stays silent until the repeat is enabled
    // and its wait is over; false then lets repeatTick close the cycle.
    if (c.CalloutValue == c.LastCallout && !again) {
        // The retard belongs to the "20" already announced.
        c.RetardPending = false;
        return false;
    }
    // Stored even for a value without a sample, so that a return to the former value counts as a
    // change.
    c.LastCallout = c.CalloutValue;
    if (sample < 0) return false;
    play(sample);
    c.LastCalloutTick = now;
    arm(repeatTimer_, sample, 4000);
    // The cycle ends with its sample, so the next band's call-out follows.
    arm(endTimer_, sample, 10);
    if (!c.CalloutRepeatEnabled) {
        calloutRepeatDelayTimer_.setInterval(CalloutRepeatDelayMs);
        calloutRepeatDelayTimer_.start();
    }
    // The series starts 10 ms after the call-out's sample ends. If one is still running, its timer
    // is left alone and the count goes back to 0, so four more follow.
    if (c.RetardPending) {
        c.RetardPending = false;
        c.RetardCount = 0;
        if (!retardTimer_.enabled()) arm(retardTimer_, sample, 10);
    }
    return true;
}

// States 1 to 5 give way to a traffic advisory; 6 to 8 are spoken in spite of one and keep the
// TCAS branch out. An alert of several steps takes one tick for each, and AlertStep tells the next
// tick where to go on.
void AuralScheduler::repeatTick()
{
    cycle::State& c = fmgs_.cycle;
    const ndmap::State& m = fmgs_.ndmap;
    const std::int32_t s = c.GpwsAlertState;
    const bool traffic = trafficAdvisory(m);
    bool played = false;
    // One sample, then its repeat and end intervals.
    const auto single = [&](int sample, int repeatExtraMs, int endExtraMs) {
        play(sample);
        played = true;
        arm(repeatTimer_, sample, repeatExtraMs);
        arm(endTimer_, sample, endExtraMs);
    };

    if (s == 0 && !traffic) played = callout();
    if (s == 1 && !traffic)
        single(c.GpwsAlertVariant == 1 ? aural::PullUp : aural::SinkRate, 2000, 0);
    if (s == 2 && !traffic) {
        // The end timer is armed only with the last sample. With an 800 ms "terrain" the second
        // follows after 810 ms and "pull up" 820 ms after that.
        switch (c.AlertStep) {
        case 0:
            play(aural::Terrain);
            arm(repeatTimer_, aural::Terrain, 10);
            c.AlertStep = 1;
            break;
        case 1:
            play(aural::Terrain);
            arm(repeatTimer_, aural::Terrain, 20);
            c.AlertStep = 2;
            break;
        default:
            play(aural::PullUp);
            arm(repeatTimer_, aural::PullUp, 2000);
            c.AlertStep = 0;
            arm(endTimer_, aural::PullUp, 0);
            break;
        }
        played = true;
    }
    if (s == 3 && !traffic) single(aural::DontSink, 2000, 0);
    if (s == 4 && !traffic) {
        const long double ias = fmgs_.core.Ias;
        int sample = aural::TooLowTerrain;
        // The limits themselves belong to the lower case: variant 0 at 190 kt gives "too low
        // gear". Variant 1 at 150 kt gives "too low flaps" if the gear is down.
        if (c.GpwsAlertVariant == 0)
            sample = ias > 190 ? aural::TooLowTerrain : aural::TooLowGear;
        else if (c.GpwsAlertVariant == 1)
            sample = ias > 159 ? aural::TooLowTerrain
                               : (fmgs_.core.GearDown ? aural::TooLowFlaps : aural::TooLowGear);
        // The flap mode push-button silences the sample, not its cycle.
        if (sample != aural::TooLowFlaps || !fmgs_.core.GpwsFlapModeOff) {
            play(sample);
            played = true;
        }
        arm(repeatTimer_, sample, 2000);
        arm(endTimer_, sample, 0);
    }
    if (s == 5 && !traffic) single(aural::Glideslope, 2000, 0);
    if (s == 6) {
        // The second tick is silent and only delays the end: after a 1500 ms sample it comes at
        // 3500 ms and the cycle closes at 4500 ms, which spaces the repetitions of a lasting
        // alert.
        if (c.AlertStep == 0) {
            play(aural::TerrainAhead);
            played = true;
            arm(repeatTimer_, aural::TerrainAhead, 2000);
            c.AlertStep = 1;
        } else {
            endTimer_.setInterval(1000);
            endTimer_.start();
            c.AlertStep = 0;
        }
    }
    if (s == 7) single(aural::TooLowTerrain, 2000, 0);
    if (s == 8) {
        if (c.AlertStep == 0) {
            play(aural::TerrainAhead);
            played = true;
            arm(repeatTimer_, aural::TerrainAhead, 40);
            c.AlertStep = 1;
        } else {
            single(aural::PullUp, 2000, 0);
            c.AlertStep = 0;
        }
    }
    if (s < 6 || s > 8) {
        // While either advisory lasts the latch is set; the first tick here after both have gone
        // clears it, so "clear of conflict" is spoken once. An RaTarget of 0 counts as a climb.
        if (m.TaActive && !m.RaActive) {
            c.TcasAuralLatch = true;
            single(aural::TrafficTraffic, 5000, 2000);
        } else if (m.RaActive) {
            c.TcasAuralLatch = true;
            single(m.RaTarget >= 0 ? aural::ClimbClimb : aural::DescendDescend, 5000, 2000);
        } else if (c.TcasAuralLatch) {
            c.TcasAuralLatch = false;
            single(aural::ClearOfConflict, 2000, 0);
        }
    }

    // An AlertStep other than 0 means that another step is due, so the repeat timer must go on.
    // For a single sample it is stopped here although it was just armed.
    if (c.AlertStep == 0 && endTimer_.enabled())
        repeatTimer_.stop(); // the cycle's last sample: only the end timer closes it
    else if (!played && !endTimer_.enabled())
        endCycle(); // nothing was due after all
}

// Stops only the two timers of the cycle; the retard and the call-out repeat delay run on. With
// either flag left set, startOrStop would take the cycle as still running.
void AuralScheduler::endCycle()
{
    endTimer_.stop();
    repeatTimer_.stop();
    cycle::State& c = fmgs_.cycle;
    c.AlertCycleActive = false;
    c.CalloutCycleActive = false;
    c.AlertStep = 0;
}

// With a 700 ms sample the words start 710 ms apart; the fourth stops the timer.
void AuralScheduler::retardTick()
{
    cycle::State& c = fmgs_.cycle;
    ++c.RetardCount;
    play(aural::Retard);
    retardTimer_.setInterval(std::max(1, lengthMs(aural::Retard) + 10));
    if (c.RetardCount >= 4) retardTimer_.stop();
}

} // namespace cycle
