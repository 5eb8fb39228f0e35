#include "platform/simlink/exchange.h"
#include "platform/simlink/kept_writes.h"
#include "platform/simlink/memory_link.h"
#include "platform/simlink/shared_space.h"
#include "tests/support/lock_holder.h"

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using simlink::SharedSpace;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SpaceFile : public ::testing::Test
{
protected:
    // The lost and found lines of `link`.
    std::vector<std::string>& watch(SharedSpace& link)
    {
        link.setLog([this](const std::string& line) { lines.push_back(line); });
        return lines;
    }

    QTemporaryDir dir;
    std::vector<std::string> lines;
    fs::path file = dir.path().toStdString() + "/space";
    std::string error;
};

TEST_F(SpaceFile, OpenWaitsForTheHostToCreateTheSpace)
{
    SharedSpace link(file);
    EXPECT_FALSE(link.open());
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    EXPECT_EQ(fs::file_size(file), 0x10000u);
    ASSERT_TRUE(link.open());

    std::uint16_t word = 999;
    ASSERT_TRUE(link.write(0x66C0, 2, &word) && link.process());
    // Creating again keeps the space and what it holds.
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace other(file);
    std::uint16_t seen = 0;
    ASSERT_TRUE(other.open() && other.read(0x66C0, 2, &seen) && other.process());
    EXPECT_EQ(seen, 999);
}

TEST_F(SpaceFile, AFileOfAnotherSizeIsNoSpace)
{
    std::ofstream(file) << "not a space";
    SharedSpace link(file);
    EXPECT_FALSE(link.open());
    EXPECT_EQ(link.openError(),
              "cannot open the offset space " + file.string() + ": space too short");
    EXPECT_FALSE(SharedSpace::create(file, error));
    EXPECT_EQ(error, file.string() + " exists but is not an offset space: space too short");
    fs::remove(file);
    EXPECT_FALSE(link.open());
    EXPECT_EQ(link.openError(),
              "no offset space at " + file.string() + " (run 'sim-offsets create')");
    EXPECT_FALSE(SharedSpace::remove(file, error));
    EXPECT_NE(error.find("no offset space"), std::string::npos) << error;
}

// A space that cannot be made is said by the name asked for, never by the
// temporary name it is built under; a missing folder is named.
TEST_F(SpaceFile, ASpaceThatCannotBeMadeIsSaidByItsOwnName)
{
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/plain") << "a file";
    const struct
    {
        std::string space, said;
    } cases[] = {
        {folder + "/nodir/space", "no folder " + folder + "/nodir"},
        {folder + "/plain/space", std::strerror(ENOTDIR)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(SharedSpace::create(c.space, error));
        EXPECT_EQ(error, "cannot create " + c.space + ": " + c.said);
    }
}

TEST_F(SpaceFile, AShortOrRemovedSpaceIsALostSimulatorUntilAWholeOneIsBack)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file);
    watch(link);
    ASSERT_TRUE(link.open());
    std::uint32_t word = 0x5A5A5A5A;
    ASSERT_TRUE(link.write(0x0100, 4, &word) && link.write(0xFFFC, 4, &word) && link.process());
    EXPECT_TRUE(lines.empty()) << "an open link is no news";

    // Cut under the open link: the exchange fails, whether its range is past
    // the new end or not, and nothing is copied.
    for (std::uintmax_t size : {0u, 4096u, 0xFFFFu}) {
        fs::resize_file(file, size);
        std::uint32_t low = 3, high = 3;
        EXPECT_TRUE(link.read(0x0100, 4, &low) && link.read(0xFFFC, 4, &high));
        EXPECT_FALSE(link.process()) << "a space of " << size << " bytes";
        EXPECT_EQ(low, 3u);
        EXPECT_EQ(high, 3u);
        EXPECT_TRUE(link.write(0x0100, 4, &word));
        EXPECT_FALSE(link.process()) << "a space of " << size << " bytes";
        EXPECT_TRUE(link.isOpen()) << "the program keeps trying";
    }
    EXPECT_LE(fs::file_size(file), 0xFFFFu) << "a failed write does not grow the file";

    // Whole again: the same link resumes.
    fs::resize_file(file, 0x10000);
    std::uint32_t low = 3, high = 3;
    ASSERT_TRUE(link.write(0x0200, 4, &word) && link.read(0x0100, 4, &low) &&
                link.read(0x0200, 4, &high) && link.process());
    EXPECT_EQ(low, 0u) << "cut to nothing and grown back";
    EXPECT_EQ(high, 0x5A5A5A5Au);
    const std::string name = "simulator link " + file.string();
    EXPECT_EQ(lines, (std::vector<std::string>{name + " lost: space too short", name + " back"}))
        << "once each, however many exchanges failed";
    lines.clear();

    // Removed, then made anew by the host: the link reaches the new space.
    ASSERT_TRUE(SharedSpace::remove(file, error)) << error;
    EXPECT_TRUE(link.read(0x0200, 4, &low));
    EXPECT_FALSE(link.process());
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    low = 3;
    ASSERT_TRUE(link.read(0x0200, 4, &low) && link.process());
    EXPECT_EQ(low, 0u) << "read from the new, empty space";
    EXPECT_EQ(lines, (std::vector<std::string>{name + " lost: space removed", name + " back"}));
}

