// The real fmgs-server over a private offset space with the cruise scenario,
// and a raw client that sends the MCDU terminal's exact key records: three
// fixes typed on the F-PLN page get their leg courses and lengths from the ND
// map worker, and the page's leg labels in the server's frames show them.

#include "tests/support/frame_records.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QTcpSocket>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::lastRecord;
using testsupport::waitFor;

class NdLegsAtServer : public ::testing::Test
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
    }

    // The text of line `line`'s label (0 .. 5) in the last frame's record.
    std::string label(const std::string& keyword, std::size_t line)
    {
        const std::vector<std::string> fields = lastRecord(received, keyword);
        return fields.size() > 3 * line ? fields[3 * line] : std::string();
    }

    void send(const std::string& record) { terminal.send(record); }
    void key(const char* keyText) { terminal.key(keyText); }
    void typed(const std::string& text) { terminal.typed(text); }

    testsupport::ServerProcess server;
    QTcpSocket client;
    QByteArray received;
    testsupport::RawTerminal terminal{client};
};

// Expected from the sample fixes (TEKOT 44.4925 6.341944, OKTET 44.485
// 6.569444, BODRU 44.208611 6.377778) and the scenario's variation of
// 18 x 360 / 65536 degrees east: true courses 092.57 and 206.44, lengths 9.75
// and 18.51 NM.
TEST_F(NdLegsAtServer, TheFplnPageShowsTheLegsThePublishWroteBack)
{
    ASSERT_TRUE(waitFor([&] { return !lastRecord(received, "#TITLE@").empty(); }));
    key("INIT");
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    const char* fixes[][2] = {{"TEKOT", "LSK2"}, {"OKTET", "LSK3"}, {"BODRU", "LSK4"}};
    for (const auto& [fix, line] : fixes) {
        typed(fix);
        key(line);
    }
    ASSERT_TRUE(waitFor([&] {
        const std::vector<std::string> data = lastRecord(received, "#DATA1L@");
        return data.size() > 9 && data[3] == "TEKOT" && data[6] == "OKTET" && data[9] == "BODRU";
    })) << received.right(600).toStdString();

    // Each leg's labels stand on the line below its first point.
    const std::string degree = "\xB0";
    const bool legs = waitFor(
        [&] {
            return label("#LABEL1L@", 2) == std::string(22, ' ') + "TRK092" + degree &&
                   label("#LABEL1R@", 2) == "10NM" + std::string(33, ' ') &&
                   label("#LABEL1L@", 3) == std::string(22, ' ') + "TRK206" + degree &&
                   label("#LABEL1R@", 3) == "19NM" + std::string(33, ' ');
        },
        60000);
    EXPECT_TRUE(legs) << "[" << label("#LABEL1L@", 2) << "] [" << label("#LABEL1R@", 2) << "] ["
                      << label("#LABEL1L@", 3) << "] [" << label("#LABEL1R@", 3) << "]";
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

} // namespace
