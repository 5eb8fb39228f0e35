#include "platform/simlink/batch.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_view.h"
#include "tests/support/lock_holder.h"

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using simlink::Batch;
using namespace std::chrono_literals;
using simlink::SpaceView;

namespace {

constexpr std::uint32_t kAt = 0x66C4;

// The space with `value` at kAt.
std::vector<std::uint8_t> spaceWith(std::uint16_t value)
{
    std::vector<std::uint8_t> space(simlink::kSpaceSize);
    space[kAt] = static_cast<std::uint8_t>(value);
    space[kAt + 1] = static_cast<std::uint8_t>(value >> 8);
    return space;
}

std::uint16_t valueIn(const std::vector<std::uint8_t>& space)
{
    return static_cast<std::uint16_t>(space[kAt] | space[kAt + 1] << 8);
}

struct Case
{
    const char* what;
    std::optional<std::uint16_t> seen; // what the link last saw, if anything
    std::uint16_t space;               // what the space holds when the write goes out
    Batch::Kind kind;
    std::uint16_t data;
    std::uint16_t mask;
    std::uint16_t after;
};

const Case kCases[] = {
    {"a new value over what was seen", 5000, 5000, Batch::Kind::Seen, 5100, 0, 5100},
    {"another's value stands over a stale one", 5000, 6000, Batch::Kind::Seen, 5100, 0, 6000},
    {"a value written back unchanged writes nothing", 5000, 6000, Batch::Kind::Seen, 5000, 0, 6000},
    {"bytes never seen", std::nullopt, 6000, Batch::Kind::Seen, 5100, 0, 5100},
    {"bits beside another's bit", 0x0000, 0x0004, Batch::Kind::Bits, 0x0020, 0x0020, 0x0024},
    {"a bit cleared beside another's", 0x0021, 0x0025, Batch::Kind::Bits, 0x0000, 0x0020, 0x0005},
};

// Write `c` queued in a batch of its own.
Batch batchOf(const Case& c)
{
    Batch batch;
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(c.data),
                                  static_cast<std::uint8_t>(c.data >> 8)};
    const std::uint8_t mask[2] = {static_cast<std::uint8_t>(c.mask),
                                  static_cast<std::uint8_t>(c.mask >> 8)};
    if (c.kind == Batch::Kind::Bits)
        batch.addWriteBits(true, kAt, 2, data, mask);
    else
        batch.addWrite(true, kAt, 2, data);
    return batch;
}

std::shared_ptr<SpaceView> viewOf(const Case& c)
{
    auto view = std::make_shared<SpaceView>();
    if (c.seen) {
        auto seen = spaceWith(*c.seen);
        view->saw(kAt, 2, seen.data() + kAt);
    }
    return view;
}

// Runs `pass` every 50 ms until it goes through; false after `limit`.
template <class Pass> bool passUntil(Pass pass, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!pass()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace

// A write goes out under the lock at once, or is owed from the copy and
// goes out at the next lock: either way the same bytes land.
TEST(SpaceView, AWriteLandsOnlyOverWhatItsLinkSaw)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Batch batch = batchOf(c);
        {
            const auto view = viewOf(c);
            auto space = spaceWith(c.space);
            const bool changed = view->lay(batch, batch.requests()[0], space.data());
            EXPECT_EQ(valueIn(space), c.after) << "under the lock";
            EXPECT_EQ(changed, c.after != c.space);
        }
        {
            simlink::OwedWrites owed;
            const auto& r = batch.requests()[0];
            owed.write(viewOf(c), r.kind, r.offset, r.size, batch.writeBytes(r),
                       batch.extraBytes(r), nullptr);
            auto space = spaceWith(c.space);
            simlink::Ranges changed;
            owed.settle(space.data(), changed);
            EXPECT_EQ(valueIn(space), c.after) << "owed";
            using Ranges = simlink::Ranges;
            const Ranges want = c.after != c.space ? Ranges{{kAt, kAt + 2}} : Ranges{};
            EXPECT_EQ(changed, want);
            EXPECT_TRUE(owed.empty());
        }
    }
}

// A pass writes a value each time while the lock is missed: the writes owed
// stand for one, and give what they give judged one by one, in order.
TEST(SpaceView, WritesOwedOfOneValueGoOutAsItsLatestOverWhatWasSeen)
{
    for (const std::uint16_t meanwhile : {5000, 6000}) {
        const auto view = std::make_shared<SpaceView>();
        const auto seen = spaceWith(5000);
        view->saw(0, simlink::kSpaceSize, seen.data());
        simlink::OwedWrites owed;
        for (const std::uint16_t v : {5100, 5200, 5300}) {
            const std::uint8_t data[2] = {static_cast<std::uint8_t>(v),
                                          static_cast<std::uint8_t>(v >> 8)};
            owed.write(view, Batch::Kind::Seen, kAt, 2, data, nullptr, nullptr);
        }
        EXPECT_EQ(owed.describe(), "0x66C4 (2 bytes)") << "one owed";
        auto space = spaceWith(meanwhile);
        simlink::Ranges changed;
        owed.settle(space.data(), changed);
        EXPECT_EQ(valueIn(space), meanwhile == 5000 ? 5300 : 6000) << meanwhile;
    }
}

