// The server's ND and nd-display's, side by side in one process on one manual
// clock: every frame the server builds is read by the client, both run their
// own map and terrain workers over the sample navigation files and terrain,
// and both pictures are drawn offscreen. They agree pixel for pixel but for
// anti-aliased edges, in NAV, ARC and PLAN, with terrain off and on.
// A320_ND_AGREE_PICTURES=<folder> keeps the pictures (server-*.png,
// client-*.png).

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_workers.h"
#include "common/wire/split.h"
#include "platform/audio/recording_sample_library.h"
#include "platform/scene/renderer.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/main_cycle.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/shell/fmgs_server.h"
#include "server/shell/nd_window.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int Size = 525;

class NdPicturesAgree : public testsupport::QtApplicationTest<QApplication>
{
};

// A home with the sample navigation files and terrain.
void sampleHome(const fs::path& home)
{
    fs::create_directories(home);
    fs::copy(A320_SOURCE_DIR "/data/sample/navdata", home / "navdata", fs::copy_options::recursive);
    fs::create_directory_symlink(A320_SOURCE_DIR "/data/sample/EGPWS data", home / "EGPWS data");
}

bool close(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <
           60;
}

// The share of pixels of `a` that differ from `b` and from b's eight
// neighbours as well: a difference that is not an anti-aliased edge drawn a
// pixel apart.
double differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 1; y + 1 < Size; ++y)
        for (int x = 1; x + 1 < Size; ++x) {
            const QRgb p = a.pixel(x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = close(p, b.pixel(x + dx, y + dy));
            if (!matched) ++count;
        }
    return static_cast<double>(count) / (Size * Size);
}

