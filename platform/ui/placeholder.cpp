/*
 * Shows one centred label with the title and the home folder, and runs the event loop until the
 * window closes.
 */
#include "platform/ui/placeholder.h"

#include "platform/text/files.h"
#include "platform/ui/stop_signals.h"

#include <QApplication>
#include <QLabel>

namespace ui {

int runPlaceholder(int argc, char** argv, const char* title)
{
    QApplication app(argc, argv);
    const auto home = text::homeFolder(argc, argv);
    QLabel window(QString::fromLatin1(title) + QLatin1String("\n") +
                  QString::fromStdString(home.string()));
    window.setAlignment(Qt::AlignCenter);
    window.setWindowTitle(QString::fromLatin1(title));
    window.resize(320, 120);
    // Declared after the window its callback refers to, so it is destroyed first.
    StopSignals stop([&window] { window.close(); });
    window.show();
    return app.exec();
}

} // namespace ui
