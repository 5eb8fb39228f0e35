// overhead-panel: the lower and upper overhead panels over the aircraft's
// systems, reading the simulator and sending their records to fmgs-server
// every 55 ms, with the link in the options window.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/overhead/fuel.h"
#include "clients/overhead/overhead_window.h"
#include "clients/overhead/panel_handlers.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/fonts.h"

#include <QApplication>

namespace {

// A window's size when its layout record holds none.
constexpr int kDefaultWidth = 1567, kDefaultHeight = 900;

void restoreWindow(QWidget& window, const ui::WindowLayout& r)
{
    window.move(r.Left, r.Top);
    if (r.Width != 0 && r.Height != 0)
        window.resize(r.Width, r.Height);
    else
        window.resize(kDefaultWidth, kDefaultHeight);
}

void fillWindowRecord(ui::WindowLayout& r, const QWidget& window)
{
    r.Top = window.y();
    r.Left = window.x();
    r.Width = window.width();
    r.Height = window.height();
    r.Shown = window.isVisible() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    using overhead::PanelWindow;
    QApplication app(argc, argv);
    QApplication::setApplicationName("OVHD");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;

    overhead::OverheadState state = overhead::overheadStartState(clock.tickCount());
    const auto simulator = simlink::makeSimulatorLink();
    overhead::SystemsCycle cycle(clock, state, *simulator);
    // The link opens a second later at the earliest, so these writes fail and
    // an aircraft already running keeps its engines.
    cycle.engineStart().releaseStartersAndFuel();
    overhead::FuelXfeedValve fuelXfeed(clock, state);
    overhead::PanelHandlers handlers(clock, state, *simulator, cycle, fuelXfeed);

    overhead::OverheadWindow lowerWindow(PanelWindow::Lower, state, handlers, cycle.pictures(),
                                         home);
    clientlink::ClientLink link(clock, clientlink::ClientProgram::Overhead, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    overhead::OverheadWindow upperWindow(PanelWindow::Upper, state, handlers, cycle.pictures(),
                                         home);
    cycle.pictures().setOnChange([&](PanelWindow window, std::string_view name) {
        (window == PanelWindow::Lower ? lowerWindow : upperWindow).pictureChanged(name);
    });
    cycle.setAfterTick([&] { lowerWindow.refreshLabels(); });
    cycle.setSend([&](std::string_view text) { return link.connection().send(text); });

    clientlink::placeOnFirstShow(lowerWindow, link.layout()[1]);
    link.setOnRestore([&] {
        restoreWindow(lowerWindow, link.layout()[1]);
        restoreWindow(upperWindow, link.layout()[2]);
        if (link.layout()[2].Shown == 1) upperWindow.show();
        linkWindow.restorePlace(link.layout()[0]);
    });
    lowerWindow.addMenuItem("Show upper OVHD", [&] {
        upperWindow.show();
        upperWindow.raise();
    });
    lowerWindow.addMenuItem("Options", [&] {
        linkWindow.showOptions({&lowerWindow, &upperWindow});
    });
    lowerWindow.addCloseItem();
    upperWindow.addCloseItem();

    int quartzFont = -1;
    lowerWindow.setOnClose([&] {
        ui::removeFont(quartzFont);
        linkWindow.closeSequence([&] { cycle.closeSimulator(); },
                                 [&](clientlink::LayoutTable& table) {
                                     fillWindowRecord(table[1], lowerWindow);
                                     fillWindowRecord(table[2], upperWindow);
                                 });
    });
    clientlink::closeOnStopSignals(lowerWindow);
    quartzFont = ui::installQuartzFont(home);
    lowerWindow.show();
    return app.exec();
}
