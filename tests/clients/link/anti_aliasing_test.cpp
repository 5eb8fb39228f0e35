// The anti-aliasing selector: text at once, level after the delay.

#include "clients/link/anti_aliasing.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>
#include <vector>

using namespace clientlink;
using namespace std::chrono_literals;

namespace {

struct Setting
{
    // With 0 the setting keeps its normal one-second delay; another value replaces it.
    explicit Setting(int changeDelayMs = 0) : aa(clock, changeDelayMs)
    {
        // Stores the clock time with each level, so a test can check when it was applied as well
        // as what.
        aa.setOnApply([this](int level) { applied.push_back({clock.nowMs(), level}); });
    }
    timing::ManualClock clock;
    AntiAliasingSetting aa;
    std::vector<std::pair<std::int64_t, int>> applied; // when, level
};

} // namespace

// The delay starts with the first move and later moves do not restart it. Moves at 0, 400 and 800
// ms give one apply at 1000 ms, with the position held at that moment.
TEST(AntiAliasing, MovesWithinTheDelayApplyOnlyTheLastPosition)
{
    Setting s;
    EXPECT_EQ(s.aa.text(), "No Anti Aliasing");
    s.aa.selector().setPosition(2);
    EXPECT_EQ(s.aa.text(), "Anti Aliasing 2x HQ") << "the text follows at once";
    s.clock.advance(400ms);
    s.aa.selector().setPosition(4);
    EXPECT_EQ(s.aa.text(), "Anti Aliasing 4x HQ");
    s.clock.advance(400ms);
    s.aa.selector().setPosition(3);
    EXPECT_EQ(s.aa.text(), "Anti Aliasing 4x");
    EXPECT_TRUE(s.applied.empty());
    s.clock.advance(200ms);
    EXPECT_EQ(s.applied, (std::vector<std::pair<std::int64_t, int>>{{1000, 3}}))
        << "one apply, a second after the first move, at the position by then";
    // Moved at 1000 ms, so it applies at 2000 ms. The remaining four seconds bring no second
    // apply.
    s.aa.selector().setPosition(1);
    s.clock.advance(5000ms);
    EXPECT_EQ(s.applied.back(), (std::pair<std::int64_t, int>{2000, 1}));
    EXPECT_EQ(s.aa.text(), "Anti Aliasing 2x");
    EXPECT_EQ(s.applied.size(), 2u);
}

TEST(AntiAliasing, RestoreAppliesAfterTenMilliseconds)
{
    Setting s;
    s.aa.applySoon();
    // The move must not replace the running 10 ms delay with the one-second one, or the restored
    // level would come late.
    s.aa.selector().setPosition(3); // the restored position, set after the delay started
    s.clock.advance(10ms);
    EXPECT_EQ(s.applied, (std::vector<std::pair<std::int64_t, int>>{{10, 3}}));
    // Back to the one-second delay for the user.
    s.aa.selector().setPosition(0);
    // The move came at 10 ms, so 999 ms later it is still pending and it applies at 1010 ms.
    s.clock.advance(999ms);
    EXPECT_EQ(s.applied.size(), 1u);
    s.clock.advance(1ms);
    EXPECT_EQ(s.applied.back(), (std::pair<std::int64_t, int>{1010, 0}));

    // Restoring position 0 still applies it (the viewer starts elsewhere).
    Setting zero;
    zero.aa.applySoon();
    zero.clock.advance(10ms);
    EXPECT_EQ(zero.applied, (std::vector<std::pair<std::int64_t, int>>{{10, 0}}));
}

TEST(AntiAliasing, ShortChangeDelayAppliesEveryMoveSoon)
{
    Setting s(10);
    s.aa.selector().setPosition(4);
    s.clock.advance(10ms);
    s.aa.selector().setPosition(2);
    s.clock.advance(10ms);
    // Each move here finds the previous delay already over, so both levels are applied, at 10 and
    // 20 ms.
    EXPECT_EQ(s.applied, (std::vector<std::pair<std::int64_t, int>>{{10, 4}, {20, 2}}));
}
