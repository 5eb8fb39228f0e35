// ewd-display: the engine and warning display, drawn every 50 ms from the
// simulator's values and what fmgs-server's frame and the overhead panel's
// relayed record say, with the server link in its options window.

#include "clients/ewd/ewd_window.h"
#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/link/network_config.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/start_check.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "ewd-display",
    "The engine and warning display (E/WD), drawn from the simulator and the\n"
    "frames of fmgs-server.",
    clientlink::kNetworkConfigUsage,
    "  configEWD.cfg    the window layout, written when the program closes\n",
    simlink::kSimSpaceUsage,
};

} // namespace

int main(int argc, char** argv)
{
    // A value here is the exit code of a start that is already finished, so the program ends
    // before any Qt object or simulator link exists.
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("E/WD");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;

    const auto simulator = simlink::makeSimulatorLink();
    // The window is given the clock and the simulator link, so both are declared before it and are
    // destroyed after it.
    ewd::EwdDisplayWindow window(clock, *simulator);

    clientlink::ClientLink link(clock, clientlink::ClientProgram::Ewd, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    link.connection().setPartReader([&](std::string_view part) { return window.readPart(part); });
    auto* antiAliasing = link.antiAliasing();
    // The control can be absent, so the pointer is tested here and again when the layout is saved.
    if (antiAliasing)
        antiAliasing->setOnApply([&](int level) { window.viewer().setAntiAliasing(level); });

    // Record 0 places the options window and record 1 the display. The anti-aliasing level is kept
    // in the display's record but handed to the options window, which is why that call takes a
    // value from each.
    link.setOnRestore([&] {
        const auto& records = link.layout();
        window.restoreLayout(records[1]);
        linkWindow.restoreWithAntiAliasing(records[0], records[1].AntiAliasing);
    });

    // Only a layout that was read has a usable place for the window; without one it is centred.
    if (link.layoutRead())
        clientlink::placeOnFirstShow(window, link.layout()[1]);
    else
        window.centre();
    window.addMenuItem("Show Options", [&] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    // Fills the same record 1 that the restore reads, so the two must keep the same index. Without
    // an anti-aliasing control the level is saved as 0.
    window.setOnClose([&] {
        linkWindow.closeSequence([&] { window.closeSimulator(); },
                                 [&](clientlink::LayoutTable& table) {
                                     window.fillLayoutRecord(
                                         table[1], antiAliasing ? antiAliasing->position() : 0);
                                 });
    });
    clientlink::closeOnStopSignals(window);
    window.show();
    return app.exec();
}
