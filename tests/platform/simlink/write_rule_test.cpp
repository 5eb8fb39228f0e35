// One table of writers' cases run on every path a write takes to the space:
// the same steps must leave the same bytes, whether the write goes out under
// the lock, on a copy beside a holder, through a stuck hold, over the network
// with quick or late replies, or in memory.

#include "platform/simlink/memory_link.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "tests/support/delay_relay.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace simlink;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::uint32_t kLow = 0x66C0;

struct Step
{
    enum What { Read, Other, Write, Bits, Both, Echo, ReadWrite, Drop, Copy, Settle, Second } what;
    std::uint32_t at;
    Bytes bytes; // read: what the program reads; bits: the data
    Bytes more;  // read: what it reads at `alsoAt` in the same exchange; bits: the
                 // mask; both: the second write's bytes at `at`; echo: what the
                 // read after the write shows; second: what it must never show
    Bytes stale; // echo: what it shows where the copy had not yet the other's value
    std::uint32_t alsoAt = 0;
};

Step read(std::uint32_t at, Bytes b)
{
    return {Step::Read, at, std::move(b), {}, {}};
}
// Two values read in one exchange.
Step read(std::uint32_t at, Bytes b, std::uint32_t alsoAt, Bytes also)
{
    return {Step::Read, at, std::move(b), std::move(also), {}, alsoAt};
}
Step other(std::uint32_t at, Bytes b)
{
    return {Step::Other, at, std::move(b), {}, {}};
}
Step write(std::uint32_t at, Bytes b)
{
    return {Step::Write, at, std::move(b), {}, {}};
}
Step bits(std::uint32_t at, std::uint8_t data, std::uint8_t mask)
{
    return {Step::Bits, at, {data}, {mask}, {}};
}
// Two writes of one exchange at the same offset.
Step both(std::uint32_t at, Bytes first, Bytes second)
{
    return {Step::Both, at, std::move(first), std::move(second), {}};
}
// A write read back in the same exchange.
Step echo(std::uint32_t at, Bytes b, Bytes shown, Bytes shownStale)
{
    return {Step::Echo, at, std::move(b), std::move(shown), std::move(shownStale)};
}
// A read of the value and a write of it, in one exchange: a pass that reads
// what it writes.
Step readWrite(std::uint32_t at, Bytes b)
{
    return {Step::ReadWrite, at, std::move(b), {}, {}};
}
// The program's connection to the host is dropped; nothing elsewhere.
Step drop()
{
    return {Step::Drop, 0, {}, {}, {}};
}
// The other process holds the lock, and lets go a moment, in which the
// program's link, or its host, copies the space.
Step copy()
{
    return {Step::Copy, 0, {}, {}, {}};
}
// The other process lets go for good, and the program exchanges until what
// it made on a copy, or its host refused, has been judged in the space.
Step settle()
{
    return {Step::Settle, 0, {}, {}, {}};
}
// A second program, on its own link, reads until it shows `b` (the other
// process letting go moments meanwhile), never showing `never`.
Step second(std::uint32_t at, Bytes b, Bytes never)
{
    return {Step::Second, at, std::move(b), std::move(never), {}};
}

struct Case
{
    const char* what;
    std::vector<Step> steps;
    std::uint32_t at; // where to look at the end
    Bytes after;
    // Where the program's copy had not yet the other's value when it wrote
    // (replies late, or a host that could not read its space), as its read
    // back showed.
    std::optional<Bytes> staleAfter = std::nullopt;
};

constexpr std::uint32_t kWord = 0x66C4, kCommand = 0x66C8, kFlags = 0x66CD;
// Read by a program to exchange at all, and never written.
constexpr std::uint32_t kFar = 0x7000;
const Bytes k5000{0x88, 0x13}, k5100{0xEC, 0x13}, k5200{0x50, 0x14}, k6000{0x70, 0x17};

