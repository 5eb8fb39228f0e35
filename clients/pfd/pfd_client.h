#pragma once
// The PFD program apart from its windows: the scene, the frame values, the
// simulator connection and the timers of one copy (the captain's or the first
// officer's).
//
// Until the simulator link opens (tried every 500 ms) nothing is read and no
// redraw pass runs, so the power cover built with the scene stays in front.
// Once it opens, the 50 ms batch and redraw timers run for the rest of the
// run; a later loss of the link is not noticed here.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_scene.h"
#include "clients/pfd/pfd_sim_inputs.h"
#include "clients/pfd/pfd_sim_values.h"
#include "clients/pfd/redraw_pass.h"
#include "platform/scene/scene.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

#include <functional>
#include <string_view>

namespace pfd {

inline constexpr int kSimulatorRetryMs = 500;
inline constexpr int kBatchIntervalMs = 50;
inline constexpr int kRedrawIntervalMs = 50;
inline constexpr int kBaroBlinkIntervalMs = 500;

class PfdClient
{
public:
    PfdClient(timing::Clock& clock, simlink::Link& simulator, bool firstOfficerMode);
    PfdClient(const PfdClient&) = delete;
    PfdClient& operator=(const PfdClient&) = delete;

    // One received part into the frame values (throws on a bad value).
    void readPart(std::string_view part);
    // Runs after every redraw pass: the viewer repaints once.
    void setOnRedrawn(std::function<void()> f) { onRedrawn_ = std::move(f); }

    // Opens the simulator link; once open, the batch and redraw timers run
    // and the retry stops.
    void connectSimulator();
    // One simulator read batch.
    void readSimulatorBatch();
    // One redraw pass, then the repaint.
    void redraw();
    // The end of the run.
    void closeSimulator() { simulator_.close(); }

    const bool FirstOfficerMode;

    scene::Scene& scene() { return scene_; }
    PfdScene& pfdScene() { return pfdScene_; }
    PfdFrameValues& frame() { return frame_; }
    PfdSimValues& sim() { return sim_; }
    RedrawPass& pass() { return pass_; }

    timing::Timer& simulatorTimer() { return simulatorTimer_; }
    timing::Timer& batchTimer() { return batchTimer_; }
    timing::Timer& redrawTimer() { return redrawTimer_; }
    // Blinks the baro reference; switched by the redraw.
    timing::Timer& baroBlinkTimer() { return baroBlinkTimer_; }

private:
    simlink::Link& simulator_;
    scene::Scene scene_;
    PfdScene pfdScene_;
    PfdFrameValues frame_;
    PfdSimValues sim_;
    PfdSimInputs simInputs_;
    RedrawPass pass_;
    std::function<void()> onRedrawn_;
    timing::Timer simulatorTimer_;
    timing::Timer batchTimer_;
    timing::Timer redrawTimer_;
    timing::Timer baroBlinkTimer_;
};

} // namespace pfd
