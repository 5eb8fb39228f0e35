/*
 * Holds the scene, the display state and everything that works on them, and drives them with two
 * timers. The first keeps trying the simulator link and, once it opens, hands over to the second,
 * which runs the display cycle. Received parts go through the reader into the same state and
 * appear at the next cycle. A cycle repaints the viewer only when the scene reports a change.
 */
#include "clients/ewd/ewd_window.h"

#include "clients/ewd/flaps_memos.h"
#include "platform/ui/screen_place.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace ewd {

namespace {

// A camera on +X looking at the picture's root: one unit spans 37.8 pixels at
// display scale 1.
scene::Camera pictureCamera(const scene::Node& root, float displayScale)
{
    scene::Camera c;
    c.position = {10, 0, 0};
    c.target = scene::Handle<const scene::Node>(&root);
    c.up = {0, 1, 0};
    c.focalLength = 50;
    c.sceneScale = displayScale;
    return c;
}

} // namespace

// Members are initialised in the order the class declares them. The picture is built from the
// scene, and the reader, the cycle and its hooks refer to the state and the picture, so these must
// stay declared first.
EwdDisplayWindow::EwdDisplayWindow(timing::Clock& clock, simlink::Link& simulator)
    : ui::DisplayWindow(CloseAction::EndProgram), picture_(buildClientPicture(scene_.root())),
      reader_(state_, picture_), simulator_(simulator),
      cycle_(state_, picture_, simulator, flapsAndMemosHooks(picture_)),
      viewer_(new scene::SceneViewer(this)),
      connectTimer_(
          clock, 500, [this] { connectSimulator(); }, "ewd.connect"),
      cycleTimer_(
          clock, 50, [this] { runCycle(); }, "ewd.cycle")
{
    setWindowTitle("E/WD");
    viewer_->setSubtrees({scene::Handle<const scene::Node>(picture_.DummyEWD)});
    viewer_->setAntiAliasing(0);
    addDragSource(viewer_);
    // showCover first runs with the cycle, so the cover has to be up already while the link is
    // still closed.
    picture_.NOELEC->visible = true;
    setRotationRoot(*picture_.DummyEWD, AngleRange::Within180, [this] { viewer_->update(); });
    addRotateItems();
    resize(kPictureSizePx, kPictureSizePx);
    placeViewer();
    connectTimer_.start();
}

// Only the height counts: at the design height the scale is 1, at twice that height it is 2,
// whatever the width.
float EwdDisplayWindow::displayScale() const
{
    // The viewer fills the window.
    return static_cast<float>(height()) / kPictureSizePx;
}

void EwdDisplayWindow::placeViewer()
{
    viewer_->setGeometry(0, 0, width(), height());
    viewer_->setCamera(pictureCamera(*picture_.DummyEWD, displayScale()));
    viewer_->update();
}

void EwdDisplayWindow::resizeEvent(QResizeEvent* event)
{
    ui::DisplayWindow::resizeEvent(event);
    placeViewer();
}

void EwdDisplayWindow::connectSimulator()
{
    // A failed attempt leaves the connect timer running, which gives the next try.
    if (!simulator_.open()) return;
    cycleTimer_.start();
    connectTimer_.stop();
}

void EwdDisplayWindow::runCycle()
{
    cycle_.run();
    // Painted again only when the pass changed the picture.
    if (picture_.DummyEWD->scene().takeChanged()) viewer_->update();
}

void EwdDisplayWindow::centre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all the window stays where it is.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void EwdDisplayWindow::fillLayoutRecord(ui::WindowLayout& record, int antiAliasingPosition) const
{
    fillPlacement(record);
    record.AntiAliasing = antiAliasingPosition;
    record.Shown = 1;
}

void EwdDisplayWindow::restoreLayout(const ui::WindowLayout& record)
{
    // A record without a positive width and height keeps the current size.
    if (record.Width > 0 && record.Height > 0) resize(record.Width, record.Height);
    ui::moveOnScreen(*this, {record.Left, record.Top});
    picture_.DummyEWD->setPitchAngle(static_cast<float>(record.Rotation));
    // Called directly because a resize to the same size raises no resize event.
    placeViewer();
}

} // namespace ewd