const Case kCases[] = {
    {"a new value over what was read",
     {other(kWord, k5000), read(kWord, k5000), write(kWord, k5100)},
     kWord,
     k5100},
    {"another's newer value stands over a stale write",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k5100)},
     kWord,
     k6000},
    {"a write that gave way gives way again until the program reads",
     {write(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k5100),
      write(kWord, k5100)},
     kWord,
     k6000},
    {"once the program read the newer value its write lands",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k5100),
      read(kWord, k6000), write(kWord, k5200)},
     kWord,
     k5200},
    {"a value written back unchanged writes nothing",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k5000)},
     kWord,
     k6000},
    {"bytes never read land as they are", {other(kWord, k6000), write(kWord, k5100)}, kWord, k5100},
    {"a command written again after the simulator cleared it",
     {write(kCommand, {1}), other(kCommand, {0}), write(kCommand, {1})},
     kCommand,
     {1}},
    {"bytes read near the written ones but never the written ones",
     {read(kLow, {0, 0}), read(kCommand, {0, 0}), other(kWord, k6000), write(kWord, k5100)},
     kWord,
     k5100},
    {"bytes between two values read in one exchange",
     {read(kLow, {0, 0}, kCommand, {0, 0}), other(kWord, k6000), write(kWord, k5100)},
     kWord,
     k5100},
    {"a word read in part gives way to a newer value of the part read",
     {other(kWord, {0x10, 0x20}), read(kWord, {0x10}), other(kWord, {7}), write(kWord, {5, 5})},
     kWord,
     {7, 0x20}},
    {"a word read in part lands over a newer value of the part never read",
     {other(kWord, {0x10, 0x20}), read(kWord, {0x10}), other(kWord + 1, {0x99}),
      write(kWord, {5, 5})},
     kWord,
     {5, 5}},
    {"a word that gave way, then its low byte nobody else wrote, in one exchange",
     {other(kWord, {0x11, 0x22}), read(kWord, {0x11, 0x22}), other(kWord + 1, {0x99}),
      both(kWord, {0x44, 0x55}, {0x33})},
     kWord,
     {0x33, 0x99}},
    {"two values in turn over what was read",
     {read(kWord, {0, 0}), write(kWord, {5, 0}), write(kWord, {6, 0})},
     kWord,
     {6, 0}},
    {"two values in one exchange over what was read",
     {read(kWord, {0, 0}), both(kWord, {5, 0}, {6, 0})},
     kWord,
     {6, 0}},
    {"a bit set beside another's",
     {read(kFlags, {0}), other(kFlags, {0x04}), bits(kFlags, 0x20, 0x20)},
     kFlags,
     {0x24}},
    {"a bit cleared beside another's",
     {other(kFlags, {0x21}), read(kFlags, {0x21}), other(kFlags, {0x25}), bits(kFlags, 0, 0x20)},
     kFlags,
     {0x05}},
    {"a byte, then the word over the base it leaves, in one exchange",
     {other(kWord, {0x10, 0x00}), read(kWord, {0x10, 0x00}), other(kWord + 1, {0x99}),
      both(kWord, {0x11}, {0x10, 0x00})},
     kWord,
     {0x11, 0x99}},
    {"a word read in part that gave way, then a read of its other part alone",
     {other(kWord, k5000), read(kWord, {k5000[0]}), other(kWord, k6000), write(kWord, k5100),
      read(kWord + 1, {k6000[1]}), write(kWord, k5200)},
     kWord,
     k6000},
    {"a write read back shows what the rule laid",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000),
      echo(kWord, k5100, k6000, k5100), write(kWord, k5200)},
     kWord,
     k5200,
     k6000},
    {"the program's own landed write is its base after a reconnect",
     {other(kWord, k5000), read(kWord, k5000), write(kWord, k5100), drop(), write(kWord, k5200)},
     kWord,
     k5200},
    {"a write a hold kept out lands after it, also when made again",
     {other(kWord, k5000), read(kWord, k5000), write(kWord, k5100), write(kWord, k5100)},
     kWord,
     k5100},
    {"another program is never shown a write that then gives way",
     {other(kWord, k5000), read(kWord, k5000), second(kWord, k5000, {}), copy(),
      other(kWord, k6000), write(kWord, k5100), second(kWord, k6000, k5100)},
     kWord,
     k6000},
    {"a write that gave way once judged in the space leaves the base as it was",
     {other(kWord, k5000), read(kWord, k5000), copy(), other(kWord, k6000), write(kWord, k5100),
      settle(), other(kWord, k5000), write(kWord, k5200)},
     kWord,
     k5200},
    {"the same, with a read of other bytes between",
     {other(kWord, k5000), read(kWord, k5000), copy(), other(kWord, k6000), write(kWord, k5100),
      settle(), other(kWord, k5000), read(kLow, {0, 0}), write(kWord, k5200)},
     kWord,
     k5200},
    {"a write that gave way, the other's old value back, a write",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k5100),
      other(kWord, k5000), write(kWord, k5200)},
     kWord,
     k5200},
    {"the same, with a read of other bytes between, no copy taken meanwhile",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k5100),
      other(kWord, k5000), read(kLow, {0, 0}), write(kWord, k5200)},
     kWord,
     k5200},
    {"a write that finds its bytes already there goes over them",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), write(kWord, k6000),
      write(kWord, k5100)},
     kWord,
     k5100},
    {"a value computed before a read of the same exchange never goes over what it shows",
     {other(kWord, k5000), read(kWord, k5000), other(kWord, k6000), readWrite(kWord, k5100),
      read(kWord, k6000), write(kWord, k5200)},
     kWord,
     k5200},
    {"a value read and written in one exchange, pass after pass",
     {read(kWord, {0, 0}), readWrite(kWord, {1, 0}), readWrite(kWord, {2, 0}),
      readWrite(kWord, {3, 0}), readWrite(kWord, {4, 0}), readWrite(kWord, {5, 0}),
      readWrite(kWord, {6, 0})},
     kWord,
     {6, 0}},
};

