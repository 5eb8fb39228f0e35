// The two overhead windows offscreen, driven by mouse events on their
// controls: push-buttons and their pictures, guards over their buttons, the
// switch knobs and the layout after a resize, the upper window's lever,
// master switches and groups, and the options window over both.

#include "clients/overhead/overhead_program.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "platform/ui/window_layout.h"
#include "tests/support/desktop_screen.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace overhead;

namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
// globals and not locals of the set-up function.
int gArgc = 1;
char gName[] = "overhead_window_tests";
char* gArgv[] = {gName, nullptr};

using W = PanelWindow;

// Each test gets a new fixture, and with it its own clock, link, home directory and program, so no
// state or layout file passes from one test to the next. The QApplication alone is shared. Tests
// drive the widgets or handlers, call tick() where a picture or guard has to follow, then compare
// the state, frames and geometry.
class OverheadWindows : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, so an existing one is kept. The screen
        // helper runs first because Qt sets up its platform and screens inside the QApplication
        // constructor. The object is not deleted here and stays for later suites.
        if (!QApplication::instance()) {
            testsupport::useDesktopSizedScreen();
            new QApplication(gArgc, gArgv);
        }
    }
    static std::filesystem::path makeHome(bool startPictures)
    {
        // The counter lasts for the whole process, so a test that asks for a second home gets a
        // directory of its own, such as overhead-home-4 after overhead-home-3.
        static int n = 0;
        const auto home = testsupport::scratchPath("overhead-home-" + std::to_string(n++));
        std::filesystem::create_directories(home);
        // With false the directory has no start pictures, which is the case
        // AMissingStartPictureLeavesItsFrameEmpty needs. Overwriting lets the copy succeed over
        // files that are already there.
        if (startPictures)
            for (const char* name : {"Starter1.bmp", "Starter2.bmp", "Starter3.bmp"})
                std::filesystem::copy_file(
                    std::filesystem::path(A320_SOURCE_DIR "/assets/panel") / name, home / name,
                    std::filesystem::copy_options::overwrite_existing);
        return home;
    }

    OverheadWindow& window(W w)
    {
        return w == W::Lower ? program.lowerWindow() : program.upperWindow();
    }
    QWidget* control(W w, const char* name)
    {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns a pointer. An unknown name is reported with the name
        // itself.
        QWidget* c = window(w).control(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(W w, const char* name, Qt::MouseButton b = Qt::LeftButton)
    {
        // The event goes straight to the named widget, even if another widget lies over it or the
        // window is not shown. Tests about what covers what therefore ask hitAt() first.
        QTest::mouseClick(control(w, name), b);
    }
    // The widget a real click at the centre of `name` reaches.
    QWidget* hitAt(W w, const char* name)
    {
        QWidget* c = control(w, name);
        // childAt() takes window coordinates and returns the topmost child there, skipping hidden
        // ones. The geometry can be passed as it is because the controls lie directly in the
        // window; for a nested control it would be relative to another parent.
        return window(w).childAt(c->geometry().center());
    }
    // Reads the frame number from the cycle's picture store, not from the widget. A click changes
    // the state at once, but the number follows at the next tick().
    int frame(W w, const char* name) { return program.cycle().pictures().frame(w, name); }

    // Members are built in this order and destroyed in reverse. The program takes the clock, link
    // and home in its constructor and state refers into the program, so moving a line up would use
    // an object that does not exist yet.
    timing::ManualClock clock;
    simlink::MemoryLink sim;
    std::filesystem::path home = makeHome(true);
    OverheadProgram program{clock, sim, home, "overhead-panel"};
    OverheadState& state = program.state();
};

} // namespace