// A removed space's file is closed once: closing the link later leaves alone
// whatever file has since been given the same number.
TEST_F(SpaceFile, ALostSpaceLeavesItsFileNumberToItsNextOwner)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file);
    ASSERT_TRUE(link.open());
    ASSERT_TRUE(SharedSpace::remove(file, error)) << error;
    std::uint32_t word = 0;
    EXPECT_TRUE(link.read(0x0200, 4, &word));
    EXPECT_FALSE(link.process());

    const int other = ::open(dir.path().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    link.close();
    EXPECT_NE(::fcntl(other, F_GETFD), -1) << "the link closed a file it no longer had";
    ::close(other);
}

// Exchanges of near and far values, adjacent, overlapping and out of order,
// give what the queue applied in order gives, and leave every byte they do
// not write as another program last wrote it.
TEST_F(SpaceFile, AnExchangeGivesWhatItsQueueAppliedInOrderGives)
{
    struct Op
    {
        bool write;
        std::uint32_t offset, size;
    };
    std::vector<std::vector<Op>> exchanges = {
        // adjacent writes, one far away
        {{true, 0x07C8, 4}, {true, 0x07CC, 2}, {true, 0x07CE, 2}, {true, 0x2EE0, 4}},
        // writes with bytes between them
        {{true, 0x07DC, 4}, {true, 0x07C8, 4}, {true, 0x07D0, 4}},
        // reads and writes, a read of a value written before it
        {{false, 0x66C9, 1},
         {false, 0x78EB, 1},
         {true, 0x07C8, 4},
         {true, 0x66C8, 1},
         {false, 0x66C8, 2},
         {false, 0x7B91, 1},
         {true, 0x2EE0, 4}},
        // overlapping writes (the later wins), reads across them and a gap
        {{true, 0x0104, 8},
         {true, 0x0100, 8},
         {false, 0x0100, 12},
         {true, 0x00F8, 4},
         {false, 0x00F0, 0x20},
         {true, 0x0102, 1}},
        // both ends of the space, and an empty write
        {{true, 0xFFFC, 4},
         {false, 0x0000, 4},
         {true, 0x0000, 2},
         {false, 0xFFF0, 16},
         {true, 0x0500, 0}},
        // a read before a write of its value and one after it, reads a few
        // KiB apart, a write between them
        {{false, 0x78EE, 1},
         {true, 0x78EE, 1},
         {false, 0x78EE, 1},
         {false, 0x66C0, 8},
         {true, 0x66C8, 1},
         {false, 0x7B91, 1},
         {true, 0x07BC, 4},
         {false, 0x07BD, 2}},
        // the same, alone
        {{false, 0x4000, 2}, {true, 0x4000, 2}, {false, 0x4000, 2}},
        // a peer's request of thousands of values, below
        {},
        // a read next to a long write, and values just within and past the
        // distance that always shares a run
        {{false, 0x1FF0, 8},
         {true, 0x2000, 0x3000},
         {true, 0x9000, 2},
         {false, 0x9000 + 2 + 256, 1},
         {false, 0x9000 + 2 + 256 + 1 + 257, 1},
         {true, 0x9000 + 2 + 256 + 1 + 257 + 1 + 257, 1}},
    };
    // The peer's request: one-byte writes at every third byte, each with a
    // read of the byte before it; two-byte writes over some of them, later
    // in the queue; a block of adjacent writes read across two of them and
    // past its end; reads across written bytes and the bytes between them.
    auto& many = exchanges[exchanges.size() - 2];
    for (std::uint32_t i = 0; i < 3000; ++i) {
        many.push_back({true, 0x1001 + 3 * i, 1});
        many.push_back({false, 0x1000 + 3 * i, 1});
    }
    for (std::uint32_t i = 0; i < 300; ++i)
        many.push_back({true, 0x1000 + 30 * i, 2});
    for (std::uint32_t i = 0; i < 500; ++i)
        many.push_back({true, 0x8000 + 2 * i, 2});
    for (const auto& [offset, size] : {std::pair<std::uint32_t, std::uint32_t>{0x8001, 2},
                                       {0x8000 + 999, 2},
                                       {0x1000, 7},
                                       {0x1001 + 3 * 2999, 1},
                                       {0x0FF0, 0x40}})
        many.push_back({false, offset, size});
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace other(file);
    ASSERT_TRUE(other.open());
    std::vector<std::uint8_t> all(simlink::kSpaceSize);
    int n = 0;
    // Each exchange on a link that never saw the space, and on one that read
    // it all just before: its writes then go out judged against the space;
    // and on one that keeps a copy, taken in a moment another process let
    // the lock go: the exchange then works on the whole space.
    const int bridge = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(bridge, 0);
    for (const auto& ops : exchanges)
        for (const auto& [seen, copied] : {std::pair{false, false}, {true, false}, {true, true}}) {
            SCOPED_TRACE("exchange " + std::to_string(n) + (seen ? ", the space seen" : "") +
                         (copied ? ", a copy kept" : ""));
            // Another program changes every byte between two exchanges.
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<std::uint8_t>(i * 7 + n + seen);
            ASSERT_TRUE(other.write(0, simlink::kSpaceSize, all.data()) && other.process());
            // The same program in memory, as it stands.
            simlink::MemoryLink expected;
            ASSERT_TRUE(expected.open());
            expected.setBytes(0, all);
            SharedSpace link(file);
            ASSERT_TRUE(link.open());
            std::vector<std::uint8_t> look(simlink::kSpaceSize);
            if (seen) {
                ASSERT_TRUE(link.read(0, simlink::kSpaceSize, look.data()) && link.process());
                ASSERT_TRUE(expected.read(0, simlink::kSpaceSize, look.data()) &&
                            expected.process());
            }
            // A read of nothing goes through beside the lock held once the
            // link has its copy.
            const auto giveUp = std::chrono::steady_clock::now() + 30s;
            for (bool onCopy = !copied; !onCopy;) {
                ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no copy taken";
                ASSERT_EQ(::flock(bridge, LOCK_EX), 0);
                onCopy = link.read(0, 0, look.data()) && link.process();
                ASSERT_EQ(::flock(bridge, LOCK_UN), 0);
                std::this_thread::sleep_for(5ms);
            }

            std::vector<std::vector<std::uint8_t>> got(ops.size()), want(ops.size());
            for (std::size_t i = 0; i < ops.size(); ++i) {
                const Op& op = ops[i];
                got[i].assign(std::max(op.size, 1u), 0xEE);
                want[i] = got[i];
                if (op.write) {
                    for (std::size_t b = 0; b < got[i].size(); ++b)
                        got[i][b] = static_cast<std::uint8_t>(0x80 + 16 * i + b);
                    ASSERT_TRUE(link.write(op.offset, op.size, got[i].data()));
                    ASSERT_TRUE(expected.write(op.offset, op.size, got[i].data()));
                    want[i] = got[i];
                } else {
                    ASSERT_TRUE(link.read(op.offset, op.size, got[i].data()));
                    ASSERT_TRUE(expected.read(op.offset, op.size, want[i].data()));
                }
            }
            ASSERT_TRUE(link.process());
            ASSERT_TRUE(expected.process());
            EXPECT_EQ(got, want);
            ASSERT_TRUE(other.read(0, simlink::kSpaceSize, all.data()) && other.process());
            const auto space = expected.bytes(0, simlink::kSpaceSize);
            EXPECT_TRUE(std::equal(all.begin(), all.end(), space.begin(), space.end()));
            ++n;
        }
    ::close(bridge);
}

