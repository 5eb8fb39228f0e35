/*
 * Builds the server's logic as one object and connects its parts with callbacks, so that client
 * keys and the context's knob hooks end at the same FCU panel and MCDU entry. The constructor
 * fills the slots it can serve itself; startLink() later creates the link starter and hands it the
 * two passes. The callbacks capture `this`, so the object must stay in place while they can run.
 * emptySlots() tells what is still to be installed.
 */
#include "server/core/server_core.h"

#include "platform/text/files.h"

namespace core {

namespace {

void callIfSet(const std::function<void()>& f)
{
    // Calling an empty std::function throws, and the redraw slots stay empty until the surrounding
    // program sets them.
    if (f) f();
}

} // namespace

ServerCore::ServerCore(const std::filesystem::path& home, timing::Clock& clock, simlink::Link& link)
    : clock_(clock), link_(link),
      database_(text::resolveFileNoCase(home, navdb::NavdataFolderName)),
      apuEngineTimers_(fmgs_.core, clock), clientMessages_(fmgs_, apuEngineTimers_, keyPresses_),
      ioCycle_(fmgs_, link, clock), fcuPanel_(fmgs_, link, clock), mainCycle_(fmgs_, link, clock),
      mcdu_(fmgs_, database_, link, ioCycle_.keptWrites()),
      panelBridge_(fmgs_, fcuPanel_, keyPresses_, [this] { callIfSet(mcduKeyShown_); }),
      fctlPageTimer_(
          clock, FctlPageTimerMs, [this] { fctlPageTimer_.stop(); }, "fctlPageTimer")
{
    // The timer's own callback stops it, so each start gives one 20 s run.
    ioCycle_.steps().enableFctlPageTimer = [this] { fctlPageTimer_.start(); };
    panelBridge_.install(ioCycle_.steps());
    mainCycle_.setFctlPageRunning([this] { return fctlPageTimer_.enabled(); });
    mainCycle_.setFcuPanel(&fcuPanel_);
    // The key acts first and the callback runs second, so the window shows the result. The
    // callback is looked up at each press, so it may be installed after construction.
    keyPresses_.pressFcuKey = [this](cycle::FcuKey key) {
        fcuPanel_.pressFcuKey(key);
        callIfSet(fcuKeyShown_);
    };
    keyPresses_.pressMcduKey = [this](McduKey key) {
        mcdu_.pressKey(key);
        callIfSet(mcduKeyShown_);
    };
    keyPresses_.mcduKeyDown = [this](std::uint16_t code) {
        mcdu_.keyDown(code);
        callIfSet(mcduKeyShown_);
    };
    fmgs_.hooks.pullSpeedKnob = [this] { fcuPanel_.pullSpeedKnob(); };
    fmgs_.hooks.pullHeadingKnob = [this] { fcuPanel_.pullHeadingKnob(); };
    fmgs_.hooks.pullAltitudeKnob = [this] { fcuPanel_.pullAltitudeKnob(); };
}

void ServerCore::startLink()
{
    // linkStarter() dereferences this pointer, so it may be called only after this line has run.
    linkStarter_ = std::make_unique<LinkStarter>(clock_, link_, fmgs_.cycle);
    linkStarter_->setIoPass([this] { ioCycle_.pass(); });
    // newPass() has to come before the cycle, so that the cycle's file checks belong to this pass;
    // the windows are told last, once the picture is drawn.
    linkStarter_->setMainPass([this] {
        database_.newPass();
        mainCycle_.pass();
        callIfSet(passDrawn_);
    });
    linkStarter_->setFcuPreselection([this] {
        return FcuPreselection{fcuPanel_.speedTimer().enabled(), fcuPanel_.headingTimer().enabled(),
                               fcuPanel_.vsTimer().enabled()};
    });
}

std::vector<std::string> ServerCore::emptySlots() const
{
    // Slots the constructor fills are tested too, so a lost connection there also shows up by
    // name.
    const auto& steps = ioCycle_.steps();
    const std::pair<const char*, bool> slots[] = {
        {"linkStarter", linkStarter_ != nullptr},
        {"mainCycle.frameSink", mainCycle_.hasFrameSink()},
        {"mainCycle.fctlPageRunning", mainCycle_.hasFctlPageRunning()},
        {"mainCycle.auralScheduler", mainCycle_.hasAuralScheduler()},
        {"ioCycle.lampByte", static_cast<bool>(steps.lampByte)},
        {"ioCycle.panelBridge", static_cast<bool>(steps.panelBridge)},
        {"ioCycle.afterConversions", static_cast<bool>(steps.afterConversions)},
        {"ioCycle.throttleSetupAxis", static_cast<bool>(steps.throttleSetupAxis)},
        {"ioCycle.enableFctlPageTimer", static_cast<bool>(steps.enableFctlPageTimer)},
        {"keyPresses.pressFcuKey", static_cast<bool>(keyPresses_.pressFcuKey)},
        {"keyPresses.pressMcduKey", static_cast<bool>(keyPresses_.pressMcduKey)},
        {"keyPresses.mcduKeyDown", static_cast<bool>(keyPresses_.mcduKeyDown)},
        {"fcuKeyShown", static_cast<bool>(fcuKeyShown_)},
        {"mcduKeyShown", static_cast<bool>(mcduKeyShown_)},
        {"passDrawn", static_cast<bool>(passDrawn_)},
        {"hooks.pullSpeedKnob", static_cast<bool>(fmgs_.hooks.pullSpeedKnob)},
        {"hooks.pullHeadingKnob", static_cast<bool>(fmgs_.hooks.pullHeadingKnob)},
        {"hooks.pullAltitudeKnob", static_cast<bool>(fmgs_.hooks.pullAltitudeKnob)},
        {"hooks.launchNdMapWorker", static_cast<bool>(fmgs_.hooks.launchNdMapWorker)},
        {"hooks.startTerrainWorker", static_cast<bool>(fmgs_.hooks.startTerrainWorker)},
    };
    std::vector<std::string> empty;
    for (const auto& [name, installed] : slots)
        if (!installed) empty.emplace_back(name);
    return empty;
}

} // namespace core
