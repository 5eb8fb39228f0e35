/*
 * Drives a periodic read of the traffic table from a hand-advanced clock and checks what lands in
 * the decoded cycle state. setEntry writes raw fields into an in-memory link, TrafficTimer ties
 * clock, link, state and timer together, and advancing the clock by 2 s triggers one read. The
 * link must be open before a tick can deliver anything.
 */
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "platform/timing/timer.h"
#include "server/cycle/traffic_table.h"
#include "server/model/traffic_offsets.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Entry
{
    std::uint32_t id;
    float lat, lon, alt;
    std::uint16_t heading, gs, vs;
};

void setEntry(simlink::MemoryLink& link, std::size_t slot, const Entry& e)
{
    const std::uint32_t at = model::TrafficTableOffset + slot * model::TrafficEntryBytes;
    link.set(at + model::TrafficIdAt, e.id);
    link.set(at + model::TrafficLatAt, e.lat);
    link.set(at + model::TrafficLonAt, e.lon);
    link.set(at + model::TrafficAltAt, e.alt);
    link.set(at + model::TrafficHeadingAt, e.heading);
    link.set(at + model::TrafficGsAt, e.gs);
    link.set(at + model::TrafficVsAt, e.vs);
}

// The server's traffic timer: every 2 s on the clock, the table read whole.
struct TrafficTimer
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    cycle::State state;
    // The timer stands last because members are built in declaration order and destroyed in
    // reverse: the clock it refers to and the link and state its callback uses outlive it.
    timing::Timer timer{clock, 2000, [this] { cycle::readTrafficTable(link, state); }, "TCAStimer"};
    TrafficTimer() { timer.start(); }
};

} // namespace

TEST(TrafficTable, EveryTwoSecondsTheTableIsReadInOneExchangeAndEachSlotDecoded)
{
    TrafficTimer t;
    ASSERT_TRUE(t.link.open());
    // The heading is a 16-bit fraction of a circle: 32768 x 360 / 65536 = 180. The vertical speed
    // is signed: 0xFC18 is 64536, read as 64536 - 65536 = -1000.
    setEntry(t.link, 0, {256, 44.75f, 6.0625f, 36000, 32768, 450, 0xFC18});
    // The largest heading word stays just below a full turn: 65535 x 360 / 65536 = 359.9945.
    setEntry(t.link, 95, {1, -33.5f, -122.25f, 1500, 65535, 0, 1000});

    t.clock.advance(1999ms);
    EXPECT_FALSE(t.state.TrafficUsed[0]);
    const int exchanges = t.link.exchangeCount();
    t.clock.advance(1ms);
    EXPECT_EQ(t.link.exchangeCount(), exchanges + 1);

    const cycle::State& s = t.state;
    EXPECT_TRUE(s.TrafficUsed[0]) << "an identifier whose low byte is 0 is in use";
    EXPECT_EQ(s.TrafficLat[0], 44.75L);
    EXPECT_EQ(s.TrafficLon[0], 6.0625L);
    EXPECT_EQ(s.TrafficAlt[0], 36000);
    EXPECT_EQ(s.TrafficHeading[0], 180);
    EXPECT_EQ(s.TrafficGs[0], 450);
    EXPECT_EQ(s.TrafficVs[0], -1000);
    EXPECT_TRUE(s.TrafficUsed[95]);
    EXPECT_NEAR(static_cast<double>(s.TrafficHeading[95]), 359.9945, 1e-4);
    EXPECT_EQ(s.TrafficLon[95], -122.25L);
    EXPECT_EQ(s.TrafficVs[95], 1000);
    for (std::size_t i = 1; i < 95; ++i)
        EXPECT_FALSE(s.TrafficUsed[i]) << i;

    // An entry that empties keeps its last values.
    t.link.set(model::TrafficTableOffset + model::TrafficIdAt, std::uint32_t{0});
    t.link.set(model::TrafficTableOffset + model::TrafficAltAt, 12000.0f);
    t.clock.advance(2s);
    EXPECT_FALSE(s.TrafficUsed[0]);
    EXPECT_EQ(s.TrafficAlt[0], 12000) << "the table is copied whole";
    EXPECT_EQ(s.TrafficLat[0], 44.75L);
}

TEST(TrafficTable, TicksBeforeTheLinkOpensOrOnAFailedExchangeChangeNothing)
{
    TrafficTimer t;
    setEntry(t.link, 3, {7, 45, 5, 20000, 0, 300, 0});
    t.state.TrafficAlt[3] = 1234;
    // Ticks fall at 2, 4 and 6 s, while the link is still closed.
    t.clock.advance(6s);
    EXPECT_FALSE(t.state.TrafficUsed[3]);
    EXPECT_EQ(t.state.TrafficAlt[3], 1234);

    ASSERT_TRUE(t.link.open());
    // One failed exchange costs one tick: the read at 8 s leaves the slot alone and the read at 10
    // s fills it.
    t.link.failNextExchanges(1);
    t.clock.advance(2s);
    EXPECT_FALSE(t.state.TrafficUsed[3]);
    t.clock.advance(2s);
    EXPECT_TRUE(t.state.TrafficUsed[3]);
    EXPECT_EQ(t.state.TrafficAlt[3], 20000);
}
