#include "server/cycle/main_cycle.h"

#include "server/cycle/guidance.h"

#include <QtGlobal>

namespace cycle {

MainCycle::MainCycle(model::Fmgs& fmgs, simlink::Link& link, timing::Clock& clock)
    : fmgs_(fmgs), link_(link), clock_(clock)
{
}

void MainCycle::pass()
{
    const auto start = std::chrono::steady_clock::now();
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
    guidance();
    broadcastFrame();
    lastPassDuration_ = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    if (lastPassDuration_ > Budget) {
        ++overruns_;
        qWarning("main cycle pass took %lld us (overrun %llu)",
                 static_cast<long long>(lastPassDuration_.count()),
                 static_cast<unsigned long long>(overruns_));
    }
}

// Blocks whose content is not built yet keep their place in the order.
void MainCycle::radioAltitudeCallout() {}
void MainCycle::highestRadioAltitude() {}
void MainCycle::gpwsModes() {}
void MainCycle::auralCycle() {}
void MainCycle::memoFlags() {}
void MainCycle::groundSpoilers() {}
void MainCycle::irsAlignment() {}
void MainCycle::navEngageInhibitReset() {}
void MainCycle::verticalDeviationDisk() {}
void MainCycle::fcuLamps() {}
void MainCycle::groundRollCrossAndFuel() {}
void MainCycle::ewdFlapsAndSlats() {}
void MainCycle::speedLimits() {}
void MainCycle::ewdEngines() {}
void MainCycle::aircraftPosition() {}
void MainCycle::pfd() {}
void MainCycle::flightModeLogic() {}
void MainCycle::fma() {}
void MainCycle::nd() {}
void MainCycle::fcuPanelOutput() {}
void MainCycle::mcduPages() {}
void MainCycle::holdReindexTrigger() {}
void MainCycle::broadcastFrame() {}

void MainCycle::guidance()
{
    RunGuidance(fmgs_, link_);
}

} // namespace cycle
