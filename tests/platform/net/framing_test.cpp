#include "common/wire/keywords.h"
#include "common/wire/split.h"
#include "platform/net/framing.h"
#include "tests/support/qt_wait.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace net;
using Records = std::vector<std::string>;

namespace {

using testsupport::clientKeywords;

// The records the record splitting makes of each text handed on, empty texts
// and parts left out.
template <class Framing> Records feedAll(Framing& framing, const std::vector<std::string>& reads)
{
    Records records;
    for (const auto& r : reads) {
        const QByteArray out = framing.feed(QByteArrayView(r.data(), qsizetype(r.size())));
        for (auto p :
             wire::SplitMessageParts(std::string_view(out.data(), std::size_t(out.size()))))
            if (!p.empty()) records.emplace_back(p);
    }
    return records;
}

} // namespace

TEST(ServerBoundFraming, KeepsHalfRecordsUntilTheirEndAndDropsThemOnANewRecord)
{
    struct Case
    {
        std::vector<std::string> reads;
        Records records;
    };
    const Case cases[] = {
        // A half record followed by a new one: only the new one.
        {{"#FCUkey@5@HD", "#FCUkey@6@HDG+@fin#"}, {"#FCUkey@6@HDG+@fin#"}},
        // The new record's keyword itself cut by the read.
        {{"#FCUkey@5@HD", "#MC", "DUkey@3@LSK1#"}, {"#MCDUkey@3@LSK1#"}},
        {{"#FCUkey@5@HD", "#MC", "#FCUkey@6@HDG+@fin#"}, {"#FCUkey@6@HDG+@fin#"}},
        // A half record whose end comes later, even a lone "#".
        {{"#OVHDkeys@0@0", "@-1@0@0@fin#"}, {"#OVHDkeys@0@0@-1@0@0@fin#"}},
        {{"#FCUkey@5@HDG+@fin", "#"}, {"#FCUkey@5@HDG+@fin#"}},
        // A tail without its head goes on (the parser matches no keyword).
        {{"LSK1##FCUkey@6@HDG+@fin#"}, {"LSK1#", "#FCUkey@6@HDG+@fin#"}},
    };
    for (const auto& c : cases) {
        ServerBoundFraming framing(clientKeywords());
        EXPECT_EQ(feedAll(framing, c.reads), c.records) << c.reads.front();
    }
}

TEST(ServerBoundFraming, AKeypadRecordSplitAnywhereArrivesWhole)
{
    const std::string before = "#FCUkey@5@HDG+@fin#";
    const std::string key = "#MCDUkey@3@LSK1#";
    const std::string both = before + key;
    // Every cut, among them one just after the key's opening "#" and one
    // between the two "#" of "##".
    for (std::size_t cut = 1; cut < both.size(); ++cut) {
        ServerBoundFraming framing(clientKeywords());
        EXPECT_EQ(feedAll(framing, {both.substr(0, cut), both.substr(cut)}), (Records{before, key}))
            << "cut at " << cut;
    }
    for (std::size_t cut = 1; cut < key.size(); ++cut) {
        ServerBoundFraming framing(clientKeywords());
        EXPECT_EQ(feedAll(framing, {key.substr(0, cut), key.substr(cut)}), (Records{key})) << cut;
        EXPECT_EQ(framing.held(), 0);
    }
}

TEST(ServerBoundFraming, ALongHeldTailIsDropped)
{
    ServerBoundFraming framing(clientKeywords());
    const std::string endless = "#MCDUkey@3@" + std::string(5000, 'x');
    EXPECT_EQ(feedAll(framing, {endless}), Records{});
    EXPECT_EQ(framing.held(), 0);
    EXPECT_EQ(feedAll(framing, {"LSK1##FCUkey@6@HDG+@fin#"}),
              (Records{"LSK1#", "#FCUkey@6@HDG+@fin#"}));
}

TEST(ClientBoundFraming, AFrameSplitAnywhereGivesTheRecordsOfTheWholeFrame)
{
    const std::string frame = "#FCU@250@090@10000@-----@0@-1@0@0@0@-1@fin#"
                              "#IRS@-1#FMGSphase@CLIMB#APFDve@CLB#IRS@x#fin#"
                              "#QNH@0#TRANSalt@5000#fin#"
                              "#OVHDelec@-1@2@-1@fin#"
                              "#CONNECTED#fin#";
    ClientBoundFraming whole;
    const Records expected = feedAll(whole, {frame});
    ASSERT_EQ(expected.size(), 5u);
    for (std::size_t cut = 0; cut <= frame.size(); ++cut) {
        ClientBoundFraming framing;
        EXPECT_EQ(feedAll(framing, {frame.substr(0, cut), frame.substr(cut)}), expected) << cut;
        EXPECT_EQ(framing.held(), 0);
    }
    // One byte per read.
    ClientBoundFraming bytewise;
    std::vector<std::string> bytes;
    for (char c : frame)
        bytes.emplace_back(1, c);
    EXPECT_EQ(feedAll(bytewise, bytes), expected);
}

TEST(ClientBoundFraming, ALongHeldTailIsDropped)
{
    ClientBoundFraming framing(1024);
    EXPECT_EQ(feedAll(framing, {"#EWD@-1@fin##TITLE@" + std::string(2000, 'x')}),
              Records{"#EWD@-1@fin#"});
    EXPECT_EQ(framing.held(), 0);
    // The end of the dropped record is a part that matches no keyword.
    EXPECT_EQ(feedAll(framing, {"@fin##CONNECTED#fin#"}), (Records{"@fin#", "#CONNECTED#fin#"}));
}
