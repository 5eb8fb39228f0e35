// An E/WD client in-process beside the real fmgs-server on its private offset
// space: the link, the reader and the display cycle as ewd-display wires them,
// on the sample AIRCRAFT.cfg and throttle.cfg, offscreen.

#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_reader.h"
#include "clients/ewd/flaps_memos.h"
#include "clients/link/server_connection.h"
#include "platform/simlink/choose_link.h"
#include "platform/timing/qt_clock.h"
#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using testsupport::waitFor;

// Runs an E/WD client inside the test process against a real server process. start() fills the
// offset space and copies the sample aircraft before launching the server, then opens a link to
// that space and a TCP connection to the server. Server parts go through the reader into the
// shared state and picture, while the display cycle works from that state and the simulator link.
// Tests call start() first, then let cycleUntil() drive both paths until the picture shows what
// they expect.
class EwdClient : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void start(const char* scenario)
    {
        ASSERT_TRUE(server.loadScenario(SIM_OFFSETS,
                                        QString(A320_SOURCE_DIR "/data/sample/sim/") + scenario));
        ASSERT_TRUE(server.copySampleAircraft(A320_SOURCE_DIR));
        ASSERT_TRUE(server.start(FMGS_SERVER));
        std::string error;
        // The space's path comes from the server's own environment, so client and server work on
        // the same private space.
        simulator = simlink::makeLink(server.env.value("A320_SIM_SPACE").toStdString(), error);
        ASSERT_TRUE(simulator && simulator->open()) << error;
        cycle = std::make_unique<ewd::DisplayCycle>(state, picture, *simulator,
                                                    ewd::flapsAndMemosHooks(picture));
        connection = std::make_unique<clientlink::ServerConnection>(
            clock, clientlink::clientLinkParams(clientlink::ClientProgram::Ewd),
            clientlink::LinkSettings{"127.0.0.1", server.port, true});
        connection->setPartReader([this](std::string_view part) { return reader.readPart(part); });
    }

    // Runs display cycles while the event loop delivers frames, until `done`.
    bool cycleUntil(const std::function<bool()>& done)
    {
        return waitFor(
            [&] {
                // The cycle runs before each check, so a condition on the picture sees what the
                // latest frames made of it.
                cycle->run();
                return done();
            },
            60000);
    }

    void simOffsets(const QStringList& args)
    {
        ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, args));
    }

    // Declaration order matters: destruction runs in reverse, so the connection, whose callback
    // uses the reader, goes first and the server last.
    testsupport::ServerProcess server;
    timing::QtClock clock;
    scene::Scene scene;
    // Built from the scene's root, so the scene has to be declared above it.
    ewd::ClientPicture picture = ewd::buildClientPicture(scene.root());
    ewd::EwdState state;
    ewd::EwdReader reader{state, picture};
    std::unique_ptr<simlink::Link> simulator;
    std::unique_ptr<ewd::DisplayCycle> cycle;
    std::unique_ptr<clientlink::ServerConnection> connection;
};

} // namespace

// Parked, the autothrust is off: a lever in CL rates the climb detent.
TEST_F(EwdClient, TakesTheServersEngineTypeAndCalibrationAndRatesTheClimbDetent)
{
    start("parked-at-gate.txt");
    const std::array<std::int32_t, 8> calibration{-16384, -9000, -7000, -4000,
                                                  6000,   10000, 14000, 16383};
    // Waiting for both values shows the server's data has arrived before the picture is judged.
    ASSERT_TRUE(
        cycleUntil([&] { return state.EngineTypeN1 && state.ThrottleCalibration == calibration; }));
    EXPECT_FALSE(picture.epr[ewd::kLeft].disk->visible);

    // 8000 falls between the calibration's fifth and sixth values, 6000 and 10000.
    simOffsets({"set", "0x332E", "s16", "8000"}); // inside CL
    EXPECT_TRUE(cycleUntil([&] {
        return picture.ThrustRatingText->text == "CLB" && picture.MaxThrustText->text == "89.5";
    })) << picture.ThrustRatingText->text
        << " " << picture.MaxThrustText->text;
}

TEST_F(EwdClient, TheOverheadsPowerRecordUncoversThePicture)
{
    start("cruise-fl350.txt");
    // Once the engine type is in, the cover seen next is not just the picture before any server
    // data.
    ASSERT_TRUE(cycleUntil([&] { return state.EngineTypeN1; }));
    EXPECT_TRUE(picture.NOELEC->visible);
    QTcpSocket overhead;
    QByteArray received;
    ASSERT_TRUE(testsupport::connectAndCollect(overhead, server.port, received));
    // Sent on a separate socket, so the E/WD client can learn of it only by way of the server.
    overhead.write("#OVHDewd@0@0@0@0@-1@fin#");
    EXPECT_TRUE(cycleUntil([&] { return !picture.NOELEC->visible; }));
}