// A pass's one-value writes wait for its next exchange: another program sees
// none of them before it, and all of them, in their order, after it.
TEST_F(SpaceFile, HeldWritesGoOutInOrderWithTheNextExchange)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file), other(file);
    ASSERT_TRUE(link.open() && other.open());
    auto seen = [&](std::uint32_t offset) {
        std::uint32_t v = 0xEEEEEEEE;
        EXPECT_TRUE(other.read(offset, 4, &v) && other.process());
        return v;
    };
    auto put = [&](std::uint32_t offset, std::uint32_t value) {
        return link.write(offset, 4, &value) && link.process();
    };
    {
        const simlink::HeldWrites held(link);
        EXPECT_TRUE(put(0x0100, 1));
        EXPECT_TRUE(put(0x0100, 2));
        EXPECT_TRUE(put(0x3000, 3));
        EXPECT_EQ(seen(0x0100), 0u) << "kept back";
        // A failed chain costs only itself.
        std::uint32_t v = 9;
        EXPECT_TRUE(link.write(0x0200, 4, &v));
        EXPECT_FALSE(link.read(0xFFFE, 4, &v));
        EXPECT_FALSE(link.process());
        // A read takes every earlier write along.
        std::uint32_t got = 0;
        ASSERT_TRUE(link.read(0x0100, 4, &got) && link.process());
        EXPECT_EQ(got, 2u);
        EXPECT_EQ(seen(0x0100), 2u);
        EXPECT_EQ(seen(0x3000), 3u);
        EXPECT_EQ(seen(0x0200), 0u) << "the failed chain's write was dropped";
        EXPECT_TRUE(put(0x0104, 4));
        EXPECT_EQ(seen(0x0104), 0u);
    }
    EXPECT_EQ(seen(0x0104), 4u) << "out at the end of the hold";
    EXPECT_TRUE(put(0x0108, 5));
    EXPECT_EQ(seen(0x0108), 5u) << "outside a hold a write goes at once";

    // Kept writes are lost with a failed exchange, and the next starts anew.
    {
        const simlink::HeldWrites held(link);
        EXPECT_TRUE(put(0x0100, 6));
        fs::resize_file(file, 4096);
        std::uint32_t got = 0;
        EXPECT_TRUE(link.read(0x0100, 4, &got));
        EXPECT_FALSE(link.process());
        fs::resize_file(file, simlink::kSpaceSize);
        EXPECT_TRUE(put(0x0104, 7));
    }
    EXPECT_EQ(seen(0x0100), 2u) << "the lost write never reached the space";
    EXPECT_EQ(seen(0x0104), 7u);
}

