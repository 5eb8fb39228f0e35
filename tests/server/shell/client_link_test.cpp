// What the server does with its clients' records over a real link server on
// loopback, where connections matter. Keys land in recording key slots.

#include "common/wire/keywords.h"
#include "platform/net/link_server.h"
#include "platform/timing/manual_clock.h"
#include "server/core/client_key_texts.h"
#include "server/core/client_messages.h"
#include "server/shell/client_link.h"
#include "tests/server/core/client_messages_fixture.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using core::ClientMessages;
using core::McduKey;
using cycle::FcuKey;
using namespace std::chrono_literals;

namespace {

using testsupport::clientKeywords;
using testsupport::Parser;
using testsupport::waitFor;

int gArgc = 1;
char gName[] = "client_messages_test";
char* gArgv[] = {gName, nullptr};

// A client program's end of a connection: sends text, and syncs with the
// server by a relayed record that comes back only once everything sent
// before it on this connection has been handled.
class Client
{
public:
    explicit Client(quint16 port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                         [this] { received += socket_.readAll(); });
    }
    bool connected() { return socket_.waitForConnected(5000); }
    void send(const QByteArray& text)
    {
        socket_.write(text);
        socket_.flush();
    }
    bool sync()
    {
        // Every client receives every mark: each is unique. A connection over
        // its record budget loses its mark too: it is sent again each pass or
        // so until one comes back.
        static int syncs = 0;
        const QByteArray mark = "#OVHDsd1@sync" + QByteArray::number(++syncs) + "@fin#";
        QElapsedTimer sent;
        return waitFor([&] {
            if (received.contains(mark)) return true;
            if (!sent.isValid() || sent.elapsed() > 2 * net::kPassMs) {
                send(mark);
                sent.start();
            }
            return false;
        });
    }
    void close() { socket_.close(); }

    QByteArray received;

private:
    QTcpSocket socket_;
};

class ClientMessagesLoopback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) new QCoreApplication(gArgc, gArgv);
    }
    void SetUp() override
    {
        shell::attachClientMessages(p.messages, server);
        ASSERT_TRUE(server.listen(0));
    }
    std::unique_ptr<Client> connect()
    {
        auto c = std::make_unique<Client>(server.port());
        EXPECT_TRUE(c->connected());
        const int before = server.connectionCount();
        EXPECT_TRUE(waitFor([&] { return server.connectionCount() > before; }));
        return c;
    }

    Parser p;
    net::LinkServer server{clientKeywords()};
};

} // namespace

TEST_F(ClientMessagesLoopback, KeyNumbersCountPerConnectionFromWhenItOpens)
{
    auto fcuPanel = connect();
    auto other = connect();
    struct Step
    {
        const char* what;
        Client* via;
        const char* text;
        std::vector<FcuKey> fcu;
        std::vector<McduKey> mcdu = {};
    };
    using K = FcuKey;
    const std::vector<Step> steps = {
        {"3 and 4 in one read, both above the expected number",
         fcuPanel.get(),
         "#FCUkey@3@HDG+@fin##FCUkey@4@HDG+@fin#",
         {K::HDGplus, K::HDGplus}},
        {"the same two again are below 5",
         fcuPanel.get(),
         "#FCUkey@3@HDG+@fin##FCUkey@4@HDG+@fin#",
         {}},
        {"100 jumps ahead, 6 after it is dropped",
         fcuPanel.get(),
         "#FCUkey@100@HDG+@fin##FCUkey@6@HDG-@fin#",
         {K::HDGplus}},
        {"a number that is no integer changes nothing", fcuPanel.get(), "#FCUkey@x@HDG-@fin#", {}},
        {"an unknown key text uses up its number",
         fcuPanel.get(),
         "#FCUkey@101@NOSUCHKEY@fin#",
         {}},
        {"so 101 is gone and 102 is taken",
         fcuPanel.get(),
         "#FCUkey@101@HDG-@fin##FCUkey@102@HDG-@fin#",
         {K::HDGminus}},
        {"another panel counts on its own", other.get(), "#FCUkey@0@ALT+@fin#", {K::ALTplus}},
        {"and its MCDU keys on their own", other.get(), "#MCDUkey@0@LSK1#", {}, {McduKey::LSK1}},
        {"the highest number is taken",
         fcuPanel.get(),
         "#FCUkey@2147483647@SPDSEL@fin#",
         {K::SPDSEL}},
        {"and nothing comes after it", fcuPanel.get(), "#FCUkey@2147483647@SPDSEL@fin#", {}},
    };
    for (const Step& s : steps) {
        p.pressed.clear();
        s.via->send(s.text);
        ASSERT_TRUE(s.via->sync()) << s.what;
        EXPECT_EQ(p.pressed.fcu, s.fcu) << s.what;
        EXPECT_EQ(p.pressed.mcdu, s.mcdu) << s.what;
    }

    // A restarted panel counts from 0 again on its new connection; the old
    // connection's numbers are forgotten.
    fcuPanel->close();
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 1; }));
    EXPECT_EQ(p.fmgs.core.ClientKeySequences.size(), 1u);
    auto restarted = connect();
    p.pressed.clear();
    restarted->send("#FCUkey@0@AP1@fin#");
    ASSERT_TRUE(restarted->sync());
    EXPECT_EQ(p.pressed.fcu, std::vector<FcuKey>{K::AP1});
}

