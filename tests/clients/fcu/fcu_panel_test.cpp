// The FCU panel's keys and its altimeter, on a fake simulator link.

#include "clients/fcu/fcu_panel.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>
#include <set>

using namespace fcu;
using namespace std::chrono_literals;

namespace {

// Records every key the panel sends and replaces the simulator with memory, so a test can look at
// both outputs. Time passes only through the manual clock.
class Panel : public ::testing::Test
{
protected:
    const FcuArea& area(std::string_view name)
    {
        const FcuArea* a = fcuArea(name);
        // A misspelt name in a test ends in a clear exception instead of a null dereference.
        if (!a) throw std::invalid_argument(std::string(name));
        return *a;
    }
    void wheelOver(std::string_view name, int delta)
    {
        const FcuArea& a = area(name);
        panel.wheel(a.left + a.width / 2, a.top + a.height / 2, delta);
    }
    // The altimeter after a successful poll of `raw`.
    void readAltimeter(std::uint16_t raw)
    {
        sim.set<std::uint16_t>(kAltimeterOffset, raw);
        // One second is enough for the first call to open the link and poll, and for later calls
        // to poll again.
        clock.advance(1000ms);
        // A failing ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(panel.AltimeterKnown);
    }
    int altimeterWrites() const
    {
        // Counts write calls instead of comparing values, so a refused step can be told from a
        // write that stored the same number.
        int n = 0;
        for (const auto& c : sim.calls())
            if (c.kind == simlink::MemoryLink::Call::Kind::Write && c.offset == kAltimeterOffset)
                ++n;
        return n;
    }

    // The clock, the link and the list are declared before the panel, which uses them from its
    // construction on and is destroyed before them.
    timing::ManualClock clock;
    simlink::MemoryLink sim;
    std::vector<std::string> sent;
    FcuPanel panel{clock, sim, [this](std::string_view r) {
                       sent.emplace_back(r);
                       return true;
                   }};
};

} // namespace

