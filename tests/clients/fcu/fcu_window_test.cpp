// The FCU panel window offscreen: frames through the client link, what the
// render shows, and the face of its windows.

#include "clients/fcu/fcu_panel_window.h"
#include "clients/link/server_connection.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "platform/ui/fonts.h"
#include "tests/support/scratch_path.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>

using namespace fcu;

namespace {

// QApplication keeps referring to argc and argv for as long as it lives, so they are globals and
// not locals of the setup.
int gArgc = 1;
char gName[] = "fcu_tests";
char* gArgv[] = {gName, nullptr};

const std::string kPlain =
    "#FCU@250@180@10000@+1000@0@-1@-1@-1@-1@0@0@0@0@3@40@1013@1@0@0@1@1@0@fin#";

// The plain record with another heading and with field 10 set to "-1", which lights AP1.
std::string withAp1AndHeading(const std::string& heading)
{
    return "#FCU@250@" + heading + "@10000@+1000@0@-1@-1@-1@-1@-1@0@0@0@3@40@1013@1@0@0@1@1@0@fin#";
}

// Joins the window to a server connection the way the program does, but puts frames straight into
// the link. No test here moves the clock.
class FcuWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process and widgets need it to exist first. It is
        // created once and kept for all the tests.
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    FcuWindowTest()
        : link(clock, clientlink::clientLinkParams(clientlink::ClientProgram::Fcu),
               clientlink::LinkSettings{"127.0.0.1", 1, false})
    {
        // The reader's result tells the link whether the part changed the display; the redraw
        // callback then asks the window to repaint.
        link.setPartReader([this](std::string_view p) { return window.readPart(p); });
        link.setOnRedraw([this] { window.update(); });
    }
    void feed(const std::string& frame) { link.takeRecords(QByteArray::fromStdString(frame)); }
    QImage render() { return window.grab().toImage(); }
    // White pixels (texts) in a box of the window.
    static int whitePixels(const QImage& image, QRect box)
    {
        // The threshold of 200 lies above the silver of an unlit lamp (grey 192) and the green of
        // a lit one (about 127), so neither counts as text. QRect's bottom and right are the last
        // pixels inside the box, hence the <= in the loops.
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) > 200) ++n;
        return n;
    }

    // The order matters: the panel is built on the clock and the link to the simulator, the window
    // on the panel, and the server connection's callbacks use the window. Destruction runs in
    // reverse, so the connection goes first.
    timing::ManualClock clock;
    simlink::MemoryLink sim;
    FcuPanel panel{clock, sim, [](std::string_view) { return true; }};
    FcuPanelWindow window{panel};
    clientlink::ServerConnection link;
};

} // namespace

TEST_F(FcuWindowTest, BadRecordIsLostAndTheNextRecordOfTheFrameIsRead)
{
    // The middle record has a single field, so its booleans cannot convert. That must not cost the
    // rest of the frame, and the heading 275 can only come from the record after it.
    feed(kPlain + "#FCU@300@fin##" + withAp1AndHeading("275") + "#CONNECTED#fin#");
    EXPECT_EQ(window.display().HDGlbl, "275");
    EXPECT_EQ(window.display().lamp(Lamp::Ap1), BarColour::Green);
    EXPECT_EQ(window.display().IASlbl, "250") << "the record with a bad field changed nothing";
}

TEST_F(FcuWindowTest, RenderShowsTheGreenAp1BarAndTheHeadingText)
{
    // The part of the window where the heading digits are drawn.
    const QRect heading(765, 40, 63, 52);
    feed(kPlain);
    const QImage before = render();
    ASSERT_EQ(before.size(), QSize(kFcuWindowWidth, kFcuWindowHeight));
    EXPECT_EQ(QColor(before.pixel(914 + 20, 178 + 1)), QColor(192, 192, 192)) << "AP1 off";

    feed(withAp1AndHeading("888"));
    const QImage after = render();
    // A lamp is three bars, 6 pixels apart, at y 178, 184 and 190. Each is sampled one pixel below
    // its top and 20 in from its left edge.
    for (int bar = 0; bar < 3; ++bar)
        EXPECT_EQ(QColor(after.pixel(914 + 20, 178 + bar * 6 + 1)), QColor(50, 204, 50));
    EXPECT_EQ(QColor(after.pixel(999 + 20, 179)), QColor(192, 192, 192)) << "AP2 stays silver";
    EXPECT_GT(whitePixels(before, heading), 0) << "180 drawn";
    EXPECT_GT(whitePixels(after, heading), whitePixels(before, heading)) << "888 lights more";
    // A corner without text has no white pixels, so the counts above do not come from the
    // background.
    EXPECT_EQ(whitePixels(after, QRect(0, 0, 10, 10)), 0);
}

