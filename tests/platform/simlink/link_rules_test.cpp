// The call rules every link keeps, run against every implementation: the
// network link against a host serving on loopback.

#include "platform/simlink/memory_link.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace simlink;

namespace {

// A link over a fresh, zero-filled space, with a way for the test to play the
// simulator's side and to make it go away.
class Harness
{
public:
    virtual ~Harness() = default;
    virtual Link& link() = 0;
    virtual void poke(std::uint32_t offset, std::uint32_t value) = 0;
    virtual std::uint32_t peek(std::uint32_t offset) = 0;
    virtual void loseSimulator() = 0;
    // Another program on the simulator's computer; null when there is none.
    virtual std::unique_ptr<Link> localProgram() { return nullptr; }
};

class MemoryHarness : public Harness
{
public:
    Link& link() override { return link_; }
    void poke(std::uint32_t offset, std::uint32_t value) override { link_.set(offset, value); }
    std::uint32_t peek(std::uint32_t offset) override { return link_.get<std::uint32_t>(offset); }
    void loseSimulator() override { link_.setExchangesFail(true); }

private:
    MemoryLink link_;
};

// A space file, with a program of the simulator's computer on it for the
// simulator's side.
class FileHarness : public Harness
{
public:
    FileHarness()
    {
        std::string error;
        EXPECT_TRUE(SharedSpace::create(file_, error)) << error;
        EXPECT_TRUE(host_.open());
    }
    void poke(std::uint32_t offset, std::uint32_t value) override
    {
        ASSERT_TRUE(host_.write(offset, 4, &value) && host_.process());
    }
    std::uint32_t peek(std::uint32_t offset) override
    {
        std::uint32_t v = 0;
        EXPECT_TRUE(host_.read(offset, 4, &v) && host_.process());
        return v;
    }
    std::unique_ptr<Link> localProgram() override
    {
        auto link = std::make_unique<SharedSpace>(file_);
        EXPECT_TRUE(link->open());
        return link;
    }

protected:
    QTemporaryDir dir_;
    std::filesystem::path file_ = dir_.path().toStdString() + "/space";
    SharedSpace host_{file_};
};

class SpaceHarness : public FileHarness
{
public:
    Link& link() override { return link_; }
    void loseSimulator() override
    {
        std::string error;
        ASSERT_TRUE(SharedSpace::remove(file_, error)) << error;
    }

private:
    SharedSpace link_{file_};
};

// The file served on loopback by a host on its own thread.
class NetworkHarness : public FileHarness
{
public:
    NetworkHarness()
    {
        std::string error;
        EXPECT_TRUE(server_->listen("127.0.0.1", 0, error)) << error;
        link_ = std::make_unique<NetworkLink>("127.0.0.1", server_->port());
        // The rules, not the pace: a loaded machine's host may answer later
        // than a pass waits.
        link_->setReplyWait(NetworkLink::kNoReplyIsLost);
        thread_ = std::thread([host = server_.get()] { host->run(); });
    }
    ~NetworkHarness() override { loseSimulator(); }
    Link& link() override { return *link_; }
    // Writes are not waited for: the host has them once their replies came.
    std::uint32_t peek(std::uint32_t offset) override
    {
        EXPECT_TRUE(link_->drain(NetworkLink::kNoReplyIsLost));
        return FileHarness::peek(offset);
    }
    void loseSimulator() override
    {
        if (!server_) return;
        server_->stop();
        thread_.join();
        server_.reset();
    }

private:
    std::unique_ptr<SpaceHost> server_ =
        std::make_unique<SpaceHost>(file_, [](const std::string&) {});
    std::thread thread_;
    std::unique_ptr<NetworkLink> link_;
};

using Factory = std::unique_ptr<Harness> (*)();

class LinkRules : public ::testing::TestWithParam<Factory>
{
protected:
    void SetUp() override
    {
        h = GetParam()();
        ASSERT_TRUE(h->link().open());
    }
    std::unique_ptr<Harness> h;
};

TEST_P(LinkRules, ReadsAreFilledInQueueOrderAtProcess)
{
    h->poke(0x0100, 0x11111111);
    h->poke(0x0104, 0x22222222);
    std::uint32_t a = 7, b = 7;
    std::array<std::uint8_t, 6> wide{};
    ASSERT_TRUE(h->link().read(0x0100, 4, &a));
    ASSERT_TRUE(h->link().read(0x0104, 4, &b));
    // Overlaps `a`: queued later, so its bytes win.
    ASSERT_TRUE(h->link().read(0x0104, 4, &a));
    ASSERT_TRUE(h->link().read(0xFFFA, 6, wide.data()));
    EXPECT_EQ(a, 7u) << "nothing is copied before process()";
    ASSERT_TRUE(h->link().process());
    EXPECT_EQ(a, 0x22222222u);
    EXPECT_EQ(b, 0x22222222u);
}

TEST_P(LinkRules, AWriteIsSeenByALaterReadOfTheSameExchange)
{
    std::uint32_t before = 1, after = 1, value = 0xCAFE;
    ASSERT_TRUE(h->link().read(0x66C0, 4, &before));
    ASSERT_TRUE(h->link().write(0x66C0, 4, &value));
    value = 0; // the write kept its own copy
    ASSERT_TRUE(h->link().read(0x66C0, 4, &after));
    ASSERT_TRUE(h->link().process());
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(after, 0xCAFEu);
    EXPECT_EQ(h->peek(0x66C0), 0xCAFEu);
}

TEST_P(LinkRules, AFailedQueueCallEndsItsChainAndNothingOfItIsCarriedOn)
{
    h->poke(0x0200, 42);
    std::uint32_t first = 5, second = 5, value = 9;
    ASSERT_TRUE(h->link().read(0x0200, 4, &first));
    ASSERT_TRUE(h->link().write(0x0300, 4, &value));
    EXPECT_FALSE(h->link().read(0xFFFE, 4, &second)) << "runs past the end of the space";
    EXPECT_FALSE(h->link().read(0x0200, 4, &second)) << "the chain has ended";
    EXPECT_FALSE(h->link().process());
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(h->peek(0x0300), 0u) << "the queued write was dropped";

    // The next chain starts clean: the dropped read does not come back.
    std::uint32_t fresh = 0;
    ASSERT_TRUE(h->link().read(0x0200, 4, &fresh));
    ASSERT_TRUE(h->link().process());
    EXPECT_EQ(fresh, 42u);
    EXPECT_EQ(first, 5u);
}

TEST_P(LinkRules, RangesMustLieInsideTheSpace)
{
    std::uint8_t byte = 0;
    struct Case
    {
        std::uint32_t offset, size;
        bool ok;
    };
    for (Case c : {Case{0xFFFF, 1, true}, Case{0xFFFF, 2, false}, Case{0x10000, 0, false},
                   Case{0xFFFFFFFF, 2, false}, Case{0, 0x10001, false}}) {
        std::vector<std::uint8_t> buf(c.size + 1);
        EXPECT_EQ(h->link().read(c.offset, c.size, buf.data()), c.ok) << c.offset << "/" << c.size;
        EXPECT_EQ(h->link().process(), c.ok);
    }
    EXPECT_FALSE(h->link().read(0, 1, nullptr));
    EXPECT_FALSE(h->link().process());
    EXPECT_TRUE(h->link().write(0x10, 1, &byte) && h->link().process());
}

TEST_P(LinkRules, AFailedExchangeLeavesDestinationsUnchanged)
{
    h->poke(0x0400, 77);
    h->loseSimulator();
    std::uint32_t v = 3;
    ASSERT_TRUE(h->link().read(0x0400, 4, &v));
    EXPECT_FALSE(h->link().process());
    EXPECT_EQ(v, 3u);
    // Stays lost: the next tick simply fails again.
    EXPECT_TRUE(h->link().read(0x0400, 4, &v));
    EXPECT_FALSE(h->link().process());
}

TEST_P(LinkRules, AClosedLinkRefusesEveryCall)
{
    std::uint32_t v = 3;
    ASSERT_TRUE(h->link().read(0x0400, 4, &v));
    h->link().close();
    EXPECT_FALSE(h->link().isOpen());
    EXPECT_FALSE(h->link().read(0x0400, 4, &v));
    EXPECT_FALSE(h->link().process());
    ASSERT_TRUE(h->link().open());
    EXPECT_TRUE(h->link().process()) << "an empty exchange";
    EXPECT_EQ(v, 3u);
}

TEST_P(LinkRules, AnExchangeIsNeverSeenHalfDoneByAnotherProgram)
{
    auto reader = h->localProgram();
    if (!reader) GTEST_SKIP() << "no other program shares this space";
    // Stopped and joined however the test ends.
    std::jthread writer([&](std::stop_token stop) {
        std::vector<std::uint8_t> block(4096);
        for (unsigned n = 1; !stop.stop_requested(); ++n) {
            std::fill(block.begin(), block.end(), static_cast<std::uint8_t>(n));
            // Two requests of one exchange: both halves change together.
            h->link().write(0x1000, 2048, block.data());
            h->link().write(0x1800, 2048, block.data() + 2048);
            h->link().process();
        }
    });
    // Reads until enough went through while the writer was at work, however
    // few of them a loaded machine lets through in a while: a reader that
    // missed the lock (held past its wait by a writer that never pauses)
    // fails that read whole and then only tries the lock until it has it.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(60);
    std::vector<std::uint8_t> seen(4096);
    int tries = 0, torn = 0, through = 0, changes = 0;
    std::uint8_t last = 0;
    while ((through < 500 || changes < 100) && Clock::now() < deadline) {
        ++tries;
        if (!(reader->read(0x1000, 4096, seen.data()) && reader->process())) continue;
        ++through;
        torn += std::count(seen.begin(), seen.end(), seen[0]) != 4096;
        changes += seen[0] != last;
        last = seen[0];
    }
    writer.request_stop();
    writer.join();
    std::printf(
        "%d of %d reads went through in %lld ms, %d of them torn\n", through, tries,
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()),
        torn);
    EXPECT_EQ(torn, 0);
    EXPECT_GE(through, 500) << "too few reads to tell within a minute";
    EXPECT_GE(changes, 100) << "the writer was not at work while the reads went through";
}

