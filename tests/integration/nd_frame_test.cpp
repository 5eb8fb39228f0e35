// The ND records from the real fmgs-server over a private offset space with
// the cruise scenario, as a raw client receives them: in every frame, in
// their order, before the MCDU records; the ND mode and range after FCU key
// records; a plan typed with the terminal's exact key records; the scenario's
// traffic slot, and an unused slot once the table empties it.

#include "common/wire/nd_records.h"
#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QTcpSocket>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::waitFor;

// The complete frames in `received`, each cut as the clients cut it.
std::vector<std::vector<std::string>> frames(const QByteArray& received)
{
    const std::string all = received.toStdString();
    const std::string end = "#CONNECTED#fin#";
    std::vector<std::vector<std::string>> out;
    // The first frame may have been joined in its middle.
    std::size_t from = all.find(end);
    if (from == std::string::npos) return out;
    from += end.size();
    for (std::size_t at = all.find(end, from); at != std::string::npos;
         from = at + end.size(), at = all.find(end, from)) {
        const std::string frame = all.substr(from, at + end.size() - from);
        std::vector<std::string> parts;
        for (std::string_view p : wire::SplitMessageParts(frame, wire::Incomplete::Blank))
            parts.emplace_back(p);
        out.push_back(std::move(parts));
    }
    return out;
}

// The last frame's part that starts with `start`; empty when none.
std::string lastPart(const QByteArray& received, std::string_view start)
{
    const auto f = frames(received);
    if (f.empty()) return {};
    for (const std::string& p : f.back())
        if (p.starts_with(start)) return p;
    return {};
}

wire::ModeNdIn modeGroup(const QByteArray& received)
{
    wire::ModeNdIn m;
    const std::string part = lastPart(received, wire::kModeNd);
    if (part.empty()) return m;
    wire::GroupReader reader{wire::GroupWalk(part, wire::kModeNd.size())};
    wire::modeNdFields(m, reader);
    return m;
}

class NdFrameAtServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(
            server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt"));
        std::filesystem::copy(A320_SOURCE_DIR "/data/sample/navdata",
                              server.home.filePath("navdata").toStdString(),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(server.start(FMGS_SERVER));
        ASSERT_TRUE(testsupport::connectAndCollect(client, server.port, received));
        ASSERT_TRUE(waitFor([&] { return frames(received).size() >= 3; }));
    }

    void fcuKey(const char* key)
    {
        const std::string record = "#FCUkey@" + std::to_string(fcuSeq++) + "@" + key + "@fin#";
        client.write(record.data(), static_cast<qint64>(record.size()));
        client.flush();
    }

    testsupport::ServerProcess server;
    QTcpSocket client;
    QByteArray received;
    testsupport::RawTerminal terminal{client};
    int fcuSeq = 0;
};

TEST_F(NdFrameAtServer, EveryFrameCarriesTheNdRecordsInOrderBeforeTheMcduRecords)
{
    const auto all = frames(received);
    ASSERT_GE(all.size(), 2u);
    for (const auto& f : all) {
        ASSERT_GT(f.size(), 5u + 102);
        std::vector<std::string> expected{"#modeND@", "#FPLN@", "#SECFPLN@"};
        for (int slot = 0; slot < 96; ++slot) {
            const std::string n = std::to_string(slot) + "@";
            const std::string& p = f[8 + static_cast<std::size_t>(slot)];
            EXPECT_TRUE(p.starts_with("#TCAS@" + n) || p.starts_with("#noTCAS@" + n)) << p;
        }
        EXPECT_TRUE(f[5].starts_with("#modeND@")) << f[5];
        EXPECT_TRUE(f[6].starts_with("#FPLN@")) << f[6];
        EXPECT_TRUE(f[7].starts_with("#SECFPLN@")) << f[7];
        // Both plans start empty: no element records between.
        EXPECT_TRUE(f[104].starts_with("#TCASFLAGnd@")) << f[104];
        EXPECT_TRUE(f[105].starts_with("#HOLDlength@")) << f[105];
        EXPECT_TRUE(f[106].starts_with("#SECHOLDlength@")) << f[106];
        EXPECT_TRUE(f[107].starts_with("#TITLE@")) << f[107];
    }
}

