#pragma once
// The 50 ms main cycle: one pass reads what the input/output pass last stored,
// runs every block of cockpit logic in a fixed order, draws the displays into
// the scene and ends with the broadcast frame. Each block sees what the blocks
// before it wrote in the same pass; none returns early. The pass is timed on
// the clock the cycle is given: the 50 ms period also carries the
// input/output pass, the sockets and the windows' drawing, so one pass may
// take 1 ms of it; what the log says of slower passes is PassLog's.

#include "common/ewd/ewd_picture.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/flight_mode_annunciator.h"
#include "server/cycle/mcdu_screen.h"
#include "server/cycle/nd_display.h"
#include "server/cycle/pass_log.h"
#include "server/cycle/pfd_display.h"
#include "server/model/fmgs.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cycle {

class AuralScheduler;
class FcuPanel;

class MainCycle
{
public:
    static constexpr std::chrono::microseconds Budget = PassLog::Budget;

    MainCycle(model::Fmgs& fmgs, simlink::Link& link, timing::Clock& clock);
    MainCycle(const MainCycle&) = delete;
    MainCycle& operator=(const MainCycle&) = delete;

    // One pass; the body of the 50 ms main-cycle timer.
    void pass();
    // How long the last pass took on the cycle's clock.
    std::chrono::microseconds lastPassDuration() const { return lastPassDuration_; }
    // Passes over the 1 ms budget since the start.
    std::uint64_t overruns() const { return passLog_.slowPasses(); }
    // The FCU panel whose words and texts the FCU block keeps; none: the
    // block does nothing.
    void setFcuPanel(FcuPanel* panel) { fcuPanel_ = panel; }
    // The aural scheduler block 4 starts and stops; none: nothing is spoken.
    void setAuralScheduler(AuralScheduler* scheduler) { aural_ = scheduler; }
    bool hasAuralScheduler() const { return aural_ != nullptr; }
    // Whether the flight-control page timer runs, asked once per pass.
    void setFctlPageRunning(std::function<bool()> query) { fctlPageRunning_ = std::move(query); }
    bool hasFctlPageRunning() const { return static_cast<bool>(fctlPageRunning_); }
    // The E/WD picture of the scene, bound at start.
    ewd::EwdPicture& ewdPicture() { return ewd_; }
    // The take-off memo (120 s, never stopped once started) and the phase 6
    // (60 s, one-shot) timers.
    timing::Timer& takeoffMemoTimer() { return takeoffMemoTimer_; }
    timing::Timer& phase6Timer() { return phase6Timer_; }
    const PfdDisplay& pfdDisplay() const { return pfd_; }

    // Where each pass's frame goes: the program sends it to every client
    // connection. Without one the frame is built and dropped.
    using FrameSink = std::function<void(std::string_view frame)>;
    void setFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }
    bool hasFrameSink() const { return static_cast<bool>(frameSink_); }
    // The frame of the last pass (the buffer is reused by the next one).
    const std::string& lastFrame() const { return frame_; }

private:
    // Every block up to the frame, in order.
    void blocks();
    // The blocks, in the order of a pass.
    void radioAltitudeCallout();   // 1
    void highestRadioAltitude();   // 2
    void gpwsModes();              // 3
    void auralCycle();             // 4
    void memoFlags();              // 5
    void groundSpoilers();         // 6
    void irsAlignment();           // 7
    void navEngageInhibitReset();  // 8
    void verticalDeviationDisk();  // 9
    void fcuLamps();               // 10
    void groundRollCrossAndFuel(); // 11
    void ewdFlapsAndSlats();       // 12
    void speedLimits();            // 13
    void ewdEngines();             // 14
    void aircraftPosition();       // 15
    void pfd();                    // 16
    void flightModeLogic();        // 17
    void fma();                    // 18
    void nd();                     // 19
    void fcuPanelOutput();         // 20
    void mcduPages();              // 21
    void holdReindexTrigger();     // 22
    void guidance();               // 23
    void broadcastFrame();         // 24

    model::Fmgs& fmgs_;
    simlink::Link& link_;
    timing::Clock& clock_;
    McduScreen mcduScreen_;
    NdFrameObjects ndFrame_;
    FmaStrip fmaStrip_;
    ewd::EwdPicture ewd_;
    timing::Timer takeoffMemoTimer_;
    timing::Timer phase6Timer_;
    std::function<bool()> fctlPageRunning_;
    PfdDisplay pfd_;
    NdDisplay nd_;
    std::chrono::microseconds lastPassDuration_{0};
    PassLog passLog_;
    FcuPanel* fcuPanel_ = nullptr;
    AuralScheduler* aural_ = nullptr;
    std::string frame_;
    FrameSink frameSink_;
};

} // namespace cycle
