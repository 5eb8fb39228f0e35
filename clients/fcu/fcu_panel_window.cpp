/*
 * Draws the FCU panel and passes the mouse on to FcuPanel. Incoming parts update the display state
 * through the reader, and painting only reads that state. All places are given in design pixels:
 * painting scales them up or down, resizing refits the child widgets, and wheel positions are
 * scaled back before the panel tests them. Invisible child widgets catch the clicks, one for each
 * row of the area table.
 */
#include "clients/fcu/fcu_panel_window.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <tuple>

namespace fcu {

namespace {

const QColor kGreen(50, 204, 50);
const QColor kSilver(192, 192, 192);
// Bars are 4 pixels high, so a pitch of 6 leaves gaps of 2: the Ap1 bars start at 178, 184 and
// 190.
constexpr int kBarPitch = 6;

// The first bar of each lamp; the other two follow below it.
struct LampPlace
{
    Lamp lamp;
    int left, top;
};
// Each row names its lamp, so the order is free. The array is sized by the lamp count, so a lamp
// added to the enum needs a row here; a missing one would be filled with zeros and draw Ap1 in the
// top left corner.
constexpr std::array<LampPlace, kLampCount> kLampPlaces{{
    {Lamp::Ap1, 914, 178},
    {Lamp::Ap2, 999, 178},
    {Lamp::Athr, 957, 251},
    {Lamp::Loc, 777, 266},
    {Lamp::Appr, 1321, 267},
    {Lamp::Fd, 25, 264},
    {Lamp::Ls, 102, 262},
    {Lamp::Cstr, 164, 43},
    {Lamp::Wpt, 238, 41},
    {Lamp::Vor, 311, 42},
    {Lamp::Ndb, 385, 42},
    {Lamp::Arpt, 456, 42},
    {Lamp::Shape15, 1132, 267},
}};

std::optional<MouseButton> buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    // Extra buttons, such as back and forward, have no meaning on the panel and send nothing.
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

// One clickable area, drawn by nothing: the pictures under it show the key.
// It takes every press, so none of them drags the window.
class AreaWidget : public QWidget
{
public:
    AreaWidget(FcuPanelWindow& window, FcuPanel& panel, const FcuArea& area)
        : QWidget(&window), window_(window), panel_(panel), area_(area)
    {
        // areaWidget finds the widget again by this name, so names in the table must be unique.
        setObjectName(text::fromLatin1(area.name));
        setGeometry(area.left, area.top, area.width, area.height);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        send(AreaEvent::Press, e->button());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it. The test lets a user cancel a click by dragging off the area before letting go.
        if (rect().contains(e->position().toPoint())) send(AreaEvent::Release, e->button());
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // An ignored wheel event would go on to the parent window, whose own handler would step
        // the same turn a second time.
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
};

} // namespace

FcuPanelWindow::FcuPanelWindow(FcuPanel& panel)
    : ui::DisplayWindow(CloseAction::EndProgram), panel_(panel)
{
    setWindowTitle("FCU");
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);
    setAutoFillBackground(true);
    resize(kFcuWindowWidth, kFcuWindowHeight);
    // Font sizes are set in pixels because the texts must fit design rectangles, whatever the
    // screen's resolution.
    windowFont_ = QFont(QStringLiteral("Quartz"));
    windowFont_.setPixelSize(43);
    labelFont_ = QFont(QStringLiteral("Arial"));
    labelFont_.setBold(true);
    labelFont_.setPixelSize(16);
    efisPicture_.load(QStringLiteral(":/panel/fcu-efis.png"));
    fcuPicture_.load(QStringLiteral(":/panel/fcu-main.png"));
    // The file names count from 1, like modePicture and rangePicture, while the arrays count from
    // 0.
    for (std::size_t k = 0; k < modePictures_.size(); ++k)
        modePictures_[k].load(QStringLiteral(":/panel/fcu-mode-%1.png").arg(k + 1));
    for (std::size_t k = 0; k < rangePictures_.size(); ++k)
        rangePictures_[k].load(QStringLiteral(":/panel/fcu-range-%1.png").arg(k + 1));
    // The window is the parent of these widgets and deletes them. Later children lie on top, so
    // where two areas overlap the later row gets the mouse.
    for (const FcuArea& area : kFcuAreas)
        new AreaWidget(*this, panel, area);
}

bool FcuPanelWindow::readPart(std::string_view part)
{
    return reader_.readPart(part);
}

void FcuPanelWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Drawn at its design size, scaled to the window.
    p.scale(double(width()) / kFcuWindowWidth, double(height()) / kFcuWindowHeight);
    const FcuDisplay& d = display_;
    // What is drawn later covers what came before, so the two backgrounds must come first, then
    // the knob pictures, lamps, dots and texts.
    p.drawPixmap(QRect(0, 0, 519, 317), efisPicture_);
    p.drawPixmap(QRect(524, 0, 927, 317), fcuPicture_);
    // 0 means that no mode has arrived yet, and the background shows without a knob picture; this
    // test also keeps the index from going below 0.
    if (d.modePicture > 0)
        p.drawPixmap(QRect(180, 88, 178, 139),
                     modePictures_[static_cast<std::size_t>(d.modePicture - 1)]);
    if (d.rangePicture > 0)
        p.drawPixmap(QRect(371, 94, 146, 129),
                     rangePictures_[static_cast<std::size_t>(d.rangePicture - 1)]);

    for (const LampPlace& lamp : kLampPlaces) {
        const QColor colour = d.lamp(lamp.lamp) == BarColour::Green ? kGreen : kSilver;
        for (int bar = 0; bar < 3; ++bar)
            p.fillRect(lamp.left, lamp.top + bar * kBarPitch, 45, 4, colour);
    }

