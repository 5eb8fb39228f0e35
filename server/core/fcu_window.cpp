#include "server/core/fcu_window.h"

namespace core {

FcuWindow::FcuWindow(model::Fmgs&) : DisplayWindow(CloseAction::Hide)
{
    setWindowTitle(QStringLiteral("FCU"));
    resize(900, 300);
}

} // namespace core
