// The PFD's link and reader, in this process, beside the real fmgs-server on
// the parked scenario with the sample aircraft file: the values it stores
// from the server's frames, and the cover lifted by a relayed power record.
// Its simulator batch on an offset space written by the stand-in host.

#include "clients/link/server_connection.h"
#include "clients/pfd/pfd_client.h"
#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"
#include "platform/timing/qt_clock.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_offsets.h"

#include <QFile>
#include <QTcpSocket>
#include <gtest/gtest.h>

using testsupport::waitFor;

TEST(PfdBesideServer, StoresTheSampleAircraftTablesAndLiftsTheCoverOnPower)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    ASSERT_TRUE(QFile::copy(A320_SOURCE_DIR "/data/sample/AIRCRAFT.cfg",
                            server.home.filePath("AIRCRAFT.cfg")));
    ASSERT_TRUE(server.start(FMGS_SERVER));

    timing::QtClock clock;
    simlink::MemoryLink sim;
    pfd::PfdClient pfd(clock, sim, false);
    int passes = 0;
    pfd.setOnRedrawn([&] { ++passes; });
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Pfd),
                                      clientlink::LinkSettings{"127.0.0.1", server.port, true});
    link.setPartReader([&](std::string_view part) {
        pfd.readPart(part);
        return false;
    });

    // The sample file's flap and slat angles, the 5000 ft of the scenario's
    // autopilot altitude in hundreds.
    const pfd::PfdFrameValues& v = pfd.frame();
    const std::array<double, 6> flaps{0, 0, 10, 15, 20, 40}, slats{0, 18, 18, 22, 22, 27};
    ASSERT_TRUE(waitFor([&] { return v.FlapsPositions == flaps && v.SlatsPositions == slats; }))
        << "flaps " << v.FlapsPositions[5] << ", slats " << v.SlatsPositions[5];
    EXPECT_TRUE(waitFor([&] { return v.ApAltitudeTarget == 50; })) << v.ApAltitudeTarget;
    EXPECT_EQ(v.Vle, 280);
    EXPECT_EQ(v.FlapSpeedLimits[0], 230);

    // Passes run (the in-memory simulator opens at once) but nothing powers
    // the displays yet.
    ASSERT_TRUE(waitFor([&] { return passes > 0; }));
    EXPECT_TRUE(pfd.pfdScene().NOELEC->visible);

    QTcpSocket panel;
    panel.connectToHost("127.0.0.1", server.port);
    ASSERT_TRUE(panel.waitForConnected(10000));
    panel.write("#OVHDelec@-1@1@-1@fin#");
    ASSERT_TRUE(waitFor([&] { return v.CaptainDisplayPower; }));
    const int at = passes;
    ASSERT_TRUE(waitFor([&] { return passes > at; }));
    EXPECT_FALSE(pfd.pfdScene().NOELEC->visible);

    link.close();
    server.process.terminate();
    EXPECT_TRUE(server.process.waitForFinished(20000));
}

// The baro keys pressed at the server switch this display's reference; the
// setting comes from the display's own read of the shared space.
TEST(PfdBesideServer, BaroKeysSwitchTheReference)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
    ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, {"set", "0x0330", "u16", "16212"}));
    ASSERT_TRUE(server.copySampleAircraft(A320_SOURCE_DIR));
    ASSERT_TRUE(server.start(FMGS_SERVER));

    timing::QtClock clock;
    simlink::SharedSpace space(server.home.filePath("offsets").toStdString());
    pfd::PfdClient pfd(clock, space, false);
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Pfd),
                                      clientlink::LinkSettings{"127.0.0.1", server.port, true});
    link.setPartReader([&](std::string_view part) {
        pfd.readPart(part);
        return false;
    });
    const scene::Text& baro = *pfd.pfdScene().objects.baroLabel;
    const scene::Text& setting = *pfd.pfdScene().objects.baroSetting;
    ASSERT_TRUE(waitFor([&] { return pfd.sim().BaroSetting == 1013.25; }));
    // The server listens once its frames arrive.
    ASSERT_TRUE(waitFor([&] { return pfd.frame().Vle == 280; }));

    QTcpSocket fcu;
    fcu.connectToHost("127.0.0.1", server.port);
    ASSERT_TRUE(fcu.waitForConnected(10000));
    fcu.write("#FCUkey@0@QNHstd@fin#");
    EXPECT_TRUE(waitFor([&] { return baro.text == "STD" && setting.text.empty(); }))
        << baro.text << " " << setting.text;
    fcu.write("#FCUkey@1@QNHqnh@fin#");
    EXPECT_TRUE(waitFor([&] { return baro.text == "QNH" && setting.text == "1013"; }))
        << baro.text << " " << setting.text;

    link.close();
    pfd.closeSimulator();
    server.process.terminate();
    EXPECT_TRUE(server.process.waitForFinished(20000));
}

