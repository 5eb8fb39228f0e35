/*
 * Draws an overhead window and turns mouse input on its controls into handler calls. The
 * constructor makes one child widget for each entry of the window's control table. Mouse events go
 * from such a widget to PanelHandlers, after which knobs, lever and master switches are placed
 * again from the shared OverheadState; frame changes come back through pictureChanged. Design
 * coordinates are scaled against picture_, so layoutControls sets that rectangle before it places
 * anything.
 */
#include "clients/overhead/overhead_window.h"

#include "platform/text/files.h"
#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QAction>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <cmath>

namespace overhead {

Q_LOGGING_CATEGORY(lcOverhead, "a320.overhead")

namespace {

const QColor kBackground(21, 117, 196);
const QColor kGuard(196, 30, 36);
const QColor kGuardEdge(110, 14, 18);
const QColor kKnob(225, 225, 228);
const QColor kLabel(255, 176, 0);

// The lever's and the master switches' places: tops by state (design units).
constexpr int kAskidLeft = 1394, kAskidWidth = 21, kAskidHeight = 19;
constexpr int kAskidTopOn = 105, kAskidTopOff = 125;
constexpr int kMasterTopOn = 253, kMasterTopOff = 285;

// Buttons other than these three give nullopt, which makes ControlWidget::send drop the event.
std::optional<MouseButton> buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// One control over the panel picture. Controls without a handler let the
// mouse through to the window, which drags.
class ControlWidget : public QWidget
{
public:
    // Keeps references to the window and the table entry, so both must outlive the widget.
    ControlWidget(OverheadWindow& window, const PanelControl& control)
        : QWidget(&window), window_(window), control_(control)
    {
        setObjectName(text::fromLatin1(control.name));
        if (!PanelHandlers::handles(window.which(), control.name))
            setAttribute(Qt::WA_TransparentForMouseEvents);
        // Asked once, at construction: a control whose hint is empty now shows none later, while a
        // hinted one has its text fetched afresh each time. Mouse tracking brings move events with
        // no button held, which hovering hints need.
        hinted_ = !window.handlers().hint(window.which(), control.name).empty();
        setMouseTracking(hinted_);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        // An ignored press would pass on to the parent window and start a drag.
        e->accept();
        send(MouseAction::Press, e->button());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        send(MouseAction::Release, e->button());
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. Sliding off before letting go therefore gives Press and Release but no Click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            send(MouseAction::Click, e->button());
        showHint(e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        e->accept();
        showHint(e->globalPosition().toPoint());
    }

private:
    void send(MouseAction action, Qt::MouseButton b)
    {
        const auto button = buttonOf(b);
        if (!button) return;
        text::guarded("overhead control", [&] {
            window_.handlers().mouse(window_.which(), control_.name, action, *button);
        });
        // One action may change any switch in the state, so all state-placed controls are moved,
        // not just this one.
        window_.placeStateControls();
    }
    void showHint(QPoint global)
    {
        if (!hinted_) return;
        const QString hint =
            QString::fromStdString(window_.handlers().hint(window_.which(), control_.name));
        setToolTip(hint);
        // The action just sent may have hidden this widget, as when a guard opens and its body
        // disappears.
        if (isVisible()) QToolTip::showText(global, hint, this);
    }

    OverheadWindow& window_;
    const PanelControl& control_;
    bool hinted_ = false;
};

void ControlWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const PanelControl& c = control_;
    const QRectF r = rect();
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::Selector: {
        const QPixmap& strip = window_.listPixmap(c.list);
        const PictureListInfo& info = pictureListInfo(c.list);
        const int frame = window_.pictures().frame(window_.which(), c.name);
        // Frames lie side by side in the strip, so frame 2 of a 60 pixel wide list starts at x =
        // 120. A missing strip or a frame outside the list draws nothing, and the panel background
        // shows through.
        if (strip.isNull() || frame < 0 || frame >= info.frames) return;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(r, strip,
                     QRectF(frame * info.frameWidth, 0, info.frameWidth, info.frameHeight));
        return;
    }
    case ControlKind::StartPanel: {
        const int frame = window_.pictures().frame(window_.which(), c.name);
        const auto& pictures = window_.startPictures();
        if (frame < 0 || std::size_t(frame) >= pictures.size() || pictures[frame].isNull()) return;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(r, pictures[std::size_t(frame)], pictures[std::size_t(frame)].rect());
        return;
    }
    case ControlKind::FixedPicture:
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(r, window_.fixedPixmap(c.name), window_.fixedPixmap(c.name).rect());
        return;
    case ControlKind::SwitchKnob:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kKnob);
        // The half pixel inset keeps the outline's one pixel pen inside the widget, where it would
        // otherwise be cut off.
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    case ControlKind::GuardBody:
    case ControlKind::GuardStrip:
        p.fillRect(r, kGuard);
        p.setPen(QPen(kGuardEdge, 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (c.kind == ControlKind::GuardBody && r.width() > 20 && r.height() > 20) {
            // Hatching, so the closed guard reads as a cover.
            p.setClipRect(r);
            // Each line rises to the right at 45 degrees. Starting at minus the height covers the
            // upper left corner too: at height 40 the first line runs from (-40, 40) to (0, 0).
            // The ends fall outside the rectangle, hence the clip.
            for (double x = -r.height(); x < r.width(); x += 8)
                p.drawLine(QPointF(x, r.height()), QPointF(x + r.height(), 0));
        }
        return;
    case ControlKind::Lever:
    case ControlKind::MasterSwitch:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setBrush(QColor(120, 120, 126));
        p.drawRect(
            r.adjusted(r.width() * 0.3, r.height() * 0.2, -r.width() * 0.3, -r.height() * 0.2));
        return;
    case ControlKind::BatteryLabel: {
        p.fillRect(r, Qt::black);
        p.setFont(window_.labelFont());
        p.setPen(kLabel);
        const std::string& label =
            c.name == "Bat1Label" ? window_.state().Bat1Label : window_.state().Bat2Label;
        p.drawText(r, Qt::AlignCenter, text::fromLatin1(label));
        return;
    }
    case ControlKind::Area:
        return;
    }
}

// A failed load is only logged and yields a null pixmap, so the window still opens without that
// picture.
QPixmap loadPicture(const QString& name)
{
    QPixmap pixmap;
    if (!pixmap.load(QStringLiteral(":/panel/") + name))
        qCWarning(lcOverhead) << "panel picture missing:" << name;
    return pixmap;
}

} // namespace

// For aspect 16:9, a 1600 x 1000 area is taller than the 900 the full width needs, giving 1600 x
// 900; a 1600 x 800 area gives 1422 x 800. The result starts at (0, 0), so spare room is left at
// the right or the bottom and a caller wanting it centred must move it.
QRect fitPicture(int width, int height, int aw, int ah)
{
    if (height > scaleDesign(width, ah, aw)) return QRect(0, 0, width, scaleDesign(width, ah, aw));
    return QRect(0, 0, scaleDesign(height, aw, ah), height);
}

int scaleDesign(int value, int actual, int ref)
{
    return static_cast<int>(std::nearbyint(double(actual) * value / ref));
}

OverheadWindow::OverheadWindow(PanelWindow which, OverheadState& state, PanelHandlers& handlers,
                               const PanelPictures& pictures, const std::filesystem::path& home)
    : ui::DisplayWindow(which == PanelWindow::Lower ? CloseAction::EndProgram : CloseAction::Hide),
      which_(which), state_(state), handlers_(handlers), pictures_(pictures)
{
    const bool lower = which == PanelWindow::Lower;
    setWindowTitle(lower ? QStringLiteral("Lower Overhead") : QStringLiteral("Upper OVHD"));
    // The reference size scales the controls' design rectangles, while the aspect pair only shapes
    // the picture; the two are kept separately.
    refWidth_ = lower ? kLowerRefWidth : kUpperRefWidth;
    refHeight_ = lower ? kLowerRefHeight : kUpperRefHeight;
    aspectWidth_ = lower ? kLowerAspectWidth : kUpperAspectWidth;
    aspectHeight_ = lower ? kLowerAspectHeight : kUpperAspectHeight;
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);

