// The real fmgs-server over a private offset space with the parked-at-gate
// scenario, and a raw client that sends the MCDU terminal's exact key bytes:
// the MCDU records of the server's frames show the pages the keys lead to.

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

// 17 spaces and 20 characters of marker make a text of 37 characters. Fields are compared whole,
// so the padding counts as much as the words.
const std::string EndAfterOrigin = std::string(17, ' ') + "--- END OF F-PLN ---";

// Takes n fields of a record from field `from` on. It gives all n or an empty vector, never a
// shorter piece, so a missing or short record cannot equal a non-empty expectation.
std::vector<std::string> slice(const std::vector<std::string>& v, std::size_t from, std::size_t n)
{
    if (v.size() < from + n) return {};
    return {v.begin() + static_cast<std::ptrdiff_t>(from),
            v.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

class McduFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testsupport::ensureCoreApplication(); }

    void SetUp() override
    {
        // Scenario and navdata are put in place before the server starts, and the client connects
        // last because it needs the running server's port. A failed ASSERT here keeps the test
        // body from running.
        ASSERT_TRUE(server.loadScenario(SIM_OFFSETS,
                                        A320_SOURCE_DIR "/data/sample/sim/parked-at-gate.txt"));
        std::filesystem::copy(A320_SOURCE_DIR "/data/sample/navdata",
                              server.home.filePath("navdata").toStdString(),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(server.start(FMGS_SERVER));
        ASSERT_TRUE(testsupport::connectAndCollect(client, server.port, received));
    }

    // Waits for a frame whose `keyword` record holds `expected` from field
    // `from` on.
    void expectRecord(const std::string& keyword, std::size_t from,
                      const std::vector<std::string>& expected)
    {
        // Forget the frames gathered so far, so that a page seen by an earlier wait cannot satisfy
        // this one.
        received.clear();
        const bool seen = waitFor([&] {
            // Only as many fields as `expected` has are compared: three values from field 18 check
            // fields 18 to 20 and leave the rest of the record open.
            return slice(lastRecord(received, keyword), from, expected.size()) == expected;
        });
        // A miss doesn't end the test: it reports the last 400 bytes received and the later keys
        // are still sent.
        EXPECT_TRUE(seen) << keyword << " field " << from << ": "
                          << received.right(400).toStdString();
    }

    void send(const std::string& record) { terminal.send(record); }
    void key(const char* keyText) { terminal.key(keyText); }
    void typed(const std::string& text) { terminal.typed(text); }

    testsupport::ServerProcess server;
    QTcpSocket client;
    QByteArray received;
    // Holds on to `client`, so it must stay declared after it: members are built in the order of
    // declaration.
    testsupport::RawTerminal terminal{client};
};

} // namespace

