/*
 * Checks the command line first, then opens one editor window on the navigation folder and runs
 * the event loop, whose result is the exit code.
 */
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/ui/start_check.h"
#include "platform/ui/stop_signals.h"
#include "tools/procedures/procedure_manager_window.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "procedure-manager",
    "The editor of the SID, STAR and approach files of a navigation folder.",
    "",
    "  The navigation folder it edits (the server's navdata/): the airports and\n"
    "  navigation aids it reads, and the procedure files it writes.\n",
    "",
};

} // namespace

int main(int argc, char** argv)
{
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    // The editor works in its own folder, the server's navdata folder.
    procedures::ProcedureManagerWindow window(text::homeFolder(argc, argv));
    // The lambda holds a reference to `window`, so `stop` is declared after it and is destroyed
    // before it.
    ui::StopSignals stop([&window] { window.close(); });
    window.show();
    return app.exec();
}