TEST_F(OverheadWindows, EveryPushButtonTogglesItsFieldAndItsPictureFollows)
{
    struct Case
    {
        W window;
        const char* button;
        // A pointer to member, so one loop can read the field of any row through state.*field.
        bool OverheadState::*field;
        int frameOn, frameOff; // with the field true, false
    };
    // Frames: KorryOFFfaultList 2 dark / 1 OFF, korryONfaultList 1 ON / 2 dark,
    // KorryONlist 0 ON / 1 dark, KorryOffList 1 dark / 0 OFF, KorryMANlist
    // 2 dark / 1 MAN, KorryALTNoffList 1 ALTN / 2 dark.
    const Case cases[] = {
        {W::Lower, "BAT1OnOffKorry", &OverheadState::Bat1On, 2, 1},
        {W::Lower, "BAT2OnOffKorry", &OverheadState::Bat2On, 2, 1},
        {W::Lower, "GalleyKorry", &OverheadState::GalleyOn, 2, 1},
        {W::Lower, "HotAirKorry", &OverheadState::HotAirOn, 2, 1},
        {W::Lower, "SYSkorry", &OverheadState::GpwsSysOn, 2, 1},
        {W::Lower, "ENG1BleedKorry", &OverheadState::Eng1BleedOn, 2, 1},
        {W::Lower, "ENG2bleedKorry", &OverheadState::Eng2BleedOn, 2, 1},
        {W::Lower, "CargoHotAirKorry", &OverheadState::CargoHotAirOn, 2, 1},
        {W::Lower, "FWDisolValveKorry", &OverheadState::FwdIsolOn, 2, 1},
        {W::Lower, "AFTisolValveKorry", &OverheadState::AftIsolOn, 2, 1},
        {W::Lower, "Pack1Korry", &OverheadState::Pack1On, 2, 1},
        {W::Lower, "PACK2Korry", &OverheadState::Pack2On, 2, 1},
        {W::Lower, "ElecGEN1Korry", &OverheadState::Gen1On, 1, 0},
        {W::Lower, "ElecGEN2Korry", &OverheadState::Gen2On, 1, 0},
        {W::Lower, "ElecAPUgenKorry", &OverheadState::ApuGenOn, 1, 0},
        {W::Lower, "BusTieKorry", &OverheadState::BusTieOn, 1, 0},
        {W::Lower, "GSmodeKorry", &OverheadState::GpwsGsModeOn, 1, 0},
        {W::Lower, "FlapModeKorry", &OverheadState::GpwsFlapModeOn, 1, 0},
        {W::Lower, "ACessFeedKorry", &OverheadState::AcEssFeedAltn, 1, 2},
        {W::Lower, "APUbleedKorry", &OverheadState::ApuBleedOn, 1, 2},
        {W::Lower, "WingAIkorry", &OverheadState::WingAntiIceOn, 1, 2},
        {W::Lower, "ENG1AIkorry", &OverheadState::Eng1AntiIceOn, 1, 2},
        {W::Lower, "ENG2AIkorry", &OverheadState::Eng2AntiIceOn, 1, 2},
        {W::Lower, "RamAirCondKorry", &OverheadState::RamAirOn, 1, 2},
        {W::Lower, "LDGf3Korry", &OverheadState::LdgFlap3On, 0, 1},
        {W::Lower, "DitchingOnKorry", &OverheadState::DitchingOn, 0, 1},
        {W::Lower, "KorryManStart1", &OverheadState::ManStart1On, 0, 1},
        {W::Lower, "KorryManStart2", &OverheadState::ManStart2On, 0, 1},
        {W::Upper, "CenterTankpump1Korry", &OverheadState::CtrPump1Sw, 2, 1},
        {W::Upper, "CenterTankPump2Korry", &OverheadState::CtrPump2Sw, 2, 1},
        {W::Upper, "LtkPump1Korry", &OverheadState::LtkPump1Sw, 2, 1},
        {W::Upper, "LtkPump2Korry", &OverheadState::LtkPump2Sw, 2, 1},
        {W::Upper, "RtkPump1Korry", &OverheadState::RtkPump1Sw, 2, 1},
        {W::Upper, "RtkPump2Korry", &OverheadState::RtkPump2Sw, 2, 1},
        {W::Upper, "ENG1hydPumpKorry", &OverheadState::Eng1PumpSw, 2, 1},
        {W::Upper, "ENG2hydPumpKorry", &OverheadState::Eng2PumpSw, 2, 1},
        {W::Upper, "BlueHydPumpKorry", &OverheadState::BluePumpSw, 2, 1},
        {W::Upper, "PTUkorry", &OverheadState::PtuSw, 2, 1},
        {W::Upper, "YellowHydPumpKorry", &OverheadState::YellowElecPumpSw, 1, 2},
        {W::Upper, "ModeSelKorry", &OverheadState::FuelModeAuto, 2, 1},
    };
    program.cycle().connectSimulator();
    // Two clicks per row bring each field back to its start, so the rows do not depend on one
    // another. BusTieOn, for example, starts false: the first click makes it true and the tick
    // gives frame 1, the second makes it false again and gives frame 0.
    for (const Case& c : cases) {
        const bool before = state.*c.field;
        click(c.window, c.button);
        // Checked before the tick, since the click itself must change the field. Only the picture
        // waits for the cycle.
        EXPECT_NE(state.*c.field, before) << c.button;
        program.cycle().tick();
        EXPECT_EQ(frame(c.window, c.button), state.*c.field ? c.frameOn : c.frameOff) << c.button;
        click(c.window, c.button);
        EXPECT_EQ(state.*c.field, before) << c.button;
        program.cycle().tick();
        EXPECT_EQ(frame(c.window, c.button), before ? c.frameOn : c.frameOff) << c.button;
    }
    // The right button is no click.
    click(W::Lower, "BusTieKorry", Qt::RightButton);
    // The loop left this field false, so a right click that toggled it would show here as true.
    EXPECT_FALSE(state.BusTieOn);
}

