// The real fmgs-server over a private offset space with the sample
// AIRCRAFT.cfg and throttle.cfg, and a raw client: the E/WD, autothrust and
// system display records of its frames follow the simulator.

#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QTcpSocket>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::lastRecord;
using testsupport::waitFor;

class EwdFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void start(const char* scenario)
    {
        ASSERT_TRUE(server.loadScenario(SIM_OFFSETS,
                                        QString(A320_SOURCE_DIR "/data/sample/sim/") + scenario));
        ASSERT_TRUE(server.copySampleAircraft(A320_SOURCE_DIR));
        ASSERT_TRUE(server.start(FMGS_SERVER));
        ASSERT_TRUE(testsupport::connectAndCollect(client, server.port, received));
    }

    // Waits (generously: the server may be slow under the sanitizers) for a
    // frame whose `keyword` record passes `check`.
    bool waitForRecord(const std::string& keyword,
                       const std::function<bool(const std::vector<std::string>&)>& check)
    {
        return waitFor([&] { return check(lastRecord(received, keyword)); }, 60000);
    }

    void simOffsets(const QStringList& args)
    {
        ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, args));
    }

    testsupport::ServerProcess server;
    QTcpSocket client;
    QByteArray received;
};

} // namespace

TEST_F(EwdFrame, ParkedTheEwdRecordCarriesTheSampleLimitsAndTheSdPageFollowsAnEngineStart)
{
    start("parked-at-gate.txt");
    const std::vector<std::string> ewd{"-1",    "98.5", "1.53",  "95",     "1.49",  "89.5",
                                       "1.42",  "104",  "1.6",   "-16384", "-9000", "-7000",
                                       "-4000", "6000", "10000", "14000",  "16383", "-7000"};
    EXPECT_TRUE(waitForRecord("#EWD@", [&](const auto& f) { return f == ewd; }))
        << received.right(600).toStdString();
    EXPECT_TRUE(waitForRecord("#SD@", [](const auto& f) { return !f.empty() && f[0] == "DOOR"; }));

    simOffsets({"set", "0x0894", "s16", "1"}); // engine 1 running
    EXPECT_TRUE(waitForRecord("#SD@", [](const auto& f) { return !f.empty() && f[0] == "WHEEL"; }))
        << received.right(300).toStdString();
}

TEST_F(EwdFrame, InCruiseTheLeverStandsInTheClimbDetent)
{
    start("cruise-fl350.txt");
    EXPECT_TRUE(waitForRecord("#ATHR@", [](const auto& f) {
        return f.size() == 28 && f[8] == "-1";
    })) << received.right(600).toStdString();
}
