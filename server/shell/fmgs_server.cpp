/*
 * Puts the server together from clock, simulator link, core and windows, and takes it from start
 * to close. runFmgsServer constructs the server, whose constructor makes the windows and installs
 * callbacks in the core; after that the cycles reach windows and workers through those callbacks.
 * The saved layout is read early but applied by a short timer, because the windows it places do
 * not exist yet. Closing the server window runs close, which stops the workers before it releases
 * what they use and then saves the layout.
 */
#include "server/shell/fmgs_server.h"

#include "platform/audio/qt_sample_library.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/text/latin1.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen_place.h"
#include "platform/ui/start_check.h"
#include "platform/ui/stop_signals.h"
#include "platform/ui/window_layout.h"
#include "server/core/situation.h"
#include "server/cycle/traffic_table.h"
#include "server/shell/client_link.h"
#include "server/shell/server_configuration.h"

#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

namespace shell {

namespace {

constexpr int TrafficIntervalMs = 2000;

// Shown without blocking the cycles, and logged.
void reportError(QWidget* parent, const QString& message)
{
    // The "%s" format keeps a percent sign in the message from being read as a format directive.
    qWarning("%s", qPrintable(message));
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("A320 Server"), message,
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

const text::ProgramUsage kUsage{
    "fmgs-server",
    "Flight management and guidance: runs every 50 ms over the simulator's values\n"
    "and serves the displays, the MCDU and the panels over TCP.",
    "  network.cfg      Port=N, the port it listens on, on every interface (written\n"
    "                   with 8003 when missing)\n",
    "  configA320.cfg   the window layouts, written when the program closes\n"
    "  AIRCRAFT.cfg     the aircraft's performance values\n"
    "  throttle.cfg     the thrust lever calibration\n"
    "  navdata/         the navigation data and the procedure files\n"
    "  Sounds/          the aural samples\n"
    "  EGPWS data/      the terrain tiles\n",
    simlink::kSimSpaceUsage,
};

} // namespace

// Members are initialised in the header's order, not in the order written here. The clock, link
// and samples must stay declared before the core, and workers_ before mapWorker_, since the later
// ones receive references to the earlier ones.
FmgsServer::FmgsServer(std::filesystem::path home, std::unique_ptr<timing::Clock> clock,
                       std::unique_ptr<simlink::Link> link,
                       std::unique_ptr<audio::SampleLibrary> samples)
    : home_(std::move(home)), clock_(std::move(clock)), link_(std::move(link)),
      samples_(samples ? std::move(samples) : std::make_unique<audio::QtSampleLibrary>()),
      core_(home_, *clock_, *link_), aural_(core_.fmgs(), *samples_, *clock_),
      mapWorker_(core_.fmgs(), workers_, home_),
      antiAliasing_(*clock_, [this](int level) { setViewerAntiAliasing(level); }),
      layoutTimer_(
          *clock_, 10, [this] { applyLayout(); }, "layoutTimer"),
      startupWarningTimer_(
          *clock_, StartupWarningDelayMs,
          [this] {
              // Stopping on the first tick makes this a one-shot timer.
              startupWarningTimer_.stop();
              showStartupWarnings(fmgs().core, [this](const std::string& m) { warn(m); });
          },
          "startupWarningTimer"),
      trafficTimer_(
          *clock_, TrafficIntervalMs,
          [this] { cycle::readTrafficTable(*link_, core_.fmgs().cycle); }, "TCAStimer")
{
    const auto showMain = [this] { showMainWindow(); };
    // The set-up opens over the window it was asked from.
    const auto showSetupOver = [this](const auto& asking) {
        // Captures the unique_ptr member itself and reads it only on the click. That matters for
        // the PFD window, whose actions are built while pfdWindow_ is still null, and for
        // throttleSetupWindow_, made later still. Only a member may be passed as asking; a local
        // pointer would dangle.
        return [this, &asking] {
            ui::centreOn(*throttleSetupWindow_, *asking);
            throttleSetupWindow_->show();
        };
    };
    model::Fmgs& fmgs = core_.fmgs();

    // World-size files take a few hundred milliseconds to index: never on
    // the window thread, whose frames go out every 50 ms.
    core_.database().indexInBackground();
    // The two worker hooks capture this, so close and the destructor empty them. They are
    // installed before startLink, ahead of the cycles that use them.
    fmgs.hooks.launchNdMapWorker = [this] { mapWorker_.launch(); };
    fmgs.hooks.startTerrainWorker = [this] { ndmap::StartEGPWS(core_.fmgs(), workers_, home_); };
    core_.mainCycle().setAuralScheduler(&aural_);
    mapWorker_.useDatabase(core_.database());
    trafficTimer_.start();
    createServerWindow();
    // The situation files live in the home folder; a failure, or files not
    // there, is shown and changes nothing.
    const auto situation = [this](const core::SituationResult& r) {
        if (r.ok()) return;
        // The message separates its lines with carriage returns, which become newlines for the
        // box.
        reportError(pfdWindow_.get(),
                    text::fromLatin1(r.message).replace(QChar('\r'), QChar('\n')));
    };
    pfdWindow_ = std::make_unique<PfdWindow>(
        fmgs,
        PfdWindow::Actions{
            [this, situation] { situation(core::saveSituation(home_, core_.fmgs(), *link_)); },
            [this, situation] {
                situation(core::loadSituation(home_, core_.fmgs(), *link_, core_.fcuPanel()));
            },
            showSetupOver(pfdWindow_), showMain});
    // The place is looked up in layouts_ when the callback runs, not now, so it follows whatever
    // the array holds by then.
    pfdWindow_->setOnShow([this] {
        const auto& r = layouts_[static_cast<std::size_t>(LayoutWindow::Pfd)];
        move(LayoutWindow::Pfd, r.Top, r.Left);
    });
    readConfiguration();
    core_.startLink();
    // One copy of the frame per pass, shared by every connection's queue.
    core_.mainCycle().setFrameSink([this](std::string_view frame) {
        // QByteArray copies the bytes, so the queues do not depend on the frame's buffer once this
        // call returns.
        serverWindow_->linkServer().sendToAll(
            QByteArray(frame.data(), static_cast<qsizetype>(frame.size())));
    });
    ndWindow_ = std::make_unique<NdWindow>(fmgs, showMain);
    fcuWindow_ = std::make_unique<FcuWindow>(fmgs, core_.fcuPanel());
    core_.setFcuKeyShown([this] { fcuWindow_->markChanged(); });
    mcduWindow_ = std::make_unique<McduWindow>(
        fmgs, core_.mcdu(), McduWindow::Actions{[this] { arrangeMcdu(*this); }, showMain});
    // update only schedules a repaint, so several keys before the next paint cost one drawing.
    core_.setMcduKeyShown([this] { mcduWindow_->viewer().update(); });
    // The PFD, ND and E/WD pictures show what each pass drew; the FCU window
    // the keys of the pass.
    core_.setPassDrawn([this] {
        fcuWindow_->refreshIfChanged();
        if (pfdWindow_->isVisible()) pfdWindow_->viewer().update();
        if (ndWindow_->isVisible()) ndWindow_->viewer().update();
        // This callback is installed before the E/WD window is made, so a pass run in between
        // finds the pointer null. The other windows used here already exist.
        if (ewdWindow_ && ewdWindow_->isVisible()) ewdWindow_->viewer().update();
    });
    throttleDetentWindow_ = std::make_unique<ThrottleDetentWindow>(fmgs);
    // Made before the E/WD window, which receives a reference to it, and declared before it in the
    // header, so it is also destroyed after it.
    ewdEngineDisplay_ = std::make_unique<cycle::EwdEngineDisplay>(core_.mainCycle().ewdPicture());
    ewdWindow_ = std::make_unique<EwdWindow>(
        fmgs, *ewdEngineDisplay_,
        EwdWindow::Actions{[this] { ewdEngineDisplay_->chooseN1(); },
                           [this] { ewdEngineDisplay_->chooseEpr(); }, showMain});
    throttleSetupWindow_ =
        std::make_unique<ThrottleSetupWindow>(fmgs, home_, [this](const std::string& message) {
            reportError(throttleSetupWindow_.get(), QString::fromStdString(message));
        });
    // Installed only now because the callback dereferences throttleSetupWindow_ without a check.
    core_.ioCycle().steps().throttleSetupAxis = [this](core::IoPass&) {
        throttleSetupWindow_->showAxisValue(core_.fmgs().core.ThrottleAxisRaw);
    };

    using B = ServerWindow::Button;
    ServerWindow& s = *serverWindow_;
    s.setOnClicked(B::ShowPfd, [this] { pfdWindow_->show(); });
    s.setOnClicked(B::ShowNd, [this] { ndWindow_->show(); });
    s.setOnClicked(B::ShowFcu, [this] { fcuWindow_->show(); });
    s.setOnClicked(B::ShowEwd, [this] { ewdWindow_->show(); });
    s.setOnClicked(B::ShowMcdu, [this] { mcduWindow_->show(); });
    s.setOnClicked(B::ShowThrottleSetup, showSetupOver(serverWindow_));
    s.setOnClose([this] { close(); });
    // Has to follow the last slot installed above, or that slot would count as empty. It comes
    // before show, so a failed start never shows the server window.
    checkSlots();
    s.show();
}

// Covers a server destroyed without close; after a normal close these steps run a second time. The
// body runs before any member is destroyed, so the workers are stopped while the core and windows
// still exist.
FmgsServer::~FmgsServer()
{
    core_.fmgs().hooks.launchNdMapWorker = {};
    core_.fmgs().hooks.startTerrainWorker = {};
    workers_.stopAll();
}

void FmgsServer::checkSlots() const
{
    const std::vector<std::string> empty = core_.emptySlots();
    if (empty.empty()) return;
    // Gathers all the names so that one failed start reports every empty slot: "a" and "b" give
    // "a, b".
    std::string names;
    for (const std::string& name : empty)
        names += (names.empty() ? "" : ", ") + name;
    throw std::logic_error("server slots left empty at start: " + names);
}

void FmgsServer::createServerWindow()
{
    serverWindow_ = std::make_unique<ServerWindow>(
        antiAliasing_,
        QStringLiteral("Home folder:\n%1\n\nThe display windows open where the saved layout "
                       "places them; a right click on one opens its menu.")
            .arg(QString::fromStdString(home_.string())));
    model::Fmgs& fmgs = core_.fmgs();
    fmgs.core.CaptBaroInHg = false;
    // Allocated before the link starts, so the bitmap is there when the first terrain run is
    // launched; close releases it after the workers have stopped.
    fmgs.ndmap.TerrainBitmap =
        std::make_unique<scene::Image>(ndmap::TerrainBitmapSize, ndmap::TerrainBitmapSize);
    quartzFont_ = ui::installQuartzFont(home_);
    // A negative number means the font could not be installed. That is only logged, and the start
    // goes on.
    if (quartzFont_ < 0)
        qWarning("cannot write or register Quartz.ttf in %s", home_.string().c_str());
    readLayoutFile();
}

void FmgsServer::readConfiguration()
{
    net::LinkServer& server = serverWindow_->linkServer();
    // The message handlers are attached before the configuration reader gets the server, so they
    // are in place whatever it sets going there.
    attachClientMessages(core_.clientMessages(), server);
    readServerConfiguration(home_, core_.fmgs().core, server, *samples_, startupWarningTimer_,
                            [this](const std::string& m) { warn(m); });
}

// Logs at once but queues the box. With three warnings in a row the first opens, the other two
// wait in pendingWarnings_, and closing each box opens the next.
void FmgsServer::warn(const std::string& message)
{
    const QString text = text::fromLatin1(message);
    qWarning("%s", qPrintable(text));
    pendingWarnings_.push_back(text);
    if (!shownWarning_) showNextWarning();
}

// Runs from warn and from each box's finished signal. The closing box still exists at that signal,
// so the QPointer is not yet null by itself; clearing it lets a later warn open a box directly
// once the queue is empty.
void FmgsServer::showNextWarning()
{
    // One box after the other, in the order they came, as the operator reads them.
    shownWarning_ = nullptr;
    if (pendingWarnings_.empty()) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("A320 Server"),
                                pendingWarnings_.front(), QMessageBox::Ok, serverWindow_.get());
    pendingWarnings_.pop_front();
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, [this] { showNextWarning(); });
    shownWarning_ = box;
    box->open();
}

