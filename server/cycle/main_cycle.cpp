/*
 * Runs one pass of the cockpit logic: the blocks in their fixed order, then the text frame for the
 * clients. The blocks have no return values; they pass data on through the shared Fmgs state and
 * through display objects bound in the constructor, so a block's place in the order decides
 * whether it sees this pass's values or the last one's. Most blocks only forward to a free
 * function or a display object. The frame is built after the blocks, from what they left behind.
 */
#include "server/cycle/main_cycle.h"

#include "server/cycle/aural_scheduler.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/ewd_blocks.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/flight_phases.h"
#include "server/cycle/fwc_phase.h"
#include "server/cycle/gpws.h"
#include "server/cycle/guidance.h"
#include "server/cycle/mode_logic.h"
#include "server/cycle/navigation_upkeep.h"
#include "server/cycle/speed_limits.h"
#include "server/model/scene_roots.h"

#include <QtGlobal>

namespace cycle {

// The timer callbacks capture this, so the object has to stay at its address; the deleted copy
// operations in the header see to that.
MainCycle::MainCycle(model::Fmgs& fmgs, simlink::Link& link, timing::Clock& clock)
    : fmgs_(fmgs), link_(link), clock_(clock), mcduScreen_(bindMcduScreen(fmgs)),
      ndFrame_(bindNdFrameObjects(fmgs)), fmaStrip_(fmgs.scene),
      ewd_(ewd::findEwdPicture(model::sceneRoot(fmgs.scene, model::EwdRootName))),
      takeoffMemoTimer_(
          clock, TakeoffMemoMs, [this] { fmgs_.cycle.TakeoffMemoDue = true; }, "takeoffMemoTimer"),
      phase6Timer_(
          clock, Phase6Ms,
          [this] {
              // The stop makes this timer fire once per start. The memo timer above has no stop,
              // so a later expiry just sets its flag again.
              fmgs_.cycle.Phase6Elapsed = true;
              phase6Timer_.stop();
          },
          "phase6Timer"),
      pfd_(fmgs, clock), nd_(fmgs)
{
}

void MainCycle::pass()
{
    const std::chrono::microseconds start = clock_.preciseTime();
    {
        // The blocks' one-value commands go out with the pass's next exchange.
        const simlink::HeldWrites held(link_);
        // The hold on writes lasts to the closing brace, so it has ended before the frame is
        // built.
        blocks();
    }
    broadcastFrame();
    // Taken after the frame, so the duration includes building it and the time spent in the frame
    // sink.
    lastPassDuration_ = clock_.preciseTime() - start;
    if (const auto line = passLog_.record(lastPassDuration_, clock_.preciseTime()))
        qWarning("%s", line->c_str());
}

void MainCycle::blocks()
{
    radioAltitudeCallout();
    highestRadioAltitude();
    gpwsModes();
    auralCycle();
    memoFlags();
    groundSpoilers();
    irsAlignment();
    navEngageInhibitReset();
    verticalDeviationDisk();
    fcuLamps();
    groundRollCrossAndFuel();
    ewdFlapsAndSlats();
    speedLimits();
    ewdEngines();
    aircraftPosition();
    pfd();
    flightModeLogic();
    fma();
    nd();
    fcuPanelOutput();
    mcduPages();
    holdReindexTrigger();
    // Guidance runs after the MCDU pages are drawn, so a waypoint sequenced here appears on them
    // one pass later.
    guidance();
}

void MainCycle::radioAltitudeCallout()
{
    selectCallout(fmgs_);
}
void MainCycle::highestRadioAltitude()
{
    keepHighestRadioAltitude(fmgs_);
}
void MainCycle::gpwsModes()
{
    evaluateGpwsModes(fmgs_);
}
void MainCycle::auralCycle()
{
    if (aural_) aural_->startOrStop();
}
void MainCycle::memoFlags()
{
    updateMemoFlags(fmgs_, takeoffMemoTimer_);
}
void MainCycle::groundSpoilers()
{
    // The cycle:: is needed: inside the class the plain name finds the member function, which
    // takes no arguments.
    cycle::groundSpoilers(fmgs_, link_);
}
void MainCycle::irsAlignment()
{
    pfd_.irsAlignment();
}
void MainCycle::navEngageInhibitReset()
{
    resetNavEngageInhibit(fmgs_);
}
void MainCycle::verticalDeviationDisk()
{
    pfd_.verticalDeviationDisk();
}
void MainCycle::fcuLamps()
{
    // Worked out before the mode logic runs, so a mode change made there reaches these lamps in
    // the next pass.
    if (fcuPanel_) fcuPanel_->lamps() = fcuLampsFor(fmgs_);
}
void MainCycle::groundRollCrossAndFuel()
{
    pfd_.groundRollCross();
    drawFuelOnBoard(fmgs_, ewd_);
}
void MainCycle::ewdFlapsAndSlats()
{
    drawFlapsAndSlats(fmgs_, ewd_);
}
void MainCycle::speedLimits()
{
    updateSpeedLimits(fmgs_);
}
void MainCycle::ewdEngines()
{
    drawEngineValues(fmgs_, ewd_);
}
// Blocks before this one see the position of the previous pass.
void MainCycle::aircraftPosition()
{
    convertAircraftPosition(fmgs_);
}
void MainCycle::pfd()
{
    pfd_.draw();
    nd_.crossTrack();
}
void MainCycle::flightModeLogic()
{
    RunModeLogic(fmgs_, link_);
    pfd_.vSpeedMarks();
}
void MainCycle::fma()
{
    DrawFma(fmgs_, fmaStrip_);
}
// Every ND mode reaches the map-worker launch once per pass.
void MainCycle::nd()
{
    nd_.drawModes();
    const std::int32_t mode = fmgs_.cycle.NdMode;
    // A mode outside 1 to 5 skips only the launch; the tail below is still drawn.
    if (mode >= 1 && mode <= 5) launchMapWorkerWhenDue(fmgs_);
    nd_.drawTail();
    if (fcuPanel_) {
        fcuPanel_->selectorChanged(1);
        fcuPanel_->selectorChanged(2);
    }
}
void MainCycle::mcduPages()
{
    renderMcduScreen(mcduScreen_, fmgs_);
}
void MainCycle::holdReindexTrigger()
{
    triggerHoldReindex(fmgs_);
}
// Sequencing, the top of descent and deceleration gates, the autopilot
// heading and altitude.
void MainCycle::guidance()
{
    RunGuidance(fmgs_, link_, pfd_.approachText());
}

void MainCycle::broadcastFrame()
{
    frame_.clear();
    appendFrameUpToAthr(fmgs_, ndFrame_, mcduScreen_, frame_);
    // The flight-warning phase and the automatic SD page are updated here,
    // so that "#SD@" sends the page of this pass.
    updateFwcPhase(fmgs_, phase6Timer_, fctlPageRunning_ && fctlPageRunning_());
    appendFrameFromSd(fmgs_, frame_);
    // The sink gets a view into frame_, which the next pass clears, so a sink that sends later
    // must copy the text.
    if (frameSink_) frameSink_(frame_);
}

void MainCycle::fcuPanelOutput()
{
    if (fcuPanel_) fcuPanel_->UpdateFcuPanel();
}

} // namespace cycle