TEST_F(Panel, AreasSendTheirKeysOnTheirEventAndButtons)
{
    struct Case
    {
        std::string_view area;
        AreaEvent event;
        MouseButton button;
        std::string_view text; // "" sends nothing
    };
    using enum MouseButton;
    const auto Up = AreaEvent::Release, Down = AreaEvent::Press;
    // An area answers to one kind of event: IASsel acts on release and ignores the press, Shape9
    // the reverse. Some give left and right their own keys and ignore the middle button, others
    // send the same key for whichever button.
    const Case cases[] = {
        {"IASsel", Up, Left, "SPDMANAGED"},
        {"IASsel", Up, Right, "SPDSEL"},
        {"IASsel", Up, Middle, ""},
        {"IASsel", Down, Left, ""},
        {"VSshape", Up, Right, "VSpull"},
        {"Shape40", Up, Left, "NDmode+"},
        {"Shape46", Up, Right, "NDscale-"},
        {"QNHshape", Up, Right, "QNHstd"},
        {"AP1shape", Up, Left, "AP1"},
        {"AP2shape", Up, Right, "AP1"},
        {"ATHRshape", Up, Middle, "ATHR"},
        {"Shape9", Down, Middle, "1ADF"},
        {"Shape9", Up, Left, ""},
        {"Shape17", Down, Left, "2VOR"},
        {"Shape19", Down, Right, "mb"},
        {"Shape1", Down, Left, "inhg"},
        {"PlanModeShape", Up, Left, "PLANmode"},
    };
    // Follows the panel's own counter. A key carries the number from before the increment: the
    // first record is "#FCUkey@0@SPDMANAGED@fin#" and the counter then stands at 1. An event that
    // sends nothing uses up no number.
    std::int32_t seq = 0;
    for (const Case& c : cases) {
        sent.clear();
        panel.areaEvent(area(c.area), c.event, c.button);
        if (c.text.empty()) {
            EXPECT_TRUE(sent.empty()) << c.area;
            EXPECT_EQ(panel.FcuKeySeq, seq) << c.area;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.area;
        EXPECT_EQ(sent[0], "#FCUkey@" + std::to_string(seq) + "@" + std::string(c.text) + "@fin#");
        EXPECT_EQ(panel.FcuKeySeq, ++seq);
    }
}

TEST_F(Panel, EveryServerKeyHasItsControl)
{
    // A set, because several areas may send the same key, as AP1shape and AP2shape do.
    std::set<std::string_view> texts;
    for (const FcuArea& a : kFcuAreas) {
        for (auto b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
            if (auto k = a.keyFor(b)) texts.insert(fcuKeyText(*k));
        // The wheel keys count only for areas that use the wheel for keys; the baro area, for one,
        // sends none.
        if (a.wheel == WheelUse::Keys) {
            texts.insert(fcuKeyText(a.wheelUp));
            texts.insert(fcuKeyText(a.wheelDown));
        }
    }
    // Equality checks both directions: a key in the table without a control fails, and so does a
    // control whose text is not in the table.
    EXPECT_EQ(texts, std::set<std::string_view>(kFcuKeyTexts.begin(), kFcuKeyTexts.end()));
    EXPECT_EQ(fcuKeyText(FcuKey::NDmodePlus), "NDmode+");
    EXPECT_EQ(fcuKeyText(FcuKey::VSminus), "V/S-");
    EXPECT_EQ(fcuKeyText(FcuKey::Sel1ADF), "1ADF");
}

TEST_F(Panel, ClicksAndWheelFindTheirAreas)
{
    // A click's area ends before its right and bottom edges ...
    EXPECT_EQ(fcuAreaAt(600, 139), &area("IASsel"));
    EXPECT_EQ(fcuAreaAt(674, 215), &area("IASsel"));
    EXPECT_EQ(fcuAreaAt(675, 139), nullptr);
    EXPECT_EQ(fcuAreaAt(0, 0), nullptr);
    // ... the wheel's takes them in.
    panel.wheel(675, 216, 120);
    panel.wheel(1115, 140, -120);
    wheelOver("VSshape", 0); // no turn counts as towards the user
    wheelOver("AP1shape", 120);
    // Neither this turn over empty panel nor the one over AP1 sends anything. The numbers 0, 1 and
    // 2 below run without a gap, so they used none up either.
    panel.wheel(10, 10, 120);
    EXPECT_EQ(sent, (std::vector<std::string>{"#FCUkey@0@IAS+@fin#", "#FCUkey@1@ALT-@fin#",
                                              "#FCUkey@2@V/S-@fin#"}));
}

TEST_F(Panel, AltimeterIsPolledOnceTheSimulatorOpens)
{
    sim.setOpenFails(true);
    sim.set<std::uint16_t>(kAltimeterOffset, 16212);
    // Several attempts fail in this time. The connect timer must stay on, or the panel would never
    // find a simulator started later.
    clock.advance(3000ms);
    EXPECT_FALSE(panel.AltimeterKnown);
    EXPECT_EQ(panel.AltimeterSetting, 0);
    EXPECT_TRUE(panel.connectTimer().enabled());

    sim.clearFailures();
    // The next attempt opens the link, stops the connect timer and brings in the setting within
    // the same second: 16212 / 16 = 1013.25.
    clock.advance(1000ms);
    EXPECT_TRUE(sim.isOpen());
    EXPECT_FALSE(panel.connectTimer().enabled());
    EXPECT_TRUE(panel.AltimeterKnown);
    EXPECT_EQ(panel.AltimeterSetting, 1013.25L);

    sim.set<std::uint16_t>(kAltimeterOffset, 15920); // 995 hPa
    clock.advance(1000ms);
    EXPECT_EQ(panel.AltimeterSetting, 995.0L);

    // A failed exchange keeps the last setting.
    sim.setExchangesFail(true);
    // Would read as 1000 hPa if the failed exchange were taken as good.
    sim.set<std::uint16_t>(kAltimeterOffset, 16000);
    clock.advance(1000ms);
    EXPECT_EQ(panel.AltimeterSetting, 995.0L);
}

TEST_F(Panel, BaroWheelStepsTheSimulatorsSetting)
{
    readAltimeter(16208); // 1013 hPa
    wheelOver("QNHshape", 120);
    // A notch is 1 hPa, or 16 counts: 16208 + 16 = 16224, and two notches down give 16192, which
    // is 1012 hPa.
    EXPECT_EQ(sim.get<std::uint16_t>(kAltimeterOffset), 16224);
    wheelOver("QNHshape", -120);
    wheelOver("QNHshape", -120);
    EXPECT_EQ(sim.get<std::uint16_t>(kAltimeterOffset), 16192);
    EXPECT_EQ(panel.AltimeterSetting, 1012.0L);
    EXPECT_TRUE(sent.empty()); // the baro wheel sends no key
    EXPECT_EQ(panel.FcuKeySeq, 0);

    // With the simulator gone the setting still steps; the write is lost.
    sim.setExchangesFail(true);
    // The panel steps its own copy from 1012 to 1013 and does not wait for the write, so the two
    // differ here.
    wheelOver("QNHshape", 120);
    EXPECT_EQ(panel.AltimeterSetting, 1013.0L);
    EXPECT_EQ(sim.get<std::uint16_t>(kAltimeterOffset), 16192);
}

TEST_F(Panel, BaroWheelWaitsForASettingAndStaysInTheSimulatorsRange)
{
    // Until a setting has been read there is nothing to step from. Writing anyway would put a
    // value counted from 0 into the simulator.
    wheelOver("QNHshape", 120);
    wheelOver("QNHshape", -120);
    EXPECT_EQ(altimeterWrites(), 0);
    EXPECT_EQ(panel.AltimeterSetting, 0);

    // A notch down from 0.5 would go below zero. The step is refused outright, not cut off at 0,
    // so the setting stays 0.5.
    readAltimeter(8); // 0.5 hPa
    wheelOver("QNHshape", -120);
    EXPECT_EQ(panel.AltimeterSetting, 0.5L);
    EXPECT_EQ(altimeterWrites(), 0);

    // 65530 + 16 = 65546 does not fit the 16-bit offset, so the notch up is refused. Down still
    // works: 65530 - 16 = 65514.
    readAltimeter(65530);
    wheelOver("QNHshape", 120);
    EXPECT_EQ(altimeterWrites(), 0);
    wheelOver("QNHshape", -120);
    EXPECT_EQ(sim.get<std::uint16_t>(kAltimeterOffset), 65514);
}
