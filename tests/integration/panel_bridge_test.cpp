// The real fmgs-server over a private offset space with the parked-at-gate
// scenario, and outside panel hardware played by `sim-offsets set`: the key
// bytes are consumed, and the server's frames and lamp byte follow them.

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

// Fields of "#FCU@", counted from 0.
constexpr std::size_t kAp1Field = 9;
constexpr std::size_t kNdModeField = 13;

class PanelBridge : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(server.loadScenario(SIM_OFFSETS,
                                        A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
        std::filesystem::copy(A320_SOURCE_DIR "/data/sample/navdata",
                              server.home.filePath("navdata").toStdString(),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(server.start(FMGS_SERVER));
        ASSERT_TRUE(testsupport::connectAndCollect(client, server.port, received));
    }

    void set(const char* offset, const char* value)
    {
        ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, {"set", offset, "u8", value}));
    }
    int get(const char* offset)
    {
        const auto run =
            testsupport::runSimOffsets(SIM_OFFSETS, server.space(), {"get", offset, "u8"});
        EXPECT_TRUE(run.ok) << run.errors;
        return std::stoi(run.output, nullptr, 0);
    }
    // Field `field` of the last "#FCU@" record, once a frame holds one.
    std::string fcuField(std::size_t field)
    {
        std::string value;
        waitFor([&] {
            const auto r = lastRecord(received, "#FCU@");
            if (r.size() <= field) return false;
            value = r[field];
            return true;
        });
        return value;
    }
    bool fcuFieldBecomes(std::size_t field, const std::string& expected)
    {
        return waitFor([&] {
            const auto r = lastRecord(received, "#FCU@");
            return r.size() > field && r[field] == expected;
        });
    }

    testsupport::ServerProcess server;
    QTcpSocket client;
    QByteArray received;
};

} // namespace

TEST_F(PanelBridge, HardwareKeysPressTheServersControls)
{
    // AP1 (FCU code 9): the byte is consumed, the frame and the lamp follow.
    const std::string ap1 = fcuField(kAp1Field);
    // Booleans are sent as 0 and -1.
    ASSERT_TRUE(ap1 == "0" || ap1 == "-1") << ap1;
    const bool engaged = ap1 == "0";
    const std::string toggled = engaged ? "-1" : "0";
    set("0x78EB", "9");
    EXPECT_TRUE(waitFor([&] { return get("0x78EB") == 0; })) << "the key byte is cleared";
    EXPECT_TRUE(fcuFieldBecomes(kAp1Field, toggled));
    EXPECT_TRUE(waitFor([&] { return (get("0x66C8") & 1) == (engaged ? 1 : 0); }))
        << "the AP1 lamp";

    // INIT (MCDU code 55), from another page first.
    set("0x66C9", "56"); // F-PLN
    EXPECT_TRUE(waitFor([&] {
        const auto title = lastRecord(received, "#TITLE@");
        return !title.empty() && title[0] != "INIT";
    }));
    set("0x66C9", "55");
    EXPECT_TRUE(waitFor([&] {
        const auto title = lastRecord(received, "#TITLE@");
        return !title.empty() && title[0] == "INIT";
    }));
    EXPECT_EQ(get("0x66C9"), 0);

    // PLAN (ND mode byte 4).
    set("0x78EC", "4");
    EXPECT_TRUE(fcuFieldBecomes(kNdModeField, "5"));
    EXPECT_EQ(server.process.state(), QProcess::Running);
}