template <class H> std::unique_ptr<Harness> make()
{
    return std::make_unique<H>();
}

std::string linkName(const ::testing::TestParamInfo<Factory>& info)
{
    const char* names[] = {"MemoryLink", "SharedSpace", "NetworkLink"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Every, LinkRules,
                         ::testing::Values(&make<MemoryHarness>, &make<SpaceHarness>,
                                           &make<NetworkHarness>),
                         linkName);

} // namespace

TEST(MemoryLink, LogsCallsInjectsFailuresAndRunsItsScript)
{
    MemoryLink link;
    link.setOpenFails(true);
    EXPECT_FALSE(link.open());
    link.clearFailures();
    ASSERT_TRUE(link.open());

    int passes = 0;
    link.setOnExchange([&](MemoryLink& sim) { sim.set<std::int32_t>(0x02BC, 128 * ++passes); });
    std::int32_t ias = 0;
    std::uint8_t zero = 0;
    ASSERT_TRUE(link.read(0x02BC, 4, &ias) && link.write(0x78EB, 1, &zero) && link.process());
    EXPECT_EQ(ias, 128);

    link.failNextExchanges(1);
    EXPECT_TRUE(link.read(0x02BC, 4, &ias));
    EXPECT_FALSE(link.process());
    EXPECT_EQ(ias, 128);
    EXPECT_TRUE(link.read(0x02BC, 4, &ias) && link.process());
    EXPECT_EQ(ias, 256) << "the script runs only for exchanges that go ahead";

    link.failQueueAt(0x66C9);
    link.clearCalls();
    EXPECT_TRUE(link.read(0x66C8, 1, &zero));
    EXPECT_FALSE(link.read(0x66C9, 1, &zero));
    EXPECT_FALSE(link.process());

    using K = MemoryLink::Call::Kind;
    ASSERT_EQ(link.calls().size(), 3u);
    EXPECT_EQ(link.calls()[1].kind, K::Read);
    EXPECT_FALSE(link.calls()[1].ok);
    EXPECT_THROW(link.set<std::uint16_t>(0xFFFF, 1), std::out_of_range);
}

TEST(MemoryLink, LogsTheBytesOfEachWrite)
{
    MemoryLink link;
    ASSERT_TRUE(link.open());
    std::uint16_t word = 0x1234;
    ASSERT_TRUE(link.write(0x66C0, 2, &word) && link.process());
    const auto& w = link.calls()[1];
    EXPECT_EQ(w.kind, MemoryLink::Call::Kind::Write);
    EXPECT_EQ(w.offset, 0x66C0u);
    EXPECT_EQ(w.data, (std::vector<std::uint8_t>{0x34, 0x12}));
    EXPECT_EQ(link.get<std::uint16_t>(0x66C0), 0x1234);
}
