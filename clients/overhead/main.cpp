// overhead-panel: the overhead panel's state and systems cycle, reading the
// simulator and sending its records to fmgs-server every 55 ms, with the
// link in its options window. The panel pictures join the lower overhead
// window later.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/overhead/fuel.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/display_window.h"

#include <QApplication>

namespace {

// The lower window's size when its layout record holds none.
constexpr int kDefaultWidth = 1567, kDefaultHeight = 900;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("OVHD");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;

    overhead::OverheadState state = overhead::overheadStartState(clock.tickCount());
    ui::DisplayWindow lowerWindow(ui::DisplayWindow::CloseAction::EndProgram);
    lowerWindow.setWindowTitle("Lower Overhead");
    QPalette background = lowerWindow.palette();
    background.setColor(QPalette::Window, QColor(21, 117, 196));
    lowerWindow.setPalette(background);
    lowerWindow.setAutoFillBackground(true);
    lowerWindow.resize(1670, 1004);
    const auto simulator = simlink::makeSimulatorLink();
    overhead::SystemsCycle cycle(clock, state, *simulator);
    // The link opens a second later at the earliest, so these writes fail and
    // an aircraft already running keeps its engines.
    cycle.engineStart().releaseStartersAndFuel();
    overhead::FuelXfeedValve fuelXfeed(clock, state);

    clientlink::ClientLink link(clock, clientlink::ClientProgram::Overhead, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    cycle.setSend([&](std::string_view text) { return link.connection().send(text); });

    clientlink::placeOnFirstShow(lowerWindow, link.layout()[1]);
    link.setOnRestore([&] {
        const ui::WindowLayout& lower = link.layout()[1];
        lowerWindow.move(lower.Left, lower.Top);
        if (lower.Width != 0 && lower.Height != 0)
            lowerWindow.resize(lower.Width, lower.Height);
        else
            lowerWindow.resize(kDefaultWidth, kDefaultHeight);
        linkWindow.restorePlace(link.layout()[0]);
    });
    lowerWindow.addMenuItem("Options", [&] { linkWindow.showOptions({&lowerWindow}); });
    lowerWindow.addCloseItem();
    lowerWindow.setOnClose([&] {
        linkWindow.closeSequence([&] { cycle.closeSimulator(); },
                                 [&](clientlink::LayoutTable& table) {
                                     ui::WindowLayout& lower = table[1];
                                     lower.Top = lowerWindow.y();
                                     lower.Left = lowerWindow.x();
                                     lower.Width = lowerWindow.width();
                                     lower.Height = lowerWindow.height();
                                     lower.Shown = lowerWindow.isVisible() ? 1 : 0;
                                 });
    });
    clientlink::closeOnStopSignals(lowerWindow);
    lowerWindow.show();
    return app.exec();
}
