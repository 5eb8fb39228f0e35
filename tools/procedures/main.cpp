#include "platform/text/files.h"
#include "platform/ui/stop_signals.h"
#include "tools/procedures/procedure_manager_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The editor works in its own folder, the server's navdata folder.
    procedures::ProcedureManagerWindow window(text::homeFolder(argc, argv));
    ui::StopSignals stop([&window] { window.close(); });
    window.show();
    return app.exec();
}