TEST_F(OverheadWindows, APushButtonRedrawsOnlyWhenItsFrameChanges)
{
    std::vector<std::string> changed;
    // The name arrives as a string_view and is stored as a std::string, so the list stays valid
    // after the callback returns.
    program.cycle().pictures().setOnChange(
        [&](W, std::string_view name) { changed.emplace_back(name); });
    // The first tick may report pictures that settle from their initial frames. Those reports are
    // dropped, so the second tick, with nothing changed in between, must report none.
    program.cycle().tick();
    changed.clear();
    program.cycle().tick();
    // The streamed message is evaluated only when the expectation fails, and then the list has a
    // first element.
    EXPECT_TRUE(changed.empty()) << changed.front();
    click(W::Lower, "GalleyKorry");
    program.cycle().tick();
    EXPECT_EQ(changed, std::vector<std::string>{"GalleyKorry"});
}

TEST_F(OverheadWindows, AClosedGuardCoversItsButtonUntilOpened)
{
    // The window has to be shown, or isVisible() would be false for every child whatever its guard
    // does.
    program.lowerWindow().show();
    // The closed guard is a widget of its own above the button, so a real click at the button's
    // centre lands on the guard.
    ASSERT_EQ(hitAt(W::Lower, "KorryManStart1"), control(W::Lower, "ManStartShape"));
    QTest::mouseClick(control(W::Lower, "ManStartShape"), Qt::LeftButton);
    EXPECT_FALSE(state.ManStart1GuardClosed);
    // The click has already cleared the guard's field. Hiding the cover, which uncovers the
    // button, is left to the tick.
    program.cycle().tick();
    EXPECT_FALSE(control(W::Lower, "ManStartShape")->isVisible());
    EXPECT_TRUE(control(W::Lower, "ManStartShape1")->isVisible()) << "the strip stays";
    EXPECT_EQ(hitAt(W::Lower, "KorryManStart1"), control(W::Lower, "KorryManStart1"));

    // With the cover hidden, the strip is what remains to click, so it must close the guard again.
    QTest::mouseClick(control(W::Lower, "ManStartShape1"), Qt::LeftButton);
    program.cycle().tick();
    EXPECT_TRUE(state.ManStart1GuardClosed);
    EXPECT_TRUE(control(W::Lower, "ManStartShape")->isVisible());

    // The same on the upper window.
    program.upperWindow().show();
    EXPECT_EQ(hitAt(W::Upper, "BlueHydPumpKorry"), control(W::Upper, "ELECbluePumGuardShape"));
    // Here the strip opens a closed guard, while on the lower window it closed an open one: it
    // works in both directions.
    QTest::mouseClick(control(W::Upper, "ELECbluePumGuardShape1"), Qt::LeftButton);
    program.cycle().tick();
    EXPECT_EQ(hitAt(W::Upper, "BlueHydPumpKorry"), control(W::Upper, "BlueHydPumpKorry"));
}