    background_ =
        loadPicture(lower ? QStringLiteral("ovhd-lower.png") : QStringLiteral("ovhd-upper.png"));
    // Indexed by the enum's value, so a list numbered above StartPicList would fall outside the
    // vector. Lists without a compiled entry stay null.
    lists_.resize(std::size_t(PictureList::StartPicList) + 1);
    for (const PictureListInfo& info : compiledPictureLists())
        lists_[std::size_t(info.list)] = loadPicture(text::fromLatin1(info.file));
    if (!lower) {
        brakes_ = loadPicture(QStringLiteral("ovhd-brakes.png"));
        engFire_ = loadPicture(QStringLiteral("ovhd-eng-fire.png"));
        for (const char* name : {"Starter1.bmp", "Starter2.bmp", "Starter3.bmp"}) {
            QPixmap frame;
            const auto path = text::findFileNoCase(home, name);
            if (!path || !frame.load(QString::fromStdString(path->string())))
                qCWarning(lcOverhead) << "start panel picture missing or unreadable:"
                                      << QString::fromStdString((home / name).string());
            // Pushed even when loading failed, because the start panel's frame number is the index
            // here; skipping one would shift the later pictures.
            startPictures_.push_back(frame);
        }
    }

    // Table order is also stacking order, since Qt puts a later child above its earlier siblings.
    // widgets_ keeps the address of each entry, so the table must outlive the window; the widgets
    // themselves belong to it as their parent.
    for (const PanelControl& c : panelControls(which)) {
        auto* w = new ControlWidget(*this, c);
        widgets_.emplace_back(&c, w);
        applyVisibility(w, c);
    }
    resize(lower ? 1670 : 1597, lower ? 1004 : 752);
    // Qt holds back the resize event of a window not yet shown, so the first layout is made
    // directly.
    layoutControls();
    enlargeItem_ = addMenuItem(QStringLiteral("Enlarge\tF11"), [this] { setEnlarged(!enlarged_); });
    enlargeItem_->setCheckable(true);
}

