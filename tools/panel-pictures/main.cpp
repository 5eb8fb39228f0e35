// panel-pictures: draws the panel artwork the programs ship with and writes
// it as PNG files into a folder (default assets/panel):
//   fcu-efis.png   the EFIS control panel, 519 x 317
//   fcu-main.png   the FCU, 927 x 317
//   fcu-mode-N.png the ND mode knob turned to LS, VOR, NAV, ARC, PLAN (N 1-5)
//   fcu-range-N.png the ND range knob turned to 10 ... 320 NM (N 1-6)
//   ovhd-*.png, Starter1.bmp to Starter3.bmp  the overhead panels (overhead.h)
// Knobs, buttons and windows sit where the FCU panel's click areas and
// display elements are (pixels of its 1450 x 316 window; the FCU picture
// starts at x 524). The displays, lamps and dots themselves are drawn by the
// panel over these pictures. Output is the same on every run.

#include "platform/ui/fonts.h"
#include "tools/panel-pictures/overhead.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

const QColor kPanel(62, 66, 72);
const QColor kPanelEdge(40, 42, 46);
const QColor kKnob(28, 29, 31);
const QColor kKnobRim(120, 124, 130);
const QColor kButton(46, 48, 52);
const QColor kButtonEdge(140, 144, 150);
const QColor kLegend(236, 236, 236);

constexpr int kFcuLeft = 524;

struct Box
{
    int left, top, width, height;
    QRectF rect() const { return QRectF(left, top, width, height); }
    QPointF centre() const { return rect().center(); }
};

// Push-buttons: the area and the legend under the lamp.
struct Button
{
    Box area;
    const char* legend;
};

// Buttons with a lamp strip: the area, the strip's three bars (top left of
// the first), the legend under it.
struct LampButton
{
    Box area;
    int barsLeft, barsTop;
    const char* legend;
};
constexpr std::array<LampButton, 13> kLampButtons{{
    {{148, 39, 75, 48}, 164, 43, "CSTR"},
    {{221, 37, 75, 48}, 238, 41, "WPT"},
    {{295, 38, 75, 48}, 311, 42, "VOR.D"},
    {{368, 38, 75, 48}, 385, 42, "NDB"},
    {{440, 38, 75, 48}, 456, 42, "ARPT"},
    {{9, 260, 75, 48}, 25, 264, "FD"},
    {{86, 258, 75, 48}, 102, 262, "LS"},
    {{899, 167, 75, 72}, 914, 178, "AP1"},
    {{984, 168, 75, 72}, 999, 178, "AP2"},
    {{941, 243, 75, 72}, 957, 251, "A/THR"},
    {{761, 262, 75, 48}, 777, 266, "LOC"},
    {{1305, 263, 75, 48}, 1321, 267, "APPR"},
    {{1116, 263, 75, 48}, 1132, 267, "EXPED"},
}};

// Knobs turned by hand: the area and the legend above it.
constexpr std::array<Button, 5> kKnobs{{
    {{600, 139, 75, 77}, "SPD"},
    {{755, 139, 75, 77}, "HDG"},
    {{1115, 140, 75, 77}, "ALT"},
    {{1313, 138, 75, 77}, "V/S"},
    {{62, 181, 59, 66}, "PULL STD"},
}};

// Small round buttons and unit keys.
constexpr std::array<Button, 6> kSmallKeys{{
    {{540, 116, 27, 27}, "SPD MACH"},
    {{966, 117, 27, 27}, "HDG V/S TRK FPA"},
    {{1096, 111, 28, 24}, "100"},
    {{1177, 112, 37, 22}, "1000"},
    {{120, 155, 33, 23}, "hPa"},
    {{17, 153, 40, 23}, "inHg"},
}};

// Display windows, black.
constexpr std::array<Box, 5> kWindows{{
    {607, 40, 63, 52},
    {765, 40, 63, 52},
    {1090, 40, 105, 52},
    {1301, 40, 75, 52},
    {42, 91, 84, 52},
}};

// The ND knobs: their picture boxes, the knob, and the positions around it.
constexpr Box kModeBox{180, 88, 178, 139};
constexpr Box kModeKnob{236, 136, 59, 66};
constexpr std::array<Button, 5> kModes{{
    {{185, 157, 33, 23}, "LS"},
    {{204, 111, 33, 23}, "VOR"},
    {{249, 97, 33, 23}, "NAV"},
    {{290, 110, 33, 23}, "ARC"},
    {{320, 158, 33, 23}, "PLAN"},
}};
constexpr Box kRangeBox{371, 94, 146, 129};
constexpr Box kRangeKnob{411, 134, 59, 66};
constexpr std::array<Button, 6> kRanges{{
    {{370, 156, 23, 23}, "10"},
    {{386, 110, 26, 23}, "20"},
    {{424, 96, 33, 23}, "40"},
    {{465, 109, 33, 23}, "80"},
    {{495, 157, 26, 23}, "160"},
    {{476, 200, 26, 23}, "320"},
}};

// The navaid selectors: their three positions.
constexpr std::array<Button, 6> kSelectors{{
    {{218, 261, 34, 23}, "ADF"},
    {{256, 292, 34, 23}, "OFF"},
    {{295, 260, 34, 23}, "VOR"},
    {{380, 261, 34, 23}, "ADF"},
    {{418, 292, 34, 23}, "OFF"},
    {{457, 260, 34, 23}, "VOR"},
}};

QFont legendFont(int pixels)
{
    QFont f("Arial");
    f.setBold(true);
    f.setPixelSize(pixels);
    return f;
}

