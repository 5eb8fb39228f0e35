// nd-display: the navigation display of the captain or, started under another
// name, of the first officer, drawn from the frames of fmgs-server and from
// the simulator. The captain's copy sends its terrain alert flags back.

#include "clients/link/link_window.h"
#include "clients/link/network_config.h"
#include "clients/nd/nd_program.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/start_check.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "nd-display",
    "The navigation display of the captain, or of the first officer when\n"
    "started under another name.",
    clientlink::kNetworkConfigUsage,
    "  configND.cfg     the window layout, written when the program closes\n"
    "  navdata/         the navigation data its map is drawn from\n"
    "  EGPWS data/      the terrain tiles\n",
    simlink::kSimSpaceUsage,
};

} // namespace

int main(int argc, char** argv)
{
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("ND");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;
    const auto simulator = simlink::makeSimulatorLink();

    ndclient::NdProgram program(clock, *simulator, home, text::programName(argc, argv));
    clientlink::closeOnStopSignals(program.window);
    program.show();
    return app.exec();
}