// A pass that reads a word and writes it, on a copy through a long hold:
// what it owes stays what it changed, however many passes the hold lasts,
// and is judged as the first pass's write.
TEST(SpaceView, PassesThroughALongHoldOweWhatTheyChangedOnce)
{
    for (const std::uint16_t meanwhile : {5000, 6000}) {
        const auto view = std::make_shared<SpaceView>();
        simlink::OwedWrites owed;
        const auto seen = spaceWith(5000), written = spaceWith(5100);
        owed.saw(view, kAt, 2, seen.data() + kAt);
        for (int pass = 0; pass < 1000; ++pass) {
            owed.write(view, Batch::Kind::Seen, kAt, 2, written.data() + kAt, nullptr, nullptr);
            // The copy shows the pass's own write.
            owed.saw(view, kAt, 2, written.data() + kAt);
        }
        EXPECT_EQ(owed.describe(), "0x66C4 (2 bytes)");
        auto space = spaceWith(meanwhile);
        simlink::Ranges changed;
        owed.settle(space.data(), changed);
        EXPECT_EQ(valueIn(space), meanwhile == 5000 ? 5100 : 6000) << meanwhile;
    }
}

// Two programs on one space file: a value the other wrote after this one's
// last read stands, and is what this one reads next.
TEST(SpaceView, AnotherProgramsNewerValueStandsOverAStaleWrite)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/space";
    std::string error;
    ASSERT_TRUE(simlink::SharedSpace::create(file, error)) << error;
    simlink::SharedSpace link(file), hardware(file);
    ASSERT_TRUE(link.open() && hardware.open());
    std::uint16_t word = 0;
    ASSERT_TRUE(simlink::writeNow<std::uint16_t>(link, kAt, 5000));
    ASSERT_TRUE(simlink::readNow(link, kAt, word));
    ASSERT_TRUE(simlink::writeNow<std::uint16_t>(hardware, kAt, 6000));
    EXPECT_TRUE(simlink::writeNow<std::uint16_t>(link, kAt, 5000)) << "went through, over nothing";
    ASSERT_TRUE(simlink::readNow(link, kAt, word));
    EXPECT_EQ(word, 6000);
    EXPECT_TRUE(simlink::writeNow<std::uint16_t>(link, kAt, 6100)) << "over the value it read";
    ASSERT_TRUE(simlink::readNow(hardware, kAt, word));
    EXPECT_EQ(word, 6100);

    // A write queued after a read of its bytes was made before that read;
    // what the read showed is the base of the next.
    ASSERT_TRUE(simlink::writeNow<std::uint16_t>(hardware, kAt, 6200));
    const std::uint16_t stale = 6300;
    ASSERT_TRUE(link.read(kAt, 2, &word) && link.write(kAt, 2, &stale) && link.process());
    EXPECT_EQ(word, 6200);
    ASSERT_TRUE(simlink::readNow(hardware, kAt, word));
    EXPECT_EQ(word, 6200) << "written over with the exchange's own read";
    ASSERT_TRUE(simlink::writeNow<std::uint16_t>(link, kAt, 6400));
    ASSERT_TRUE(simlink::readNow(hardware, kAt, word));
    EXPECT_EQ(word, 6400) << "judged over what the read showed";

    // Bytes the program only writes go as they are, as over the network.
    ASSERT_TRUE(simlink::writeNow<std::uint16_t>(link, 0x3110, 1));
    ASSERT_TRUE(simlink::writeNow<std::uint16_t>(hardware, 0x3110, 0));
    EXPECT_TRUE(simlink::writeNow<std::uint16_t>(link, 0x3110, 1));
    ASSERT_TRUE(simlink::readNow(hardware, 0x3110, word));
    EXPECT_EQ(word, 1) << "a command written again was left out";
}

// Beside a busy bridge: a value the bridge wrote that the link's thread
// copied, but the program never read, is no value the program's write goes
// over.
TEST(SpaceView, AValueTheProgramNeverReadStandsBesideABusyBridge)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/space";
    std::string error;
    ASSERT_TRUE(simlink::SharedSpace::create(file, error)) << error;
    simlink::SharedSpace link(file);
    ASSERT_TRUE(link.open());
    testsupport::LockHolder bridge(file);
    std::uint16_t word = 0;
    ASSERT_TRUE(passUntil([&] { return simlink::readNow(link, kAt, word); }, 10s));
    ASSERT_EQ(word, 0);
    bridge.inNextHold([](int fd) {
        const std::uint16_t v = 6000;
        EXPECT_EQ(::pwrite(fd, &v, 2, kAt), 2);
    });
    // The link's thread takes the space in the bridge's next free moments.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(passUntil([&] { return simlink::writeNow<std::uint16_t>(link, kAt, 5100); }, 10s));
    bridge.stop();
    // The link's thread may hold the lock a while yet, judging what it owes.
    simlink::SharedSpace after(file);
    ASSERT_TRUE(after.open());
    ASSERT_TRUE(passUntil([&] { return simlink::readNow(after, kAt, word); }, 10s));
    EXPECT_EQ(word, 6000);
}