void FmgsServer::readLayoutFile()
{
    const auto file = text::findFileNoCase(home_, LayoutFileName);
    if (!file) return; // the windows keep their built-in places, hidden
    try {
        ui::readLayoutFile(*file, layouts_);
        // Started only after a successful read, so with a missing or faulty file applyLayout never
        // runs. At this point only the server window exists; the delay leaves time for the
        // constructor to make the others.
        layoutTimer_.start();
    } catch (const ui::LayoutFileError& e) {
        reportError(serverWindow_.get(), QString::fromStdString(e.what()));
    }
}

void FmgsServer::applyLayout()
{
    // One-shot: the layout is applied once, and later moves by the user stand. The call below
    // works on the windows through this object's LayoutWindows methods.
    layoutTimer_.stop();
    applyWindowLayouts(layouts_, *this, core_.fmgs().scene, antiAliasing_);
}

void FmgsServer::close()
{
    // The hooks go first, so that no later pass can launch a run after stopAll. Only then may the
    // terrain bitmap be released.
    core_.fmgs().hooks.launchNdMapWorker = {};
    core_.fmgs().hooks.startTerrainWorker = {};
    workers_.stopAll();
    serverWindow_->linkServer().close();
    core_.fmgs().ndmap.TerrainBitmap.reset();
    ui::removeFont(quartzFont_);
    // Keeps quartzFont from handing out the number of a font already removed.
    quartzFont_ = -1;
    link_->close();
    // Reads places and sizes from the live windows, so it must run before they are destroyed.
    collectWindowLayouts(layouts_, *this, core_.fmgs().scene, antiAliasing_.position());
    try {
        ui::writeLayoutFile(text::resolveFileNoCase(home_, LayoutFileName), layouts_);
    } catch (const ui::LayoutFileError& e) {
        // Only logged, as the program is ending and a box would have no one to wait for it.
        qWarning("%s", e.what());
    }
}

