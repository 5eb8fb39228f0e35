// The real fmgs-server, its log in a file, against peers that mean harm: a
// flood of records that fail to convert costs the log a few lines, never a
// line per record, and what they carry is escaped there; connections beyond
// the stated number are refused; a cut relay record is never relayed.

#include "platform/net/link_server.h"
#include "tests/support/loopback_client.h"
#include "tests/support/qt_wait.h"
#include "tests/support/raw_client.h"
#include "tests/support/server_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::RawClient;
using testsupport::waitFor;

using Client = testsupport::LoopbackClient;

RawClient::Bytes bytesOf(const QByteArray& text)
{
    return RawClient::Bytes(text.begin(), text.end());
}

class HostilePeers : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void SetUp() override
    {
        logFile = server.logFile = server.home.filePath("server.log");
        ASSERT_TRUE(server.start(FMGS_SERVER));
        first = server.connect<Client>();
        ASSERT_TRUE(first);
        // The start-up lines are out once a relay comes back.
        first->send("#OVHDsd1@up@fin#");
        ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDsd1@up@fin#"); }));
        first->received.clear();
    }

    QByteArray log() const
    {
        QFile f(logFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::ServerProcess server;
    QString logFile;
    std::unique_ptr<Client> first;
};

} // namespace

TEST_F(HostilePeers, ARecordFloodCostsTheLogAFewLinesAndTheyAreEscaped)
{
    // Control bytes and a line break in a bad field.
    first->send("#EGPWS@\x1b[31mred\x01\nforged line@1@1@fin#");
    first->send("#OVHDsd1@mark@fin#");
    ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDsd1@mark@fin#"); }));
    const QByteArray escaped = log();
    EXPECT_TRUE(escaped.contains("'\\x1b[31mred\\x01\\x0aforged line'")) << escaped.toStdString();
    EXPECT_FALSE(escaped.contains('\x1b'));
    EXPECT_FALSE(escaped.contains("\nforged line"));
    // A NUL too, the rest of its line kept.
    first->send(QByteArray("#EGPWS@nu\0l@1@1@fin#", 20));
    first->send("#OVHDsd1@nul@fin#");
    ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDsd1@nul@fin#"); }));
    EXPECT_TRUE(log().contains("'nu\\x00l' is not a valid boolean value; the record is dropped"))
        << log().toStdString();
    // And the other characters a reader may break a line at: U+2028, U+2029, U+0085.
    const QByteArray separators[] = {"\xe2\x80\xa8", "\xe2\x80\xa9", "\xc2\x85"};
    first->send("#EGPWS@a" + separators[0] + "b" + separators[1] + "c" + separators[2] +
                "d@1@1@fin#");
    first->send("#OVHDsd1@separators@fin#");
    ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDsd1@separators@fin#"); }));
    EXPECT_TRUE(log().contains("'a\\u2028b\\u2029c\\x85d'")) << log().toStdString();
    for (const QByteArray& raw : separators)
        EXPECT_FALSE(log().contains(raw));

    // A flood of records that are neither keys nor relays, as fast as the
    // server takes them, from another program.
    const qint64 before = log().size();
    std::atomic<bool> stop = false;
    std::atomic<long> sent = 0;
    std::thread flood([&] {
        QByteArray records;
        for (int i = 0; i < 1000; ++i)
            records += "#EGPWS@x@1@1@fin#";
        RawClient flooder(server.port);
        if (!flooder.connected()) return;
        while (!stop && flooder.send(bytesOf(records)))
            sent += 1000;
    });
    // Three seconds of it, and enough records to tell however slowly a
    // loaded machine takes them.
    QElapsedTimer flooding;
    flooding.start();
    waitFor([&] { return flooding.elapsed() >= 3000 && sent > 10000; }, 60000);
    const qint64 floodMs = flooding.elapsed();
    stop = true;
    flood.join();
    // Everything sent has been read once a relay sent after it comes back.
    first->send("#OVHDsd1@after@fin#");
    ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDsd1@after@fin#"); }));
    const qint64 grown = log().size() - before;
    std::printf("%ld bad records in %lld ms grew the log by %lld bytes\n", long(sent),
                static_cast<long long>(floodMs), static_cast<long long>(grown));
    EXPECT_GT(sent, 10000);
    EXPECT_LT(grown, 4 * 1024) << log().right(2000).toStdString();
    EXPECT_TRUE(server.running());
}

TEST_F(HostilePeers, ConnectionsBeyondTheStatedNumberAreRefusedWithOneLine)
{
    // The first connection is one of them.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 1; i < net::kMaxConnections; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port));
        ASSERT_TRUE(held.back()->connected());
    }
    // Each is taken: a relay sent after them comes back to the first.
    first->send("#OVHDsd1@all@fin#");
    ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDsd1@all@fin#"); }));

    RawClient oneMore(server.port);
    ASSERT_TRUE(oneMore.connected()) << "the system accepts it; the server closes it";
    EXPECT_TRUE(oneMore.closedByHost(20s));
    EXPECT_FALSE(held.back()->closedByHost(200ms));
    EXPECT_EQ(log().count("refused"), 1) << log().toStdString();

    // One gone, one more fits again, once the server has seen it go.
    held.pop_back();
    const bool fits = waitFor(
        [&] {
            auto again = std::make_unique<RawClient>(server.port);
            if (!again->connected() || again->closedByHost(500ms)) return false;
            held.push_back(std::move(again));
            return true;
        },
        20000);
    EXPECT_TRUE(fits);
    EXPECT_TRUE(server.running());
}

TEST_F(HostilePeers, ACutRelayRecordIsNotRelayed)
{
    // Neither one that runs into the next record nor one that ends early.
    first->send("#OVHDelec@-1@2#FCUkey@0@HDG+@fin#");
    first->send("#OVHDelec@-1@2#");
    first->send("#OVHDelec@-1@2@-1@fin#");
    ASSERT_TRUE(waitFor([&] { return first->received.contains("#OVHDelec@-1@2@-1@fin#"); }));
    EXPECT_EQ(first->received.toStdString(), "#OVHDelec@-1@2@-1@fin#");
}
