// nd-display: the navigation display of the captain or, started under another
// name, of the first officer, drawn from the frames of fmgs-server and from
// the simulator. The captain's copy sends its terrain alert flags back.

#include "clients/link/link_window.h"
#include "clients/nd/nd_program.h"
#include "platform/simlink/choose_link.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"

#include <QApplication>

int main(int argc, char** argv)
{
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