TEST_F(OverheadWindows, SwitchKnobsSitAtTheirDetentsAndTheLayoutFollowsTheWindow)
{
    OverheadWindow& lower = program.lowerWindow();
    // Shown before it is resized, because Qt delivers the resize event at once to a visible widget
    // but holds it back for a hidden one, and the geometry is read right after.
    lower.show();
    lower.resize(1000, 600);
    click(W::Lower, "StrobeAutoShape");
    click(W::Lower, "NoSmokingSignShapeOFF");
    EXPECT_EQ(state.StrobeSw, 1);
    EXPECT_EQ(state.NoSmokingSw, 2);
    // The width decides here: the picture takes all 1000 pixels across and 574 of the 600 down,
    // which leaves 26 unused at the bottom.
    EXPECT_EQ(lower.pictureRect(), QRect(0, 0, 1000, 574));
    struct Case
    {
        const char* name;
        QRect rect;
    };
    const Case cases[] = {
        {"Pack1Korry", {396, 150, 33, 33}},        {"XbleeRotPic", {495, 144, 52, 29}},
        {"Bat1Label", {16, 40, 70, 20}},           {"GndHPconnect", {708, 153, 36, 26}},
        {"StrobeSwitchShape", {269, 467, 11, 11}}, {"NoSmokingSignShape", {594, 534, 11, 11}},
        {"PressManShape", {556, 394, 11, 11}},
    };
    // No tick has run since the two clicks, so the strobe and no-smoking knobs must have moved
    // with the clicks themselves.
    for (const Case& c : cases)
        EXPECT_EQ(control(W::Lower, c.name)->geometry(), c.rect) << c.name;

    // A wide window: the height decides.
    lower.resize(1800, 700);
    EXPECT_EQ(lower.pictureRect(), QRect(0, 0, 1220, 700));
    // The same button at the new scale: 396 * 1220 / 1000 is about 483 across, and 150 * 700 / 574
    // is about 183 down.
    EXPECT_EQ(control(W::Lower, "Pack1Korry")->geometry(), QRect(483, 183, 40, 40));
    EXPECT_EQ(lower.labelFont().pointSize(), 17);
    EXPECT_EQ(lower.labelFont().family(), "Quartz");
}

TEST_F(OverheadWindows, TheLeverAndMasterSwitchesMoveWithTheirStates)
{
    OverheadWindow& upper = program.upperWindow();
    upper.show();
    upper.resize(1500, 676);
    // The positions below hold only at this scale, so the test stops here if the picture does not
    // fill the window exactly.
    ASSERT_EQ(upper.pictureRect(), QRect(0, 0, 1500, 676));
    EXPECT_EQ(control(W::Upper, "AskidShape")->geometry(), QRect(1394, 105, 21, 19));
    click(W::Upper, "AskidOFFshape");
    EXPECT_FALSE(state.AntiSkidOn);
    // Switching off moves the lever from 105 down to 125, without a tick. The next click goes to
    // the lever itself and switches it on again.
    EXPECT_EQ(control(W::Upper, "AskidShape")->geometry().top(), 125);
    click(W::Upper, "AskidShape");
    EXPECT_TRUE(state.AntiSkidOn);

    EXPECT_EQ(control(W::Upper, "ENG1masterSWPic")->geometry().top(), 285);
    click(W::Upper, "ENG1masterSWshapeOn");
    EXPECT_TRUE(state.Eng1MasterOn);
    // On is the upper position: the switch picture rises 32 pixels, from 285 to 253.
    EXPECT_EQ(control(W::Upper, "ENG1masterSWPic")->geometry().top(), 253);

    // The start panel shows its selector.
    click(W::Upper, "CrankShape");
    program.cycle().tick();
    // Crank selects frame 0, and the ignition position in HiddenGroupsLeaveTheStartLogicRunning
    // selects frame 2. The frame is an index into the three start pictures.
    EXPECT_EQ(frame(W::Upper, "StartPic"), 0);
    ASSERT_EQ(upper.startPictures().size(), 3u);
    EXPECT_FALSE(upper.startPictures()[0].isNull());
}

