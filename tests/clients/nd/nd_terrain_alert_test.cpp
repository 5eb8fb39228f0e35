// The captain's "#EGPWS@" record from the simulator's values, on the manual
// clock: the poll places the aircraft 4 NM south of the sample terrain's
// ridge at 3,000 ft, 250 kt, heading north, terrain selected; the ND shows
// NAV 10 NM (as "#modeND@" would set it). The terrain run raises the warning
// the display cycle sends; deselecting terrain sends "0" again.

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_workers.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(NdTerrainAlert, CaptainSendsTheWarningWhileTerrainIsSelected)
{
    static int argc = 1;
    static char name[] = "nd_terrain_alert";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    const std::filesystem::path home = testsupport::scratchPath("nd_terrain_alert");
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::filesystem::create_directory_symlink(A320_SAMPLE_TERRAIN, home / "EGPWS data");

    simlink::MemoryLink link;
    const long double lat = 44.15L - 4.0L / 60, lon = 7.2L;
    link.set<std::int64_t>(0x0560,
                           static_cast<std::int64_t>(lat / 90 * 10001750.0L * 65536 * 65536));
    link.set<std::int64_t>(0x0568,
                           static_cast<std::int64_t>(lon / 360 * 65536.0L * 65536 * 65536 * 65536));
    link.set<std::int32_t>(0x3324, 3000);
    link.set<std::int32_t>(0x02B4, static_cast<std::int32_t>(250 / 1.943844492L * 65536));
    link.set<std::uint32_t>(0x0580, 0);
    link.set<std::uint8_t>(0x66CA, 0x20); // terrain on the ND

    timing::ManualClock clock;
    ndclient::NdClient client(clock, link, false);
    std::vector<std::string> sent;
    client.sendToServer = [&](std::string_view record) {
        sent.emplace_back(record);
        return true;
    };
    auto workers = std::make_unique<ndclient::NdWorkers>(client, home);
    client.state.NdMode = 3;
    client.state.NdRange = 10;

    const auto runEnds = [&] {
        return testsupport::waitFor([&] { return bool(workers->terrain.TerrainThreadDone); });
    };

    clock.advance(2500ms); // the link opens at 500 ms, the first terrain run at 2.5 s
    EXPECT_NEAR(client.state.AircraftLat, lat, 1e-6);
    EXPECT_NEAR(client.state.GroundSpeed, 250, 0.01);
    ASSERT_TRUE(client.state.TerrainOnNd);
    ASSERT_FALSE(workers->terrain.TerrainThreadDone) << "a run under way";
    ASSERT_TRUE(runEnds());
    clock.advance(50ms);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind("#EGPWS@-1@", 0), 0u) << sent.back();

    link.set<std::uint8_t>(0x66CA, 0);
    clock.advance(2500ms);
    EXPECT_FALSE(client.state.TerrainOnNd);
    EXPECT_EQ(sent.back(), "#EGPWS@0@0@0@fin#");

    workers.reset();
    std::filesystem::remove_all(home);
}

} // namespace