TEST_F(McduFrame, TheKeysOfTheTerminalLeadToTheInitAAndFplnRecords)
{
    // The start page: INIT A, with the FROM/TO prompt in orange.
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});
    expectRecord("#DATA1L@", 18, {"/         ", "orange", "-1"});
    expectRecord("#LABEL1R@", 0, {"FROM/TO  ", "white", "-1"});

    key("FPLN");
    expectRecord("#DATA1L@", 3, {EndAfterOrigin, "white", "-1"});
    key("INIT");
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});

    typed("LFPG/LFMN");
    expectRecord("#TITLE@", 9, {"LFPG/LFMN", "white", "-1"}); // the scratchpad
    key("RSK1");
    expectRecord("#DATA1L@", 18, {"LFPG/LFMN", "turq", "-1"});
    // Taking the route empties the scratchpad, which shows that RSK1 consumed the text.
    expectRecord("#TITLE@", 9, {"", "white", "-1"});

    key("FPLN");
    expectRecord("#DATA1L@", 0,
                 {"LFPG", "green", "-1", EndAfterOrigin, "white", "-1", "", "turq", "-1"});
    expectRecord("#DATA1L@", 15, {"LFMN", "white", "-1"});
    expectRecord("#TITLE@", 0, {"", "green", "-1"});
    expectRecord("#MCDUcarres@", 0, std::vector<std::string>(41, "0"));
    // Frames already received would still match after a crash, so the process itself is checked
    // last.
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, AnIdentWithSeveralMatchesOpensDuplicateAndAPlanPointItsLatRev)
{
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});
    key("INIT");
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    typed("AKOPA"); // two fixes of that ident
    key("LSK2");
    expectRecord("#TITLE@", 0, {"DUPLICATE", "white", "-1"});
    expectRecord("#DATA1L@", 0, {"*AKOPA", "turq", "-1", "*AKOPA", "turq", "-1", "", "turq"});

    key("LSK1");
    typed("ABADO");
    key("LSK3");
    typed("AALTE");
    key("LSK4");
    // The same key does two things: with text in the scratchpad it inserts a fix, with none it
    // opens the page of the fix on that line.
    key("LSK4"); // the empty scratchpad beside AALTE
    expectRecord("#TITLE@", 0,
                 {"LAT REV FROM      ", "white", "-1", "", "turq", "0", "AALTE", "green", "-1"});
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, DirectToAFixOfThePlanFromTheTerminal)
{
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    expectRecord("#DATA1L@", 3, {EndAfterOrigin, "white", "-1"});
    // Three fixes after the origin line: the first one is the TO waypoint.
    const char* fixes[][2] = {{"ABADO", "LSK2"}, {"AALTE", "LSK3"}, {"ABAMI", "LSK4"}};
    for (const auto& [fix, line] : fixes) {
        typed(fix);
        key(line);
        // An empty scratchpad means the fix was taken; only then is the next ident typed.
        expectRecord("#TITLE@", 9, {"", "white", "-1"});
    }

    key("DIRTO");
    expectRecord("#TITLE@", 0, {"DIR TO", "white", "-1"});
    key("LSK3"); // the second candidate
    key("RSK2");
    key("RSK6");
    // ABAMI, the third fix typed, now heads the plan page in white.
    expectRecord("#DATA1L@", 0, {"ABAMI", "white", "-1"});
    key("DOWN");
    // After one DOWN, a T-P line takes the first line in place of ABAMI.
    expectRecord("#DATA1L@", 0, {"T-P", "green", "-1"});
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, ADepartureRunwayAndSidChosenAndInsertedFromTheTerminal)
{
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    // The plan page must be up before the two LSK1 presses, since that key's meaning depends on
    // the page shown.
    expectRecord("#DATA1L@", 0, {"LFPG", "green", "-1"});
    key("LSK1"); // the origin line: LAT REV
    key("LSK1"); // DEPARTURE
    expectRecord("#TITLE@", 0, {"DEPARTURE from              ", "white", "-1"});
    expectRecord("#DATA1L@", 12, {"<- 09R  4200M", "turq", "-1"});
    key("LSK5"); // 09R
    expectRecord("#DATA1L@", 0, {"09R", "turq", "-1", "<-BSN1H", "turq", "-1", "", "turq", "-1"});
    expectRecord("#DATA1L@", 33, {"", "turq", "-1"});
    key("LSK2");
    expectRecord("#DATA1L@", 33, {"INSERT*", "orange", "-1"});
    expectRecord("#DATA1L@", 18, {"NONE", "turq", "-1", "NONE  ", "turq", "-1", "CTL->"});

    // INSERT*: the plan page shows the runway, then the SID's first points.
    key("RSK6");
    expectRecord("#TITLE@", 0, {"", "green", "-1"});
    expectRecord("#DATA1L@", 0, {"LFPG"});
    expectRecord("#DATA1L@", 3, {"09R"});
    expectRecord("#DATA1L@", 9, {"D6CGN"});
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, AnApproachAndStarChosenFromTheTerminal)
{
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    key("LSK6"); // the destination line: LAT REV
    key("RSK1"); // ARRIVAL: the approaches of LFMN
    expectRecord("#DATA1L@", 6, {"<-ILS04L    2570M   CRS044", "turq", "-1", "<-NDB04R    2965M"});
    key("LSK3"); // ILS04L: the STARs of LFMN
    expectRecord("#TITLE@", 0, {"ARRIVAL TO           ", "white", "-1"});
    expectRecord("#TITLE@", 6, {"LFMN    ", "green", "-1"});
    expectRecord("#DATA1L@", 0, {"ILS04L", "turq", "-1"});
    expectRecord("#DATA1L@", 6, {"<-NIZ1A", "turq", "-1", "<-MUS1A", "turq", "-1", "", "turq"});
    // The INSERT* place is still empty while only the approach is chosen.
    expectRecord("#DATA1L@", 33, {"", "orange", "-1"});
    key("LSK4"); // MUS1A
    expectRecord("#DATA1L@", 33, {"INSERT*", "orange", "-1"});
    expectRecord("#DATA1L@", 18, {"MUS1A", "turq", "-1", "NONE", "turq", "-1", "NONE  "});
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

namespace {

// What `sim-offsets` prints on the server's space.
std::string simOffsetsPrints(const testsupport::ServerProcess& server, const QStringList& args)
{
    // A failed run is reported but its output is still returned, so the caller's comparison goes
    // on with whatever was printed.
    const auto run = testsupport::runSimOffsets(SIM_OFFSETS, server.space(), args);
    EXPECT_TRUE(run.ok) << run.errors;
    return run.output;
}

} // namespace

TEST_F(McduFrame, V2OnPerfTakeOffIsTheAutopilotSpeedAndShows)
{
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});
    // Managed speed: a selected one follows the FCU's speed word every pass.
    send("#FCUkey@0@SPDMANAGED@fin#");
    key("PERF");
    expectRecord("#TITLE@", 0, {"TAKE OFF", "white", "-1"});
    typed("145");
    key("LSK3");
    // The offset is read just once below, without waiting, so the frame must first show that the
    // speed was taken.
    expectRecord("#DATA1L@", 6, {"145", "turq", "-1"});
    EXPECT_EQ(simOffsetsPrints(server, {"get", "0x07E2", "u16"}), "145");
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, TheLeftArrowFromInitADrawsInitB)
{
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});
    key("INIT");
    key("LEFT");
    expectRecord("#DATA1L@", 0, {"0.2", "turq", "-1"});
    // The label of the same line tells that the 0.2 is the taxi value.
    expectRecord("#LABEL1L@", 0, {"TAXI", "white", "-1"});
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, AnArrivalInsertedFromTheTerminalTunesNav1)
{
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    key("LSK6"); // the destination line: LAT REV
    key("RSK1"); // ARRIVAL
    key("LSK3"); // ILS04L
    key("LSK4"); // MUS1A
    expectRecord("#DATA1L@", 33, {"INSERT*", "orange", "-1"});

    // INSERT*: behind the empty plan a discontinuity, then the STAR's first fix.
    key("RSK6");
    expectRecord("#TITLE@", 0, {"", "green", "-1"});
    expectRecord("#DATA1L@", 0, {"LFPG"});
    expectRecord("#DATA1L@", 3,
                 {"          ----- F-PLN DISCONTINUITY -----", "white", "-1", "MUS", "green"});
    // NAV1 on the sample's ILS frequency, 109.95.
    EXPECT_EQ(simOffsetsPrints(server, {"get", "0x0350", "u16"}), std::to_string(0x0995));
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, AHoldInsertedAtAPlanFixFromTheTerminal)
{
    typed("LFPG/LFMN");
    key("RSK1");
    key("FPLN");
    typed("ABADO");
    key("LSK2");
    typed("AALTE");
    key("LSK3");
    expectRecord("#DATA1L@", 6, {"AALTE"});
    key("LSK3"); // the empty scratchpad beside AALTE: LAT REV
    expectRecord("#TITLE@", 6, {"AALTE", "green", "-1"});
    key("LSK3"); // <HOLD
    expectRecord("#TITLE@", 0, {"HOLD AT", "white", "-1"});
    expectRecord("#TITLE@", 12, {"AALTE", "green", "-1"}); // holdPt
    key("RSK6");                                           // INSERT*
    expectRecord("#DATA1L@", 6,
                 {"AALTE", "green", "-1", "HOLD R", "green", "-1", "AALTE ", "green"});
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, Nav1TunedOnRadNavIsReadBackOnItsLine)
{
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});
    // NAV1 on a VOR, so that it shows on the VOR line.
    simOffsetsPrints(server, {"set", "0x0C4D", "u8", "0"});
    key("RADNAV");
    expectRecord("#TITLE@", 0, {"RADIO NAV", "white", "-1"});
    typed("113.50");
    key("LSK1");
    received.clear();
    // expectRecord compares whole fields; here only the end of the text is fixed and what stands
    // before the slash is left open.
    const bool seen = waitFor([&] {
        const std::vector<std::string> data = lastRecord(received, "#DATA1L@");
        return !data.empty() && data[0].ends_with("/113.50");
    });
    EXPECT_TRUE(seen) << received.right(400).toStdString();
    // 113.50 is stored as 0x1350, which the tool prints as "4944".
    EXPECT_EQ(simOffsetsPrints(server, {"get", "0x0350", "u16"}), std::to_string(0x1350));
    EXPECT_EQ(server.process.state(), QProcess::Running);
}

TEST_F(McduFrame, ClimbWindFromInitAShowsTheRowPlaceholder)
{
    expectRecord("#TITLE@", 0, {"INIT", "white", "-1"});
    key("INIT");
    key("RSK5");
    expectRecord("#TITLE@", 0, {"CLIMB WIND", "white", "-1"});
    received.clear();
    // Only the two ends of the row's text are checked, so whatever stands between them may vary.
    // The test for an empty record comes first because data[0] needs a field to exist.
    const bool seen = waitFor([&] {
        const std::vector<std::string> data = lastRecord(received, "#DATA1L@");
        return !data.empty() && data[0].starts_with("[  ]") && data[0].ends_with("/[  ]/[    ]");
    });
    EXPECT_TRUE(seen) << received.right(400).toStdString();
    EXPECT_EQ(server.process.state(), QProcess::Running);
}