// One path a program's writes take, with another process beside it.
class Path
{
public:
    virtual ~Path() = default;
    // Another process writes `bytes` at `at` as they are.
    virtual void other(std::uint32_t at, const Bytes& bytes) = 0;
    // The program reads each of `reads` (where, and the bytes it reads
    // there), in an exchange of its own; false when it failed.
    using Reads = std::vector<std::pair<std::uint32_t, Bytes*>>;
    virtual bool read(const Reads& reads) = 0;
    // The program's writes, in one exchange, read back into `back` at the
    // first write's offset when given (read ahead of them for a ReadWrite);
    // false when it failed.
    virtual bool write(const std::vector<Step>& writes, Bytes* back = nullptr) = 0;
    // The program's connection to the host is dropped.
    virtual void drop() {}
    // See copy() and settle() above.
    virtual void copy() {}
    virtual void settle() {}
    // A second program's read, in an exchange of its own; false when it
    // failed. Paths without one never call it (hasSecond()).
    virtual bool hasSecond() const { return false; }
    virtual bool second(std::uint32_t at, Bytes& bytes) { return false; }
    // The other process lets go a moment.
    virtual void moment() {}
    // The program's copy may not yet hold the other's value when it writes.
    virtual bool stale() const { return false; }
    // The space's bytes at `at` once everything the program sent is in;
    // `want` tells when a host that owes writes has settled them.
    virtual Bytes settled(std::uint32_t at, const Bytes& want) = 0;

protected:
    static bool queue(Link& link, const Reads& reads)
    {
        bool ok = true;
        for (const auto& [at, bytes] : reads)
            ok = ok && link.read(at, std::uint32_t(bytes->size()), bytes->data());
        return ok;
    }
    static bool queue(Link& link, const std::vector<Step>& writes, Bytes* back)
    {
        const bool ahead = back && writes.front().what == Step::ReadWrite;
        bool ok = !ahead || link.read(writes.front().at, std::uint32_t(back->size()), back->data());
        for (const Step& w : writes) {
            const auto size = static_cast<std::uint32_t>(w.bytes.size());
            if (w.what == Step::Bits)
                ok = ok && link.writeBits(w.at, size, w.bytes.data(), w.more.data());
            else
                ok = ok && link.write(w.at, size, w.bytes.data());
            if (w.what == Step::Both)
                ok = ok &&
                     link.write(w.at, static_cast<std::uint32_t>(w.more.size()), w.more.data());
        }
        if (back && !ahead)
            ok = ok && link.read(writes.front().at, std::uint32_t(back->size()), back->data());
        return ok;
    }
};

class MemoryPath : public Path
{
public:
    MemoryPath() { EXPECT_TRUE(link_.open()); }
    void other(std::uint32_t at, const Bytes& bytes) override { link_.setBytes(at, bytes); }
    bool read(const Reads& reads) override { return queue(link_, reads) && link_.process(); }
    bool write(const std::vector<Step>& writes, Bytes* back) override
    {
        return queue(link_, writes, back) && link_.process();
    }
    Bytes settled(std::uint32_t at, const Bytes& want) override
    {
        const auto b = link_.bytes(at, std::uint32_t(want.size()));
        return {b.begin(), b.end()};
    }

private:
    MemoryLink link_;
};

