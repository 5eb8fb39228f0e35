#pragma once
// The FCU panel window: the EFIS control panel and FCU pictures, the ND
// knob pictures and the displays the server's FCU sends drawn over them, and
// the clickable areas (transparent) on top. Presses on the areas go to the
// panel; presses elsewhere drag the window, and the right button there opens
// its pop-up menu. The wheel anywhere over the window reaches the panel at
// its window position. The panel is drawn at its design size (the default
// window size) scaled to the window, and its areas follow.

#include "clients/fcu/fcu_display.h"
#include "clients/fcu/fcu_panel.h"
#include "platform/ui/display_window.h"

#include <QFont>
#include <QPixmap>
#include <array>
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

    // One part of a server frame; the window repaints only when it changed
    // what the panel shows. A field that does not convert throws
    // text::ConversionError and changes nothing.
    bool readPart(std::string_view part);

    const FcuDisplay& display() const { return display_; }
    // The face of the windows' texts ("Quartz", 43 pixels).
    const QFont& windowFont() const { return windowFont_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    FcuPanel& panel_;
    FcuDisplay display_;
    FcuReader reader_{display_};
    QFont windowFont_;
    QFont labelFont_;
    QPixmap efisPicture_, fcuPicture_;
    std::array<QPixmap, 5> modePictures_;
    std::array<QPixmap, 6> rangePictures_;
};

} // namespace fcu