TEST_F(NdFrameAtServer, FcuKeysChangeTheSentModeAndRange)
{
    fcuKey("ARCmode");
    fcuKey("NDscale80");
    EXPECT_TRUE(waitFor([&] {
        const wire::ModeNdIn m = modeGroup(received);
        return m.NdMode == 4 && m.NdRange == 80;
    })) << lastPart(received, "#modeND@");
    fcuKey("NDscale20");
    EXPECT_TRUE(waitFor([&] {
        const wire::ModeNdIn m = modeGroup(received);
        return m.NdMode == 4 && m.NdRange == 20;
    })) << lastPart(received, "#modeND@");
    // The FCU record agrees.
    const std::vector<std::string> fcu = testsupport::lastRecord(received, "#FCU@");
    ASSERT_GT(fcu.size(), 14u);
    EXPECT_EQ(fcu[13], "4");
    EXPECT_EQ(fcu[14], "20");
}

// The three sample fixes typed on the F-PLN page: their elements arrive with
// the leg courses and distances the map worker wrote back.
TEST_F(NdFrameAtServer, APlanTypedOnTheMcduArrivesWithItsLegs)
{
    terminal.key("INIT");
    terminal.typed("LFPG/LFMN");
    terminal.key("RSK1");
    terminal.key("FPLN");
    const char* fixes[][2] = {{"TEKOT", "LSK2"}, {"OKTET", "LSK3"}, {"BODRU", "LSK4"}};
    for (const auto& [fix, line] : fixes) {
        terminal.typed(fix);
        terminal.key(line);
    }
    // Element records: index, ident, ..., field 19 course, field 20 distance.
    const auto element = [&](const char* ident) {
        const auto f = frames(received);
        plan::TFPLN p;
        if (f.empty()) return p;
        for (const std::string& part : f.back()) {
            if (!part.starts_with(wire::kActivePlanList.element)) continue;
            wire::FieldReader r{
                wire::FieldWalk(part, wire::kActivePlanList.element.size(), wire::kNoCut)};
            std::int32_t index = 0;
            r.i(index);
            plan::TFPLN e;
            wire::planPointFields(e, r);
            if (e.Ident == ident) return e;
        }
        return p;
    };
    const bool legs = waitFor(
        [&] {
            return element("TEKOT").LegCourse == 92 && element("TEKOT").LegDistance == 10 &&
                   element("OKTET").LegCourse == 206 && element("OKTET").LegDistance == 19;
        },
        60000);
    EXPECT_TRUE(legs) << lastPart(received, "#PT@1@");
    const std::string header = lastPart(received, wire::kActivePlanList.header);
    EXPECT_TRUE(header.starts_with("#FPLN@")) << header;
    EXPECT_EQ(element("TEKOT").Lat, 44.4925L);
}

// The scenario's one aircraft in slot 0 arrives as "#TCAS@"; once the table
// empties the slot, as "#noTCAS@".
TEST_F(NdFrameAtServer, TheScenariosTrafficArrivesAndLeaves)
{
    const bool arrived = waitFor([&] { return !lastPart(received, "#TCAS@0@").empty(); }, 30000);
    ASSERT_TRUE(arrived) << lastPart(received, "#noTCAS@0@");
    wire::TrafficIn t;
    const std::string part = lastPart(received, "#TCAS@0@");
    wire::FieldReader r{wire::FieldWalk(part, wire::kTcas.size(), wire::kNoCut)};
    wire::trafficFields(t, r);
    EXPECT_TRUE(t.Class == "HIDE" || wire::trafficClassHasPosition(t.Class)) << part;
    EXPECT_EQ(t.Altitude, 36000) << part;
    EXPECT_TRUE(t.Used);

    ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, {"set", "0xF080", "u32", "0"}));
    EXPECT_TRUE(
        waitFor([&] { return lastPart(received, "#noTCAS@0@") == "#noTCAS@0@fin#"; }, 30000))
        << lastPart(received, "#TCAS@0@");
}

} // namespace
