// overhead-panel: the lower and upper overhead panels over the aircraft's
// systems, reading the simulator and sending their records to fmgs-server
// every 55 ms, with the link in the options window.

#include "clients/link/network_config.h"
#include "clients/overhead/overhead_program.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/start_check.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "overhead-panel",
    "The lower and upper overhead panels over the aircraft's systems; their\n"
    "records go to fmgs-server.",
    clientlink::kNetworkConfigUsage,
    "  configOVHD.cfg   the window layouts and options, written when the program\n"
    "                   closes\n"
    "  Starter1.bmp, Starter2.bmp, Starter3.bmp  the engine start panel's pictures\n"
    "  Quartz.ttf       the display face, written at start\n",
    simlink::kSimSpaceUsage,
};

} // namespace

int main(int argc, char** argv)
{
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("OVHD");
    timing::QtClock clock;
    const auto simulator = simlink::makeSimulatorLink();
    overhead::OverheadProgram program(clock, *simulator, text::homeFolder(argc, argv),
                                      text::programName(argc, argv));
    clientlink::closeOnStopSignals(program.lowerWindow());
    program.show();
    return app.exec();
}
