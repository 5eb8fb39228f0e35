/*
 * Builds the two throttle windows as parentless top-level windows that do not keep the application
 * running when the last other window closes.
 */
#include "server/core/throttle_windows.h"

namespace core {

ThrottleDetentWindow::ThrottleDetentWindow(model::Fmgs&) : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Throttle detents"));
}

ThrottleSetupWindow::ThrottleSetupWindow(model::Fmgs&) : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Throttle axis setup"));
    setFixedSize(430, 425);
}

} // namespace core