void FmgsServer::showMainWindow()
{
    // show alone would leave a minimised window minimised.
    if (serverWindow_->isMinimized())
        serverWindow_->showNormal();
    else
        serverWindow_->show();
}

void FmgsServer::setViewerAntiAliasing(int level)
{
    // Dereferences four windows, so the level may change only after all of them are made. The FCU
    // window consists of plain widgets and has no viewer.
    for (scene::SceneViewer* v : {&pfdWindow_->viewer(), &ndWindow_->viewer(),
                                  &mcduWindow_->viewer(), &ewdWindow_->viewer()})
        v->setAntiAliasing(level);
}

QWidget& FmgsServer::widget(LayoutWindow window) const
{
    switch (window) {
    case LayoutWindow::Server:
        return *serverWindow_;
    case LayoutWindow::Pfd:
        return *pfdWindow_;
    case LayoutWindow::Nd:
        return *ndWindow_;
    case LayoutWindow::Fcu:
        return *fcuWindow_;
    case LayoutWindow::Mcdu:
        return *mcduWindow_;
    case LayoutWindow::Ewd:
        // E/WD leaves the switch for the shared return below, which also gives a value outside the
        // enumeration a window.
        break;
    }
    return *ewdWindow_;
}

WindowRect FmgsServer::rect(LayoutWindow window) const
{
    const QWidget& w = widget(window);
    // Top comes before left: a window at x 300, y 40 gives {40, 300, ...}. In Qt a window's x and
    // y include its frame while width and height do not, which matches what resize takes.
    return {w.y(), w.x(), w.width(), w.height()};
}