namespace {

QStringList* gLog = nullptr;

// Every line logged while it lives.
struct LogLines
{
    LogLines()
    {
        gLog = &lines;
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { *gLog << m; });
    }
    ~LogLines() { qInstallMessageHandler(previous); }
    QStringList lines;
    QtMessageHandler previous;
};

} // namespace

TEST_F(ClientMessagesLoopback, ARecordBurstCostsItsSenderTheRecordsOverItsBudgetAndNothingElse)
{
    auto flooder = connect();
    auto panel = connect();
    LogLines log;

    // FCU keys, MCDU keys and terrain records in one send share one budget.
    constexpr int kEach = 100;
    QByteArray burst;
    for (int i = 0; i < kEach; ++i)
        burst += "#FCUkey@" + QByteArray::number(i) + "@HDG+@fin##MCDUkey@" +
                 QByteArray::number(i) + "@LSK1##EGPWS@1@0@0@fin#";
    flooder->send(burst);
    ASSERT_TRUE(flooder->sync());
    const auto keys = int(p.pressed.fcu.size() + p.pressed.mcdu.size());
    // The burst (a third of it terrain records), and what the passes the
    // reads took earned.
    EXPECT_GE(keys, 2 * net::kRecordsBurst / 3);
    EXPECT_LT(keys, 2 * kEach);
    EXPECT_GT(server.droppedRecords(0), 0u);

    // Records that are no keys count as well.
    waitFor([] { return false; }, 10 * net::kPassMs);
    const quint64 before = server.droppedRecords(0);
    flooder->send(QByteArray("#EGPWS@1@0@0@fin#").repeated(3 * kEach));
    ASSERT_TRUE(flooder->sync());
    EXPECT_GE(server.droppedRecords(0) - before, quint64(3 * kEach - 2 * net::kRecordsBurst));

    // The other panel's keys in the same pass are its own.
    p.pressed.clear();
    panel->send("#FCUkey@0@ALT+@fin#");
    ASSERT_TRUE(panel->sync());
    EXPECT_EQ(p.pressed.fcu, std::vector<FcuKey>{FcuKey::ALTplus});
    EXPECT_EQ(server.droppedRecords(1), 0u);

    // Logged once, however often the flooder goes over.
    EXPECT_EQ(log.lines.filter("sends more than").size(), 1) << log.lines.join('\n').toStdString();
}

TEST_F(ClientMessagesLoopback, BadRecordsCostTheLogAFewLinesThenOneSummaryAPeriod)
{
    server.setLogSummaryPeriod(300);
    auto nd = connect();
    LogLines log;

    // Within the record budget, every one bad.
    constexpr int kBad = 20;
    nd->send(QByteArray("#EGPWS@x@0@0@fin#").repeated(kBad));
    ASSERT_TRUE(nd->sync());
    EXPECT_EQ(log.lines.filter("is not a valid boolean value").size(), net::kPeerLogLines);
    ASSERT_TRUE(waitFor([&] { return !log.lines.filter("not logged").isEmpty(); }));
    EXPECT_TRUE(log.lines.last().contains(
        QString("0 records dropped over its budgets, %1 lines about its records not logged")
            .arg(kBad - net::kPeerLogLines)))
        << log.lines.last().toStdString();

    // A period with nothing new says nothing.
    waitFor([] { return false; }, 700);
    EXPECT_EQ(log.lines.filter("not logged").size(), 1) << log.lines.join('\n').toStdString();
}