// The whole client (link, reader, batch and pass) beside the server on the
// cruise scenario: the FD and AP1 keys of the FCU reach column 5 of the
// annunciator.
TEST(PfdBesideServer, FcuKeysShowInTheEngagementColumn)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(
        server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt"));
    ASSERT_TRUE(server.copySampleAircraft(A320_SOURCE_DIR));
    ASSERT_TRUE(server.start(FMGS_SERVER));

    timing::QtClock clock;
    simlink::MemoryLink sim;
    pfd::PfdClient pfd(clock, sim, false);
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Pfd),
                                      clientlink::LinkSettings{"127.0.0.1", server.port, true});
    link.setPartReader([&](std::string_view part) {
        pfd.readPart(part);
        return false;
    });

    // The server listens once its frames reach the display.
    ASSERT_TRUE(waitFor([&] { return pfd.frame().Vle != 0; }));
    QTcpSocket panel;
    panel.connectToHost("127.0.0.1", server.port);
    ASSERT_TRUE(panel.waitForConnected(10000));
    panel.write("#OVHDelec@-1@1@-1@fin#");
    ASSERT_TRUE(waitFor([&] { return pfd.frame().CaptainDisplayPower; }));
    panel.write("#FCUkey@0@FD@fin#");
    panel.write("#FCUkey@1@AP1@fin#");

    const pfd::PfdHandles& o = pfd.pfdScene().objects;
    const scene::Text& fd = *o.fmaTexts[1][4];
    const scene::Text& ap = *o.fmaTexts[0][4];
    EXPECT_TRUE(waitFor([&] { return fd.text == "1FD-" && fd.shown(); }, 30000)) << fd.text;
    EXPECT_TRUE(waitFor([&] { return ap.text == "AP1" && ap.shown(); }, 30000)) << ap.text;

    link.close();
    server.process.terminate();
    EXPECT_TRUE(server.process.waitForFinished(20000));
}

TEST(PfdBatchOnSharedSpace, ReadsWhatTheHostSet)
{
    const auto file = testsupport::scratchPath("pfd-batch-space");
    const auto host = [&](const QStringList& args) {
        return testsupport::runSimOffsets(SIM_OFFSETS, file, args).ok;
    };
    ASSERT_TRUE(host({"create"}));
    ASSERT_TRUE(host({"set", "0x0350", "u16", "0x0805"}));
    ASSERT_TRUE(host({"set", "0x3000", "bytes", "492D42000000"})); // "I-B"
    ASSERT_TRUE(host({"set", "0x3324", "s32", "35000"}));
    ASSERT_TRUE(host({"set", "0x0C4D", "u8", "0x01"}));

    simlink::SharedSpace space(file);
    timing::ManualClock clock;
    pfd::PfdClient pfd(clock, space, false);
    ASSERT_TRUE(space.open());
    pfd.readSimulatorBatch();
    EXPECT_EQ(pfd.sim().TunedIlsFrequency, "108.05");
    EXPECT_EQ(pfd.pfdScene().objects.ilsFrequency->text, "108.05");
    EXPECT_EQ(pfd.pfdScene().objects.ilsIdent->text, "IB");
    EXPECT_TRUE(pfd.pfdScene().objects.ilsDme->visible);
    EXPECT_EQ(pfd.sim().Altitude, 35000);
    space.close();
    EXPECT_TRUE(host({"remove"}));
}
