// overhead-panel: the lower and upper overhead panels over the aircraft's
// systems, reading the simulator and sending their records to fmgs-server
// every 55 ms, with the link in the options window.

#include "clients/overhead/overhead_program.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"

#include <QApplication>

int main(int argc, char** argv)
{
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
