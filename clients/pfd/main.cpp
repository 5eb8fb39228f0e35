// pfd-display: the primary flight display of the captain or, started under
// another name, of the first officer, drawn from the simulator and from the
// frames of fmgs-server. It sends nothing and writes nothing to the simulator.

#include "clients/link/link_window.h"
#include "clients/link/network_config.h"
#include "clients/pfd/pfd_program.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/start_check.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "pfd-display",
    "The primary flight display of the captain, or of the first officer when\n"
    "started under another name.",
    clientlink::kNetworkConfigUsage,
    "  configPFD.cfg    the window layout, written when the program closes\n",
    simlink::kSimSpaceUsage,
};

} // namespace

int main(int argc, char** argv)
{
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("PFD");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;
    const auto simulator = simlink::makeSimulatorLink();

    pfd::PfdProgram program(clock, *simulator, home, text::programName(argc, argv));
    if (program.client.FirstOfficerMode) QApplication::setApplicationName("FO PFD");
    clientlink::closeOnStopSignals(program.window);
    program.show();
    return app.exec();
}