    // Switched on only now, for the round dots and what follows; the bars above are filled without
    // it.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const auto& [shown, left, top] :
         {std::tuple{d.SPDShape, 679, 57}, std::tuple{d.HDGshape, 846, 57},
          std::tuple{d.ALTshape, 1231, 57}})
        if (shown) p.drawEllipse(QRect(left, top, 21, 20));
    p.setBrush(kSilver);
    p.drawEllipse(QRect(d.NAV1left, 265, 14, 15));
    p.drawEllipse(QRect(d.NAV2left, 265, 14, 15));

    p.setPen(Qt::white);
    p.setFont(windowFont_);
    // A text wider than its window is narrowed to fit, its height kept.
    const auto window = [&](const std::string& text, QRect r, Qt::Alignment side) {
        const QString t = text::fromLatin1(text);
        const int width = p.fontMetrics().horizontalAdvance(t);
        p.save();
        // A text 126 pixels wide in a 63 pixel window is scaled by 0.5. The origin moves to the
        // window's left edge first, as scaling would otherwise shift the text sideways, and the
        // rectangle takes the full text width because it is squeezed too.
        if (width > r.width()) {
            const double narrow = double(r.width()) / width;
            p.translate(r.left(), 0);
            p.scale(narrow, 1);
            r = QRect(0, r.top(), width, r.height());
        }
        p.drawText(r, side | Qt::AlignVCenter, t);
        // Undoes the shift and the scale, which would otherwise carry over to the next window.
        p.restore();
    };
    window(d.IASlbl, QRect(607, 40, 63, 52), Qt::AlignLeft);
    window(d.HDGlbl, QRect(765, 40, 63, 52), Qt::AlignLeft);
    window(d.ALTlbl, QRect(1090, 40, 105, 52), Qt::AlignRight);
    window(d.VSlbl, QRect(1301, 40, 75, 52), Qt::AlignRight);
    window(d.QNHlbl, QRect(42, 91, 84, 52), Qt::AlignRight);

    p.setFont(labelFont_);
    // drawText takes the baseline at a point, so the font's ascent is added to let `top` mean the
    // upper edge of the text.
    const auto label = [&](bool shown, int left, int top, const char* text) {
        if (shown)
            p.drawText(QPoint(left, top + p.fontMetrics().ascent()), QString::fromLatin1(text));
    };
    label(d.SPDmodelbl, 599, 23, "SPD");
    label(d.MACHmodelbl, 639, 23, "MACH");
    label(d.HDGmodelbl, 762, 23, "HDG");
    label(d.TRKmodelbl, 799, 23, "TRK");
    label(d.HDGVS, 939, 36, "HDG  V/S");
    label(d.TRKFPA, 941, 59, "TRK  FPA");
    label(d.VSmodelbl, 1310, 23, "V/S");
    label(d.FPAmodelbl, 1347, 23, "FPA");
    label(true, 841, 23, "LAT");
    label(true, 1123, 23, "ALT");
    label(true, 1207, 23, "LVL/CH");
    // The brackets that join ALT to V/S around "LVL/CH".
    const int levelRight = 1207 + p.fontMetrics().horizontalAdvance(QStringLiteral("LVL/CH"));
    p.drawLine(1166, 31, 1202, 31);
    p.drawLine(1166, 31, 1166, 37);
    // Starts 5 pixels after the measured end of "LVL/CH", so the line clears the text even if
    // another font stands in for Arial.
    p.drawLine(levelRight + 5, 31, 1302, 31);
    p.drawLine(1302, 31, 1302, 37);
}

// Null when no direct child has that name.
QWidget* FcuPanelWindow::areaWidget(std::string_view name) const
{
    return findChild<QWidget*>(text::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void FcuPanelWindow::wheelAt(QPoint windowPos, int delta)
{
    // Turns a window position back into design pixels: in a window 725 wide, x 100 becomes 100 *
    // 1450 / 725 = 200. Multiplying before dividing keeps the precision in whole numbers, and the
    // lower limit of 1 prevents a division by zero.
    const int x = windowPos.x() * kFcuWindowWidth / std::max(1, width());
    const int y = windowPos.y() * kFcuWindowHeight / std::max(1, height());
    text::guarded("FCU wheel", [&] { panel_.wheel(x, y, delta); });
}

void FcuPanelWindow::resizeEvent(QResizeEvent* event)
{
    ui::DisplayWindow::resizeEvent(event);
    const double sx = double(width()) / kFcuWindowWidth, sy = double(height()) / kFcuWindowHeight;
    for (const FcuArea& area : kFcuAreas) {
        // The far edge is scaled and the near edge subtracted, rather than scaling the width, so
        // rounding cannot pull the edge inwards. At half size HDGsel runs from 377 to 415, a width
        // of 38, where half of 75 would be cut to 37.
        const int left = int(area.left * sx), top = int(area.top * sy);
        if (QWidget* w = areaWidget(area.name))
            w->setGeometry(left, top, int((area.left + area.width) * sx) - left,
                           int((area.top + area.height) * sy) - top);
    }
}

void FcuPanelWindow::wheelEvent(QWheelEvent* event)
{
    // Handles turns where no child widget lies. That includes the outer edge of a knob: the IASsel
    // widget ends at x 674, but the panel's wheel test still accepts 675.
    event->accept();
    if (isTurn(*event)) wheelAt(event->position().toPoint(), event->angleDelta().y());
}

} // namespace fcu