// Another process holding the space's lock (a stuck bridge) costs each
// exchange a few milliseconds at most, never the caller's pass; the link goes
// on once the lock is let go.
TEST_F(SpaceFile, ALockHeldElsewhereFailsTheExchangeWithoutWaitingForIt)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file);
    watch(link);
    ASSERT_TRUE(link.open());
    // A lock is held per open file, so this one stands for another process.
    // It is held until the link has said the simulator lost, however long a
    // loaded machine takes to get there; a link that waited for the lock
    // would wait until it is let go anyway, half a minute on.
    const int bridge = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(bridge, 0);
    ASSERT_EQ(::flock(bridge, LOCK_EX), 0);
    std::promise<void> said;
    std::thread letGo([bridge, said = said.get_future()] {
        said.wait_for(30s);
        ::flock(bridge, LOCK_UN);
    });

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int passes = 0, failed = 0;
    auto slowest = Clock::duration::zero();
    while (lines.empty() && Clock::now() - start < 30s) {
        std::uint32_t word = 0x5A5A5A5A;
        const auto before = Clock::now();
        EXPECT_TRUE(link.write(0x0100, 4, &word));
        ++passes;
        failed += !link.process();
        slowest = std::max(slowest, Clock::now() - before);
        std::this_thread::sleep_for(50ms);
    }
    const auto saidAfter = Clock::now() - start;
    said.set_value();
    letGo.join();
    // Each pass failed, for as long as the lock was held.
    EXPECT_EQ(failed, passes);
    EXPECT_GE(saidAfter, SharedSpace::kLockedIsLost) << "said lost before the lock was missed long";
    // A few milliseconds each: half the time the link waits before it says
    // the simulator lost is far more than any pause of a loaded machine, far
    // less than the hold.
    EXPECT_LT(slowest, SharedSpace::kLockedIsLost / 2) << "waited for the lock";
    std::uint32_t word = 3;
    EXPECT_TRUE(link.read(0x0100, 4, &word) && link.process());
    ::close(bridge);
    // Held past a second: a lost simulator, said once.
    const std::string name = "simulator link " + file.string();
    EXPECT_EQ(lines, (std::vector<std::string>{name + " lost: space locked", name + " back"}));
}

