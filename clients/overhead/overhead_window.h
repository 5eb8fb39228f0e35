#pragma once
// The two overhead windows: the lower overhead ("Lower Overhead") and the
// upper one ("Upper OVHD"). Each shows its panel picture fitted to the window
// at its aspect, with the controls of its table placed over it by their
// design rectangles: push-button pictures, selector pictures, switch knobs,
// guards, levers and click areas. A press on a control acts on it; a press
// elsewhere drags the window. Pictures change only when their frame does.

#include "clients/overhead/panel_handlers.h"
#include "clients/overhead/panel_pictures.h"
#include "common/overhead/panel_controls.h"
#include "platform/ui/display_window.h"

#include <QPixmap>
#include <QRect>

class QAction;
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace overhead {

// The rectangle a picture of aspect aw : ah takes in a client area of
// width x height: the full width when the area is taller than that aspect,
// else the full height.
QRect fitPicture(int width, int height, int aw, int ah);
// A design value scaled from the reference `ref` to `actual`, rounded to the
// nearest integer (halves to even).
int scaleDesign(int value, int actual, int ref);

class OverheadWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    // `home` holds the start panel pictures of the upper window.
    OverheadWindow(PanelWindow which, OverheadState& state, PanelHandlers& handlers,
                   const PanelPictures& pictures, const std::filesystem::path& home = {});

    PanelWindow which() const { return which_; }
    // The widget of a control (its object name is the control's name).
    QWidget* control(std::string_view name) const;
    // Where the panel picture lies in the window.
    QRect pictureRect() const { return picture_; }

    // A frame changed in the pictures: its widget redraws, a guard shows or
    // hides its body, a lever or switch moves.
    void pictureChanged(std::string_view name);
    // Knobs, lever and master switches to their current positions.
    void placeStateControls();
    // The battery labels follow the state; redrawn only when they change.
    void refreshLabels();
    // The autobrake and engine start groups of the upper window.
    void setGroupVisible(ControlGroup group, bool visible);
    bool groupVisible(ControlGroup group) const;

    // The start panel pictures loaded (an empty one for a missing file).
    const std::vector<QPixmap>& startPictures() const { return startPictures_; }
    // The frame strip of a picture list.
    const QPixmap& listPixmap(PictureList list) const;
    const QPixmap& fixedPixmap(std::string_view name) const;
    const PanelPictures& pictures() const { return pictures_; }
    OverheadState& state() { return state_; }
    PanelHandlers& handlers() { return handlers_; }
    // The face of the battery labels.
    QFont labelFont() const;

    // Enlarged, the window fills the screen at its picture's aspect, above the
    // other windows, so its labels can be read; back, it returns to the place
    // it had. F11 and the menu's "Enlarge" switch it; Escape puts it back.
    void setEnlarged(bool on);
    bool enlarged() const { return enlarged_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutControls();
    void placeControl(QWidget* w, const PanelControl& c);
    bool guardClosed(std::string_view guard) const;
    void applyVisibility(QWidget* w, const PanelControl& c);

    PanelWindow which_;
    OverheadState& state_;
    PanelHandlers& handlers_;
    const PanelPictures& pictures_;
    int refWidth_, refHeight_, aspectWidth_, aspectHeight_;
    QPixmap background_, scaledBackground_;
    QRect picture_;
    std::vector<QPixmap> lists_;
    QPixmap brakes_, engFire_;
    std::vector<QPixmap> startPictures_;
    std::vector<std::pair<const PanelControl*, QWidget*>> widgets_;
    bool autobrakeShown_ = true, engineStartShown_ = true;
    std::string lastBat1_, lastBat2_;
    QAction* enlargeItem_ = nullptr;
    bool enlarged_ = false;
    QRect placeBeforeEnlarged_;
};

} // namespace overhead
