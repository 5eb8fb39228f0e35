// A server and clients over loopback, all on this thread's event loop.

#include "common/wire/keywords.h"
#include "platform/net/link_client.h"
#include "platform/net/link_server.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace net;

namespace {

using testsupport::clientKeywords;
using testsupport::waitFor;

// At namespace scope because QCoreApplication refers to these for as long as it lives.
int gArgc = 1;
char gName[] = "net_tests";
char* gArgv[] = {gName, nullptr};

// Every message Qt or the link logs while a test runs.
QStringList gLog;
// A plain function writing to a global, since Qt's handler has no room for a captured object.
// Messages caught here are not printed; tests show them when a check on gLog fails.
void record(QtMsgType, const QMessageLogContext&, const QString& m)
{
    gLog << m;
}

// A plain socket connected to `port` that resets its connection when closed.
int rawConnect(quint16 port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Set before connecting, so that the connection starts with a small receive window. A peer
    // that never reads then soon stops taking bytes, and what the server sends piles up on the
    // server's side.
    int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // On failure the descriptor is closed here and -1 returned; otherwise the caller owns it and
    // must close it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void resetAndClose(int fd)
{
    // Lingering on with a time of 0 makes close() drop unsent data and send a reset instead of the
    // normal end of connection.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// Gives each test a fresh server on a free port and an empty log. Clients are locals of the test
// body, so they are gone before TearDown() restores the message handler, and what they log on the
// way out is still recorded.
class Loopback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Made once and never deleted; the check lets another suite in the same program have made
        // it first.
        if (!QCoreApplication::instance()) new QCoreApplication(gArgc, gArgv);
    }
    void SetUp() override
    {
        gLog.clear();
        previous = qInstallMessageHandler(record);
        // Port 0 lets the system pick a free port, which the tests then read from server.port().
        ASSERT_TRUE(server.listen(0));
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    QtMessageHandler previous = nullptr;
    LinkServer server{clientKeywords()};
};

} // namespace

TEST_F(Loopback, RecordsGoBothWays)
{
    QByteArrayList atServer;
    server.setOnReceived([&](const QByteArray& r) { atServer << r; });
    LinkClient fcu, mcdu;
    QByteArray atFcu, atMcdu;
    fcu.setOnReceived([&](const QByteArray& r) { atFcu += r; });
    mcdu.setOnReceived([&](const QByteArray& r) { atMcdu += r; });
    fcu.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return fcu.isConnected() && server.connectionCount() == 1; }));
    mcdu.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return mcdu.isConnected() && server.connectionCount() == 2; }));

    EXPECT_TRUE(fcu.send("#FCUkey@0@HDG+@fin#"));
    EXPECT_TRUE(mcdu.send("#MCDUkey@0@LSK1#"));
    // The two records are 19 and 16 bytes, 35 together. The total is awaited because either
    // client's record may arrive first, and the checks below ask only that each came as a text of
    // its own.
    ASSERT_TRUE(waitFor([&] { return atServer.join().size() == 35; }));
    EXPECT_TRUE(atServer.contains("#FCUkey@0@HDG+@fin#"));
    EXPECT_TRUE(atServer.contains("#MCDUkey@0@LSK1#"));

    const QByteArray frame = "#FCU@250@090@fin##IRS@-1#FMGSphase@CLIMB#fin##CONNECTED#fin#";
    // Two sends with no event loop between them: both clients must get both frames, complete and
    // in order.
    server.sendToAll(frame);
    server.sendToAll(frame);
    ASSERT_TRUE(waitFor([&] { return atFcu.size() == 2 * frame.size() && atMcdu == atFcu; }));
    EXPECT_EQ(atFcu, frame + frame);
    EXPECT_EQ(server.skippedSends(), 0u);
    EXPECT_TRUE(gLog.isEmpty()) << gLog.join('\n').toStdString();
}

