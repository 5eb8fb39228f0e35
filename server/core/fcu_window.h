#pragma once
// The server's FCU window: a display window without a pop-up menu; its
// panel comes with the FCU's own controls.

#include "platform/ui/display_window.h"
#include "server/model/fmgs.h"

namespace core {

class FcuWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    explicit FcuWindow(model::Fmgs& fmgs);
};

} // namespace core
