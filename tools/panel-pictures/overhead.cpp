/*
 * Paints the pictures for the two overhead windows and writes them into one folder. Positions and
 * sizes come mostly from the tables in the overhead namespace, so the artwork follows the
 * controls, while the colours are set here. The small helpers paint with a painter their caller
 * owns; the functions above them create an image, paint it and hand it to save. Strips hold their
 * frames side by side, in the order the code lists them. A failed write turns the final result
 * false, but the later groups of pictures are still drawn.
 */
#include "tools/panel-pictures/overhead.h"

#include "common/overhead/panel_controls.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

using overhead::ControlKind;
using overhead::DesignRect;
using overhead::PanelControl;
using overhead::PanelWindow;
using overhead::PictureList;

const QColor kPanel(96, 108, 120);
const QColor kPlate(84, 95, 106);
const QColor kPlateLine(222, 226, 230);
const QColor kText(245, 245, 245);
const QColor kBezel(24, 25, 27);
const QColor kKorry(38, 40, 43);
const QColor kUnlit(70, 72, 76);
const QColor kAmber(255, 170, 0);
const QColor kCyan(60, 200, 255);
const QColor kWhite(250, 250, 250);
const QColor kGreen(40, 230, 90);
const QColor kRed(240, 40, 40);

QString latin(std::string_view s)
{
    // The length is passed on because a string_view need not end in a null character.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QRectF rectOf(const DesignRect& r)
{
    return QRectF(r.x, r.y, r.w, r.h);
}

QFont arial(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(bold);
    // A size in pixels keeps the text equally large in the picture whatever the screen's dots per
    // inch; a point size would vary with them.
    f.setPixelSize(pixels);
    return f;
}

// Reports a failed write on stderr and returns false instead of stopping, so a caller can go on
// with its other pictures. The format is given by name and not taken from the file's suffix, so
// the two have to be kept in step.
bool save(const QImage& image, const QDir& folder, const QString& name, const char* format = "PNG")
{
    const QString path = folder.filePath(name);
    if (image.save(path, format)) return true;
    std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
    return false;
}

// A round knob with a pointer at `angle` degrees clockwise from straight up.
void pointerKnob(QPainter& p, QPointF c, double radius, double angle)
{
    p.setPen(QPen(QColor(150, 154, 160), radius / 8));
    p.setBrush(QColor(20, 20, 22));
    p.drawEllipse(c, radius, radius);
    const double a = angle * std::numbers::pi / 180;
    // The picture's y axis points down, hence the minus: 0 degrees gives (0, -1), straight up, and
    // 90 degrees gives (1, 0), to the right.
    const QPointF d(std::sin(a), -std::cos(a));
    p.setPen(QPen(kWhite, radius / 4, Qt::SolidLine, Qt::RoundCap));
    // The round cap adds half the pen width, an eighth of the radius, to each end. The tip
    // therefore reaches 0.85 + 0.125 = 0.975 of the radius and stays on the knob.
    p.drawLine(c + d * (radius * 0.15), c + d * (radius * 0.85));
}

// Where the legend of a control goes: above it, or above the guard over it.
double legendBaseline(PanelWindow window, const PanelControl& c)
{
    double top = c.rect.y;
    // A guard counts when it overlaps the control sideways, starts higher than the best top so far
    // and ends no more than 24 above the control. With a control at y 100, a guard at y 70 and 10
    // high ends at 80, which is at least 76, so the baseline becomes 65. Were it 5 high, it would
    // end at 75 and be passed over, leaving 95. The 24 is measured from the control itself, so
    // guards do not chain upwards.
    for (const PanelControl& g : overhead::panelControls(window)) {
        if (g.kind != ControlKind::GuardStrip && g.kind != ControlKind::GuardBody) continue;
        const bool over = g.rect.x < c.rect.x + c.rect.w && g.rect.x + g.rect.w > c.rect.x;
        if (over && g.rect.y < top && g.rect.y + g.rect.h >= c.rect.y - 24) top = g.rect.y;
    }
    return top - 5;
}

void legend(QPainter& p, double centreX, double baseline, std::string_view text, int pixels)
{
    p.setFont(arial(pixels));
    p.setPen(kText);
    const QString t = latin(text);
    // drawText places the left end of the baseline at the point, so half the measured width is
    // taken off to centre the text. The font must be set before this, as the measure uses the
    // painter's current one.
    const double w = p.fontMetrics().horizontalAdvance(t);
    p.drawText(QPointF(centreX - w / 2, baseline), t);
}

// How many positions a switch has: its step tells (10: three, 20: two).
int detents(const PanelControl& knob)
{
    // Every step other than 10 counts as two positions, so a switch with another step and three
    // places needs its own case here.
    return knob.knobStep == 10 ? 3 : 2;
}

// Paints in layers, each over the one before: plates, then the controls with their legends, then
// the free texts. Control kinds without a case in the switch get only their legend, if they have
// one.
QImage background(PanelWindow window, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const overhead::PanelPlate& plate : overhead::panelPlates(window)) {
        const QRectF r = rectOf(plate.rect);
        p.setPen(QPen(kPlateLine, 2));
        p.setBrush(kPlate);
        p.drawRoundedRect(r, 8, 8);
        p.setFont(arial(13));
        p.setPen(kText);
        p.drawText(QPointF(r.left() + 10, r.top() + 16), latin(plate.title));
    }
    for (const PanelControl& c : overhead::panelControls(window)) {
        const QRectF r = rectOf(c.rect);
        switch (c.kind) {
        case ControlKind::PushButton:
            p.setPen(Qt::NoPen);
            p.setBrush(kBezel);
            // The bezel reaches 4 pixels past the button on each side, so a rim of it stays
            // visible around a face drawn at the control's own rectangle.
            p.drawRoundedRect(r.adjusted(-4, -4, 4, 4), 4, 4);
            break;
        case ControlKind::SwitchKnob: {
            // The slot covers the knob's whole travel, with the table's rectangle as the topmost
            // position. A knob 20 high with step 10 needs 2 * 10 + 20 = 40; with step 20 it needs
            // 1 * 20 + 20, also 40.
            const double length = (detents(c) - 1) * c.knobStep + c.rect.h;
            p.setPen(QPen(QColor(40, 40, 44), 1));
            p.setBrush(QColor(30, 30, 33));
            p.drawRoundedRect(QRectF(r.left() + 3, r.top() - 2, r.width() - 6, length + 4), 5, 5);
            break;
        }
        case ControlKind::MasterSwitch:
            p.setPen(QPen(QColor(40, 40, 44), 1));
            p.setBrush(QColor(30, 30, 33));
            // Only the sideways place and the width come from the table. The top of 250 and the
            // height of 78 are fixed, so moving this control up or down in the table does not move
            // its slot.
            p.drawRoundedRect(QRectF(r.left() + 6, 250, r.width() - 12, 78), 5, 5);
            break;
        case ControlKind::Area:
            // Areas are told apart by name alone, so renaming one in the table silently changes or
            // drops its drawing.
            if (c.name.ends_with("TempShape1") || c.name == "LDGelevShape") {
                pointerKnob(p, r.center(), r.width() / 2 - 2, 0);
            } else if (c.name == "GndHPconnect") {
                p.setPen(QPen(kPlateLine, 1.5, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(r, 6, 6);
                p.setBrush(kBezel);
                p.drawEllipse(r.center(), 9, 9);
            } else if (c.name.ends_with("Shape2") || c.name.ends_with("Shape3") ||
                       c.name.ends_with("Shape4")) {
                // Of the areas ending in Shape2 to Shape4, only those with Temp in the name get a
                // dot; the others stay unpainted.
                if (c.name.find("Temp") != std::string_view::npos) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(kWhite);
                    p.drawEllipse(r.center(), 3, 3);
                }
            }
            break;
        default:
            break;
        }
        // Only push buttons look for a guard to clear. A switch's legend sits 8 above the
        // rectangle instead of 5, because its slot already begins 2 above it.
        if (c.legend.empty()) continue;
        if (c.kind == ControlKind::PushButton)
            legend(p, r.center().x(), legendBaseline(window, c), c.legend, 10);
        else if (c.kind == ControlKind::SwitchKnob)
            legend(p, r.center().x(), r.top() - 8, c.legend, 9);
        else
            legend(p, r.center().x(), r.top() - 5, c.legend, 10);
    }
    for (const overhead::PanelText& t : overhead::panelTexts(window)) {
        p.setFont(arial(t.pixels));
        p.setPen(kText);
        p.drawText(QPointF(t.x, t.y), latin(t.text));
    }
    return image;
}

// One lit push-button face: two legend lines, each lit in its colour or
// dark.
struct Face
{
    // An empty text leaves its line out altogether, whether it is lit or not.
    const char* top;
    QColor topColour;
    const char* bottom;
    QColor bottomColour;
};

// Paints the face and both lines into r. An unlit line is still written, in grey, so the legend
// can be read on a dark button.
void korry(QPainter& p, QRectF r, const Face& face, bool topLit, bool bottomLit)
{
    p.setPen(QPen(QColor(90, 92, 96), 2));
    p.setBrush(kKorry);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    p.setPen(QPen(QColor(16, 16, 18), 1));
    p.drawLine(QPointF(r.left() + 6, r.center().y()), QPointF(r.right() - 6, r.center().y()));
    const auto line = [&](const char* text, QColor colour, bool lit, QRectF box) {
        if (!*text) return;
        p.setFont(arial(12));
        p.setPen(lit ? colour : kUnlit);
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(text));
        // The first comparison is of pointers: it asks whether this call draws the lower line, so
        // the two lines of a face must not be the same literal. The std::string makes the second
        // one compare characters. A lower line reading FAULT gets no bar.
        if (lit && face.bottom == text && std::string(text) != "FAULT") {
            // The lower legends come with their bar.
            p.fillRect(QRectF(box.left() + 12, box.bottom() - 6, box.width() - 24, 3), colour);
        }
    };
    // Each box keeps clear of the dividing line and the edge. For a face 40 high, the upper box
    // runs from 4 to 20 and the lower from 21 to 35, with the bar from 29 to 32.
    const QRectF upper(r.left(), r.top() + 4, r.width(), r.height() / 2 - 4);
    const QRectF lower(r.left(), r.center().y() + 1, r.width(), r.height() / 2 - 6);
    line(face.top, face.topColour, topLit, upper);
    line(face.bottom, face.bottomColour, bottomLit, lower);
}