// A busy bridge leaves the lock free 4 ms of every 49: the link takes it in
// those moments, so that, after the first miss, every pass goes through on
// values at most a few of the bridge's cycles old, what it writes reaches the
// space, also when the link is closed right after, and nothing is said lost.
TEST_F(SpaceFile, ABridgeThatFreesTheLockOnlyForMomentsLetsEveryPassThrough)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    constexpr std::uint32_t kHoldAt = 0x0200, kPassAt = 0x0204, kPasses = 100;
    testsupport::Staleness stale;
    {
        SharedSpace link(file);
        watch(link);
        ASSERT_TRUE(link.open());
        testsupport::LockHolder bridge(file, kHoldAt);
        stale = testsupport::passesBeside(link, bridge, kHoldAt, kPassAt, kPasses);
        // A last write, most likely on the copy, and the link closed at once.
        const std::uint32_t last = kPasses + 1;
        EXPECT_TRUE(link.write(kPassAt, 4, &last) && link.process());
        link.close();
    }
    std::uint32_t written = 0;
    SharedSpace after(file);
    EXPECT_TRUE(after.open() && after.read(kPassAt, 4, &written) && after.process());

    // One a pass, a cycle old at most as a rule; on a loaded machine a few
    // of the bridge's moments may pass by unseen, never seconds of them.
    EXPECT_LE(stale.failed(), int(kPasses / 10));
    EXPECT_LE(stale.median(), 1u);
    EXPECT_LE(stale.longest(), 6u) << "the lock was missed for more than 300 ms";
    EXPECT_EQ(written, kPasses + 1) << "the last write was lost at close";
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// A space cut short while the link works beside a busy bridge, on its copy:
// lost once, and back once it is whole, never back on the copy meanwhile.
TEST_F(SpaceFile, ASpaceCutShortBesideABusyBridgeIsLostUntilItIsWholeAgain)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file);
    watch(link);
    ASSERT_TRUE(link.open());
    constexpr std::uint32_t kHoldAt = 0x0200, kPassAt = 0x0204;
    testsupport::LockHolder bridge(file, kHoldAt);
    EXPECT_GT(testsupport::passesBeside(link, bridge, kHoldAt, kPassAt, 10).passes(), 0u);

    // The bridge's count grows the cut file a little again: still short.
    ASSERT_EQ(::truncate(file.c_str(), 3), 0);
    const auto failing = testsupport::passesBeside(link, bridge, kHoldAt, kPassAt, 30);
    const std::string name = "simulator link " + file.string();
    EXPECT_EQ(lines, (std::vector<std::string>{name + " lost: space too short"}));
    EXPECT_LE(failing.passes(), 5u) << "passes went through on the copy of a space cut short";

    ASSERT_EQ(::truncate(file.c_str(), simlink::kSpaceSize), 0);
    EXPECT_GT(testsupport::passesBeside(link, bridge, kHoldAt, kPassAt, 20).passes(), 10u);
    EXPECT_EQ(lines, (std::vector<std::string>{name + " lost: space too short", name + " back"}));
}

// A byte of the space as another process sees it, without the lock.
std::uint8_t peekByte(const fs::path& file, std::uint32_t offset)
{
    std::uint8_t b = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::pread(fd, &b, 1, offset), 1);
    ::close(fd);
    return b;
}

