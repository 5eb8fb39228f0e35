// The offset space served over loopback to programs that reach it as another
// computer would: fmgs-server on the space's file, fcu-panel and the FCU
// panel's altimeter on the network link to `sim-offsets serve`.

#include "clients/fcu/fcu_panel.h"
#include "platform/simlink/choose_link.h"
#include "platform/simlink/network_link.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/served_space.h"
#include "tests/support/server_process.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs sim-offsets with `env` and returns what it printed.
std::string simOffsets(const QProcessEnvironment& env, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(SIM_OFFSETS, args);
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
}

} // namespace

TEST(RemoteSpace, TheFcuAltimeterReadsAndStepsTheServedSpace)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    simOffsets(server.env, {"set", "0x0330", "u16", "16212"});
    testsupport::ServedSpace served;
    ASSERT_TRUE(served.start(SIM_OFFSETS, server.env)) << served.log;
    ASSERT_TRUE(server.start(FMGS_SERVER));

    // The panel program on the network link opens it.
    QTemporaryDir panelHome;
    std::ofstream(panelHome.filePath("network.cfg").toStdString())
        << "IP=127.0.0.1\r\nPort=" << server.port << "\r\n";
    auto panelEnv = server.env;
    panelEnv.insert("A320_SIM_SPACE", served.address());
    QProcess panelProgram;
    testsupport::startProgram(panelProgram, FCU_PANEL, panelHome.path(), panelEnv);
    ASSERT_TRUE(panelProgram.waitForStarted());
    EXPECT_TRUE(served.waitForLog(" connected")) << served.log;

    // The panel itself, its link picked from the same setting.
    ::setenv("A320_SIM_SPACE", served.address().toStdString().c_str(), 1);
    const auto link = simlink::makeSimulatorLink();
    ::unsetenv("A320_SIM_SPACE");
    // Its exchanges are checked one by one, on a manual clock: it waits for a
    // reply as long as a one-time command does.
    dynamic_cast<simlink::NetworkLink&>(*link).setReplyWait(simlink::NetworkLink::kNoReplyIsLost);
    timing::ManualClock clock;
    fcu::FcuPanel panel(clock, *link);
    clock.advance(2000ms);
    ASSERT_TRUE(panel.AltimeterKnown);
    EXPECT_EQ(panel.AltimeterSetting, 1013.25L);

    const fcu::FcuArea& baro = *fcu::fcuArea("QNHshape");
    panel.wheel(baro.left, baro.top, 120);
    EXPECT_EQ(simOffsets(server.env, {"get", "0x0330", "u16"}), "16228") << "in the file";
    EXPECT_EQ(simOffsets(panelEnv, {"get", "0x0330", "u16"}), "16228") << "over the network";

    EXPECT_TRUE(server.running());
    testsupport::stopProgram(panelProgram);
    EXPECT_TRUE(served.stop());
}
