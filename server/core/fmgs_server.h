#pragma once
// fmgs-server for the whole run: the context, the navigation database of the
// home's navdata folder, the clock, the simulator link and the eight windows,
// made in this order: server window, PFD, ND, FCU, MCDU, throttle detent,
// E/WD, throttle axis setup; the configuration files are read when the PFD
// window has been made. Only the server window shows at start; 10 ms
// later the saved layout (configA320.cfg in the home folder) places and shows
// the display windows. Closing the server window writes the layout back and
// ends the program. From the PFD window's creation on, the link starter tries
// to open the simulator link and then runs the two 50 ms cycles, the first
// of them the input/output pass.

#include "platform/audio/sample_library.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/core/anti_aliasing.h"
#include "server/core/client_messages.h"
#include "server/core/ewd_window.h"
#include "server/core/fcu_window.h"
#include "server/core/io_cycle.h"
#include "server/core/key_presses.h"
#include "server/core/link_starter.h"
#include "server/core/mcdu_window.h"
#include "server/core/nd_window.h"
#include "server/core/pfd_window.h"
#include "server/core/server_window.h"
#include "server/core/throttle_windows.h"
#include "server/core/window_layouts.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/model/fmgs.h"
#include "server/navdb/database.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <deque>
#include <filesystem>
#include <memory>

namespace core {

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
    model::Fmgs& fmgs() { return fmgs_; }
    navdb::Database& database() { return database_; }
    timing::Clock& clock() { return *clock_; }
    simlink::Link& link() { return *link_; }
    LinkStarter& linkStarter() { return *linkStarter_; }
    const WindowLayouts& layouts() const { return layouts_; }
    AntiAliasingSelector& antiAliasing() { return antiAliasing_; }
    audio::SampleLibrary& samples() { return *samples_; }
    // Where the key records of the clients go; the FCU and MCDU logic install
    // their entry points here.
    KeyPresses& keyPresses() { return keyPresses_; }
    ApuEngineTimers& apuEngineTimers() { return apuEngineTimers_; }
    timing::Timer& startupWarningTimer() { return startupWarningTimer_; }
    IoCycle& ioCycle() { return ioCycle_; }
    cycle::MainCycle& mainCycle() { return mainCycle_; }
    // The FCU panel model behind the FCU window, the FCU key records and the
    // FCU words of the main cycle.
    cycle::FcuPanel& fcuPanel() { return fcuPanel_; }
    // Runs for 20 s once a control axis moves in ECAM phase 2 (a running one
    // keeps its count); the flight-control page shows while it runs.
    timing::Timer& fctlPageTimer() { return fctlPageTimer_; }
    static constexpr int FctlPageTimerMs = 20000;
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
    // The laws, the thrust levers and the throttle setup label into the pass.
    void installPassSteps();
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
    model::Fmgs fmgs_;
    navdb::Database database_;
    WindowLayouts layouts_{};
    AntiAliasingSelector antiAliasing_;
    timing::Timer layoutTimer_;
    timing::Timer startupWarningTimer_;
    KeyPresses keyPresses_;
    ApuEngineTimers apuEngineTimers_;
    ClientMessages clientMessages_;
    IoCycle ioCycle_;
    cycle::FcuPanel fcuPanel_;
    cycle::MainCycle mainCycle_;
    timing::Timer fctlPageTimer_;
    std::deque<QString> pendingWarnings_;
    QPointer<QMessageBox> shownWarning_;
    int quartzFont_ = -1;

    std::unique_ptr<ServerWindow> serverWindow_;
    std::unique_ptr<PfdWindow> pfdWindow_;
    std::unique_ptr<LinkStarter> linkStarter_;
    std::unique_ptr<NdWindow> ndWindow_;
    std::unique_ptr<FcuWindow> fcuWindow_;
    std::unique_ptr<McduWindow> mcduWindow_;
    std::unique_ptr<ThrottleDetentWindow> throttleDetentWindow_;
    std::unique_ptr<EwdWindow> ewdWindow_;
    std::unique_ptr<ThrottleSetupWindow> throttleSetupWindow_;
};

// The program: application "A320 Server", a FmgsServer on the real clock and
// the shared offset space, SIGINT and SIGTERM closing the server window.
int runFmgsServer(int argc, char** argv);

} // namespace core