// Runs `done` every millisecond until it holds; false after `limit`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A write the link told its caller went through, made 20 ms into a hold
// that lasts 3 s (the bridge stuck after 2 s busy), lands once the bridge
// lets go: the program's passes go on meanwhile, as they do.
TEST_F(SpaceFile, AWriteThatWentThroughLandsAfterAStuckBridgeLetsGo)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file);
    watch(link);
    ASSERT_TRUE(link.open());
    testsupport::LockHolder bridge(file);
    simlink::KeptWrites kept;
    const auto passFor = [&](std::chrono::milliseconds period, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + period;
        while (!done() && std::chrono::steady_clock::now() < until) {
            const bool queued = kept.queue(link);
            std::uint32_t v = 0;
            kept.sent(link.read(0x0100, 4, &v) && link.process() && queued);
            std::this_thread::sleep_for(50ms);
        }
    };
    passFor(2s, [] { return false; });
    const auto stuck = bridge.holdNext(3s);
    std::this_thread::sleep_until(stuck + 20ms);
    kept.write(link, 0x3000, std::uint32_t(777));
    const auto value = [&] {
        std::uint8_t bytes[4];
        for (std::uint32_t i = 0; i < 4; ++i)
            bytes[i] = peekByte(file, 0x3000 + i);
        return simlink::decodeLE<std::uint32_t>(bytes);
    };
    passFor(3s + 10s, [&] { return value() == 777; });
    std::string said;
    for (const auto& line : lines)
        said += " [" + line + "]";
    std::printf("after the hold the space holds %u; the link said%s\n", value(), said.c_str());
    EXPECT_EQ(value(), 777u) << "the write was let go with the stuck bridge";
}

// A change of one bit of a shared byte beside a busy bridge leaves the byte's
// other bits as the space has them: another process sets another bit a
// couple of milliseconds before the change, in the bridge's hold or in one
// of its free moments, and the change never undoes it.
TEST_F(SpaceFile, AChangeOfSomeBitsLeavesTheOtherBitsAsTheSpaceHasThem)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    constexpr std::uint32_t kByte = 0x66CA;
    constexpr std::uint8_t kOurs = 0x01, kTheirs = 0x02;
    SharedSpace link(file);
    watch(link);
    ASSERT_TRUE(link.open());
    testsupport::LockHolder bridge(file);
    const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // Their bit flipped, under a lock the caller holds on `fd`; as it is now.
    bool theirs = false;
    const auto flipTheirs = [&theirs](int fd) {
        std::uint8_t b = 0;
        EXPECT_EQ(::pread(fd, &b, 1, kByte), 1);
        b ^= kTheirs;
        EXPECT_EQ(::pwrite(fd, &b, 1, kByte), 1);
        theirs = b & kTheirs;
    };
    constexpr int kTrials = 100;
    int undone[2] = {};
    for (int i = 0; i < kTrials; ++i) {
        const bool inHold = i % 4 < 2;
        if (inHold) {
            bridge.inNextHold(flipTheirs);
        } else {
            ASSERT_EQ(::flock(other, LOCK_EX), 0);
            flipTheirs(other);
            ::flock(other, LOCK_UN);
        }
        // Ours alternates, so each change shows in the space.
        const bool on = i % 2 == 0;
        std::this_thread::sleep_for(2ms);
        const auto change = [on](std::uint8_t b) {
            return std::uint8_t(on ? b | kOurs : b & ~kOurs);
        };
        ASSERT_TRUE(
            waitUntil([&] { return simlink::changeNow<std::uint8_t>(link, kByte, change); }, 10s))
            << "trial " << i;
        ASSERT_TRUE(waitUntil([&] { return bool(peekByte(file, kByte) & kOurs) == on; }, 10s))
            << "trial " << i << ": the change never reached the space";
        if (bool(peekByte(file, kByte) & kTheirs) != theirs) ++undone[inHold];
    }
    ::close(other);
    std::printf("the other bit undone in %d of %d trials in the bridge's hold, %d of %d in its "
                "free moments\n",
                undone[1], kTrials / 2, undone[0], kTrials / 2);
    EXPECT_EQ(undone[1], 0);
    EXPECT_EQ(undone[0], 0);
}

