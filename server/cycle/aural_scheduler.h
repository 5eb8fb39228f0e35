#pragma once
// The cockpit's voice: call-outs, retard, the ground-proximity and terrain
// alerts and the TCAS advisories, spoken from the aural samples in cycles.
// The main cycle starts a cycle when something is due (startOrStop, block 4);
// the repeat timer then plays the cycle's samples, each spaced by its own
// length, and the end timer closes it. One cycle announces one thing, and
// while it runs the values that started it stay frozen, so no alert is cut.
// Every sample played is logged at debug level in "a320.aural".

#include "platform/audio/sample_library.h"
#include "platform/timing/timer.h"
#include "server/model/fmgs.h"

#include <cstdint>

namespace cycle {

// Sample indexes of the aural library.
namespace aural {
inline constexpr int SinkRate = 0;
inline constexpr int PullUp = 1;
inline constexpr int Terrain = 2;
inline constexpr int DontSink = 3;
inline constexpr int TooLowGear = 4;
inline constexpr int TooLowTerrain = 5;
inline constexpr int TooLowFlaps = 6;
inline constexpr int Glideslope = 7;
inline constexpr int Callout2500 = 8; // 2000, ..., 10 follow; then:
inline constexpr int HundredAbove = 21;
inline constexpr int Minimum = 22;
inline constexpr int Retard = 23;
inline constexpr int TrafficTraffic = 24;
inline constexpr int ClimbClimb = 25;
inline constexpr int DescendDescend = 26;
inline constexpr int ClearOfConflict = 27;
inline constexpr int TerrainAhead = 28;
} // namespace aural

// The sample of a call-out value; -1 for 0 or a value without one.
int calloutSample(std::int32_t calloutValue);

class AuralScheduler
{
public:
    static constexpr int StartDelayMs = 40;
    static constexpr int CalloutRepeatDelayMs = 11000;

    AuralScheduler(model::Fmgs& fmgs, audio::SampleLibrary& samples, timing::Clock& clock);
    AuralScheduler(const AuralScheduler&) = delete;
    AuralScheduler& operator=(const AuralScheduler&) = delete;

    // Block 4: starts a cycle when something is due and none runs; stops the
    // repeat timer when nothing is.
    void startOrStop();

    // L(i): the sample's length (ms, rounded half to even).
    int lengthMs(int sample) const;

    timing::Timer& repeatTimer() { return repeatTimer_; }
    timing::Timer& endTimer() { return endTimer_; }
    timing::Timer& calloutRepeatDelayTimer() { return calloutRepeatDelayTimer_; }
    timing::Timer& retardTimer() { return retardTimer_; }

private:
    void repeatTick();
    void endCycle();
    void retardTick();
    // Branch 1, the call-out; whether it played.
    bool callout();
    void play(int sample);
    // Interval := L(sample) + extra ms (at least 1, so that a silent sample
    // still closes its cycle), then enabled.
    void arm(timing::Timer& timer, int sample, int extraMs);

    model::Fmgs& fmgs_;
    audio::SampleLibrary& samples_;
    timing::Timer repeatTimer_;
    timing::Timer endTimer_;
    timing::Timer calloutRepeatDelayTimer_;
    timing::Timer retardTimer_;
};

} // namespace cycle
