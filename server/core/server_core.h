#pragma once
// The running server's logic, without a window: the context, the navigation
// database of the home's navdata folder, the client message parser and where
// its keys go, the FCU panel, the MCDU key entry, the input/output pass and
// the main cycle, wired to each other when made. What only the program around
// it can give (the frame's way out, the windows' redraw after a client or
// hardware key, the throttle setup label) it installs in the slots named by
// emptySlots().

#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/core/client_messages.h"
#include "server/core/io_cycle.h"
#include "server/core/key_presses.h"
#include "server/core/link_starter.h"
#include "server/core/mcdu_entry.h"
#include "server/core/panel_bridge.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/model/fmgs.h"
#include "server/navdb/database.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

class ServerCore
{
public:
    static constexpr int FctlPageTimerMs = 20000;

    // `home` holds the navdata folder.
    ServerCore(const std::filesystem::path& home, timing::Clock& clock, simlink::Link& link);
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    model::Fmgs& fmgs() { return fmgs_; }
    ClientMessages& clientMessages() { return clientMessages_; }
    // Where the client key records go.
    const KeyPresses& keyPresses() const { return keyPresses_; }
    IoCycle& ioCycle() { return ioCycle_; }
    cycle::MainCycle& mainCycle() { return mainCycle_; }
    // Behind the FCU window, the FCU key records and the FCU words of the
    // main cycle.
    cycle::FcuPanel& fcuPanel() { return fcuPanel_; }
    // Behind the MCDU window and the MCDU key records.
    McduEntry& mcdu() { return mcdu_; }
    // Outside panel hardware, plugged into the input/output pass.
    PanelBridge& panelBridge() { return panelBridge_; }
    // The navigation files of the home's navdata folder; each main pass
    // begins a new pass of their file checks.
    navdb::Database& database() { return database_; }
    // Runs for 20 s once a control axis moves in ECAM phase 2 (a running one
    // keeps its count); the flight-control page shows while it runs.
    timing::Timer& fctlPageTimer() { return fctlPageTimer_; }

    // From now on the link starter tries to open the simulator link, then
    // runs the two 50 ms passes.
    void startLink();
    LinkStarter& linkStarter() { return *linkStarter_; }

    // Run after a client's key record or a hardware key pressed an FCU or
    // MCDU key, for the windows to show it.
    void setFcuKeyShown(std::function<void()> f) { fcuKeyShown_ = std::move(f); }
    void setMcduKeyShown(std::function<void()> f) { mcduKeyShown_ = std::move(f); }
    // Run after every main-cycle pass, for the display windows to show the
    // picture it drew.
    void setPassDrawn(std::function<void()> f) { passDrawn_ = std::move(f); }

    // The slots the running server needs that nobody has installed yet, by
    // name; empty once start-up is complete.
    std::vector<std::string> emptySlots() const;

private:
    timing::Clock& clock_;
    simlink::Link& link_;
    model::Fmgs fmgs_;
    navdb::Database database_;
    KeyPresses keyPresses_;
    ApuEngineTimers apuEngineTimers_;
    ClientMessages clientMessages_;
    IoCycle ioCycle_;
    cycle::FcuPanel fcuPanel_;
    cycle::MainCycle mainCycle_;
    McduEntry mcdu_;
    PanelBridge panelBridge_;
    timing::Timer fctlPageTimer_;
    std::unique_ptr<LinkStarter> linkStarter_;
    std::function<void()> fcuKeyShown_;
    std::function<void()> mcduKeyShown_;
    std::function<void()> passDrawn_;
};

} // namespace core