// A list's frames: which of the two lines each frame lights.
struct Frames
{
    PictureList list;
    Face face;
    // The first flag of a pair is for the top line, the second for the bottom one; a pair's place
    // in the list is its frame number.
    std::initializer_list<std::pair<bool, bool>> lit;
};

bool korryLists(const QDir& folder)
{
    // The number of pairs has to match the frame count in the list's info, which sets the strip's
    // width: surplus frames would fall outside the image and absent ones would stay plain bezel.
    // The order is not the same everywhere: KorryFaultRedList and AutoBRKkorryList begin with the
    // dark frame, the others with a lit one.
    const std::initializer_list<Frames> lists = {
        {PictureList::KorryOFFfaultList,
         {"FAULT", kAmber, "OFF", kWhite},
         {{true, true}, {false, true}, {false, false}}},
        {PictureList::korryONfaultList,
         {"FAULT", kAmber, "ON", kCyan},
         {{true, true}, {false, true}, {false, false}}},
        {PictureList::KorryONlist, {"", kWhite, "ON", kCyan}, {{false, true}, {false, false}}},
        {PictureList::KorryOffList, {"", kWhite, "OFF", kWhite}, {{false, true}, {false, false}}},
        {PictureList::KorryAPUlist,
         {"AVAIL", kGreen, "ON", kCyan},
         {{true, true}, {false, true}, {false, false}, {true, false}}},
        {PictureList::KorryMANlist,
         {"FAULT", kAmber, "MAN", kWhite},
         {{true, true}, {false, true}, {false, false}}},
        {PictureList::KorryALTNoffList,
         {"FAULT", kAmber, "ALTN", kWhite},
         {{true, true}, {false, true}, {false, false}}},
        {PictureList::KorryFaultRedList,
         {"FAULT", kRed, "", kWhite},
         {{false, false}, {true, false}}},
        {PictureList::KorryOpenlist,
         {"OPEN", kGreen, "ON", kCyan},
         {{true, true}, {false, true}, {false, false}, {true, false}}},
        {PictureList::AutoBRKkorryList,
         {"DECEL", kGreen, "ON", kCyan},
         {{false, false}, {false, true}, {true, true}}},
    };
    bool ok = true;
    for (const Frames& f : lists) {
        const overhead::PictureListInfo& info = overhead::pictureListInfo(f.list);
        QImage strip(info.frameWidth * info.frames, info.frameHeight, QImage::Format_ARGB32);
        strip.fill(kBezel);
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        int frame = 0;
        for (const auto& [top, bottom] : f.lit) {
            korry(p, QRectF(frame * info.frameWidth, 0, info.frameWidth, info.frameHeight), f.face,
                  top, bottom);
            ++frame;
        }
        // Painting is ended before save reads the image.
        p.end();
        // save stands left of the && so that it runs even when an earlier strip failed.
        ok = save(strip, folder, latin(info.file)) && ok;
    }
    return ok;
}