TEST_F(Loopback, RefusedAndResetConnectionsAreSilent)
{
    // Refused: nothing listens on the port any more.
    QTcpServer gone;
    // Listening and closing again yields a port number that was just free, so the connection
    // attempt below is refused.
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = gone.serverPort();
    gone.close();
    LinkClient client;
    EXPECT_FALSE(client.send("#FCUkey@0@HDG+@fin#")) << "not connected: the record is lost";
    client.open("127.0.0.1", closedPort);
    // The attempt counts as active as soon as open() returns; the refusal can only be noticed once
    // the event loop runs.
    EXPECT_TRUE(client.isActive());
    ASSERT_TRUE(waitFor([&] { return !client.isActive(); }));

    // A client resets its connection to the server.
    int fd = rawConnect(server.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 1; }));
    resetAndClose(fd);
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 0; }));

    // The server side resets the client's connection.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    // The same client object is opened again after its refused attempt, so a failure must leave it
    // fit for another open().
    client.open("127.0.0.1", plain.serverPort());
    ASSERT_TRUE(waitFor([&] { return plain.hasPendingConnections(); }));
    QTcpSocket* peer = plain.nextPendingConnection();
    ASSERT_TRUE(waitFor([&] { return client.isConnected(); }));
    // Same linger setting as in resetAndClose(), put on Qt's own descriptor so that abort() below
    // resets the connection. The peer socket belongs to `plain`, which deletes it.
    linger l{1, 0};
    ::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    peer->abort();
    ASSERT_TRUE(waitFor([&] { return !client.isActive(); }));

    EXPECT_TRUE(gLog.isEmpty()) << gLog.join('\n').toStdString();
}

TEST_F(Loopback, AClientThatNeverReadsStaysUnderTheBacklogCap)
{
    LinkClient reader;
    qint64 received = 0;
    reader.setOnReceived([&](const QByteArray& r) { received += r.size(); });
    reader.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return reader.isConnected() && server.connectionCount() == 1; }));
    int stalled = rawConnect(server.port());
    ASSERT_GE(stalled, 0);
    // Waiting for each connection before the next fixes the indexes used below: the reader is 0
    // and the stalled client 1.
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 2; }));

    // With its ending a frame is 65541 bytes, so 400 of them come to about 26 MB, far beyond the
    // stalled client's receive buffer.
    QByteArray frame(64 * 1024, 'x');
    frame.append("@fin#");
    qint64 most = 0;
    for (int i = 0; i < 400; ++i) {
        server.sendToAll(frame);
        // Measured right after the send, before the event loop can write anything out, so the
        // highest backlog is seen.
        most = std::max(most, server.backlog(1));
        // Lets the server write and the reader read; without it the reader's backlog would grow
        // like the stalled one's.
        QCoreApplication::processEvents();
    }
    EXPECT_GT(server.skippedSends(), 0u) << "the stalled client skipped frames";
    EXPECT_LE(most, kBacklogCap);
    // The reading client got whole frames only: once every frame not skipped
    // for it has arrived, nothing is left over.
    const qint64 owed = (400 - qint64(server.skippedFrames(0))) * frame.size();
    ASSERT_GT(owed, 0);
    ASSERT_TRUE(waitFor([&] { return received >= owed; }));
    EXPECT_EQ(received % frame.size(), 0);
    ::close(stalled);
}

