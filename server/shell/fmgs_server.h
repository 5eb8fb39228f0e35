#pragma once
// fmgs-server for the whole run: the clock, the simulator link, the server
// core (the logic, wired when made) and the eight windows, made in this order: server window, PFD,
// ND, FCU, MCDU, throttle detent, E/WD, throttle axis setup; the configuration files are read when
// the PFD window has been made. Only the server window shows at start; 10 ms later the saved layout
// (configA320.cfg in the home folder) places and shows the display windows. Closing the server
// window writes the layout back and ends the program. From the PFD window's creation on, the link
// starter tries to open the simulator link and then runs the two 50 ms cycles, the first of them
// the input/output pass. The start ends by checking that every slot of the core the running server
// needs is installed.

#include "platform/audio/sample_library.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "platform/work/workers.h"
#include "server/core/server_core.h"
#include "server/cycle/aural_scheduler.h"
#include "server/ndmap/map_worker.h"
#include "server/ndmap/terrain_start.h"
#include "server/shell/anti_aliasing.h"
#include "server/shell/ewd_window.h"
#include "server/shell/fcu_window.h"
#include "server/shell/mcdu_window.h"
#include "server/shell/nd_window.h"
#include "server/shell/pfd_window.h"
#include "server/shell/server_window.h"
#include "server/shell/throttle_windows.h"
#include "server/shell/window_layouts.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <deque>
#include <filesystem>
#include <memory>

namespace shell {

class FmgsServer : public LayoutWindows
{
public:
    // Needs a QApplication. `home` holds the program's files. Without a
    // sample library the samples play through Qt Multimedia.
    FmgsServer(std::filesystem::path home, std::unique_ptr<timing::Clock> clock,
               std::unique_ptr<simlink::Link> link,
               std::unique_ptr<audio::SampleLibrary> samples = {});
    ~FmgsServer() override;
    FmgsServer(const FmgsServer&) = delete;
    FmgsServer& operator=(const FmgsServer&) = delete;

    const std::filesystem::path& home() const { return home_; }
    // The logic the windows show and the network drives.
    core::ServerCore& core() { return core_; }
    // The ND map worker's launch, started by the main cycle.
    ndmap::MapWorker& ndMapWorker() { return mapWorker_; }
    model::Fmgs& fmgs() { return core_.fmgs(); }
    simlink::Link& link() { return *link_; }
    AntiAliasingSelector& antiAliasing() { return antiAliasing_; }
    audio::SampleLibrary& samples() { return *samples_; }
    cycle::AuralScheduler& auralScheduler() { return aural_; }
    timing::Timer& startupWarningTimer() { return startupWarningTimer_; }
    timing::Timer& trafficTimer() { return trafficTimer_; }
    // The Quartz face registered at start, -1 when that failed.
    int quartzFont() const { return quartzFont_; }

    ServerWindow& serverWindow() const { return *serverWindow_; }
    PfdWindow& pfdWindow() const { return *pfdWindow_; }
    NdWindow& ndWindow() const { return *ndWindow_; }
    FcuWindow& fcuWindow() const { return *fcuWindow_; }
    McduWindow& mcduWindow() const { return *mcduWindow_; }
    ThrottleDetentWindow& throttleDetentWindow() const { return *throttleDetentWindow_; }
    EwdWindow& ewdWindow() const { return *ewdWindow_; }
    ThrottleSetupWindow& throttleSetupWindow() const { return *throttleSetupWindow_; }

    // LayoutWindows, on the live windows.
    WindowRect rect(LayoutWindow window) const override;
    void move(LayoutWindow window, int top, int left) override;
    void resize(LayoutWindow window, int width, int height) override;
    bool isShown(LayoutWindow window) const override;
    void setShown(LayoutWindow window, bool shown) override;
    bool mcduDisplayOnly() const override;
    void setMcduDisplayOnly(bool checked) override;
    WindowRect mcduViewerRect() const override;
    void moveMcduViewer(int top, int left) override;

private:
    void createServerWindow();
    void readConfiguration();
    // Every slot the running server needs is installed, or the start fails.
    void checkSlots() const;
    // Logs the message and shows it once the warnings before it are closed.
    void warn(const std::string& message);
    void showNextWarning();
    void readLayoutFile();
    void applyLayout();
    void close();
    void showMainWindow();
    void setViewerAntiAliasing(int level);
    QWidget& widget(LayoutWindow window) const;

    std::filesystem::path home_;
    std::unique_ptr<timing::Clock> clock_;
    std::unique_ptr<simlink::Link> link_;
    std::unique_ptr<audio::SampleLibrary> samples_;
    core::ServerCore core_;
    // Speaks through the samples; the main cycle starts its cycles.
    cycle::AuralScheduler aural_;
    // Runs the ND map and terrain workers; stopped at close, before anything
    // their runs publish into is freed.
    work::Workers workers_;
    ndmap::MapWorker mapWorker_;
    WindowLayouts layouts_{};
    AntiAliasingSelector antiAliasing_;
    timing::Timer layoutTimer_;
    timing::Timer startupWarningTimer_;
    // Reads the simulator's traffic table every 2 s from the start on.
    timing::Timer trafficTimer_;
    std::deque<QString> pendingWarnings_;
    QPointer<QMessageBox> shownWarning_;
    int quartzFont_ = -1;

    std::unique_ptr<ServerWindow> serverWindow_;
    std::unique_ptr<PfdWindow> pfdWindow_;
    std::unique_ptr<NdWindow> ndWindow_;
    std::unique_ptr<FcuWindow> fcuWindow_;
    std::unique_ptr<McduWindow> mcduWindow_;
    std::unique_ptr<ThrottleDetentWindow> throttleDetentWindow_;
    std::unique_ptr<cycle::EwdEngineDisplay> ewdEngineDisplay_;
    std::unique_ptr<EwdWindow> ewdWindow_;
    std::unique_ptr<ThrottleSetupWindow> throttleSetupWindow_;
};

// The program: application "A320 Server", a FmgsServer on the real clock and
// the shared offset space, SIGINT, SIGTERM and SIGHUP closing the server window.
int runFmgsServer(int argc, char** argv);

} // namespace shell