// A rotary selector's frames: the knob pointing at each position.
bool selectorList(const QDir& folder, PictureList list, std::initializer_list<double> angles)
{
    // The strip's width comes from the info's frame count, so there must be one angle for each
    // frame.
    const overhead::PictureListInfo& info = overhead::pictureListInfo(list);
    QImage strip(info.frameWidth * info.frames, info.frameHeight, QImage::Format_ARGB32);
    strip.fill(kPlate);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    int frame = 0;
    // The shorter side decides, so the knob fits both ways: a frame 50 by 60 gives a radius of 18
    // and leaves 7 free at the left and right.
    const double radius = std::min(info.frameWidth, info.frameHeight) * 0.36;
    for (double angle : angles) {
        // Dividing by 2.0 keeps the half pixel of an odd frame size. With frames 50 wide, frame 1
        // has its centre at x 75.
        const QPointF c(frame * info.frameWidth + info.frameWidth / 2.0, info.frameHeight / 2.0);
        pointerKnob(p, c, radius, angle);
        ++frame;
    }
    p.end();
    return save(strip, folder, latin(info.file));
}

bool fixedPictures(const QDir& folder)
{
    // The result is used without a test, so BrakePic, and KorryENG1 below, must stay in the upper
    // window's table.
    const PanelControl* brakes = overhead::panelControl(PanelWindow::Upper, "BrakePic");
    QImage plate(brakes->rect.w, brakes->rect.h, QImage::Format_ARGB32);
    plate.fill(kPlate);
    {
        // The inner block ends the painter's life before the picture is saved.
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kPlateLine, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(plate.rect()).adjusted(1, 1, -1, -1), 6, 6);
        p.setFont(arial(10));
        p.setPen(kText);
        p.drawText(QRectF(0, 4, plate.width(), 28), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("A/SKID & N/W STRG"));
        // The lever's slot, between its two places.
        const double left = 1394 - brakes->rect.x, top = 105 - brakes->rect.y;
        p.setBrush(QColor(30, 30, 33));
        p.setPen(Qt::NoPen);
        // left and top are the window point (1394, 105) moved into the plate's own coordinates, so
        // the slot keeps its place in the window when BrakePic is moved in the table.
        p.drawRoundedRect(QRectF(left + 5, top - 4, 11, 48), 4, 4);
    }
    const PanelControl* fire = overhead::panelControl(PanelWindow::Upper, "KorryENG1");
    QImage lamp(fire->rect.w, fire->rect.h, QImage::Format_ARGB32);
    lamp.fill(kBezel);
    {
        QPainter p(&lamp);
        p.setRenderHint(QPainter::Antialiasing);
        // Both lines are unlit here, so they come out grey and the two colours given have no
        // effect.
        korry(p, QRectF(lamp.rect()), {"FIRE", kRed, "FAULT", kAmber}, false, false);
    }
    // The lamp is written only if the plate was.
    return save(plate, folder, QStringLiteral("ovhd-brakes.png")) &&
           save(lamp, folder, QStringLiteral("ovhd-eng-fire.png"));
}

