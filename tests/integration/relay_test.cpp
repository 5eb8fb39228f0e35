// The real fmgs-server in a scratch home, with no simulator (so it sends no
// frame), and raw client sockets: overhead records come back to every
// connection, the sender included, whatever else the clients send.

#include "tests/support/loopback_client.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testsupport::waitFor;

using Client = testsupport::LoopbackClient;

class RunningServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void SetUp() override { ASSERT_TRUE(server.start(FMGS_SERVER)); }

    // A client connected to the server, once it listens.
    std::unique_ptr<Client> connect() { return server.connect<Client>(); }

    bool running() const { return server.running(); }

    testsupport::ServerProcess server;
};

} // namespace

TEST_F(RunningServer, OverheadRecordsReachEveryConnectionThroughAnyGarbage)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(connect());
        ASSERT_TRUE(clients.back()) << "client " << i << " could not connect";
    }
    Client& overhead = *clients[0];
    Client& other = *clients[2];

    // Sent back whole, in order, to all three; the keys record is kept.
    const QByteArray frame =
        "#OVHDsd1@1@fin##OVHDsd2@2@fin##OVHDewd@-1@fin##OVHDkeys@-1@-1@-1@0@0@fin#"
        "#OVHDelec@-1@2@-1@fin#";
    const QByteArray relayed =
        "#OVHDsd1@1@fin##OVHDsd2@2@fin##OVHDewd@-1@fin##OVHDelec@-1@2@-1@fin#";
    overhead.send(frame);
    for (auto& c : clients) {
        ASSERT_TRUE(waitFor([&] { return c->received.size() >= relayed.size(); }));
        EXPECT_EQ(c->received, relayed);
        c->received.clear();
    }

    struct Abuse
    {
        const char* what;
        std::function<void()> send;
    };
    const QByteArray hashes(100 * 1024, '#');
    const Abuse abuses[] = {
        {"garbage", [&] { other.send("hello\r\n\x01\x02 world"); }},
        {"an empty read",
         [&] {
             Client quiet;
             quiet.open(server.port);
             quiet.socket.disconnectFromHost();
         }},
        {"a 100 KiB run of #", [&] { other.send(hashes); }},
        {"a half record", [&] { other.send("#OVHDelec@-1@2"); }},
        {"a bad boolean", [&] { other.send("#EGPWS@maybe@0@0@fin##OVHDkeys@1@1@x@1@1@fin#"); }},
        {"a key record with a huge number", [&] { other.send("#FCUkey@99999999999@HDG+@fin#"); }},
    };
    int round = 0;
    for (const Abuse& a : abuses) {
        a.send();
        // From the overhead's own connection. The half record waits on its
        // connection and is dropped when the next read there begins a record:
        // else it would come back with the bad boolean's round.
        const QByteArray probe = "#OVHDelec@0@" + QByteArray::number(++round) + "@0@fin#";
        overhead.send(probe);
        for (auto& c : clients) {
            ASSERT_TRUE(waitFor([&] { return c->received.contains(probe); }))
                << a.what << ": " << c->received.left(200).toStdString();
            EXPECT_EQ(c->received, probe) << a.what;
            c->received.clear();
        }
        EXPECT_TRUE(running()) << a.what;
    }

    // Its sender gets its own record too, from any connection.
    other.send("#OVHDewd@0@fin#");
    for (auto& c : clients)
        ASSERT_TRUE(waitFor([&] { return c->received == "#OVHDewd@0@fin#"; }));

    server.process.terminate();
    ASSERT_TRUE(server.process.waitForFinished(20000));
    EXPECT_EQ(server.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process.exitCode(), 0);
}
