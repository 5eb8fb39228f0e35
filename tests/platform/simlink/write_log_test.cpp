// The writes a network link keeps until its host tells their fate: one table
// of cases, each a program's reads and writes and the host's answers, and
// what the base, the copy and the log hold after them.

#include "platform/simlink/wire_format.h"
#include "platform/simlink/write_log.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace simlink;

namespace {

// Replays scripted steps on a write log and checks what they leave. Short builder functions make
// the steps, a table strings them into cases, and one loop turns each step into a call on a log
// built afresh for the case. The log works on a view and byte arrays that the test owns, so the
// test can set them up as a link would and look at them afterwards. Requests the log builds for
// owed writes are parsed back and compared. A second test fills a log up to its byte bound and
// empties it again.
constexpr std::uint32_t kAt = 0x66C4;

// The builders below fill this by position, so the order of the fields is part of their contract.
// Fields a step has no use for keep a filler value that the loop ignores.
struct Step
{
    // Several steps share one call on the log and differ in one argument: landed and left out
    // settle with ones or zeros, refused and dropped differ in the flag to refuse, and lost and
    // lost command in the flag to unanswered.
    enum What {
        Read,
        Other,
        Sent,
        Owe,
        Under,
        Landed,
        LeftOut,
        Refused,
        Dropped,
        Lost,
        LostCommand,
        Resend
    } what;
    std::uint16_t value = 0; // read, other: the space's; sent, owe: the write's
    bool laid = true;        // sent, owe: it went over the copy
    std::uint64_t seq = 0;   // sent, landed, left out, refused, resend
    // resend: the seen bases and the writes' values it must carry, in order
    std::vector<std::uint16_t> seen = {}, writes = {};
};

struct Case
{
    const char* what;
    std::vector<Step> steps;
    std::uint16_t base;
    std::uint16_t copy;
    bool copyHeld; // the copy holds the host's value (not waiting for a refresh)
    // Counts writes waiting to be sent again. Once a resend has taken them this is 0, yet the log
    // is not empty until that request is answered.
    std::size_t owed;
    bool empty;
};

Step read(std::uint16_t v)
{
    return {Step::Read, v};
}
// Another process's value, as a refresh brings it to the copy.
Step other(std::uint16_t v)
{
    return {Step::Other, v};
}
// Steps may share a sequence number: sent(0, 5100) and sent(0, 5200) stand for two writes of one
// request, and a single refused(0) covers both.
Step sent(std::uint64_t seq, std::uint16_t v, bool laid = true)
{
    return {Step::Sent, v, laid, seq};
}
// Takes no sequence number, since the write has not gone out; it gets one from the resend that
// carries it.
Step owe(std::uint16_t v)
{
    return {Step::Owe, v};
}
// The exchange of the last write read `v` before it.
Step under(std::uint16_t v)
{
    // Must come after a sent step, whose returned index it uses.
    return {Step::Under, v};
}
Step landed(std::uint64_t seq)
{
    return {Step::Landed, 0, true, seq};
}
Step leftOut(std::uint64_t seq)
{
    return {Step::LeftOut, 0, true, seq};
}
Step refused(std::uint64_t seq)
{
    return {Step::Refused, 0, true, seq};
}
Step refusedCommand(std::uint64_t seq)
{
    return {Step::Dropped, 0, true, seq};
}
Step lost()
{
    return {Step::Lost};
}
Step lostCommand()
{
    return {Step::LostCommand};
}
// The number given here is the one a later landed or left out step must name.
Step resend(std::uint64_t seq, std::vector<std::uint16_t> seen, std::vector<std::uint16_t> writes)
{
    return {Step::Resend, 0, true, seq, std::move(seen), std::move(writes)};
}

// In "the first of two left out", 5000 is read, then 5100 and 5200 are sent, and both are answered
// with zeros. The base must end at 5000, not 5100, because the second write was made over a value
// that never landed.
const Case kCases[] = {
    {"a write that landed is the base",
     {read(5000), sent(0, 5100), landed(0)},
     5100,
     5100,
     true,
     0,
     true},
    {"a write left out takes back the base, and the copy waits for the host",
     {read(5000), sent(0, 5100), leftOut(0)},
     5000,
     5000,
     false,
     0,
     true},
    {"the first of two left out: the second's base is what was read",
     {read(5000), sent(0, 5100), sent(1, 5200), leftOut(0), leftOut(1)},
     5000,
     5000,
     false,
     0,
     true},
    {"the first of two left out, the second landed",
     {read(5000), sent(0, 5100), sent(1, 5200), leftOut(0), landed(1)},
     5200,
     5200,
     true,
     0,
     true},
    {"a read after a write is the base of the next",
     {read(5000), sent(0, 5100), read(5100), sent(1, 5200), leftOut(0), leftOut(1)},
     5100,
     5100,
     false,
     0,
     true},
    {"a read before the write in its exchange: left out, the write takes the base back to it",
     {read(5000), sent(0, 5100), under(6000), leftOut(0)},
     6000,
     5000,
     false,
     0,
     true},
    {"the same, the write landed",
     {read(5000), sent(0, 5100), under(6000), landed(0)},
     5100,
     5100,
     true,
     0,
     true},
    {"one left out on a stale copy that the space took is laid",
     {read(5000), other(6000), sent(0, 5100, false), landed(0)},
     5100,
     5100,
     true,
     0,
     true},
    {"one left out on the copy and in the space lays nothing",
     {read(5000), other(6000), sent(0, 5100, false), leftOut(0)},
     5000,
     6000,
     true,
     0,
     true},
    {"refused writes are owed and go again with their bases, in order",
     {read(5000), sent(0, 5100), sent(0, 5200), refused(0), resend(1, {5000}, {5100, 5200}),
      landed(1)},
     5200,
     5200,
     true,
     0,
     true},
    {"a one-time command's refused write is taken back and dropped",
     {read(5000), sent(0, 5100), refusedCommand(0)},
     5000,
     5000,
     false,
     0,
     true},
    {"writes unanswered on a lost connection are owed, in order",
     {read(5000), sent(0, 5100), sent(1, 5200), lost()},
     5200,
     5200,
     true,
     2,
     false},
    {"sent again on the next connection, they land",
     {read(5000), sent(0, 5100), sent(1, 5200), lost(), resend(0, {5000}, {5100, 5200}), landed(0)},
     5200,
     5200,
     true,
     0,
     true},
    {"sent again and left out, they are taken back",
     {read(5000), sent(0, 5100), lost(), resend(0, {5000}, {5100}), leftOut(0)},
     5000,
     5000,
     false,
     0,
     true},
    {"a one-time command's unanswered write is dropped",
     {read(5000), sent(0, 5100), lostCommand()},
     5000,
     5000,
     false,
     0,
     true},
    {"a write made while others are owed waits behind them",
     {read(5000), sent(0, 5100), refused(0), read(5100), owe(5300),
      resend(1, {5000, 5100}, {5100, 5300})},
     5300,
     5300,
     true,
     0,
     false},
    {"the same value owed again is kept once",
     {read(5000), sent(0, 5100), refused(0), owe(5100), owe(5300), owe(5300),
      resend(1, {5000}, {5100, 5300}), landed(1)},
     5300,
     5300,
     true,
     0,
     true},
    {"new values of bytes never read, owed, are kept once: they land as they are",
     {sent(0, 5100), refused(0), owe(5200), owe(5300), resend(1, {}, {5300}), landed(1)},
     5300,
     5300,
     false,
     0,
     true},
    {"refused twice, a repeat takes the first's place",
     {read(5000), sent(0, 5100), sent(1, 5100), refused(0), refused(1), resend(2, {5000}, {5100})},
     5100,
     5100,
     true,
     0,
     false},
};

// Low byte first: 0xEC at kAt and 0x13 after it give 0x13EC, which is 5100.
std::uint16_t valueAt(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::uint16_t>(bytes[kAt] | bytes[kAt + 1] << 8);
}
// Changes the value only; marking the bytes as held is left to the caller.
void put(std::vector<std::uint8_t>& bytes, std::uint16_t v)
{
    bytes[kAt] = static_cast<std::uint8_t>(v);
    bytes[kAt + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(WriteLog, KeepsEachWriteUntilTheHostTellsItsFate)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SpaceView view;
        // Declared ahead of the log, so that they outlive it. They start zeroed, which means no
        // byte is held until a read step marks it.
        std::vector<std::uint8_t> copy(kSpaceSize), have(kSpaceSize), untold(kSpaceSize);
        WriteLog log(view, copy, have, untold);
        // Index of the latest sent write, for an under step to name.
        std::size_t last = 0;
        for (const Step& s : c.steps) {
            std::uint8_t bytes[2] = {static_cast<std::uint8_t>(s.value),
                                     static_cast<std::uint8_t>(s.value >> 8)};
            switch (s.what) {
            case Step::Read:
                put(copy, s.value);
                have[kAt] = have[kAt + 1] = 1;
                view.saw(kAt, 2, bytes);
                // The log hears of the read last, when the copy, the held marks and the view
                // already show the value.
                log.read(kAt, 2);
                break;
            case Step::Other:
                // Neither the view nor the log is told, so the base stays behind the copy. That is
                // how a case can end with base 5000 and copy 6000.
                put(copy, s.value);
                break;
            case Step::Sent:
                // The test does not put the value in the copy itself; a 5100 found there later is
                // the log's doing.
                last = log.sent(s.seq, Batch::Kind::Seen, kAt, 2, bytes, nullptr, s.laid);
                break;
            case Step::Under:
                // Told byte by byte: 6000 is 0x1770, so 0x70 goes to kAt and 0x17 to the next
                // offset.
                log.readBefore(last, kAt, bytes[0]);
                log.readBefore(last, kAt + 1, bytes[1]);
                break;
            case Step::Owe:
                log.owe(Batch::Kind::Seen, kAt, 2, bytes, nullptr, s.laid);
                break;
            case Step::Landed:
            case Step::LeftOut: {
                // Eight equal bytes give every write under the number the same fate, also where a
                // resend put two writes under one number.
                const std::vector<std::uint8_t> answer(8, s.what == Step::Landed ? 1 : 0);
                log.settle(s.seq, answer.data(), answer.size());
                break;
            }
            case Step::Refused:
            case Step::Dropped:
                log.refuse(s.seq, s.what == Step::Dropped);
                break;
            case Step::Lost:
            case Step::LostCommand:
                log.unanswered(s.what == Step::LostCommand);
                break;
            case Step::Resend: {
                std::vector<std::uint8_t> body;
                const std::size_t n = log.sendOwed(body, wire::kMaxRequestBody, s.seq);
                // The count covers the writes alone: with one seen base and two writes it must be
                // 2, not 3.
                EXPECT_EQ(n, s.writes.size());
                std::vector<wire::Op> ops;
                std::uint32_t replyBytes = 0;
                std::string error;
                // Stops the whole test, later cases included, as operations from a body that did
                // not parse could not be compared.
                ASSERT_TRUE(wire::parseRequest(body, ops, replyBytes, error)) << error;
                std::vector<std::uint16_t> seen, writes;
                for (const wire::Op& op : ops) {
                    // Each operation is taken to carry at least two bytes. Bases and writes go to
                    // separate lists, so the order within each is checked, but not how the two are
                    // interleaved.
                    const auto v = static_cast<std::uint16_t>(op.data[0] | op.data[1] << 8);
                    (op.code == wire::kSeen ? seen : writes).push_back(v);
                }
                EXPECT_EQ(seen, s.seen) << "told";
                EXPECT_EQ(writes, s.writes) << "written";
                break;
            }
            }
        }
        // The whole space is copied out so that valueAt can index it by kAt.
        EXPECT_EQ(valueAt(std::vector<std::uint8_t>(view.base(0), view.base(0) + kSpaceSize)),
                  c.base)
            << "base";
        EXPECT_EQ(valueAt(copy), c.copy) << "copy";
        // Only the low byte's mark is looked at. Where a case has no read step the test never sets
        // it, so a landed write alone is expected to leave it clear.
        EXPECT_EQ(have[kAt] == 1, c.copyHeld) << "copy held";
        EXPECT_EQ(log.owed(), c.owed) << "owed";
        EXPECT_EQ(log.empty(), c.empty) << "empty";
    }
}

// Shows that the bound is counted in bytes, that an empty log can take all of it at once, and that
// settled writes give their share back.
TEST(WriteLog, RefusesMoreThanItsBound)
{
    SpaceView view;
    std::vector<std::uint8_t> copy(kSpaceSize), have(kSpaceSize), untold(kSpaceSize);
    WriteLog log(view, copy, have, untold);
    EXPECT_TRUE(log.roomFor(WriteLog::kMostBytes));
    const std::uint8_t big[4096] = {};
    std::size_t kept = 0;
    // Ends only because each sent write uses up room. The writes are identical, yet each must be
    // counted, unlike a repeated value that is owed.
    while (log.roomFor(WriteLog::bytesOf(sizeof big))) {
        // The running count serves as the sequence number, so the loop below can settle each write
        // by itself.
        log.sent(kept, Batch::Kind::Seen, 0, sizeof big, big, nullptr, true);
        ++kept;
    }
    // Whole division, as a last write that fits only in part is turned away: with a bound of 10
    // and a cost of 3, three are kept.
    EXPECT_EQ(kept, WriteLog::kMostBytes / WriteLog::bytesOf(sizeof big));
    // Told of, they make room again.
    const std::uint8_t one = 1;
    // One answer byte is enough, because each number stands for a single write.
    for (std::size_t seq = 0; seq < kept; ++seq)
        log.settle(seq, &one, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(log.roomFor(WriteLog::kMostBytes));
    EXPECT_EQ(log.describe(), "");
}

} // namespace