TEST_F(OverheadWindows, HiddenGroupsLeaveTheStartLogicRunning)
{
    OverheadWindow& upper = program.upperWindow();
    upper.show();
    upper.setGroupVisible(ControlGroup::EngineStart, false);
    upper.setGroupVisible(ControlGroup::Autobrake, false);
    for (const char* name : {"StartPic", "ENG1masterSWPic", "IGNshape", "KorryENG2"})
        EXPECT_FALSE(control(W::Upper, name)->isVisible()) << name;
    for (const char* name : {"AUTObrkLOkorry", "BrakePic", "AskidShape"})
        EXPECT_FALSE(control(W::Upper, name)->isVisible()) << name;
    // This button belongs to neither group, so hiding both must leave it in place.
    EXPECT_TRUE(control(W::Upper, "PTUkorry")->isVisible());

    // The handler is called directly because a hidden control receives no clicks from the user.
    // The release alone starts the sequence, and the frame still advances while the group is
    // hidden, so the picture is already right when it is shown again.
    program.handlers().mouse(W::Upper, "IGNshape", MouseAction::Release);
    EXPECT_TRUE(state.EngStartSeq);
    program.cycle().tick();
    EXPECT_EQ(frame(W::Upper, "StartPic"), 2);
    upper.setGroupVisible(ControlGroup::EngineStart, true);
    EXPECT_TRUE(control(W::Upper, "StartPic")->isVisible());
}

TEST_F(OverheadWindows, AMissingStartPictureLeavesItsFrameEmpty)
{
    const auto bare = makeHome(false);
    // Only the second picture is supplied, under a name that differs in case from the Starter2.bmp
    // the other homes use.
    std::filesystem::copy_file(home / "Starter2.bmp", bare / "starter2.BMP");
    OverheadProgram other(clock, sim, bare, "overhead-panel");
    const auto& pictures = other.upperWindow().startPictures();
    // The list keeps three entries even when files are missing. Dropping the empty ones would
    // shift the later pictures to the wrong selector frame.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_TRUE(pictures[0].isNull());
    EXPECT_FALSE(pictures[1].isNull()) << "found whatever its case";
    EXPECT_TRUE(pictures[2].isNull());
}

TEST_F(OverheadWindows, OptionsLeaveThePanelsLiveAndCloseByEscapeOrTheirButton)
{
    program.lowerWindow().show();
    program.upperWindow().show();
    QAction* options = program.lowerWindow().menuItem("Options");
    ASSERT_NE(options, nullptr);
    options->trigger();
    EXPECT_TRUE(program.linkWindow().isVisible());
    EXPECT_TRUE(program.lowerWindow().isEnabled());
    EXPECT_TRUE(program.upperWindow().isEnabled());
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and the result can be checked on the next line.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&program.linkWindow(), &escape);
    EXPECT_FALSE(program.linkWindow().isVisible());
    // Escape has hidden the window, so it is opened again to try the button as the second way out.
    options->trigger();
    program.linkWindow().closeButton()->click();
    EXPECT_FALSE(program.linkWindow().isVisible());
}

// Either window may lie over the other (a saved layout, a move): each one's
// menu brings the other in front with the keyboard, and both offer the
// options.
TEST_F(OverheadWindows, EachWindowsMenuBringsTheOtherInFront)
{
    OverheadWindow& lower = program.lowerWindow();
    OverheadWindow& upper = program.upperWindow();
    // Only the lower window is shown, so the first menu item has to make the upper one visible as
    // well as active.
    lower.show();
    QAction* showUpper = lower.menuItem("Show upper OVHD");
    QAction* showLower = upper.menuItem("Show lower OVHD");
    ASSERT_NE(showUpper, nullptr);
    ASSERT_NE(showLower, nullptr);
    showUpper->trigger();
    EXPECT_TRUE(upper.isVisible());
    // Activation comes back from the window system as a later event, so it is polled for and not
    // read at once.
    EXPECT_TRUE(testsupport::waitFor([&] { return QApplication::activeWindow() == &upper; }));
    showLower->trigger();
    // Bringing the lower window forward must not hide the upper one.
    EXPECT_TRUE(upper.isVisible());
    EXPECT_TRUE(testsupport::waitFor([&] { return QApplication::activeWindow() == &lower; }));

    QAction* options = upper.menuItem("Options");
    ASSERT_NE(options, nullptr);
    options->trigger();
    EXPECT_TRUE(program.linkWindow().isVisible());
    program.linkWindow().closeButton()->click();
}

