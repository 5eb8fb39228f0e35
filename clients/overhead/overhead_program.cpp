#include "clients/overhead/overhead_program.h"

#include "clients/overhead/server_reader.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen_place.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QSpacerItem>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace overhead {

namespace {

// A window's size when its layout record holds none.
constexpr int kDefaultWidth = 1567, kDefaultHeight = 900;
// The options window's fixed client area.
constexpr int kOptionsWidth = 305, kOptionsHeight = 156;

// Gives the boxes one font size at which the widest fits `width`: a face wider
// than the one the window was drawn for would otherwise cut its text.
void fitToWidth(const std::vector<QCheckBox*>& boxes, int width)
{
    QFont font = boxes.front()->font();
    const auto widest = [&boxes] {
        int w = 0;
        for (const QCheckBox* b : boxes)
            w = std::max(w, b->sizeHint().width());
        return w;
    };
    while (widest() > width && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        for (QCheckBox* b : boxes)
            b->setFont(font);
    }
}

void restoreWindow(QWidget& window, const ui::WindowLayout& r)
{
    if (r.Width != 0 && r.Height != 0)
        window.resize(r.Width, r.Height);
    else
        window.resize(kDefaultWidth, kDefaultHeight);
    ui::moveOnScreen(window, {r.Left, r.Top});
}

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

void fillWindowRecord(ui::WindowLayout& r, const QWidget& window)
{
    r.Top = window.y();
    r.Left = window.x();
    r.Width = window.width();
    r.Height = window.height();
    r.Shown = window.isVisible() ? 1 : 0;
}

} // namespace

int WheelToArrowKeys::arrowKey(int delta)
{
    return delta > 0 ? Qt::Key_Up : Qt::Key_Down;
}

bool WheelToArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    QKeyEvent key(QEvent::KeyPress, arrowKey(delta), Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &key);
    return true;
}

OverheadProgram::OverheadProgram(timing::Clock& clock, simlink::Link& simulator,
                                 const std::filesystem::path& home, const std::string& programName)
    : state_(overheadStartState(clock.tickCount())), cycle_(clock, state_, simulator),
      fuelXfeed_(clock, state_), handlers_(clock, state_, simulator, cycle_, fuelXfeed_),
      lowerWindow_(PanelWindow::Lower, state_, handlers_, cycle_.pictures(), home),
      link_(clock, clientlink::ClientProgram::Overhead, home, programName), linkWindow_(link_),
      upperWindow_(PanelWindow::Upper, state_, handlers_, cycle_.pictures(), home), home_(home)
{
    // The link opens a second later at the earliest, so these writes fail and
    // an aircraft already running keeps its engines.
    cycle_.engineStart().releaseStartersAndFuel();
    cycle_.pictures().setOnChange([this](PanelWindow window, std::string_view name) {
        (window == PanelWindow::Lower ? lowerWindow_ : upperWindow_).pictureChanged(name);
    });
    cycle_.setAfterTick([this] { lowerWindow_.refreshLabels(); });
    cycle_.setSend([this](std::string_view text) { return link_.connection().send(text); });
    link_.connection().setPartReader(
        [this](std::string_view part) { return readServerPart(state_, part); });

    autobrakeBox_ = new QCheckBox("Show Auto-Brake && A/Skid controls on upper OVHD");
    engineStartBox_ = new QCheckBox("Show ENG Start on upper OVHD");
    linkWindow_.addControl(autobrakeBox_);
    linkWindow_.addControl(engineStartBox_);
    // The controls stay at the top of the fixed area.
    linkWindow_.layout()->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    const QMargins margins = linkWindow_.layout()->contentsMargins();
    fitToWidth({autobrakeBox_, engineStartBox_}, kOptionsWidth - margins.left() - margins.right());
    linkWindow_.setFixedSize(kOptionsWidth, kOptionsHeight);
    QObject::connect(autobrakeBox_, &QCheckBox::toggled, [this](bool on) {
        upperWindow_.setGroupVisible(ControlGroup::Autobrake, on);
    });
    QObject::connect(engineStartBox_, &QCheckBox::toggled, [this](bool on) {
        upperWindow_.setGroupVisible(ControlGroup::EngineStart, on);
    });
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&wheelToArrowKeys_);

    clientlink::placeOnFirstShow(lowerWindow_, link_.layout()[1]);
    link_.setOnRestore([this] {
        const clientlink::LayoutTable& table = link_.layout();
        restoreWindow(lowerWindow_, table[1]);
        restoreWindow(upperWindow_, table[2]);
        if (table[2].shown()) upperWindow_.show();
        linkWindow_.restorePlace(table[0]);
        // Without a layout file both options are cleared: the groups hide.
        autobrakeBox_->setChecked(table[0].Option != 0);
        upperWindow_.setGroupVisible(ControlGroup::Autobrake, autobrakeBox_->isChecked());
        engineStartBox_->setChecked(table[1].Option != 0);
        upperWindow_.setGroupVisible(ControlGroup::EngineStart, engineStartBox_->isChecked());
    });
    // Each window's menu brings the other one in front, with the keyboard:
    // without a window manager a click raises none, and a window moved or
    // restored over the other would leave that one out of reach. The panels
    // stay live while the options are open.
    lowerWindow_.addMenuItem("Show upper OVHD", [this] { bringToFront(upperWindow_); });
    lowerWindow_.addMenuItem("Options", [this] { linkWindow_.showOptions({}, &lowerWindow_); });
    lowerWindow_.addCloseItem();
    upperWindow_.addMenuItem("Show lower OVHD", [this] { bringToFront(lowerWindow_); });
    upperWindow_.addMenuItem("Options", [this] { linkWindow_.showOptions({}, &upperWindow_); });
    upperWindow_.addCloseItem();
    // The link closes first, then the font goes and the simulator closes.
    lowerWindow_.setOnClose([this] {
        // The layout keeps the places the windows return to.
        lowerWindow_.setEnlarged(false);
        upperWindow_.setEnlarged(false);
        linkWindow_.closeSequence(
            [this] {
                ui::removeFont(quartzFont_);
                quartzFont_ = -1;
                cycle_.closeSimulator();
            },
            [this](clientlink::LayoutTable& table) {
                table[0].Option = autobrakeBox_->isChecked() ? 1 : 0;
                fillWindowRecord(table[1], lowerWindow_);
                table[1].Option = engineStartBox_->isChecked() ? 1 : 0;
                fillWindowRecord(table[2], upperWindow_);
            });
    });
}

OverheadProgram::~OverheadProgram()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(&wheelToArrowKeys_);
    cycle_.pictures().setOnChange({});
    cycle_.setAfterTick({});
    cycle_.setSend({});
    if (quartzFont_ >= 0) ui::removeFont(quartzFont_);
}

void OverheadProgram::show()
{
    quartzFont_ = ui::installQuartzFont(home_);
    lowerWindow_.show();
}

} // namespace overhead
