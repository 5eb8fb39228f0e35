#include "clients/fcu/fcu_panel_window.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace fcu {

namespace {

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

// Scroll phases and sideways scrolls come as wheel events too; only a turn of
// the wheel steps anything.
bool isTurn(const QWheelEvent& e)
{
    return e.angleDelta().y() != 0;
}

// One clickable area. It takes every press, so none of them drags the window.
class AreaWidget : public QWidget
{
public:
    AreaWidget(FcuPanelWindow& window, FcuPanel& panel, const FcuArea& area)
        : QWidget(&window), window_(window), panel_(panel), area_(area)
    {
        setObjectName(text::fromLatin1(area.name));
        setGeometry(area.left, area.top, area.width, area.height);
        label_ = text::fromLatin1(fcuKeyText(area.key));
        if (area.pullKey) label_ += "\n" + text::fromLatin1(fcuKeyText(*area.pullKey));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, label_);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        send(AreaEvent::Press, e->button());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (rect().contains(e->position().toPoint())) send(AreaEvent::Release, e->button());
    }
    void wheelEvent(QWheelEvent* e) override
    {
        e->accept();
        if (isTurn(*e))
            window_.wheelAt(mapTo(&window_, e->position().toPoint()), e->angleDelta().y());
    }

private:
    void send(AreaEvent event, Qt::MouseButton b)
    {
        const auto button = buttonOf(b);
        if (!button) return;
        text::guarded("FCU key", [&] { panel_.areaEvent(area_, event, *button); });
    }

    FcuPanelWindow& window_;
    FcuPanel& panel_;
    const FcuArea& area_;
    QString label_;
};

} // namespace

FcuPanelWindow::FcuPanelWindow(FcuPanel& panel)
    : ui::DisplayWindow(CloseAction::EndProgram), panel_(panel)
{
    setWindowTitle("FCU");
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(dark);
    setAutoFillBackground(true);
    resize(kFcuWindowWidth, kFcuWindowHeight);
    for (const FcuArea& area : kFcuAreas)
        new AreaWidget(*this, panel, area);
}

QWidget* FcuPanelWindow::areaWidget(std::string_view name) const
{
    return findChild<QWidget*>(text::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void FcuPanelWindow::wheelAt(QPoint windowPos, int delta)
{
    text::guarded("FCU wheel", [&] { panel_.wheel(windowPos.x(), windowPos.y(), delta); });
}

void FcuPanelWindow::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (isTurn(*event)) wheelAt(event->position().toPoint(), event->angleDelta().y());
}

} // namespace fcu