TEST_F(OverheadWindows, OptionsWindowHasItsClientAreaAndShowsBothBoxesWhole)
{
    clientlink::LinkWindow& options = program.linkWindow();
    options.show();
    // Waits until the window is on screen, so that the boxes have their final geometry when they
    // are measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    EXPECT_EQ(options.size(), QSize(305, 156));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(options.minimumSize(), options.maximumSize());
    for (QCheckBox* box : {&program.autobrakeBox(), &program.engineStartBox()}) {
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(options.rect().contains(box->geometry()));
        // The whole text: the box is as wide as it asks to be.
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_GE(box->height(), box->sizeHint().height());
    }
    // In Qt button text a single ampersand marks a shortcut letter, so the doubled one is drawn as
    // one. text() returns the string with both.
    EXPECT_EQ(program.autobrakeBox().text(), "Show Auto-Brake && A/Skid controls on upper OVHD");
}

TEST_F(OverheadWindows, TheBatteryLabelsUseThePanelFace)
{
    program.show();
    EXPECT_GE(program.quartzFont(), 0);
    // QFontInfo reports the font Qt really found, while QFont::family() repeats the name asked
    // for. Only this check notices a Quartz face that was not loaded.
    EXPECT_EQ(QFontInfo(program.lowerWindow().labelFont()).family(), "Quartz");
    program.lowerWindow().close();
    EXPECT_EQ(program.quartzFont(), -1) << "unregistered at close";
}

// The two voltmeters stand inside the ELEC box, each over its BAT push-button,
// with their whole text, at the reference size and smaller or larger: nothing
// of them is drawn on the panel left of the box's border.
TEST_F(OverheadWindows, TheBatteryLabelsStandInsideTheElecBox)
{
    program.show();
    OverheadWindow& lower = program.lowerWindow();
    // Sets the text directly in the state and has refreshLabels() carry it to the labels, so no
    // tick is needed.
    state.Bat1Label = state.Bat2Label = "28.0 V";
    lower.refreshLabels();
    const PanelPlate& elec = panelPlates(W::Lower)[0];
    // The plate is picked by its position in the list. The title check stops the test if the order
    // changes and another box would be measured.
    ASSERT_EQ(elec.title, "ELEC");
    for (const QSize size : {QSize(1567, 900), QSize(1000, 574), QSize(1920, 1101)}) {
        lower.resize(size);
        const QRect picture = lower.pictureRect();
        // The same scaling from design to window pixels for the box as for its border, taken from
        // the picture and not from the window, which may be larger.
        const auto x = [&](int v) { return scaleDesign(v, picture.width(), kLowerRefWidth); };
        const auto y = [&](int v) { return scaleDesign(v, picture.height(), kLowerRefHeight); };
        // Inside the box's border line, 2 design pixels wide.
        const QRect box = QRect(x(elec.rect.x), y(elec.rect.y), x(elec.rect.w), y(elec.rect.h))
                              .adjusted(x(2), y(2), -x(2), -y(2));
        // Made after the resize, so the text is measured in the font the labels use at this size.
        const QFontMetrics metrics(lower.labelFont());
        for (const auto& [label, button] :
             {std::pair{"Bat1Label", "BAT1OnOffKorry"}, {"Bat2Label", "BAT2OnOffKorry"}}) {
            SCOPED_TRACE(std::string(label) + " at " + std::to_string(size.width()));
            const QRect r = control(W::Lower, label)->geometry();
            EXPECT_TRUE(box.contains(r)) << r.x() << "," << r.y() << " " << r.width();
            EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("28.0 V")), r.width());
            const QRect b = control(W::Lower, button)->geometry();
            // Label and button are rounded to whole pixels separately, so their centres may differ
            // by one.
            EXPECT_LE(std::abs(r.center().x() - b.center().x()), 1);
        }
    }

    // What the screen shows at the reference size: the panel's colour between
    // the window's edge and the box, no voltmeter's black.
    lower.resize(1567, 900);
    // grab() renders the window into an image, so other windows on the screen do not matter. The
    // loop looks at 18 columns by 32 rows at the left edge and counts pixels whose grey value,
    // from 0 to 255, is under 40.
    const QImage shown = lower.grab().toImage();
    int dark = 0;
    for (int py = 62; py < 94; ++py)
        for (int px = 0; px < 18; ++px)
            if (qGray(shown.pixel(px, py)) < 40) ++dark;
    EXPECT_EQ(dark, 0);
}

