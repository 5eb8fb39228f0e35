// Linked into every program: its log is printable from the application's
// start on.

#include "platform/text/printable_log.h"

#include <QCoreApplication>

namespace {

void installAtStart()
{
    text::installPrintableLog();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAtStart)
