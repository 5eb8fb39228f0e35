// The server's configuration at start, read from its home folder: the sample
// files the demo ships, a home with none of them, and bad ones. Warnings show
// one box at a time, in order.

#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/shell/aural_samples.h"
#include "server/shell/fmgs_server.h"
#include "server/shell/server_configuration.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using core::ThrottleLimit;
using shell::FmgsServer;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Runs the server on scratch home folders holding good, missing or bad configuration files, and
// checks the state, samples, port and message boxes that follow. A test puts its files in place
// before it calls start(), since the results are checked as soon as the server is constructed.
// Time is a manual clock, so the delayed warnings come up when a test advances it, and closeBox()
// answers one box to let the next show.
const fs::path kSource = A320_SOURCE_DIR;

// The value a stand-in scenario gives the thrust lever axis.
int scenarioAxis(const char* scenario)
{
    std::ifstream in(kSource / "data/sample/sim" / scenario);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string offset, type;
        int value = 0;
        // The first matching line wins; a line with fewer than three words, or with no number in
        // third place, is passed over.
        if (words >> offset >> type >> value && offset == "0x332E" && type == "s16") return value;
    }
    // A scenario that cannot be opened ends here too. ASSERT needs a void function, so the failure
    // is non-fatal and the caller goes on with 0.
    ADD_FAILURE() << scenario << " sets no thrust lever axis";
    return 0;
}

class ServerConfiguration : public testsupport::QtApplicationTest<QApplication>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        port = testsupport::freePort();
        std::ofstream(home / "network.cfg") << "Port=" << port << "\r\n";
    }

    void start()
    {
        auto clockOwner = std::make_unique<timing::ManualClock>();
        // Taken before ownership moves on. Moving the unique_ptr leaves the clock at the same
        // address, so this pointer and the sample library's reference still point at the clock the
        // server runs on.
        clock = clockOwner.get();
        auto samples = std::make_unique<audio::RecordingSampleLibrary>(*clock);
        server = std::make_unique<FmgsServer>(home, std::move(clockOwner),
                                              std::make_unique<simlink::MemoryLink>(),
                                              std::move(samples));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp fails, and then no server was started.
        if (server) server->serverWindow().close();
    }

    QStringList messageBoxes() const
    {
        QStringList texts;
        // The search covers hidden children as well, so a box already answered but not yet deleted
        // has to be filtered out by visibility.
        for (const QMessageBox* b : server->serverWindow().findChildren<QMessageBox*>())
            if (b->isVisible()) texts << b->text();
        return texts;
    }

    // The operator presses OK on the box shown.
    void closeBox()
    {
        // Returns after the first accept, because accepting one box can bring up the next, which
        // the test wants to see.
        for (QMessageBox* b : server->serverWindow().findChildren<QMessageBox*>())
            if (b->isVisible()) return b->accept();
        ADD_FAILURE() << "no box shown";
    }

    QTemporaryDir dir;
    // Initialised from dir, so it must be declared after it. The server is declared last and is
    // therefore destroyed before the folder is removed.
    fs::path home = dir.path().toStdString();
    quint16 port = 0;
    timing::ManualClock* clock = nullptr;
    std::unique_ptr<FmgsServer> server;
};

} // namespace

TEST_F(ServerConfiguration, TheShippedFilesGiveACalibratedA320WithEverySample)
{
    fs::copy(kSource / "data/sample/AIRCRAFT.cfg", home / "AIRCRAFT.cfg");
    fs::copy(kSource / "data/sample/throttle.cfg", home / "throttle.cfg");
    // Without options, copy creates the target folder and takes the files directly inside it, but
    // no subfolders.
    fs::copy(kSource / "assets/Sounds", home / "sounds"); // found whatever its case
    start();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(client.waitForConnected(5000)) << "listening on the port of network.cfg";

    audio::SampleLibrary& samples = server->samples();
    // Fatal on a mismatch, because the loop below uses the same index into AuralSampleFiles.
    ASSERT_EQ(samples.count(), 29);
    for (int i = 0; i < samples.count(); ++i) {
        EXPECT_EQ(samples.name(i), shell::AuralSampleFiles[static_cast<std::size_t>(i)]);
        EXPECT_GT(samples.lengthSeconds(i), 0.0) << samples.name(i);
    }

    const core::State& s = server->fmgs().core;
    EXPECT_FALSE(s.ThrottleCfgMissing);
    EXPECT_FALSE(s.AircraftCfgMissing);
    EXPECT_TRUE(s.ThrustRefN1);
    for (const auto& limit : s.ThrustLimits) {
        EXPECT_GT(limit.N1, 80.0L);
        EXPECT_GT(limit.Epr, 1.0L);
    }
    EXPECT_FALSE(s.CaptBaroInHg);
    for (long double vfe : s.FlapSpeedLimits)
        EXPECT_GT(vfe, 150.0L);
    EXPECT_EQ(s.Vle, 280.0L);
    EXPECT_EQ(s.FlapsPositions[5], 40.0L);
    EXPECT_EQ(s.SlatsPositions[1], 18.0L);

    // The stand-in's scenarios hold the lever in the idle detent at the gate
    // and in the CL detent in cruise.
    const auto& c = s.CurrentThrottleCalibration;
    // Strictly rising: two equal neighbours fail as well, since they would leave an empty range
    // between two limits.
    for (std::size_t i = 1; i < c.size(); ++i)
        EXPECT_LT(c[i - 1], c[i]) << "calibration in axis order at " << i;
    const int parked = scenarioAxis("parked-at-gate.txt");
    // A detent includes its lower limit and excludes its upper one, hence LE on one side and LT on
    // the other.
    EXPECT_LE(core::valueAt(c, ThrottleLimit::ReverseIdleLower), parked);
    EXPECT_LT(parked, core::valueAt(c, ThrottleLimit::IdleUpper));
    const int cruise = scenarioAxis("cruise-fl350.txt");
    EXPECT_LE(core::valueAt(c, ThrottleLimit::ClLower), cruise);
    EXPECT_LT(cruise, core::valueAt(c, ThrottleLimit::MctLower));

    // Well past the one second after which missing files are reported, so an empty list means no
    // warning rather than one still to come.
    clock->advance(2s);
    EXPECT_EQ(messageBoxes(), QStringList{});
}

