// What the server does with its clients' records: the parser on a fresh
// context, over a real link server on loopback where connections matter, and
// directly where only the text does. Keys land in recording key slots.

#include "common/wire/keywords.h"
#include "platform/net/link_server.h"
#include "platform/timing/manual_clock.h"
#include "server/core/client_key_texts.h"
#include "server/core/client_messages.h"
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
using testsupport::waitFor;

int gArgc = 1;
char gName[] = "client_messages_test";
char* gArgv[] = {gName, nullptr};

// What reached the key slots, in order; keyboard keys as their codes.
struct Pressed
{
    std::vector<FcuKey> fcu;
    std::vector<McduKey> mcdu;
    std::vector<std::uint16_t> keyboard;

    void clear() { *this = {}; }
};

// The parser with its timers on a manual clock and recording key slots.
struct Parser
{
    Parser()
    {
        keys.pressFcuKey = [this](FcuKey k) { pressed.fcu.push_back(k); };
        keys.pressMcduKey = [this](McduKey k) { pressed.mcdu.push_back(k); };
        keys.mcduKeyDown = [this](std::uint16_t c) { pressed.keyboard.push_back(c); };
    }

    model::Fmgs fmgs;
    timing::ManualClock clock;
    core::ApuEngineTimers timers{fmgs.core, clock};
    core::KeyPresses keys;
    ClientMessages messages{fmgs, timers, keys};
    Pressed pressed;
};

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
        // Every client receives every mark: each is unique.
        static int syncs = 0;
        const QByteArray mark = "#OVHDsd1@sync" + QByteArray::number(++syncs) + "@fin#";
        send(mark);
        return waitFor([&] { return received.contains(mark); });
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
        p.messages.attach(server);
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

TEST_F(ClientMessagesLoopback, ARecordCutByAReadBoundaryIsPressedWhole)
{
    auto fcuPanel = connect();
    fcuPanel->send("#FCUkey@0@ILS");
    // Let the server read the first half on its own.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

TEST(ClientMessages, McduKeyTextsAndKeyboardKeys)
{
    struct Case
    {
        const char* text;
        std::vector<McduKey> keys;
        std::vector<std::uint16_t> codes;
    };
    const Case cases[] = {
        {"#MCDUkey@0@LSK1#", {McduKey::LSK1}, {}},
        {"#MCDUkey@0@RSK6#", {McduKey::RSK6}, {}},
        {"#MCDUkey@0@SECFPLN#", {McduKey::SECFPLN}, {}},
        {"#MCDUkey@0@DELTA#", {McduKey::DELTA}, {}},
        {"#MCDUkey@0@lsk1#", {}, {}},
        {"#MCDUkey@0@KEY@65@fin#", {}, {65}},
        {"#MCDUkey@0@KEY@70001@fin#", {}, {4465}},
        // Without "##" between them the two records are one part: only the first acts.
        {"#MCDUkey@12@KEY@65@fin#MCDUkey@13@LSK1#", {}, {65}},
    };
    for (const Case& c : cases) {
        Parser p;
        p.messages.handleRead(1, c.text);
        EXPECT_EQ(p.pressed.mcdu, c.keys) << c.text;
        EXPECT_EQ(p.pressed.keyboard, c.codes) << c.text;
    }
}

TEST(ClientMessages, FcuKeyTextsMatchByTheirBeginningInTableOrder)
{
    using K = FcuKey;
    struct Case
    {
        const char* keyText;
        std::optional<K> key;
    };
    const Case cases[] = {
        {"ILSmode@fin#", K::ILSmode},      {"ILS@fin#", K::ILS},
        {"VORmode@fin#", K::VORmode},      {"VOR@fin#", K::VOR},
        {"NDscale10@fin#", K::NDscale10},  {"NDscale160@fin#", K::NDscale160},
        {"NDscale+@fin#", K::NDscalePlus}, {"NDmode-@fin#", K::NDmodeMinus},
        {"V/S+@fin#", K::VSplus},          {"2VOR@fin#", K::Sel2VOR},
        {"hdg+@fin#", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto action = core::findFcuKeyText(c.keyText);
        if (!c.key) {
            EXPECT_FALSE(action) << c.keyText;
            continue;
        }
        ASSERT_TRUE(action) << c.keyText;
        EXPECT_EQ(action->kind, core::FcuKeyAction::Press) << c.keyText;
        EXPECT_EQ(action->key, *c.key) << c.keyText;
    }
}

TEST(ClientMessages, AFieldThatDoesNotConvertEndsTheRead)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<FcuKey> pressed;
    };
    const Case cases[] = {
        {"a bad boolean",
         "#FCUkey@0@HDG+@fin##EGPWS@0@x@-1@fin##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
        {"a missing field",
         "#FCUkey@0@HDG+@fin##EGPWS@0@-1@fin##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
        {"a keyboard key without its end",
         "#FCUkey@0@HDG+@fin##MCDUkey@0@KEY@65##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
        {"a keyboard key that is no number",
         "#FCUkey@0@HDG+@fin##MCDUkey@0@KEY@A@fin##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
    };
    for (const Case& c : cases) {
        Parser p;
        p.fmgs.core.TerrainWarning = true;
        p.fmgs.core.TerrainCaution = true;
        p.messages.handleRead(1, c.text);
        EXPECT_EQ(p.pressed.fcu, c.pressed) << c.what;
        EXPECT_TRUE(p.pressed.keyboard.empty()) << c.what;
        // The next read goes on where this one stopped: number 1 is unused.
        p.messages.handleRead(1, "#FCUkey@1@HDG-@fin#");
        EXPECT_EQ(p.pressed.fcu.back(), FcuKey::HDGminus) << c.what;
    }

    // What a record stored before its bad field stays.
    Parser p;
    p.fmgs.core.TerrainCaution = true;
    p.messages.handleRead(1, "#EGPWS@-1@x@-1@fin#");
    EXPECT_TRUE(p.fmgs.core.TerrainWarning);
    EXPECT_TRUE(p.fmgs.core.TerrainCaution);
    EXPECT_FALSE(p.fmgs.core.TooLowTerrain);
}
