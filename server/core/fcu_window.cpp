/*
 * Constructing the window also writes the FCU start values into the caller's fmgs.cycle.
 */
#include "server/core/fcu_window.h"

#include "server/model/start_values.h"

namespace core {

FcuWindow::FcuWindow(model::Fmgs& fmgs) : DisplayWindow(CloseAction::Hide)
{
    model::setFcuWindowStartValues(fmgs.cycle);
    setWindowTitle(QStringLiteral("FCU"));
    resize(900, 300);
}

} // namespace core