TEST_F(Loopback, EachConnectionHasItsOwnNumberAndItsEndIsReported)
{
    std::vector<std::pair<LinkServer::ConnectionId, QByteArray>> received;
    std::vector<LinkServer::ConnectionId> closed;
    server.setOnReceivedFrom([&](LinkServer::ConnectionId from, const QByteArray& r) {
        received.emplace_back(from, r);
    });
    server.setOnClosed([&](LinkServer::ConnectionId id) { closed.push_back(id); });

    // Opens the client, sends one record and returns the number the server gave with it. It waits
    // until the newest record equals the one sent, so two calls in a row need different texts.
    auto sendFrom = [&](LinkClient& c, const QByteArray& record) {
        c.open("127.0.0.1", server.port());
        EXPECT_TRUE(waitFor([&] { return c.isConnected(); }));
        EXPECT_TRUE(c.send(record));
        EXPECT_TRUE(waitFor([&] { return !received.empty() && received.back().second == record; }));
        return received.back().first;
    };
    LinkClient fcu, mcdu;
    const auto fcuId = sendFrom(fcu, "#FCUkey@0@HDG+@fin#");
    const auto mcduId = sendFrom(mcdu, "#MCDUkey@0@LSK1#");
    EXPECT_NE(fcuId, mcduId);

    fcu.close();
    ASSERT_TRUE(waitFor([&] { return closed.size() == 1; }));
    EXPECT_EQ(closed[0], fcuId);
    // The same program connecting again is a new connection.
    const auto againId = sendFrom(fcu, "#FCUkey@0@HDG-@fin#");
    EXPECT_NE(againId, fcuId);
    EXPECT_NE(againId, mcduId);

    // close() ends every connection without reporting each.
    server.close();
    // Gives late reports a chance to come in. Two connections were open at server.close(), yet the
    // count must stay at the one that fcu.close() caused.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(Loopback, ASenderOverItsRelayBudgetLosesOnlyItsOwnRelays)
{
    std::vector<LinkServer::ConnectionId> senders;
    // Relays from within the receive callback, so once `senders` has grown the server has also met
    // the relay request, or does so before the event loop goes on.
    server.setOnReceivedFrom([&](LinkServer::ConnectionId from, const QByteArray& r) {
        senders.push_back(from);
        server.relayFrom(from, r);
    });
    // No refill: each sender has 1000 bytes to relay, ever.
    server.setRelayBudget(0, 1000);
    LinkClient flooder, panel;
    QByteArray atFlooder, atPanel;
    flooder.setOnReceived([&](const QByteArray& r) { atFlooder += r; });
    panel.setOnReceived([&](const QByteArray& r) { atPanel += r; });
    flooder.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return flooder.isConnected() && server.connectionCount() == 1; }));
    panel.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return panel.isConnected() && server.connectionCount() == 2; }));

    // 10 + 580 + 5 = 595 bytes. The first leaves 405 of the 1000, so the second and the third do
    // not fit; the panel's 15 bytes come out of a budget of its own.
    const QByteArray big = "#OVHDelec@" + QByteArray(580, '1') + "@fin#";
    const QByteArray small = "#OVHDsd1@1@fin#";
    // Waits until the server has had the record, which fixes the order of the relays across the
    // two clients.
    const auto sendAndWait = [&](LinkClient& from, const QByteArray& record) {
        const std::size_t before = senders.size();
        EXPECT_TRUE(from.send(record));
        return waitFor([&] { return senders.size() > before; });
    };
    ASSERT_TRUE(sendAndWait(flooder, big));
    ASSERT_TRUE(sendAndWait(flooder, big)); // over the budget: dropped
    ASSERT_TRUE(sendAndWait(flooder, big)); // dropped again, logged no more
    ASSERT_TRUE(sendAndWait(panel, small));
    // Relays go to every connection, the sender's own included, so both clients end with the same
    // text.
    ASSERT_TRUE(waitFor([&] { return atPanel == big + small && atFlooder == big + small; }))
        << atPanel.size() << " " << atFlooder.size();
    EXPECT_EQ(server.droppedRelays(0), 2u);
    EXPECT_EQ(server.droppedRelays(1), 0u);
    // Relays dropped for the budget are counted apart from frames skipped for a full backlog.
    EXPECT_EQ(server.skippedFrames(0) + server.skippedFrames(1), 0u);
    ASSERT_EQ(gLog.size(), 1) << gLog.join('\n').toStdString();
    EXPECT_TRUE(gLog[0].contains("relays more than")) << gLog[0].toStdString();
}

