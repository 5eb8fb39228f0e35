// fcu-panel: the FCU and EFIS control panel, showing what the server's FCU
// shows and sending its keys to fmgs-server, with the link in its about
// window and the altimeter setting polled from the simulator.

#include "clients/fcu/fcu_panel_window.h"
#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/fonts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("FCU");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;
    ui::resolveArial();
    int quartzFont = -1;

    const auto simulator = simlink::makeSimulatorLink();
    fcu::FcuPanel panel(clock, *simulator);
    fcu::FcuPanelWindow window(panel);

    clientlink::ClientLink link(clock, clientlink::ClientProgram::Fcu, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    panel.FcuKeySeq = 0;
    panel.setSend([&](std::string_view record) { return link.connection().send(record); });
    link.connection().setPartReader([&](std::string_view part) { return window.readPart(part); });
    link.connection().setOnRedraw([&] { window.update(); });

    clientlink::placeOnFirstShow(window, link.layout()[1]);
    link.setOnRestore([&] { window.move(link.layout()[1].Left, link.layout()[1].Top); });
    window.addMenuItem("About...", [&] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    window.setOnClose([&] {
        ui::removeFont(quartzFont);
        linkWindow.closeSequence([&] { panel.closeSimulator(); },
                                 [&](clientlink::LayoutTable& table) {
                                     ui::WindowLayout& r = table[1];
                                     r.Top = window.y();
                                     r.Left = window.x();
                                     r.Width = window.width();
                                     r.Height = window.height();
                                     r.Shown = window.isVisible() ? 1 : 0;
                                 });
    });
    clientlink::closeOnStopSignals(window);
    // Written once a stop signal would close the window as a user would.
    quartzFont = ui::installQuartzFont(home);
    window.show();
    return app.exec();
}