TEST_F(ClientMessagesLoopback, ARecordCutByAReadBoundaryIsPressedWhole)
{
    auto fcuPanel = connect();
    fcuPanel->send("#FCUkey@0@ILS");
    // Let the server read the first half on its own.
    testsupport::waitFor([] { return false; }, 100);
    fcuPanel->send("mode@fin#");
    ASSERT_TRUE(fcuPanel->sync());
    EXPECT_EQ(p.pressed.fcu, std::vector<FcuKey>{FcuKey::ILSmode});
}

TEST_F(ClientMessagesLoopback, TerrainAlertsAndBaroUnitsAreStored)
{
    auto nd = connect();
    const core::State& s = p.fmgs.core;
    nd->send("#EGPWS@1@0@1@fin#");
    ASSERT_TRUE(nd->sync());
    EXPECT_TRUE(s.TerrainWarning);
    EXPECT_FALSE(s.TerrainCaution);
    EXPECT_TRUE(s.TooLowTerrain);

    nd->send("#EGPWS@False@TRUE@0@fin##FOEFIS@inHG@fin##FCUkey@0@inhg@fin#");
    ASSERT_TRUE(nd->sync());
    EXPECT_FALSE(s.TerrainWarning);
    EXPECT_TRUE(s.TerrainCaution);
    EXPECT_FALSE(s.TooLowTerrain);
    EXPECT_TRUE(s.FoBaroInHg);
    EXPECT_TRUE(s.CaptBaroInHg);

    nd->send("#FOEFIS@mb@fin##FCUkey@1@mb@fin#");
    ASSERT_TRUE(nd->sync());
    EXPECT_FALSE(s.FoBaroInHg);
    EXPECT_FALSE(s.CaptBaroInHg);
    EXPECT_TRUE(p.pressed.fcu.empty());
}

TEST_F(ClientMessagesLoopback, OverheadSwitchesSetGpwsFlagsAndStartTheApuAndEngineTimers)
{
    auto overhead = connect();
    core::State& s = p.fmgs.core;
    s.ApuN = 96;

    // GPWS push-buttons out of normal position, APU master on, engine start armed.
    overhead->send("#OVHDkeys@0@0@0@-1@-1@fin#");
    ASSERT_TRUE(overhead->sync());
    EXPECT_TRUE(s.GpwsFlapModeOff);
    EXPECT_TRUE(s.GpwsGsModeOff);
    EXPECT_TRUE(s.GpwsSysOff);
    EXPECT_TRUE(s.ApuStartSwitch);
    EXPECT_TRUE(s.EngStartSwitch);
    EXPECT_TRUE(s.EngStartLatch);
    EXPECT_TRUE(p.timers.apuAvailableTimer.enabled());
    EXPECT_FALSE(p.timers.engineStartTimer.enabled());

    // Sent again 5 s later the APU timer keeps counting from its start.
    p.clock.advance(5s);
    overhead->send("#OVHDkeys@0@0@0@-1@-1@fin#");
    ASSERT_TRUE(overhead->sync());
    p.clock.advance(4999ms);
    EXPECT_FALSE(s.ApuAvailable);
    p.clock.advance(1ms);
    EXPECT_TRUE(s.ApuAvailable);
    EXPECT_FALSE(p.timers.apuAvailableTimer.enabled());

    // Back to normal position; engine start no longer armed: the latch holds 10 s.
    overhead->send("#OVHDkeys@-1@-1@-1@-1@0@fin#");
    ASSERT_TRUE(overhead->sync());
    EXPECT_FALSE(s.GpwsFlapModeOff);
    EXPECT_FALSE(s.GpwsGsModeOff);
    EXPECT_FALSE(s.GpwsSysOff);
    EXPECT_FALSE(s.EngStartSwitch);
    EXPECT_TRUE(p.timers.engineStartTimer.enabled());
    EXPECT_FALSE(p.timers.apuAvailableTimer.enabled()) << "the APU is available already";
    p.clock.advance(9999ms);
    EXPECT_TRUE(s.EngStartLatch);
    p.clock.advance(1ms);
    EXPECT_FALSE(s.EngStartLatch);
    EXPECT_FALSE(p.timers.engineStartTimer.enabled());

    // Below 95 % the APU switch starts nothing.
    s.ApuAvailable = false;
    s.ApuN = 94.9L;
    overhead->send("#OVHDkeys@-1@-1@-1@-1@0@fin#");
    ASSERT_TRUE(overhead->sync());
    EXPECT_FALSE(p.timers.apuAvailableTimer.enabled());
    EXPECT_FALSE(p.timers.engineStartTimer.enabled()) << "no falling edge this time";
}