// A link closed while another process holds the lock waits for it up to
// 2 s to write what it owes, and says what it could not write.
TEST_F(SpaceFile, ALinkClosedInAHoldWritesWhatItOwesOrSaysWhatItCouldNot)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    for (const auto hold : {1s, 4s}) {
        SCOPED_TRACE(std::to_string(hold.count()) + " s hold");
        lines.clear();
        const std::uint32_t want = 700 + std::uint32_t(hold.count());
        SharedSpace link(file);
        watch(link);
        ASSERT_TRUE(link.open());
        std::uint32_t v = 0;
        ASSERT_TRUE(simlink::readNow(link, 0x3000, v));
        const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        // Missed with no copy, the write fails; the other process lets go a
        // moment, the link's thread copies the space, and it goes on that.
        bool owed = false;
        for (int tries = 0; tries < 1000 && !owed; ++tries) {
            owed = simlink::writeNow<std::uint32_t>(link, 0x3000, want);
            if (owed) break;
            ::flock(other, LOCK_UN);
            std::this_thread::sleep_for(3ms);
            ::flock(other, LOCK_EX);
        }
        ASSERT_TRUE(owed);
        const auto start = std::chrono::steady_clock::now();
        std::jthread letGo([&] {
            std::this_thread::sleep_until(start + hold);
            ::flock(other, LOCK_UN);
        });
        link.close();
        const auto waited = std::chrono::steady_clock::now() - start;
        letGo.join();
        ::close(other);
        std::uint8_t bytes[4];
        for (std::uint32_t i = 0; i < 4; ++i)
            bytes[i] = peekByte(file, 0x3000 + i);
        const auto value = simlink::decodeLE<std::uint32_t>(bytes);
        if (hold < SharedSpace::kCloseWait) {
            EXPECT_EQ(value, want);
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            EXPECT_EQ(value, v) << "as it was";
            EXPECT_GE(waited, SharedSpace::kCloseWait);
            EXPECT_EQ(lines.back(), "simulator link " + file.string() +
                                        " closed with writes never written: 0x3000 (4 bytes)");
        }
    }
}

// A link owes the writes it makes on its copy up to a bound, then refuses
// them whole and says so once; what it owes and cannot write, for its space
// was removed, it says too.
TEST_F(SpaceFile, ALinkOwesUpToABoundAndSaysWhatItDrops)
{
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    SharedSpace link(file);
    watch(link);
    ASSERT_TRUE(link.open());
    const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // The other process lets go for moments until the link's thread has
    // copied the space; it then keeps the lock.
    std::uint8_t seen = 0;
    for (int i = 0; i < 1000 && !(link.read(0xF000, 1, &seen) && link.process()); ++i) {
        ::flock(other, LOCK_UN);
        std::this_thread::sleep_for(3ms);
        ::flock(other, LOCK_EX);
    }
    // Writes of ranges that differ each time, so none takes another's
    // place, each kept with its base: eight fill the bound.
    const std::vector<std::uint8_t> bytes(simlink::kSpaceSize / 2, 7);
    const auto writeOnce = [&](int i) {
        const auto at = std::uint32_t(i % 64);
        return link.write(at, std::uint32_t(bytes.size()) - at, bytes.data()) && link.process();
    };
    int owed = 0;
    while (owed < 100 && writeOnce(owed))
        ++owed;
    EXPECT_GT(owed, 0);
    EXPECT_LE(std::size_t(owed) * bytes.size(), simlink::OwedWrites::kMostBytes);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(writeOnce(owed + i)) << "past the bound";
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("owes the space all the writes it may") != std::string::npos;
    });
    EXPECT_EQ(said, 1);

    // The space removed and made anew while they are owed.
    ASSERT_TRUE(SharedSpace::remove(file, error)) << error;
    ASSERT_TRUE(SharedSpace::create(file, error)) << error;
    ::close(other);
    std::uint8_t b = 0;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!simlink::readNow(link, 0x3000, b) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    const auto dropped = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("let go of a space removed with writes never written: 0x0000") !=
               std::string::npos;
    });
    EXPECT_NE(dropped, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(peekByte(file, 0x0100), 0) << "written into the new space";
}
