// The MCDU window's keys and keyboard on a fresh context.

#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "server/cycle/mcdu_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/scratchpad.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "server/model/scene_roots.h"
#include "server/shell/mcdu_window.h"
#include "server/shell/scene_view.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using fpln::McduKey;

namespace {

// Drives the MCDU window through real Qt events, with no event loop running, and checks the model
// it changes. Clicks and key presses go to the window or its buttons, pass through the entry
// object into the shared state, and show up as a page name, scratchpad text or DIR TO values. Each
// test gets a fresh fixture, whose members refer to one another and so depend on their declaration
// order.
class McduWindowTest : public testsupport::QtApplicationTest<QApplication>
{
protected:
    // sendEvent delivers the press before it returns, so an expectation may follow at once. The
    // event carries no text, only the key code and modifiers.
    void key(QWidget& target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods);
        QCoreApplication::sendEvent(&target, &press);
    }
    // Reads the scene's text object, which the window draws, as distinct from the Scratchpad
    // string in the state.
    std::string shown() const { return fmgs.scene.find<scene::Text>(model::ScratchTextName)->text; }

    model::Fmgs fmgs;
    navdb::Database database{A320_FIXTURES "/navdata"};
    simlink::MemoryLink link;
    simlink::KeptWrites kept;
    core::McduEntry entry{fmgs, database, link, kept};
    shell::McduWindow window{fmgs, entry, {}};
    fpln::State& s = fmgs.fpln;
};

TEST_F(McduWindowTest, EachKeyButtonPressesItsKey)
{
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    // The PERF row below expects the climb page, so the phase is set before any click.
    fmgs.cycle.FlightPhase = "CLIMB";
    // Row order matters because the page carries over: RIGHT steps from the InitA that INIT opened
    // to InitB, and LEFT steps back.
    const std::vector<std::pair<McduKey, std::string_view>> pages{
        {McduKey::DIRTO, fpln::page::DirTo},       {McduKey::PROG, fpln::page::Prog},
        {McduKey::PERF, fpln::page::PerfClb},      {McduKey::FPLN, fpln::page::Fpln},
        {McduKey::RADNAV, fpln::page::RadNav},     {McduKey::SECFPLN, fpln::page::SecIndex},
        {McduKey::MCDUMENU, fpln::page::McduMenu}, {McduKey::INIT, fpln::page::InitA},
        {McduKey::RIGHT, fpln::page::InitB},       {McduKey::LEFT, fpln::page::InitA},
    };
    for (const auto& [k, page] : pages) {
        SCOPED_TRACE(window.button(k).text().toStdString());
        window.button(k).click();
        EXPECT_EQ(s.McduPage, page);
    }
    window.button(McduKey::DELTA).click();
    EXPECT_TRUE(fpln::overflyShown(fmgs));
}

TEST_F(McduWindowTest, KeyboardTypesByVirtualKeyOnTheWindowAndOnAnyButton)
{
    QPushButton& prog = window.button(McduKey::PROG);
    key(prog, Qt::Key_A);
    key(prog, Qt::Key_Space); // types a blank, does not press PROG
    key(window, Qt::Key_5, Qt::KeypadModifier);
    key(window.button(McduKey::LSK1), Qt::Key_Slash);
    EXPECT_EQ(s.Scratchpad, "A 5/");
    // Still the starting page, so the blank sent to the focused-on PROG button did not click it.
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    key(window, Qt::Key_Backspace);
    EXPECT_EQ(s.Scratchpad, "A 5");
    EXPECT_EQ(shown(), "A 5");
}

TEST_F(McduWindowTest, TheScreenShownAloneCoversTheKeys)
{
    window.viewer().move(0, 0);
    const QRect lsk1 = window.button(McduKey::LSK1).geometry();
    // childAt returns the topmost child at a point, so the viewer must both reach this key and be
    // stacked above it.
    EXPECT_EQ(window.childAt(lsk1.center()), &window.viewer());
}

// The window hands the aircraft values to the DIR TO keys; the page drawn
// off screen. With A320_PICTURE_DIR set, the picture is written there.
TEST_F(McduWindowTest, TheDirToPageWithTheAircraftValuesOfTheWindow)
{
    // Along latitude 45, one degree of longitude is about 60 * cos 45 = 42.4 NM, the distance from
    // the aircraft at P0 to C2. At 120 kt that takes some 21 minutes, so 23:50 becomes 0011, past
    // midnight.
    s.ActiveFpln = {fpln::newPoint("P0", 45, 5), fpln::newPoint("C1", 45, 5.5L),
                    fpln::newPoint("C2", 45, 6)};
    fmgs.cycle.AircraftLat = 45;
    fmgs.cycle.AircraftLon = 5;
    fmgs.core.GroundSpeed = 120;
    fmgs.core.UtcHour = 23;
    fmgs.core.UtcMinute = 50;
    for (McduKey k : {McduKey::DIRTO, McduKey::LSK3, McduKey::RSK2})
        window.button(k).click();
    EXPECT_EQ(s.DirToState.DistanceNm, 42);
    EXPECT_EQ(s.DirToState.EtaText, "0011");

    cycle::McduScreen screen = cycle::bindMcduScreen(fmgs);
    cycle::renderMcduScreen(screen, fmgs);
    EXPECT_EQ(fmgs.scene.find<scene::Text>("DATA6R")->text, "INSERT*");
    std::unique_ptr<scene::SceneViewer> viewer(
        shell::makeSceneViewer(nullptr, {&model::sceneRoot(fmgs.scene, model::McduRootName)}));
    const QImage picture = viewer->renderToImage({shell::McduViewerWidth, shell::McduViewerHeight});
    int lit = 0;
    // Counts pixels brighter than a dark background; this proves that something was drawn, not
    // that the layout is right.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit += qGray(picture.pixel(x, y)) > 64;
    EXPECT_GT(lit, 500);
    if (const char* dir = std::getenv("A320_PICTURE_DIR")) {
        EXPECT_TRUE(picture.save(QString::fromUtf8(dir) + "/mcdu-dirto.png"));
    }
}

} // namespace
