#include "clients/mcdu/mcdu_window.h"

#include "clients/mcdu/screen_placement.h"
#include "platform/ui/screen_place.h"

#include <QAction>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace mcdu {

namespace {

// The viewer's camera: on +X, looking at the screen's root, so that one unit
// spans 37.8 pixels at display scale 1.
scene::Camera screenCamera(const scene::Node& root, float displayScale)
{
    scene::Camera c;
    c.position = {10, 0, 0};
    c.target = scene::Handle<const scene::Node>(&root);
    c.up = {0, 1, 0};
    c.focalLength = 50;
    c.sceneScale = displayScale;
    return c;
}

// The screen viewer is made with the highest level, whatever the options bar
// shows until it is moved or restored.
constexpr int kDesignAntiAliasing = 4;

} // namespace

McduWindow::McduWindow(McduKeypad& keypad)
    : ui::DisplayWindow(CloseAction::EndProgram), screen_(buildMcduScreen(scene_.root())),
      reader_(screen_), viewer_(new scene::SceneViewer(this)), buttons_(*this, keypad)
{
    setWindowTitle("MCDU");
    viewer_->setSubtrees({scene::Handle<const scene::Node>(screen_.DummyMCDU)});
    viewer_->setCamera(screenCamera(*screen_.DummyMCDU, 1));
    viewer_->setAntiAliasing(kDesignAntiAliasing);
    viewer_->setGeometry(kViewerLeft, kViewerTop, kScreenWidthPx, kScreenHeightPx);
    // Over the keypad, which it covers in "Display only".
    viewer_->raise();
    addDragSource(viewer_);
    buttons_.forwardKeysFrom(viewer_);
    reader_.applyCover();

    displayOnlyItem_ = addMenuItem("Display only", [this] { setDisplayOnly(!displayOnly_); });
    displayOnlyItem_->setCheckable(true);
    setRotationRoot(*screen_.DummyMCDU, AngleRange::Within180, [this] {
        resize(height(), width());
        placeScreenNow();
    });
    addRotateItems();
    resize(671, 561);
}

void McduWindow::setDisplayOnly(bool on)
{
    displayOnly_ = on;
    {
        const QSignalBlocker quiet(displayOnlyItem_);
        displayOnlyItem_->setChecked(on);
    }
    if (on) {
        viewer_->move(0, 0);
        resize(kScreenWidthPx, kScreenHeightPx);
    } else {
        viewer_->setGeometry(kViewerLeft, kViewerTop, kScreenWidthPx, kScreenHeightPx);
        resize(kKeypadWindowWidth, kKeypadWindowHeight);
    }
    placeScreenNow();
}

void McduWindow::placeScreenNow()
{
    const ScreenPlacement p = placeScreen(displayOnly_, rotation(), width(), height());
    if (p.windowWidth > 0 && (width() != p.windowWidth || height() != p.windowHeight))
        resize(p.windowWidth, p.windowHeight);
    viewer_->setGeometry(p.left, p.top, p.width, p.height);
    viewer_->setCamera(screenCamera(*screen_.DummyMCDU, p.displayScale));
    viewer_->update();
}

bool McduWindow::readPart(std::string_view part)
{
    return reader_.readPart(part);
}

void McduWindow::redraw()
{
    // Every frame asks; a screen the frame left as it was is not painted again
    // (at the highest anti-aliasing that paint was the terminal's main cost).
    if (scene_.takeChanged()) viewer_->update();
}

void McduWindow::resizeEvent(QResizeEvent* event)
{
    ui::DisplayWindow::resizeEvent(event);
    placeScreenNow();
}

void McduWindow::fillLayoutRecord(ui::WindowLayout& record) const
{
    fillPlacement(record);
    record.Shown = isVisible() ? 1 : 0;
    record.Option = displayOnly_ ? 1 : 0;
}

void McduWindow::restoreLayout(const ui::WindowLayout& record)
{
    displayOnly_ = record.Option != 0;
    {
        const QSignalBlocker quiet(displayOnlyItem_);
        displayOnlyItem_->setChecked(displayOnly_);
    }
    screen_.DummyMCDU->setPitchAngle(float(record.Rotation));
    if (displayOnly_)
        resize(record.Width, record.Height);
    else
        resize(kKeypadWindowWidth, kKeypadWindowHeight);
    placeScreenNow();
    setVisible(record.shown());
    ui::moveOnScreen(*this, {record.Left, record.Top});
}

} // namespace mcdu
