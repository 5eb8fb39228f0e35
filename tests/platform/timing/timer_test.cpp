/*
 * Drives timers with a ManualClock, so that time passes only in advance() and no test waits.
 * Callbacks count or log their calls, and the checks between advances show when a count goes on
 * and when it begins anew.
 */
#include "platform/text/numbers.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::chrono_literals;
using timing::ManualClock;
using timing::Timer;

TEST(Timer, EnablingAnEnabledTimerDoesNotRestartIt)
{
    ManualClock clock;
    int fired = 0;
    Timer t(clock, 10000, [&] { ++fired; });
    t.setEnabled(true);
    clock.advance(6s);
    // Must leave the 6 s already counted alone: together with the next 4 s they make up the 10 s
    // interval.
    t.setEnabled(true);
    clock.advance(4s);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, SameIntervalDoesNotRestartANewOneDoes)
{
    ManualClock clock;
    int fired = 0;
    Timer t(clock, 1000, [&] { ++fired; });
    t.start();
    clock.advance(600ms);
    // The 600 ms counted so far stay valid, so the timer is due after another 400 ms.
    t.setInterval(1000);
    clock.advance(400ms);
    EXPECT_EQ(fired, 1);
    clock.advance(600ms);
    t.setInterval(500); // counts anew from here
    clock.advance(499ms);
    EXPECT_EQ(fired, 1);
    clock.advance(1ms);
    EXPECT_EQ(fired, 2);
}

TEST(Timer, RestartBeginsTheCountAgain)
{
    ManualClock clock;
    int fired = 0;
    Timer t(clock, 10000, [&] { ++fired; });
    t.start();
    clock.advance(9s);
    t.restart();
    clock.advance(9s);
    EXPECT_EQ(fired, 0);
    clock.advance(1s);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, TimersFireInDueOrderAndMayStopThemselves)
{
    ManualClock clock;
    std::string log;
    Timer slow(clock, 50, [&] { log += 'S'; });
    Timer fast(clock, 20, [&] { log += 'F'; });
    // Starts with an empty callback; the real one, which stops this timer, is set on the finished
    // object.
    Timer once(clock, 30, {});
    once.setOnTimeout([&] {
        log += 'O';
        once.stop();
    });
    slow.start();
    fast.start();
    once.start();
    clock.advance(100ms);
    // 20 F, 30 O, 40 F, 50 S, 60 F, 80 F, 100 S then F (S was armed first at 50)
    EXPECT_EQ(log, "FOFSFFSF");
    EXPECT_FALSE(clock.isArmed(once));
    EXPECT_EQ(clock.tickCount(), 100u);
}

TEST(Timer, ZeroIntervalNeverFiresAndABadTickDoesNotStopTheTimer)
{
    ManualClock clock;
    int fired = 0;
    Timer zero(clock, 0, [&] { ++fired; });
    zero.start();
    clock.advance(1s);
    EXPECT_EQ(fired, 0);

    int ticks = 0;
    Timer bad(clock, 100, [&] {
        // Counted before the throw, so 3 after 300 ms shows that the timer went on after each
        // exception.
        ++ticks;
        text::parseInt("not a number");
    });
    bad.start();
    clock.advance(300ms);
    EXPECT_EQ(ticks, 3);
}