void OverheadWindow::setEnlarged(bool on)
{
    // A repeated call with `true` must not get past here: it would store the enlarged rectangle as
    // the place to return to.
    if (on != enlarged_) {
        enlarged_ = on;
        if (on) {
            placeBeforeEnlarged_ = geometry();
            const QRect area = screen() ? screen()->geometry() : QRect(0, 0, 1920, 1080);
            QRect r = fitPicture(area.width(), area.height(), aspectWidth_, aspectHeight_);
            // Centres on the screen's own coordinates, which need not start at (0, 0) when there
            // are several screens. setGeometry then lays out the controls through resizeEvent.
            r.moveCenter(area.center());
            setGeometry(r);
            raise();
            // Escape and the key reach it whatever had the keyboard.
            activateWindow();
        } else {
            setGeometry(placeBeforeEnlarged_);
        }
    }
    // F11 and Escape do not go through the menu item, so its check mark is set here for every
    // route.
    enlargeItem_->setChecked(enlarged_);
}

void OverheadWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F11 || (event->key() == Qt::Key_Escape && enlarged_))
        setEnlarged(!enlarged_);
    else
        ui::DisplayWindow::keyPressEvent(event);
}

// Returns null for a name this window's table does not have.
QWidget* OverheadWindow::control(std::string_view name) const
{
    for (const auto& [c, w] : widgets_)
        if (c->name == name) return w;
    return nullptr;
}

const QPixmap& OverheadWindow::listPixmap(PictureList list) const
{
    return lists_[std::size_t(list)];
}

// Any name other than BrakePic gets the engine fire picture. Both are loaded only for the upper
// window.
const QPixmap& OverheadWindow::fixedPixmap(std::string_view name) const
{
    return name == "BrakePic" ? brakes_ : engFire_;
}

QFont OverheadWindow::labelFont() const
{
    QFont f(QStringLiteral("Quartz"));
    // The size follows the picture's width: 22 points at the reference width, 11 at half of it. Qt
    // rejects point sizes of zero or less, hence the floor of 1.
    f.setPointSize(std::max(1, scaleDesign(22, picture_.width(), kLowerRefWidth)));
    return f;
}

// Takes the guard's own name, not its body's; frame 1 is the closed picture.
bool OverheadWindow::guardClosed(std::string_view guard) const
{
    return pictures_.frame(which_, guard) == 1;
}

bool OverheadWindow::groupVisible(ControlGroup group) const
{
    switch (group) {
    case ControlGroup::Autobrake:
        return autobrakeShown_;
    case ControlGroup::EngineStart:
        return engineStartShown_;
    default:
        return true;
    }
}

// A guard body needs both its group shown and its guard closed. Once hidden it no longer takes the
// mouse, so clicks reach what lies beneath.
void OverheadWindow::applyVisibility(QWidget* w, const PanelControl& c)
{
    bool shown = groupVisible(c.group);
    if (c.kind == ControlKind::GuardBody) shown = shown && guardClosed(c.guard);
    w->setVisible(shown);
}

void OverheadWindow::setGroupVisible(ControlGroup group, bool visible)
{
    if (group == ControlGroup::Autobrake) autobrakeShown_ = visible;
    if (group == ControlGroup::EngineStart) engineStartShown_ = visible;
    // Goes through applyVisibility rather than showing the widgets outright, so the body of an
    // open guard stays hidden when its group returns.
    for (const auto& [c, w] : widgets_)
        if (c->group == group) applyVisibility(w, *c);
}

