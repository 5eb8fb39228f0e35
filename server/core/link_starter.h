#pragma once
// Opens the simulator link and then starts the two 50 ms cycles.
//
// linkOpenTimer tries to open the link every 500 ms from the start. A failed
// try changes nothing and is silent. The first open stops linkOpenTimer for
// good, enables ioCycleTimer (the input/output cycle) and mainCycleTimer (the
// main cycle), in that order, so that in every 50 ms step the input/output
// pass runs before the main pass, and writes the start words (start_words.h),
// which the first pass reads back.
// Until then no cycle runs and no frame goes out. Each cycle's pass is
// installed by its owner; an uninstalled pass does nothing.

#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/core/start_words.h"
#include "server/model/cycle_state.h"

#include <functional>

namespace core {

class LinkStarter
{
public:
    static constexpr int LinkOpenIntervalMs = 500;
    static constexpr int CycleIntervalMs = 50;

    // Starts linkOpenTimer. `cycle` gives the FCU state the start words carry.
    LinkStarter(timing::Clock& clock, simlink::Link& link, const cycle::State& cycle);
    LinkStarter(const LinkStarter&) = delete;
    LinkStarter& operator=(const LinkStarter&) = delete;

    void setIoPass(std::function<void()> pass) { ioPass_ = std::move(pass); }
    void setMainPass(std::function<void()> pass) { mainPass_ = std::move(pass); }
    // Tells which FCU preselection windows are open when the link opens;
    // none while unset.
    void setFcuPreselection(std::function<FcuPreselection()> query)
    {
        preselection_ = std::move(query);
    }

    timing::Timer& linkOpenTimer() { return linkOpenTimer_; }
    timing::Timer& ioCycleTimer() { return ioCycleTimer_; }
    timing::Timer& mainCycleTimer() { return mainCycleTimer_; }

private:
    void tryOpen();

    simlink::Link& link_;
    const cycle::State& cycle_;
    std::function<void()> ioPass_;
    std::function<void()> mainPass_;
    std::function<FcuPreselection()> preselection_;
    timing::Timer linkOpenTimer_;
    timing::Timer ioCycleTimer_;
    timing::Timer mainCycleTimer_;
};

} // namespace core