TEST_F(ServerConfiguration, MissingFilesWarnASecondAfterStartTheThrottleFirst)
{
    start();
    const core::State& s = server->fmgs().core;
    EXPECT_TRUE(s.ThrottleCfgMissing);
    EXPECT_TRUE(s.AircraftCfgMissing);
    EXPECT_EQ(s.CurrentThrottleCalibration, core::ThrottleCalibration{});
    EXPECT_EQ(s.Vle, 0.0L);
    // Every sample stands silent in its place.
    ASSERT_EQ(server->samples().count(), 29);
    EXPECT_EQ(server->samples().name(28), "terrain ahead.wav");
    EXPECT_EQ(server->samples().lengthSeconds(28), 0.0);

    // 999 ms and then 1 ms pin the delay to exactly 1000 ms.
    clock->advance(999ms);
    EXPECT_EQ(messageBoxes(), QStringList{});
    clock->advance(1ms);
    EXPECT_EQ(messageBoxes(), QStringList{shell::NoThrottleSetupMessage});
    // The timer fires once and is then off.
    EXPECT_FALSE(server->startupWarningTimer().enabled());
    closeBox();
    // The second box follows from closing the first; the clock has not moved in between.
    EXPECT_EQ(messageBoxes(), QStringList{shell::NoAircraftConfigMessage});
    closeBox();
    EXPECT_EQ(messageBoxes(), QStringList{});
}

TEST_F(ServerConfiguration, BadFilesLeaveDefaultsAndTheStartGoesOn)
{
    // Five bytes are too few for a calibration, which takes 32, and the file is then treated like
    // a missing one.
    std::ofstream(home / "throttle.cfg", std::ios::binary) << "short";
    // VLE stands before the bad line and keeps its 280, while FlapSpeedLimits[1] stays at 0. The
    // file still counts as present, so the box for a missing aircraft file is not expected.
    std::ofstream(home / "AIRCRAFT.cfg") << "VLE=280\r\nVFE_1=fast\r\nVFE_2=200\r\n";
    fs::copy(kSource / "assets/Sounds", home / "Sounds");
    fs::remove(home / "Sounds/terrain.wav");
    start();
    const core::State& s = server->fmgs().core;
    // A missing sample is silent in its place; the next keeps its index.
    audio::SampleLibrary& samples = server->samples();
    ASSERT_EQ(samples.count(), 29);
    EXPECT_EQ(samples.lengthSeconds(2), 0.0);
    EXPECT_EQ(samples.name(3), "dont sink.wav");
    EXPECT_GT(samples.lengthSeconds(3), 0.0);

    EXPECT_TRUE(s.ThrottleCfgMissing);
    EXPECT_FALSE(s.AircraftCfgMissing);
    EXPECT_EQ(s.Vle, 280.0L);
    EXPECT_EQ(s.FlapSpeedLimits[1], 0.0L);
    // The parse error shows during the start itself, without the one-second delay.
    const QStringList now = messageBoxes();
    ASSERT_EQ(now.size(), 1);
    EXPECT_TRUE(now[0].contains("'fast' is not a valid floating point value"))
        << now[0].toStdString();

    clock->advance(1s);
    // The throttle warning is due by now but waits behind the open box.
    EXPECT_EQ(messageBoxes(), now);
    closeBox();
    EXPECT_EQ(messageBoxes(), QStringList{shell::NoThrottleSetupMessage});
}