void FmgsServer::move(LayoutWindow window, int top, int left)
{
    // The layout's top and left change places here, since the position is given as x, y.
    ui::moveOnScreen(widget(window), {left, top});
}

void FmgsServer::resize(LayoutWindow window, int width, int height)
{
    widget(window).resize(width, height);
}

bool FmgsServer::isShown(LayoutWindow window) const
{
    return widget(window).isVisible();
}

void FmgsServer::setShown(LayoutWindow window, bool shown)
{
    widget(window).setVisible(shown);
}

bool FmgsServer::mcduDisplayOnly() const
{
    return mcduWindow_->displayOnlyItem().isChecked();
}

void FmgsServer::setMcduDisplayOnly(bool checked)
{
    mcduWindow_->displayOnlyItem().setChecked(checked);
}

WindowRect FmgsServer::mcduViewerRect() const
{
    const QWidget& v = mcduWindow_->viewer();
    // Relative to the viewer's parent, the same coordinates that moveMcduViewer hands to move.
    return {v.y(), v.x(), v.width(), v.height()};
}

void FmgsServer::moveMcduViewer(int top, int left)
{
    mcduWindow_->viewer().move(left, top);
}

int runFmgsServer(int argc, char** argv)
{
    // A value from checkStart ends the program with that exit code before a QApplication is made.
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("A320 Server"));
    // The program ends with its server window, whatever else is open.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ui::resolveArial();
    // Installed before the slow start, so that a stop asked during it still
    // closes the server as its user would, once the start is done (the start
    // may run the event loop a moment, and a stop is taken once).
    std::unique_ptr<FmgsServer> server;
    bool stopAsked = false;
    // The locals are destroyed in reverse order: the signal handler, which refers to server, goes
    // before it, and the server with its windows goes before app.
    ui::StopSignals stop([&server, &stopAsked] {
        if (server)
            server->serverWindow().close();
        else
            stopAsked = true;
    });
    // server stays null until the constructor has returned, so a stop during the start takes the
    // stopAsked branch.
    server = std::make_unique<FmgsServer>(text::homeFolder(argc, argv),
                                          std::make_unique<timing::QtClock>(),
                                          simlink::makeSimulatorLink());
    // Deferred to the event loop, because in Qt a quit asked before exec has no effect.
    if (stopAsked) QTimer::singleShot(0, &app, [&server] { server->serverWindow().close(); });
    return app.exec();
}

} // namespace shell