TEST_F(FcuWindowTest, AreasAreTransparentOverThePictures)
{
    // The AP1 key's area covers its lamp: the bars show through it.
    const QWidget* ap1 = window.areaWidget("AP1shape");
    ASSERT_NE(ap1, nullptr);
    EXPECT_TRUE(ap1->geometry().contains(914 + 20, 179));
    // Filling its own background would make the area paint over the lamp beneath it.
    EXPECT_FALSE(ap1->autoFillBackground());
    EXPECT_EQ(QColor(render().pixel(914 + 20, 179)), QColor(192, 192, 192));
}

TEST_F(FcuWindowTest, WindowTextsUseQuartzWrittenIntoTheHome)
{
    const auto home = testsupport::scratchPath("fcu-font-home");
    std::filesystem::create_directories(home);
    const int id = ui::installQuartzFont(home);
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "Quartz.ttf"));
    EXPECT_EQ(QFontInfo(window.windowFont()).family(), "Quartz");
    EXPECT_EQ(QFontInfo(window.windowFont()).pixelSize(), 43);
    // Application fonts stay registered for the whole process, so the font is taken out again
    // before other tests run.
    ui::removeFont(id);
    std::filesystem::remove_all(home);
}

TEST_F(FcuWindowTest, WindowTextsUseQuartzWhenItsFileCannotBeWritten)
{
    const auto home = testsupport::scratchPath("fcu-font-blocked");
    // A directory under the font's name makes it impossible to write the file there. The font must
    // then load all the same, with the failure logged.
    std::filesystem::create_directories(home / "Quartz.ttf");
    // Qt takes the message handler as a plain function pointer, so the lambda cannot capture
    // anything and needs a static to write to. It is cleared because it outlives a single run of
    // the test.
    static QString logged;
    logged.clear();
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { logged += m; });
    const int id = ui::installQuartzFont(home);
    // Put back before the checks, so that their own messages do not end up in the log text.
    qInstallMessageHandler(previous);
    EXPECT_EQ(QFontInfo(window.windowFont()).family(), "Quartz");
    EXPECT_TRUE(logged.contains("Quartz.ttf")) << logged.toStdString();
    ui::removeFont(id);
    std::filesystem::remove_all(home);
}

TEST_F(FcuWindowTest, PanelPicturesDrawSomethingUnderEveryClickArea)
{
    QImage panel(kFcuWindowWidth, kFcuWindowHeight + 1, QImage::Format_RGB32);
    panel.fill(Qt::black);
    {
        QPainter p(&panel);
        p.drawImage(0, 0, QImage(":/panel/fcu-efis.png"));
        p.drawImage(524, 0, QImage(":/panel/fcu-main.png"));
    }
    // A point of bare panel whose colour stands for "nothing drawn here".
    const QRgb background = panel.pixel(530, 300);
    for (const FcuArea& a : kFcuAreas) {
        SCOPED_TRACE(std::string(a.name));
        int drawn = 0;
        for (int y = a.top; y < a.top + a.height && y < panel.height(); ++y)
            for (int x = a.left; x < a.left + a.width; ++x)
                if (panel.pixel(x, y) != background) ++drawn;
        // More than a tenth of the area must differ from the bare panel, so a few stray pixels do
        // not pass. For an area of 75x77 that means more than 577 of 5775 pixels.
        EXPECT_GT(drawn, a.width * a.height / 10);
    }
}

TEST_F(FcuWindowTest, ASmallerWindowScalesThePanelItsAreasAndItsWheel)
{
    window.resize(kFcuWindowWidth / 2, kFcuWindowHeight / 2);
    window.show();
    feed(withAp1AndHeading("180"));
    const QWidget* ap1 = window.areaWidget("AP1shape");
    ASSERT_NE(ap1, nullptr);
    // At half size the design point 934,179 lies at 467,89. The area must have moved there and no
    // longer cover its full-size place.
    EXPECT_TRUE(ap1->geometry().contains((914 + 20) / 2, 179 / 2));
    EXPECT_FALSE(ap1->geometry().contains(914 + 20, 179)) << "not at its design place";
    const QImage image = render();
    ASSERT_EQ(image.size(), QSize(kFcuWindowWidth / 2, kFcuWindowHeight / 2));
    EXPECT_EQ(QColor(image.pixel((914 + 20) / 2, 178 / 2 + 1)), QColor(50, 204, 50)) << "AP1 bar";

    // The heading knob (design 755,139 75x77) turned at its place in the
    // smaller window.
    std::vector<std::string> sent;
    panel.setSend([&](std::string_view r) {
        sent.emplace_back(r);
        return true;
    });
    window.wheelAt(QPoint((755 + 37) / 2, (139 + 38) / 2), 120);
    // In the half-size window this point corresponds to 1584,354 in the design, well away from the
    // knob, so only the first turn sends a key.
    window.wheelAt(QPoint(755 + 37, 139 + 38), 120); // off the knob at this size
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "#FCUkey@0@HDG+@fin#");
}