TEST_F(NdPicturesAgree, TheServersNdAndNdDisplayDrawTheSameFramesAlike)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path home = dir.path().toStdString();
    const fs::path ndHome = home / "nd";
    sampleHome(home);
    sampleHome(ndHome);
    std::ofstream(home / "network.cfg") << "Port=" << testsupport::freePort() << "\r\n";

    auto clockOwner = std::make_unique<timing::ManualClock>();
    timing::ManualClock& clock = *clockOwner;
    shell::FmgsServer server(home, std::move(clockOwner), std::make_unique<simlink::MemoryLink>(),
                             std::make_unique<audio::RecordingSampleLibrary>(clock));
    auto& serverLink = dynamic_cast<simlink::MemoryLink&>(server.link());
    simlink::MemoryLink clientLink;
    ndclient::NdClient client(clock, clientLink, false);
    ndclient::NdWorkers workers(client, ndHome);

    // One simulator for both: 44.0 N 7.0 E, 9 NM south of the sample
    // ridge's crest, at 3,000 ft, heading north at 250 kt.
    const auto both = [&](std::uint32_t offset, auto value) {
        serverLink.set(offset, value);
        clientLink.set(offset, value);
    };
    both(model::RawLatitudeOffset,
         static_cast<std::int64_t>(44.0L * 10001750 * 4294967296.0L / 90));
    both(model::RawLongitudeOffset,
         static_cast<std::int64_t>(7.0L / 360 * 18446744073709551616.0L));
    both(model::AltitudeOffset, std::int32_t{3000});
    both(model::TrueHeadingOffset, std::uint32_t{0});
    both(model::GroundSpeedOffset, std::int32_t{8428750}); // 250 kt, m/s x 65536
    both(model::TrueAirspeedOffset, std::int32_t{250 * 128});

    // The server's frames, read by the client as its link would.
    server.core().mainCycle().setFrameSink([&](std::string_view frame) {
        for (const std::string_view part : wire::SplitMessageParts(frame, wire::Incomplete::Blank))
            if (!part.empty()) client.reader.readPart(part);
    });

    // Runs both programs for `ms` on the clock, the workers' publishes
    // taken as they come.
    const auto run = [&](int ms) {
        for (int t = 0; t < ms; t += 50) {
            clock.advance(50ms);
            QCoreApplication::processEvents();
        }
        testsupport::waitFor([&] {
            return server.fmgs().ndmap.MapThreadDone && server.fmgs().ndmap.TerrainThreadDone &&
                   client.state.MapThreadDone && workers.terrain.TerrainThreadDone;
        });
    };
    run(600); // the links open
    client.state.CaptainSidePowered = true;

    const core::KeyPresses& keys = server.core().keyPresses();
    const auto typed = [&](const std::string& text) {
        for (const char c : text)
            keys.mcduKeyDown(static_cast<std::uint16_t>(c == '/' ? 111 : c));
    };
    // The sample plan, the IRS aligned on INIT A.
    keys.pressMcduKey(core::McduKey::INIT);
    typed("LFPG/LFMN");
    keys.pressMcduKey(core::McduKey::RSK1);
    keys.pressMcduKey(core::McduKey::RSK3);
    keys.pressMcduKey(core::McduKey::FPLN);
    const std::pair<const char*, core::McduKey> fixes[] = {{"TEKOT", core::McduKey::LSK2},
                                                           {"OKTET", core::McduKey::LSK3},
                                                           {"BODRU", core::McduKey::LSK4},
                                                           {"AGEVU", core::McduKey::LSK5},
                                                           {"PERUS", core::McduKey::LSK4}};
    for (const auto& [fix, line] : fixes) {
        typed(fix);
        keys.pressMcduKey(line);
    }
    // The PLAN centre on AGEVU, 17 NM south-west of the aircraft.
    const auto& plan = server.fmgs().fpln.ActiveFpln;
    const auto agevu = std::find_if(plan.begin(), plan.end(),
                                    [](const plan::TFPLN& e) { return e.Ident == "AGEVU"; });
    ASSERT_NE(agevu, plan.end());
    server.fmgs().fpln.ActiveFplnCursor.firstLine = static_cast<std::int32_t>(agevu - plan.begin());
    keys.pressFcuKey(cycle::FcuKey::NDscale80);
    run(3000);

    const char* keep = std::getenv("A320_ND_AGREE_PICTURES");
    scene::Renderer renderer;
    const scene::Node* roots[] = {&client.scene.GLDummyCube2, &client.scene.NDmodeARC};
    const struct
    {
        cycle::FcuKey key;
        const char* name;
    } modes[] = {{cycle::FcuKey::NAVmode, "nav"},
                 {cycle::FcuKey::ARCmode, "arc"},
                 {cycle::FcuKey::PLANmode, "plan"}};
    const auto compare = [&](const std::string& name) {
        ASSERT_EQ(client.state.NdMode, server.fmgs().cycle.NdMode) << name;
        const QImage s = server.ndWindow().viewer().renderToImage(QSize(Size, Size));
        const QImage c = renderer.renderImage(roots, client.scene.GLCamera1, {Size, Size}, {});
        if (keep) {
            s.save(QDir(keep).filePath(QString::fromStdString("server-" + name + ".png")));
            c.save(QDir(keep).filePath(QString::fromStdString("client-" + name + ".png")));
        }
        EXPECT_LT(differing(s, c), 0.002) << name << ": server pixels not on nd-display";
        EXPECT_LT(differing(c, s), 0.002) << name << ": nd-display pixels not on the server";
    };
    for (const bool terrain : {false, true}) {
        both(model::EfisFilterOffset, static_cast<std::uint8_t>(terrain ? 0x20 : 0));
        run(200); // read by both before the keys start the server's runs
        for (const auto& mode : modes) {
            keys.pressFcuKey(mode.key);
            // A terrain run of each program, and the client's next one, made
            // in the new mode.
            run(3000);
            run(3000);
            ASSERT_EQ(server.fmgs().cycle.TerrainOnNd, terrain);
            ASSERT_EQ(client.state.TerrainOnNd, terrain);
            compare(std::string(mode.name) + (terrain ? "-terrain" : ""));
        }
    }
    // The F-PLN page scrolled to BODRU: a new PLAN centre (PERUS, 40 NM west
    // of the aircraft) and no key; the picture follows the aircraft symbol on
    // both.
    const auto bodru = std::find_if(plan.begin(), plan.end(),
                                    [](const plan::TFPLN& e) { return e.Ident == "BODRU"; });
    ASSERT_NE(bodru, plan.end());
    server.fmgs().fpln.ActiveFplnCursor.firstLine = static_cast<std::int32_t>(bodru - plan.begin());
    run(3000);
    run(3000);
    compare("plan-terrain-new-centre");
    server.serverWindow().close();
}

} // namespace
