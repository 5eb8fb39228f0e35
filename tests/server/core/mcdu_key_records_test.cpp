// MCDU key records from a client, as mcdu-terminal writes them, reaching the
// MCDU of a server started in a scratch home.

#include "platform/audio/recording_sample_library.h"
#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/fmgs_server.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using testsupport::waitFor;

TEST(McduKeyRecords, AClientsKeyAndKeyboardRecordsChangeThePageAndTheScratchpad)
{
    // QApplication keeps a reference to argc and uses argv, so these locals must outlive it.
    int argc = 1;
    char name[] = "mcdu_key_records_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path home = dir.path().toStdString();
    quint16 port = 0;
    {
        // Listening on port 0 makes the system pick a free port. The block closes the probe again,
        // so that the server can listen on that port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the server is built on this home.
    std::ofstream(home / "network.cfg") << "Port=" << port << "\r\n";
    auto clock = std::make_unique<timing::ManualClock>();
    auto samples = std::make_unique<audio::RecordingSampleLibrary>(*clock);
    core::FmgsServer server(home, std::move(clock), std::make_unique<simlink::MemoryLink>(),
                            std::move(samples));
    fpln::State& s = server.fmgs().fpln;
    // The MCDU starts on the INIT page, so without moving off it first the INIT key would change
    // nothing that can be seen.
    s.McduPage = fpln::page::Prog;

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("#MCDUkey@0@INIT#");
    EXPECT_TRUE(waitFor([&] { return s.McduPage == fpln::page::InitA; })) << s.McduPage;
    // 65 is the key code of the letter A. It is sent only after the page change was seen, so the
    // two records are checked one at a time.
    client.write("#MCDUkey@1@KEY@65@fin#");
    EXPECT_TRUE(waitFor([&] { return s.Scratchpad == "A"; })) << s.Scratchpad;
    EXPECT_EQ(server.fmgs().scene.find<scene::Text>(model::ScratchTextName)->text, "A");

    server.serverWindow().close();
}

} // namespace