TEST_F(OverheadWindows, AFirstStartWithoutALayoutFileThenTheNextStartRestoresIt)
{
    // The start gets 10 ms of the manual clock before the placement is read. The later program
    // objects get the same step after their construction.
    clock.advance(std::chrono::milliseconds(10));
    OverheadWindow& lower = program.lowerWindow();
    OverheadWindow& upper = program.upperWindow();
    EXPECT_EQ(lower.geometry(), QRect(0, 0, 1567, 900));
    EXPECT_FALSE(upper.isVisible());
    EXPECT_FALSE(upper.groupVisible(ControlGroup::Autobrake));
    EXPECT_FALSE(upper.groupVisible(ControlGroup::EngineStart));

    program.show();
    lower.setGeometry(30, 40, 1200, 700);
    upper.show();
    upper.setGeometry(50, 60, 1000, 500);
    // The options window is moved but never shown, so the next start must restore its place and
    // still leave it hidden.
    program.linkWindow().move(70, 80);
    program.engineStartBox().setChecked(true);
    EXPECT_TRUE(upper.groupVisible(ControlGroup::EngineStart));
    // Closing the lower window writes the layout of all three windows, so every change has to come
    // before this line.
    lower.close();
    // The exact length is fixed here, so a change to the format of the saved records shows up as a
    // failure.
    EXPECT_EQ(std::filesystem::file_size(home / "configOVHD.cfg"), 144u);

    OverheadProgram next(clock, sim, home, "overhead-panel");
    clock.advance(std::chrono::milliseconds(10));
    EXPECT_EQ(next.lowerWindow().geometry(), QRect(30, 40, 1200, 700));
    EXPECT_TRUE(next.upperWindow().isVisible());
    EXPECT_EQ(next.upperWindow().geometry(), QRect(50, 60, 1000, 500));
    EXPECT_EQ(next.linkWindow().pos(), QPoint(70, 80));
    EXPECT_FALSE(next.linkWindow().isVisible());
    EXPECT_TRUE(next.engineStartBox().isChecked());
    // The box and the group it controls are checked separately: restoring the tick mark alone
    // would leave the controls hidden.
    EXPECT_TRUE(next.upperWindow().groupVisible(ControlGroup::EngineStart));
    EXPECT_FALSE(next.autobrakeBox().isChecked());
    EXPECT_FALSE(next.upperWindow().groupVisible(ControlGroup::Autobrake));
}

TEST_F(OverheadWindows, ARecordWithoutAWidthGivesItsWindowTheDefaultSize)
{
    const auto other = makeHome(true);
    ui::WindowLayout records[3];
    // Record 0 carries the option that shows the autobrake group, record 1 belongs to the lower
    // window and record 2 to the upper.
    records[0].Option = 1;
    records[1].Top = 5;
    records[1].Left = 6;
    records[1].Height = 700;
    records[2].Width = 800;
    records[2].Shown = 1;
    ui::writeLayoutFile(other / "configOVHD.cfg", records);
    OverheadProgram p(clock, sim, other, "overhead-panel");
    clock.advance(std::chrono::milliseconds(10));
    // The place is kept but the size is not: with no width, the saved height of 700 is dropped
    // too, and both sides take the default.
    EXPECT_EQ(p.lowerWindow().geometry(), QRect(6, 5, 1567, 900));
    // This record has a width of 800 but no height, and it also falls back to the full default
    // size.
    EXPECT_EQ(p.upperWindow().size(), QSize(1567, 900));
    EXPECT_TRUE(p.upperWindow().isVisible());
    EXPECT_TRUE(p.upperWindow().groupVisible(ControlGroup::Autobrake));
    EXPECT_FALSE(p.upperWindow().groupVisible(ControlGroup::EngineStart));
}

namespace {

// Records the keys its object receives.
struct KeyRecorder : QObject
{
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
        // Returning false lets the event continue to the window, so recording does not change what
        // the key does.
        return false;
    }
};

} // namespace

