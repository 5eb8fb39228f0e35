// fcu-panel: the FCU and EFIS control panel, showing what the server's FCU
// shows and sending its keys to fmgs-server, with the link in its about
// window and the altimeter setting polled from the simulator.

#include "clients/fcu/fcu_panel_window.h"
#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/link/network_config.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen_place.h"
#include "platform/ui/start_check.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "fcu-panel",
    "The FCU and EFIS control panel: shows the server's FCU and sends its knobs\n"
    "and keys to fmgs-server.",
    clientlink::kNetworkConfigUsage,
    "  configFCU.cfg    the window layout, written when the program closes\n"
    "  Quartz.ttf       the display face, written at start\n",
    simlink::kSimSpaceUsage,
};

} // namespace

int main(int argc, char** argv)
{
    // Runs before the QApplication is built, so a run that ends here returns its exit code without
    // creating the application object.
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("FCU");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;
    ui::resolveArial();
    // Holds -1 until the font is installed near the end of main. It is declared this early because
    // the close handler captures it by reference and reads whatever it holds at closing time.
    int quartzFont = -1;

    const auto simulator = simlink::makeSimulatorLink();
    fcu::FcuPanel panel(clock, *simulator);
    fcu::FcuPanelWindow window(panel);

    clientlink::ClientLink link(clock, clientlink::ClientProgram::Fcu, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    panel.FcuKeySeq = 0;
    // Outgoing records from the panel take the link's connection; incoming parts take the way back
    // through window.readPart, which decides whether a repaint is needed.
    panel.setSend([&](std::string_view record) { return link.connection().send(record); });
    link.connection().setPartReader([&](std::string_view part) { return window.readPart(part); });
    link.connection().setOnRedraw([&] { window.update(); });

    // The panel scales with its window: a layout's size is kept.
    const auto restoreSize = [&] {
        const ui::WindowLayout& r = link.layout()[1];
        // Without a layout file the record is all zeros, and the window then keeps its default
        // size instead of collapsing to 0 by 0.
        if (r.Width > 0 && r.Height > 0) window.resize(r.Width, r.Height);
    };
    restoreSize();
    // The placer keeps a reference to record 1 and reads it at the first show, so this has to come
    // before window.show().
    clientlink::placeOnFirstShow(window, link.layout()[1]);
    // For this program the restore runs even without a layout file; the size is then left alone
    // and the position asked for is 0, 0.
    link.setOnRestore([&] {
        restoreSize();
        ui::moveOnScreen(window, {link.layout()[1].Left, link.layout()[1].Top});
    });
    window.addMenuItem("About...", [&] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    window.setOnClose([&] {
        ui::removeFont(quartzFont);
        linkWindow.closeSequence([&] { panel.closeSimulator(); },
                                 [&](clientlink::LayoutTable& table) {
                                     // closeSequence has filled record 0 by now and writes the
                                     // file after this function returns, so only the panel's own
                                     // record is set here.
                                     ui::WindowLayout& r = table[1];
                                     r.Top = window.y();
                                     r.Left = window.x();
                                     // width() and height() leave out the window frame, as
                                     // resize() expects in restoreSize, while x() and y() include
                                     // it.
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