void legend(QPainter& p, const QRectF& r, const char* text, int pixels = 11)
{
    p.setFont(legendFont(pixels));
    p.setPen(kLegend);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(text));
}

void knob(QPainter& p, const Box& area, double radius)
{
    const QPointF c = area.centre();
    p.setPen(QPen(kKnobRim, 3));
    p.setBrush(kKnob);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(70, 72, 76), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius * 0.7, radius * 0.7);
}

// A pointing knob turned towards `target` (no pointer when null).
void pointingKnob(QPainter& p, const Box& area, const Box* target)
{
    knob(p, area, 24);
    if (!target) return;
    const QPointF c = area.centre();
    const QPointF d = target->centre() - c;
    const double length = std::hypot(d.x(), d.y());
    p.setPen(QPen(kLegend, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + d * (6 / length), c + d * (22 / length));
}

void panelBase(QPainter& p, const QRectF& r)
{
    p.fillRect(r, kPanel);
    p.setPen(QPen(kPanelEdge, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(2, 2, -2, -2));
}

// Everything of the window's artwork, in window pixels.
void drawPanel(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    panelBase(p, QRectF(0, 0, 519, 317));
    panelBase(p, QRectF(kFcuLeft, 0, 927, 317));
    for (const Box& w : kWindows) {
        p.fillRect(w.rect().adjusted(-3, -3, 3, 3), kPanelEdge);
        p.fillRect(w.rect(), Qt::black);
    }
    for (const LampButton& b : kLampButtons) {
        const double bottom = std::min(b.area.top + b.area.height - 2, 316);
        const QRectF face(b.barsLeft - 6, b.barsTop - 4, 57, bottom - (b.barsTop - 4));
        p.setPen(QPen(kButtonEdge, 1.5));
        p.setBrush(kButton);
        p.drawRoundedRect(face, 4, 4);
        p.fillRect(QRectF(b.barsLeft - 1, b.barsTop - 2, 47, 18), QColor(20, 20, 22));
        legend(p, QRectF(face.left(), b.barsTop + 16, face.width(), face.bottom() - b.barsTop - 16),
               b.legend);
    }
    for (const Button& k : kKnobs) {
        knob(p, k.area, std::min(k.area.width, k.area.height) / 2.0 - 4);
        const bool baro = k.area.left < kFcuLeft;
        const QRectF under(k.area.left - 10, k.area.top + k.area.height - 2, k.area.width + 20, 16);
        const QRectF over(k.area.left - 10, k.area.top - 18, k.area.width + 20, 16);
        legend(p, baro ? under : over, k.legend);
    }
    for (const Button& k : kSmallKeys) {
        p.setPen(QPen(kButtonEdge, 1.5));
        p.setBrush(kButton);
        p.drawRoundedRect(k.area.rect().adjusted(1, 1, -1, -1), 6, 6);
        legend(p, k.area.rect(), k.legend, 9);
    }
    for (std::size_t side = 0; side < 2; ++side) {
        const Box& adf = kSelectors[side * 3].area;
        const Box& vor = kSelectors[side * 3 + 2].area;
        const QPointF centre((adf.centre().x() + vor.centre().x()) / 2, 283);
        p.setPen(QPen(kKnobRim, 2));
        p.setBrush(kKnob);
        p.drawEllipse(centre, 17, 17);
        for (std::size_t k = 0; k < 3; ++k) {
            const Button& b = kSelectors[side * 3 + k];
            legend(p, b.area.rect(), b.legend, 10);
        }
        legend(p, QRectF(centre.x() - 20, 240, 40, 14), side == 0 ? "1" : "2", 11);
    }
    legend(p, QRectF(42, 60, 84, 20), "QNH", 12);
    for (const Button& m : kModes)
        legend(p, m.area.rect(), m.legend, 11);
    for (const Button& r : kRanges)
        legend(p, r.area.rect(), r.legend, 11);
    pointingKnob(p, kModeKnob, nullptr);
    pointingKnob(p, kRangeKnob, nullptr);
}

QImage crop(const QImage& window, int left, int top, int width, int height)
{
    return window.copy(left, top, width, height);
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ui::resolveArial();
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/panel"));
    if (!folder.exists()) {
        std::fprintf(stderr, "no folder %s\n", qUtf8Printable(folder.path()));
        return 1;
    }

    QImage window(kFcuLeft + 927, 317, QImage::Format_RGB32);
    window.fill(Qt::black);
    {
        QPainter p(&window);
        drawPanel(p);
    }
    bool ok = save(crop(window, 0, 0, 519, 317), folder, "fcu-efis.png") &&
              save(crop(window, kFcuLeft, 0, 927, 317), folder, "fcu-main.png");

    auto knobPicture = [&](const Box& box, const Box& knobArea, const Box& target) {
        QImage turned = window.copy();
        QPainter p(&turned);
        p.setRenderHint(QPainter::Antialiasing);
        pointingKnob(p, knobArea, &target);
        p.end();
        return crop(turned, box.left, box.top, box.width, box.height);
    };
    for (std::size_t k = 0; k < kModes.size(); ++k)
        ok = ok && save(knobPicture(kModeBox, kModeKnob, kModes[k].area), folder,
                        QStringLiteral("fcu-mode-%1.png").arg(k + 1));
    for (std::size_t k = 0; k < kRanges.size(); ++k)
        ok = ok && save(knobPicture(kRangeBox, kRangeKnob, kRanges[k].area), folder,
                        QStringLiteral("fcu-range-%1.png").arg(k + 1));
    ok = drawOverheadPictures(folder) && ok;
    return ok ? 0 : 1;
}
