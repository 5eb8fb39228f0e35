// fmgs-server run as its own process: the records the overhead panel sends
// come back unchanged, to the panel and to a display alike, all but the one
// the server keeps for itself.

#include "clients/link/server_connection.h"
#include "clients/overhead/overhead_frame.h"
#include "common/wire/overhead_records.h"
#include "platform/timing/qt_clock.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

} // namespace

// Two links join the server as different client programs, each filling its own list. The panel's
// link sends a single frame built from one state, and the expected records come from the same
// state through the record builders, so any byte changed on the way shows up.
TEST(OverheadRelay, ServerRelaysTheDisplayRecordsUnchanged)
{
    testsupport::ensureCoreApplication();
    testsupport::ServerProcess server;
    ASSERT_TRUE(server.start(FMGS_SERVER));
    const quint16 port = server.port;

    timing::QtClock clock;
    const auto connect = [&](clientlink::ClientProgram program, std::vector<std::string>& parts) {
        auto link = std::make_unique<clientlink::ServerConnection>(
            clock, clientlink::clientLinkParams(program),
            clientlink::LinkSettings{"127.0.0.1", port, true});
        // Other records are dropped here, so the list sizes below count overhead records alone.
        // Each part is a view and is copied into a string to be kept.
        link->setPartReader([&parts](std::string_view part) {
            if (part.starts_with("#OVHD")) parts.emplace_back(part);
            return false;
        });
        return link;
    };
    // Declared before the links because their part readers hold references to these lists; locals
    // are destroyed in reverse order, so the lists outlive the links.
    std::vector<std::string> atPanel, atDisplay;
    auto panel = connect(clientlink::ClientProgram::Overhead, atPanel);
    auto display = connect(clientlink::ClientProgram::Ewd, atDisplay);
    // The frame is sent once, so both links must be up first.
    ASSERT_TRUE(waitFor([&] { return panel->isConnected() && display->isConnected(); }, 30000));

    overhead::OverheadState s;
    s.AcEssPowered = true;
    s.AcEssSource = 2;
    s.AcBus2Powered = true;
    s.Bat1Volts = 25.104;
    s.PtuState = 3;
    s.CabinVs = -1.5;
    s.GpwsSysOn = true;
    ASSERT_TRUE(panel->send(overhead::BuildOverheadFrame(s)));

    // The order matters, since whole lists are compared.
    std::vector<std::string> expected(4);
    overhead::buildOvhdSd1(s, expected[0]);
    overhead::buildOvhdSd2(s, expected[1]);
    overhead::buildOvhdEwd(s, expected[2]);
    overhead::buildOvhdElec(s, expected[3]);
    EXPECT_TRUE(waitFor([&] { return atPanel.size() >= 4 && atDisplay.size() >= 4; }, 10000));
    // The condition is never true, so this waits out the 100 ms and lets a surplus fifth record
    // arrive and fail the comparison.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(atDisplay, expected);
    EXPECT_EQ(atPanel, expected);

    // What a display reads of it.
    ASSERT_EQ(atDisplay.size(), 4u);
    const auto elec = wire::readOverheadElec(atDisplay[3]);
    ASSERT_TRUE(elec);
    EXPECT_TRUE(elec->AcEssPowered && elec->AcBus2Powered);
    EXPECT_EQ(elec->AcEssSource, 2);

    panel->close();
    display->close();
    server.process.terminate();
    EXPECT_TRUE(server.process.waitForFinished(20000));
}