// The engine start panel with its selector at CRANK, NORM or IGN/START.
bool startPictures(const QDir& folder)
{
    const PanelControl* panel = overhead::panelControl(PanelWindow::Upper, "StartPic");
    // Turns a control's window rectangle into one relative to the panel picture: a control at
    // (1010, 520) on a panel at (1000, 500) lands at (10, 20). The name has to exist in the upper
    // window's table.
    const auto local = [&](std::string_view name) {
        const DesignRect& r = overhead::panelControl(PanelWindow::Upper, name)->rect;
        return QRectF(r.x - panel->rect.x, r.y - panel->rect.y, r.w, r.h);
    };
    const QRectF knob = local("StartModeShape");
    bool ok = true;
    int n = 1;
    // The order of the angles sets the file numbers: -60 (CRANK) is Starter1, 0 (NORM) is Starter2
    // and 60 (IGN/START) is Starter3.
    for (double angle : {-60.0, 0.0, 60.0}) {
        QImage image(panel->rect.w, panel->rect.h, QImage::Format_RGB32);
        image.fill(kPlate);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kPlateLine, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.setFont(arial(13));
        p.setPen(kText);
        p.drawText(QPointF(10, 18), QStringLiteral("ENG MODE"));
        p.setFont(arial(12));
        p.drawText(local("CrankShape"), Qt::AlignCenter, QStringLiteral("CRANK"));
        p.drawText(local("NormShape"), Qt::AlignCenter, QStringLiteral("NORM"));
        p.drawText(local("IGNshape"), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("IGN\nSTART"));
        pointerKnob(p, knob.center(), knob.width() / 2 - 4, angle);
        p.end();
        // n advances even after a failed write, because save is evaluated first, so number and
        // angle stay paired.
        ok = save(image, folder, QStringLiteral("Starter%1.bmp").arg(n++), "BMP") && ok;
    }
    return ok;
}

} // namespace

bool drawOverheadPictures(const QDir& folder)
{
    // In each step below, ok comes last in the &&, so every group is attempted and one failure is
    // still remembered at the end.
    bool ok =
        save(background(PanelWindow::Lower, overhead::kLowerRefWidth, overhead::kLowerRefHeight),
             folder, QStringLiteral("ovhd-lower.png"));
    ok = save(background(PanelWindow::Upper, overhead::kUpperRefWidth, overhead::kUpperRefHeight),
              folder, QStringLiteral("ovhd-upper.png")) &&
         ok;
    ok = korryLists(folder) && ok;
    // Angles run clockwise from straight up: -60 points up to the left, and -135 in the next list
    // points down to the left.
    ok = selectorList(folder, PictureList::xbleedrotlist, {-60, 0, 60}) && ok;
    ok = selectorList(folder, PictureList::PackFlowList, {-135, 0, 135}) && ok;
    ok = fixedPictures(folder) && ok;
    ok = startPictures(folder) && ok;
    return ok;
}
