#pragma once
// The MCDU fixture with the main cycle running on a manual clock: keys are
// pressed through the key logic, and the screen is what the cycle drew.

#include "platform/timing/manual_clock.h"
#include "server/cycle/frame_mcdu_records.h"
#include "server/cycle/main_cycle.h"
#include "tests/server/fpln/mcdu_fixture.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class McduCycleFixture : public McduFixture
{
protected:
    McduCycleFixture() { cycleTimer.start(); }
    explicit McduCycleFixture(const std::filesystem::path& navdata) : McduFixture(navdata)
    {
        cycleTimer.start();
    }

    // One tick of the 50 ms main cycle.
    void pass() { clock.advance(std::chrono::milliseconds(50)); }

    scene::Text& text(std::string_view name) const
    {
        auto* t = fmgs.scene.find<scene::Text>(name);
        if (!t) throw std::logic_error("no MCDU text " + std::string(name));
        return *t;
    }
    bool visible(std::string_view name) const
    {
        const scene::Node* n = fmgs.scene.find(name);
        if (!n) throw std::logic_error("no MCDU object " + std::string(name));
        return n->visible;
    }
    std::string colour(std::string_view name) const { return cycle::TextColorName(text(name)); }

    // The texts, and the colours, of the named objects in order.
    std::vector<std::string> lines(const std::vector<const char*>& names) const
    {
        std::vector<std::string> r;
        for (const char* n : names)
            r.push_back(text(n).text);
        return r;
    }
    std::vector<std::string> colours(const std::vector<const char*>& names) const
    {
        std::vector<std::string> r;
        for (const char* n : names)
            r.push_back(colour(n));
        return r;
    }

    // The numbers (1 .. 39) of the amber boxes shown.
    std::vector<int> shownBoxes() const
    {
        std::vector<int> shown;
        for (std::size_t i = 0; i < fmgs.cycle.McduBoxes.size(); ++i)
            if (fmgs.cycle.McduBoxes[i]->visible) shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }

    struct Shows
    {
        const char* name;
        std::string text;
        const char* colour;
    };
    void expectScreen(std::initializer_list<Shows> expected) const
    {
        for (const Shows& e : expected) {
            EXPECT_EQ(text(e.name).text, e.text) << e.name;
            EXPECT_EQ(colour(e.name), e.colour) << e.name;
        }
    }

    timing::ManualClock clock;
    cycle::MainCycle mainCycle{fmgs, link, clock};
    timing::Timer cycleTimer{clock, 50, [this] { mainCycle.pass(); }, "cycleTimer"};
};

// Numbers from..to.
inline std::vector<int> boxRange(int from, int to)
{
    std::vector<int> r;
    for (int n = from; n <= to; ++n)
        r.push_back(n);
    return r;
}
