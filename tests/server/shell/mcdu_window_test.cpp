// The MCDU window's keys and keyboard on a fresh context.

#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "server/fpln/scratchpad.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "server/shell/mcdu_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

using fpln::McduKey;

namespace {

class McduWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "mcdu_window_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    void key(QWidget& target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods);
        QCoreApplication::sendEvent(&target, &press);
    }
    std::string shown() const { return fmgs.scene.find<scene::Text>(model::ScratchTextName)->text; }

    static QApplication* app_;
    model::Fmgs fmgs;
    navdb::Database database{A320_FIXTURES "/navdata"};
    simlink::MemoryLink link;
    core::McduEntry entry{fmgs, database, link};
    shell::McduWindow window{fmgs, entry, {}};
    fpln::State& s = fmgs.fpln;
};

QApplication* McduWindowTest::app_ = nullptr;

TEST_F(McduWindowTest, EachKeyButtonPressesItsKey)
{
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    fmgs.cycle.FlightPhase = "CLIMB";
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
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    key(window, Qt::Key_Backspace);
    EXPECT_EQ(s.Scratchpad, "A 5");
    EXPECT_EQ(shown(), "A 5");
}

TEST_F(McduWindowTest, TheScreenShownAloneCoversTheKeys)
{
    window.viewer().move(0, 0);
    const QRect lsk1 = window.button(McduKey::LSK1).geometry();
    EXPECT_EQ(window.childAt(lsk1.center()), &window.viewer());
}

} // namespace
