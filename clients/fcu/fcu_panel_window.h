#pragma once
// The FCU panel window: the clickable areas of the FCU and the EFIS control
// panel at their places, each drawn as a plain outlined key until the panel
// pictures come. Presses on the areas go to the panel; presses elsewhere drag
// the window, and the right button there opens its pop-up menu. The wheel
// anywhere over the window reaches the panel at its window position.

#include "clients/fcu/fcu_panel.h"
#include "platform/ui/display_window.h"

#include <string_view>

class QWheelEvent;

namespace fcu {

inline constexpr int kFcuWindowWidth = 1450, kFcuWindowHeight = 316;

class FcuPanelWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    explicit FcuPanelWindow(FcuPanel& panel);

    // The widget of the area of that name (also its object name), or nullptr.
    QWidget* areaWidget(std::string_view name) const;
    // A wheel step at a point of this window.
    void wheelAt(QPoint windowPos, int delta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    FcuPanel& panel_;
};

} // namespace fcu