// A space file, and another process's way with it: its own open file,
// whose lock it may keep a while (a holder), writing into the space as it
// holds it.
class SpaceFile
{
public:
    // `holder`: the other process holds the lock from its first write, or the
    // program's, until the program next reads (`letGo`).
    SpaceFile(bool holder, std::chrono::milliseconds stuck) : holder_(holder), stuck_(stuck)
    {
        std::string error;
        EXPECT_TRUE(SharedSpace::create(file, error)) << error;
        fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~SpaceFile() { ::close(fd_); }
    void hold()
    {
        if (!holder_ || held_) return;
        ::flock(fd_, LOCK_EX);
        held_ = true;
        since_ = std::chrono::steady_clock::now();
    }
    // Lets go, a stuck hold once it lasted `stuck`.
    void letGo()
    {
        if (!held_) return;
        std::this_thread::sleep_until(since_ + stuck_);
        ::flock(fd_, LOCK_UN);
        held_ = false;
    }
    // Lets go for a moment, in which a link's thread may copy the space.
    void moment()
    {
        if (!held_) return;
        ::flock(fd_, LOCK_UN);
        std::this_thread::sleep_for(3ms);
        ::flock(fd_, LOCK_EX);
    }
    // Lets go, and holds no more.
    void release()
    {
        letGo();
        holder_ = false;
    }
    // The other process writes `bytes` at `at` as they are.
    void put(std::uint32_t at, const Bytes& bytes)
    {
        hold();
        if (!held_) ::flock(fd_, LOCK_EX);
        EXPECT_EQ(::pwrite(fd_, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
        if (!held_) ::flock(fd_, LOCK_UN);
    }
    Bytes get(std::uint32_t at, std::uint32_t size)
    {
        Bytes b(size);
        ::flock(fd_, LOCK_SH);
        EXPECT_EQ(::pread(fd_, b.data(), size, at), ssize_t(size));
        ::flock(fd_, LOCK_UN);
        return b;
    }
    bool held() const { return held_; }

    QTemporaryDir dir;
    std::filesystem::path file = dir.path().toStdString() + "/space";

private:
    int fd_ = -1;
    bool holder_;
    std::chrono::milliseconds stuck_;
    bool held_ = false;
    std::chrono::steady_clock::time_point since_{};
};

// The program on the space file. Beside a holder, from another process's
// first write or the program's first write after a read until its next
// read, the other process holds the lock: the program's writes go on its
// link's copy, owed until the holder lets go (after `stuck`, when given).
class FilePath : public Path
{
public:
    FilePath(bool holder, std::chrono::milliseconds stuck) : space_(holder, stuck)
    {
        link_.setLog([](const std::string&) {});
        EXPECT_TRUE(link_.open());
    }
    void other(std::uint32_t at, const Bytes& bytes) override { space_.put(at, bytes); }
    bool read(const Reads& reads) override
    {
        space_.letGo();
        return queue(link_, reads) && link_.process();
    }
    bool write(const std::vector<Step>& writes, Bytes* back) override
    {
        space_.hold();
        // A write missed with no fresh copy fails: the holder lets go a
        // moment, the link's thread copies the space, and it goes on that.
        for (int tries = 0; tries < 1000; ++tries) {
            if (queue(link_, writes, back) && link_.process()) return true;
            if (space_.held()) space_.moment();
        }
        return false;
    }
    void copy() override
    {
        space_.hold();
        if (!space_.held()) return;
        // Until the link's thread copied the space in a moment.
        std::uint8_t far = 0;
        for (int tries = 0; tries < 1000 && !(link_.read(kFar, 1, &far) && link_.process());
             ++tries)
            space_.moment();
    }
    void settle() override
    {
        space_.release();
        std::uint8_t far = 0;
        EXPECT_TRUE(link_.read(kFar, 1, &far) && link_.process());
    }
    bool hasSecond() const override { return true; }
    bool second(std::uint32_t at, Bytes& bytes) override
    {
        if (!second_) {
            second_ = std::make_unique<SharedSpace>(space_.file);
            second_->setLog([](const std::string&) {});
            EXPECT_TRUE(second_->open());
        }
        return second_->read(at, std::uint32_t(bytes.size()), bytes.data()) && second_->process();
    }
    void moment() override { space_.moment(); }
    Bytes settled(std::uint32_t at, const Bytes& want) override
    {
        space_.letGo();
        link_.close(); // what is owed goes out first
        return space_.get(at, std::uint32_t(want.size()));
    }

private:
    SpaceFile space_;
    SharedSpace link_{space_.file};
    std::unique_ptr<SharedSpace> second_;
};

// The program over the network, from a host serving the space file on its
// own thread; replies late through a relay, when asked; beside a holder of
// the host's lock, when asked, which may stick.
class NetworkPath : public Path
{
public:
    // `dropping`: the host drops a connection idle for half a second.
    NetworkPath(bool late, bool holder, std::chrono::milliseconds stuck, bool dropping)
        : space_(holder, stuck), late_(late), stale_(late || holder), dropping_(dropping)
    {
        std::string error;
        EXPECT_TRUE(host_.listen("127.0.0.1", 0, error)) << error;
        if (dropping) host_.setIdleLimit(kIdle);
        thread_ = std::thread([this] { host_.run(); });
        std::uint16_t port = host_.port();
        if (late) {
            EXPECT_TRUE(relay_.start(port, 300ms));
            port = relay_.port();
        }
        link_ = std::make_unique<NetworkLink>("127.0.0.1", port);
        link_->setLog([](const std::string&) {});
        link_->setReplyWait(late ? 20ms : 5000ms);
        EXPECT_TRUE(link_->open());
    }
    ~NetworkPath() override
    {
        space_.letGo();
        second_.reset();
        link_.reset();
        host_.stop();
        thread_.join();
    }
    void other(std::uint32_t at, const Bytes& bytes) override { space_.put(at, bytes); }
    bool read(const Reads& reads) override
    {
        space_.letGo();
        return queue(*link_, reads) && link_->process();
    }
    bool write(const std::vector<Step>& writes, Bytes* back) override
    {
        // Replies still on their way land in the link's copy first: values
        // the program never read.
        if (late_) link_->drain(10s);
        space_.hold();
        // After a drop the link connects again, and is greeted, in a while.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!(queue(*link_, writes, back) && link_->process()))
            if (std::chrono::steady_clock::now() > until)
                return false;
            else
                std::this_thread::sleep_for(20ms);
        return true;
    }
    void drop() override
    {
        if (dropping_) std::this_thread::sleep_for(2 * kIdle);
    }
    bool stale() const override { return stale_; }
    void copy() override
    {
        space_.hold();
        if (!space_.held()) return;
        // Until the host's thread copied the space in a moment.
        std::uint8_t far = 0;
        for (int tries = 0; tries < 1000 && !(link_->read(kFar, 1, &far) && link_->process());
             ++tries)
            space_.moment();
    }
    void settle() override
    {
        space_.release();
        // Exchanges without a read, which leave the copy as it was.
        for (int i = 0; i < 2; ++i) {
            (void)link_->process();
            link_->drain(2s);
        }
    }
    bool hasSecond() const override { return true; }
    bool second(std::uint32_t at, Bytes& bytes) override
    {
        if (!second_) {
            second_ = std::make_unique<NetworkLink>("127.0.0.1", host_.port());
            second_->setLog([](const std::string&) {});
            second_->setReplyWait(5000ms);
            EXPECT_TRUE(second_->open());
        }
        return second_->read(at, std::uint32_t(bytes.size()), bytes.data()) && second_->process();
    }
    void moment() override { space_.moment(); }
    Bytes settled(std::uint32_t at, const Bytes& want) override
    {
        // Every request sent has its reply before a hold lets go, so the host
        // judged each beside it. The writes it refused are kept until then: a
        // drain says so at once, where waiting for them would outlast it.
        std::string why;
        const auto replied = std::chrono::steady_clock::now() + 10s;
        while (!link_->drain(20ms, &why) && why == "no reply" &&
               std::chrono::steady_clock::now() < replied)
            std::this_thread::sleep_for(10ms);
        space_.letGo();
        // The link keeps what the host refused until an exchange after the
        // hold sends it again, as the program's next pass would: the bytes
        // are looked at again a while after they show what is wanted.
        const auto size = std::uint32_t(want.size());
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (space_.get(at, size) != want && std::chrono::steady_clock::now() < until) {
            pass();
            std::this_thread::sleep_for(10ms);
        }
        for (int i = 0; i < 5; ++i)
            pass();
        return space_.get(at, size);
    }

private:
    // An exchange, as the program's next pass makes, its replies waited for.
    void pass()
    {
        std::uint8_t far = 0;
        (void)(link_->read(kFar, 1, &far) && link_->process());
        link_->drain(2s);
    }
    static constexpr auto kIdle = 500ms;
    SpaceFile space_;
    bool late_, stale_, dropping_;
    SpaceHost host_{space_.file, [](const std::string&) {}};
    std::thread thread_;
    testsupport::DelayRelay relay_;
    std::unique_ptr<NetworkLink> link_;
    std::unique_ptr<NetworkLink> second_;
};

enum class Way { Memory, File, FileCopy, FileStuck, Network, NetworkLate, NetworkStuck };

std::unique_ptr<Path> pathOf(Way way, bool dropping)
{
    switch (way) {
    case Way::Memory:
        return std::make_unique<MemoryPath>();
    case Way::File:
        return std::make_unique<FilePath>(false, 0ms);
    case Way::FileCopy:
        return std::make_unique<FilePath>(true, 0ms);
    case Way::FileStuck:
        return std::make_unique<FilePath>(true, 600ms);
    case Way::Network:
        return std::make_unique<NetworkPath>(false, false, 0ms, dropping);
    case Way::NetworkLate:
        return std::make_unique<NetworkPath>(true, false, 0ms, dropping);
    case Way::NetworkStuck:
        return std::make_unique<NetworkPath>(false, true, 600ms, dropping);
    }
    return nullptr;
}

class WriteRule : public ::testing::TestWithParam<Way>
{
};

TEST_P(WriteRule, EveryPathLeavesTheSameBytes)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto has = [&](Step::What what) {
            return std::any_of(c.steps.begin(), c.steps.end(),
                               [&](const Step& s) { return s.what == what; });
        };
        const auto path = pathOf(GetParam(), has(Step::Drop));
        // Two programs: on the paths that have a host or a copy.
        if (has(Step::Second) && !path->hasSecond()) continue;
        bool staleCopy = false;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            if (s.what == Step::Other) {
                path->other(s.at, s.bytes);
            } else if (s.what == Step::Read) {
                // A late reply shows a value some reads after it was written.
                Bytes got(s.bytes.size()), also(s.more.size());
                Path::Reads reads{{s.at, &got}};
                if (!s.more.empty()) reads.emplace_back(s.alsoAt, &also);
                const auto until = std::chrono::steady_clock::now() + 10s;
                while (!(path->read(reads) && got == s.bytes && also == s.more) &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(5ms);
                ASSERT_EQ(got, s.bytes) << "read";
                ASSERT_EQ(also, s.more) << "read";
            } else if (s.what == Step::Drop) {
                path->drop();
            } else if (s.what == Step::Copy) {
                path->copy();
            } else if (s.what == Step::Settle) {
                path->settle();
            } else if (s.what == Step::Second) {
                Bytes got(s.bytes.size());
                const auto until = std::chrono::steady_clock::now() + 10s;
                for (;;) {
                    const bool ok = path->second(s.at, got);
                    ASSERT_FALSE(ok && !s.more.empty() && got == s.more) << "shown to another";
                    if ((ok && got == s.bytes) || std::chrono::steady_clock::now() > until) break;
                    if (!ok) path->moment();
                }
                ASSERT_EQ(got, s.bytes) << "read by another";
            } else if (s.what == Step::Echo) {
                Bytes back(s.bytes.size());
                ASSERT_TRUE(path->write({s}, &back)) << "write";
                // Late replies may have brought the other's value in time, or not.
                staleCopy = path->stale() && back == s.stale;
                EXPECT_EQ(back, staleCopy ? s.stale : s.more) << "read back";
            } else if (s.what == Step::ReadWrite) {
                Bytes ahead(s.bytes.size());
                ASSERT_TRUE(path->write({s}, &ahead)) << "write";
            } else {
                ASSERT_TRUE(path->write({s})) << "write";
            }
        }
        const Bytes& after = staleCopy && c.staleAfter ? *c.staleAfter : c.after;
        EXPECT_EQ(path->settled(c.at, after), after);
    }
}

std::string nameOf(const ::testing::TestParamInfo<Way>& info)
{
    static const char* const kNames[] = {"Memory",  "File",        "FileCopy",    "FileStuck",
                                         "Network", "NetworkLate", "NetworkStuck"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Paths, WriteRule,
                         ::testing::Values(Way::Memory, Way::File, Way::FileCopy, Way::FileStuck,
                                           Way::Network, Way::NetworkLate, Way::NetworkStuck),
                         nameOf);

} // namespace