void OverheadWindow::pictureChanged(std::string_view name)
{
    bool guard = false;
    for (const auto& [c, w] : widgets_) {
        if (c->kind == ControlKind::GuardBody && c->guard == name) {
            applyVisibility(w, *c);
            guard = true;
        }
    }
    // A name that guards a body only switches that body's visibility; the steps below are for
    // names that are controls themselves.
    if (guard) return;
    if (QWidget* w = control(name)) {
        const PanelControl* c = panelControl(which_, name);
        if (c->kind == ControlKind::Lever || c->kind == ControlKind::MasterSwitch)
            placeControl(w, *c);
        w->update();
    }
}

void OverheadWindow::placeControl(QWidget* w, const PanelControl& c)
{
    const int W = picture_.width(), H = picture_.height();
    const auto x = [&](int v) { return scaleDesign(v, W, refWidth_); };
    const auto y = [&](int v) { return scaleDesign(v, H, refHeight_); };
    const DesignRect& d = c.rect;
    QRect r(x(d.x), y(d.y), x(d.w), y(d.h));
    switch (c.kind) {
    case ControlKind::PushButton:
        // Push-buttons are kept square on the scaled width; the table's height is not used.
        r.setHeight(r.width());
        break;
    case ControlKind::SwitchKnob: {
        const std::int32_t position = [&] {
            const OverheadState& s = state_;
            const std::string_view n = c.name;
            if (n == "StrobeSwitchShape") return s.StrobeSw;
            if (n == "BeaconShape") return s.BeaconSw;
            if (n == "WingLTshape") return s.WingLightSw;
            if (n == "NAVlightShape") return s.NavLogoSw;
            if (n == "RWYtOffShape") return s.RwyTurnOffSw;
            if (n == "LDGltLShape") return s.LandLeftSw;
            if (n == "LDGltRShape") return s.LandRightSw;
            if (n == "NoseLTshape") return s.NoseSw;
            if (n == "SeatBeltSignShape") return s.SeatBeltsSw;
            if (n == "NoSmokingSignShape") return s.NoSmokingSw;
            return s.CabinVsSw; // PressManShape
        }();
        const int width = x(kKnobSize);
        // Each position moves the knob down by knobStep design units: with a step of 20, position
        // 2 sits 40 below the table's y. Width and height both use the horizontal scale, so the
        // knob stays round.
        r = QRect(x(d.x), y(d.y + position * c.knobStep), width, width);
        break;
    }
    case ControlKind::Lever:
        // The lever ignores its table rectangle; its top is 105 with anti-skid on and 125 with it
        // off, 20 design units lower.
        r = QRect(x(kAskidLeft), y(state_.AntiSkidOn ? kAskidTopOn : kAskidTopOff), x(kAskidWidth),
                  y(kAskidHeight));
        break;
    case ControlKind::MasterSwitch: {
        const bool on = c.name == "ENG1masterSWPic" ? state_.Eng1MasterOn : state_.Eng2MasterOn;
        r.moveTop(y(on ? kMasterTopOn : kMasterTopOff));
        break;
    }
    default:
        break;
    }
    w->setGeometry(r.translated(picture_.topLeft()));
}

void OverheadWindow::placeStateControls()
{
    for (const auto& [c, w] : widgets_)
        if (c->kind == ControlKind::SwitchKnob || c->kind == ControlKind::Lever ||
            c->kind == ControlKind::MasterSwitch)
            placeControl(w, *c);
}

void OverheadWindow::refreshLabels()
{
    // The upper window must stop here, as the lookups below are dereferenced unchecked and rely on
    // the lower table's battery labels.
    if (which_ != PanelWindow::Lower) return;
    if (lastBat1_ == state_.Bat1Label && lastBat2_ == state_.Bat2Label) return;
    lastBat1_ = state_.Bat1Label;
    lastBat2_ = state_.Bat2Label;
    control("Bat1Label")->update();
    control("Bat2Label")->update();
}

void OverheadWindow::layoutControls()
{
    picture_ = fitPicture(width(), height(), aspectWidth_, aspectHeight_);
    // Scaled once per layout, so that painting only has to copy it.
    scaledBackground_ =
        background_.isNull()
            ? QPixmap()
            : background_.scaled(picture_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const auto& [c, w] : widgets_)
        placeControl(w, *c);
}

void OverheadWindow::resizeEvent(QResizeEvent* event)
{
    ui::DisplayWindow::resizeEvent(event);
    layoutControls();
}

void OverheadWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Whatever the picture leaves uncovered keeps the palette colour, which Qt fills in before
    // this runs.
    if (!scaledBackground_.isNull()) p.drawPixmap(picture_.topLeft(), scaledBackground_);
}

} // namespace overhead