TEST_F(OverheadWindows, AWheelTurnBecomesAnArrowKeyPress)
{
    EXPECT_EQ(WheelToArrowKeys::arrowKey(120), Qt::Key_Up);
    EXPECT_EQ(WheelToArrowKeys::arrowKey(1), Qt::Key_Up);
    // Zero counts as a downward turn: only values above zero give the up key.
    EXPECT_EQ(WheelToArrowKeys::arrowKey(0), Qt::Key_Down);
    EXPECT_EQ(WheelToArrowKeys::arrowKey(-120), Qt::Key_Down);

    KeyRecorder recorder;
    program.lowerWindow().installEventFilter(&recorder);
    for (int delta : {120, -120}) {
        // The angle is in eighths of a degree, so 120 is 15 degrees, one notch of a common wheel.
        // The pixel delta is left empty.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&program.lowerWindow(), &wheel);
    }
    // Nothing processes events in between, so each arrow key must have been delivered while its
    // wheel event was being handled.
    EXPECT_EQ(recorder.keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Down}));
    program.lowerWindow().removeEventFilter(&recorder);
}

TEST_F(OverheadWindows, EnlargedAPanelFillsTheScreenAtItsAspectAndGoesBackWhereItWas)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (W which : {W::Lower, W::Upper}) {
        OverheadWindow& w = window(which);
        SCOPED_TRACE(w.windowTitle().toStdString());
        w.show();
        // A place well inside the screen and much smaller than it, so enlarging and going back
        // both change the geometry visibly.
        const QRect place(10, 20, 474, 272);
        w.setGeometry(place);
        // In a Qt menu the text after the tab is shown in the shortcut column. It is part of the
        // item's text, so the lookup needs it.
        QAction* item = w.menuItem("Enlarge\tF11");
        ASSERT_NE(item, nullptr);

        item->trigger();
        EXPECT_TRUE(w.enlarged());
        EXPECT_TRUE(item->isChecked());
        const QRect big = w.geometry();
        EXPECT_TRUE(screen.contains(big));
        // The aspect is kept, so only one side has to reach the screen's size. The other may stay
        // short of it.
        EXPECT_TRUE(big.width() == screen.width() || big.height() == screen.height())
            << big.width();
        // One pixel is allowed because the side that follows from the aspect is rounded.
        EXPECT_NEAR(w.pictureRect().width(), big.width(), 1) << "the picture fills the window";
        EXPECT_NEAR(w.pictureRect().height(), big.height(), 1);
        item->trigger();
        EXPECT_EQ(w.geometry(), place);
        EXPECT_FALSE(item->isChecked());

        // F11 from a control (the keyboard's usual holder) and Escape.
        QWidget* anyControl = nullptr;
        // Takes the first visible child, whichever it is, since the key has to work from any
        // control that holds the keyboard.
        for (QWidget* c : w.findChildren<QWidget*>())
            if (c->isVisible() && !anyControl) anyControl = c;
        ASSERT_NE(anyControl, nullptr);
        QTest::keyClick(anyControl, Qt::Key_F11);
        EXPECT_EQ(w.geometry(), big);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.geometry(), place);
        // The window is back at its place already. Escape only leaves the enlarged state, while
        // F11 switches both ways, as the two presses below show.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.geometry(), place) << "Escape enlarges nothing";
        QTest::keyClick(&w, Qt::Key_F11);
        QTest::keyClick(&w, Qt::Key_F11);
        EXPECT_EQ(w.geometry(), place);
    }
}

TEST_F(OverheadWindows, ClosedWhileEnlargedTheLayoutKeepsThePlaceBefore)
{
    program.show();
    OverheadWindow& lower = program.lowerWindow();
    lower.setGeometry(30, 40, 474, 272);
    lower.setEnlarged(true);
    // The window still fills the screen when the layout is written. The file must hold the
    // rectangle from before enlarging, or the next start would open at screen size with no smaller
    // place to return to.
    lower.close();
    OverheadProgram next(clock, sim, home, "overhead-panel");
    clock.advance(std::chrono::milliseconds(10));
    EXPECT_EQ(next.lowerWindow().geometry(), QRect(30, 40, 474, 272));
}