TEST_F(Loopback, RelaysGoOutWithTheNextFrameInOrderOrAloneWhenNoFrameComes)
{
    QByteArray received;
    server.setOnReceivedFrom([&](LinkServer::ConnectionId from, const QByteArray& r) {
        received += r;
        server.relayFrom(from, r);
    });
    LinkClient panel, display;
    QByteArray atPanel, atDisplay;
    panel.setOnReceived([&](const QByteArray& r) { atPanel += r; });
    display.setOnReceived([&](const QByteArray& r) { atDisplay += r; });
    panel.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return panel.isConnected() && server.connectionCount() == 1; }));
    display.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return display.isConnected() && server.connectionCount() == 2; }));

    // Relayed in the pass, then the frame that ends it: one text, in order.
    const QByteArray relays = "#OVHDsd1@1@fin##OVHDsd2@2@fin##OVHDewd@-1@fin#";
    EXPECT_TRUE(panel.send(relays));
    // The callback adds to `received` and relays in one go, so when the text is complete all three
    // records have been relayed, and the frame sent next must come after them.
    ASSERT_TRUE(waitFor([&] { return received == relays; }));
    const QByteArray frame = "#FCU@250@090@fin##CONNECTED#fin#";
    server.sendToAll(frame);
    ASSERT_TRUE(waitFor([&] { return atDisplay.size() == relays.size() + frame.size(); }));
    EXPECT_EQ(atDisplay, relays + frame);
    ASSERT_TRUE(waitFor([&] { return atPanel == atDisplay; }));

    // No simulator, no frame: the relays still go out.
    atPanel.clear();
    atDisplay.clear();
    EXPECT_TRUE(panel.send("#OVHDelec@-1@2@-1@fin#"));
    // Nothing calls sendToAll() after this record, so its arrival shows that the server sends
    // waiting relays by itself.
    ASSERT_TRUE(waitFor([&] { return atDisplay == "#OVHDelec@-1@2@-1@fin#"; })) << atDisplay.data();
    ASSERT_TRUE(waitFor([&] { return atPanel == atDisplay; }));
    EXPECT_TRUE(gLog.isEmpty()) << gLog.join('\n').toStdString();
}

TEST_F(Loopback, RelaysLeaveAStalledConnectionRoomForFrames)
{
    // Zero stands for "not known yet": the wait below ends once a record has brought a connection
    // number other than 0.
    LinkServer::ConnectionId sender = 0;
    server.setOnReceivedFrom(
        [&](LinkServer::ConnectionId from, const QByteArray&) { sender = from; });
    // A budget of 1 GiB against about 3.3 MB relayed below, so it is the backlog limit that stops
    // relays here, not the budget.
    server.setRelayBudget(1 << 30, 1 << 30);
    LinkClient reader;
    reader.open("127.0.0.1", server.port());
    ASSERT_TRUE(waitFor([&] { return reader.isConnected() && server.connectionCount() == 1; }));
    ASSERT_TRUE(reader.send("#OVHDsd1@1@fin#"));
    ASSERT_TRUE(waitFor([&] { return sender != 0; }));
    int stalled = rawConnect(server.port());
    ASSERT_GE(stalled, 0);
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 2; }));

    // A relay flood fills the stalled connection's backlog up to its share only...
    const QByteArray relay = "#OVHDelec@" + QByteArray(32 * 1024, '1') + "@fin#";
    for (int i = 0; i < 100; ++i) {
        server.relayFrom(sender, relay);
        QCoreApplication::processEvents();
    }
    EXPECT_GT(server.skippedSends(), 0u);
    // One relay more than the share is allowed, which leaves room for a relay that starts below
    // the limit and ends above it.
    EXPECT_LE(server.backlog(1), kRelayBacklogShare + relay.size());
    // ...so the frames that fit beside it all go out.
    QByteArray frame(64 * 1024, 'x');
    frame.append("@fin#");
    // The room left in the worst case allowed above, in whole frames and rounded down: 200000
    // bytes would fit 3 frames of 65541.
    const int fitting = int((kBacklogCap - kRelayBacklogShare - relay.size()) / frame.size());
    // No events are processed between these sends, so the frames must fit in the backlog without
    // any of it being written out first.
    for (int i = 0; i < fitting; ++i)
        server.sendToAll(frame);
    // Counts frames only: relays were already skipped on this connection above, and they must not
    // show here.
    EXPECT_EQ(server.skippedFrames(1), 0u);
    EXPECT_EQ(server.skippedFrames(0), 0u);
    ::close(stalled);
}
