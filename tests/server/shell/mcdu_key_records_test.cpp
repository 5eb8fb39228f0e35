// MCDU key records from a client, as mcdu-terminal writes them, reaching the
// MCDU of the server core over a loopback link server: no window is made.

#include "platform/net/link_server.h"
#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "server/shell/client_link.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

TEST(McduKeyRecords, AClientsKeyAndKeyboardRecordsChangeThePageAndTheScratchpad)
{
    int argc = 1;
    char name[] = "mcdu_key_records_test";
    char* argv[] = {name, nullptr};
    // No QApplication: making a widget on the way would abort the test.
    QCoreApplication app(argc, argv);

    timing::ManualClock clock;
    simlink::MemoryLink link;
    core::ServerCore server(A320_FIXTURES, clock, link);
    net::LinkServer linkServer(testsupport::clientKeywords());
    shell::attachClientMessages(server.clientMessages(), linkServer);
    ASSERT_TRUE(linkServer.listen(0));
    fpln::State& s = server.fmgs().fpln;
    s.McduPage = fpln::page::Prog;

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, linkServer.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("#MCDUkey@0@INIT#");
    EXPECT_TRUE(waitFor([&] { return s.McduPage == fpln::page::InitA; })) << s.McduPage;
    client.write("#MCDUkey@1@KEY@65@fin#");
    EXPECT_TRUE(waitFor([&] { return s.Scratchpad == "A"; })) << s.Scratchpad;
    EXPECT_EQ(server.fmgs().scene.find<scene::Text>(model::ScratchTextName)->text, "A");
}

} // namespace
