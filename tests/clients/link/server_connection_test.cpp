// A client's connection against a test server on loopback; the clock that
// drives the connection text and the reconnect timer is a manual one, the
// sockets are real.

#include "clients/link/server_connection.h"
#include "common/wire/keywords.h"
#include "platform/net/framing.h"
#include "platform/net/link_server.h"
#include "platform/text/numbers.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace clientlink;
using namespace std::chrono_literals;

namespace {

using testsupport::clientKeywords;
using testsupport::waitFor;

// These must outlive the QApplication, which refers to them and does not copy them.
int gArgc = 1;
char gName[] = "clientlink_tests";
char* gArgv[] = {gName, nullptr};

QStringList gLog;
// Qt takes a plain function pointer as message handler, so the log has to be a global and not a
// member of the fixture. Tests that expect silence check that it is empty.
void record(QtMsgType, const QMessageLogContext&, const QString& m)
{
    gLog << m;
}

// A frame as the server sends it: plain records, a group record, and the
// marker last.
const QByteArray kFrame =
    "#FCU@250@090@FL350@-1000@0@-1@-1@0@0@-1@-1@0@0@3@40@1013@1@-1@0@2@2@0@fin#"
    "#IRS@-1#FMGSphase@CLIMB#APFDve@CLB#APFDle@NAV#V1@140#fin#"
    "#QNH@0#TRANSalt@5000#fin#"
    "#TITLE@ INIT @white@-1@@white@0@fin#"
    "#CONNECTED#fin#";

// The MCDU's parameters set the timing of most tests here: its reconnect timer ticks every 1000
// ms, where the ND's takes 2000 ms.
const ClientLinkParams& mcduParams()
{
    return clientLinkParams(ClientProgram::Mcdu);
}

class Link : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    void SetUp() override
    {
        gLog.clear();
        previous = qInstallMessageHandler(record);
        // Port 0 lets the system pick a free port, so settings() has to ask the server for the
        // number. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(server.listen(0));
    }
    // Without this, messages from later tests would still go to the log instead of the handler
    // that was there before.
    void TearDown() override { qInstallMessageHandler(previous); }

    LinkSettings settings(bool openAtOnce = true) const
    {
        return {"127.0.0.1", server.port(), openAtOnce};
    }

    // Sends a frame and waits until the connection has read it.
    void frameArrives(ServerConnection& link, int& framesRead)
    {
        // The count is taken before sending, so the wait looks for one more frame than before. It
        // works only if the test's part reader raises framesRead. A failed ASSERT leaves this
        // helper, not the calling test.
        const int before = framesRead;
        server.sendToAll(kFrame);
        ASSERT_TRUE(waitFor([&] { return framesRead > before; }));
    }

    QtMessageHandler previous = nullptr;
    timing::ManualClock clock;
    net::LinkServer server{clientKeywords()};
};

} // namespace

TEST_F(Link, ConnectionTextFollowsTheArrivalOfFrames)
{
    ServerConnection link(clock, mcduParams(), settings());
    int frames = 0;
    link.setPartReader([&](std::string_view part) {
        // Each frame holds one TITLE record, so counting those counts frames. The comparison adds
        // 0 or 1, and returning false reports that nothing shown has changed.
        frames += part.starts_with("#TITLE@");
        return false;
    });
    int refreshes = 0;
    link.setOnConnectionText([&] { ++refreshes; });
    ASSERT_TRUE(waitFor([&] { return link.isConnected() && server.connectionCount() == 1; }))
        << "good settings open the link at once";
    EXPECT_EQ(link.connectionText(), "Not Connected to FMGS server.");

    // Connected and silent (the server has no simulator yet): still "Not".
    clock.advance(500ms);
    EXPECT_EQ(link.connectionText(), "Not Connected to FMGS server.");

    // A frame every 50 ms for a second.
    for (int t = 0; t < 1000; t += 50) {
        // The refresh runs every 500 ms, and the clock already stands at 500 when the loop starts.
        // At t = 450 the advance reaches 1000, the first refresh that can see a frame, so the text
        // is checked only from there on.
        frameArrives(link, frames);
        clock.advance(50ms);
        if (t >= 450) {
            EXPECT_EQ(link.connectionText(), "Connected to FMGS server.") << t;
        }
    }
    EXPECT_EQ(link.ConnectedFlag, 0) << "cleared by the refresh at 1000 ms";

    // Frames stop: within a second the text says so, while still connected.
    clock.advance(1000ms);
    EXPECT_EQ(link.connectionText(), "Not Connected to FMGS server.");
    EXPECT_TRUE(link.isConnected());
    // The clock has gone 500 + 1000 + 1000 = 2500 ms, which makes five refreshes of 500 ms. The
    // callback runs at each one, whether the text changed or not.
    EXPECT_EQ(refreshes, 5);
    EXPECT_TRUE(gLog.isEmpty()) << gLog.join('\n').toStdString();
}

TEST_F(Link, ServerGoingAwayAndComingBackReconnectsWithoutAWord)
{
    // The port is noted while the server listens, because the same number is needed to open it
    // again for the client to find.
    const quint16 port = server.port();
    ServerConnection link(clock, mcduParams(), settings());
    int frames = 0;
    link.setPartReader([&](std::string_view part) {
        frames += part.starts_with("#TITLE@");
        return false;
    });
    ASSERT_TRUE(waitFor([&] { return link.isConnected(); }));
    frameArrives(link, frames);

    server.close();
    ASSERT_TRUE(waitFor([&] { return !link.isActive(); })) << "a dropped connection goes inactive";
    // Refused attempts, one per reconnect tick (1 s for the MCDU).
    for (int i = 0; i < 3; ++i) {
        // The clock has not moved since the link was built, so 999 ms stops just short of the tick
        // and the next millisecond reaches it. Each round moves exactly 1000 ms and so keeps in
        // step with the timer.
        clock.advance(999ms);
        EXPECT_FALSE(link.isActive());
        clock.advance(1ms);
        EXPECT_TRUE(link.isActive()) << "reopened by the reconnect tick";
        // The refusal arrives through the real event loop, not the manual clock. It has to be
        // waited for, or the next round would begin with the attempt still active.
        ASSERT_TRUE(waitFor([&] { return !link.isActive(); }));
    }
    EXPECT_EQ(link.connectionText(), "Not Connected to FMGS server.");

    ASSERT_TRUE(server.listen(port));
    clock.advance(1000ms);
    ASSERT_TRUE(waitFor([&] { return link.isConnected() && server.connectionCount() == 1; }));
    frameArrives(link, frames);
    // The reconnection fell on a full second, so 500 ms more reaches the next refresh, which finds
    // the flag set by the frame just read.
    clock.advance(500ms);
    EXPECT_EQ(link.connectionText(), "Connected to FMGS server.");
    EXPECT_TRUE(gLog.isEmpty()) << gLog.join('\n').toStdString();
}

TEST_F(Link, BadSettingsLeaveTheFirstAttemptToTheReconnectTimer)
{
    // With openAtOnce false the constructor makes no attempt. The server is listening all the
    // time, so only the ND's 2000 ms timer holds the connection back.
    ServerConnection link(clock, clientLinkParams(ClientProgram::Nd), settings(false));
    EXPECT_FALSE(link.isActive());
    clock.advance(1999ms);
    EXPECT_FALSE(link.isActive());
    clock.advance(1ms);
    ASSERT_TRUE(waitFor([&] { return link.isConnected(); }));
}

TEST_F(Link, ClosedLinkStaysClosedAndSendsNothing)
{
    ServerConnection link(clock, mcduParams(), settings());
    ASSERT_TRUE(waitFor([&] { return link.isConnected(); }));
    link.close();
    EXPECT_FALSE(link.send("#MCDUkey@0@LSK1#"));
    // Five reconnect ticks would fit into this time. A link closed on purpose must not be reopened
    // by them, unlike one that the server dropped.
    clock.advance(5000ms);
    EXPECT_FALSE(link.isActive());
}

TEST_F(Link, EWDSaysNotConnectedWithASmallC)
{
    ServerConnection link(clock, clientLinkParams(ClientProgram::Ewd), settings(false));
    EXPECT_EQ(link.connectionText(), "Not connected to FMGS server.");
    clock.advance(500ms);
    EXPECT_EQ(link.connectionText(), "Not connected to FMGS server.");
}

// Cutting the received text into parts and handing them to the reader.
class Parts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    Parts()
    {
        // The reader copies each part into a string, because the view it is given need not stay
        // valid after the call.
        link.setPartReader([this](std::string_view part) {
            read.emplace_back(part);
            return false;
        });
    }
    timing::ManualClock clock;
    // The link is not opened at once and the tests on this fixture never move the clock, so no
    // socket is used. Text goes in through takeRecords directly.
    ServerConnection link{clock, mcduParams(), LinkSettings{"127.0.0.1", 9, false}};
    std::vector<std::string> read;
};

TEST_F(Parts, FrameCutAtEveryBytePositionReadsAsTheWholeFrame)
{
    const QByteArray stream = kFrame + kFrame;
    net::ClientBoundFraming whole;
    link.takeRecords(whole.feed(stream));
    const std::vector<std::string> expected = read;
    // A frame has four parts for the reader: FCU, the group from IRS, QNH with TRANSalt, and
    // TITLE. The marker is kept back, so two frames give 4 x 2 = 8.
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(expected[1], "#IRS@-1#FMGSphase@CLIMB#APFDve@CLB#APFDle@NAV#V1@140#fin#");

    // The range includes both ends, where one of the two reads is empty. A new framing object for
    // every cut keeps bytes left over from one round out of the next.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        read.clear();
        link.ConnectedFlag = 0;
        net::ClientBoundFraming framing;
        link.takeRecords(framing.feed(QByteArrayView(stream).first(cut)));
        link.takeRecords(framing.feed(QByteArrayView(stream).sliced(cut)));
        EXPECT_EQ(read, expected) << "cut at " << cut;
        EXPECT_EQ(link.ConnectedFlag, 1) << "cut at " << cut;
    }

    // And one byte per read.
    read.clear();
    // With single bytes every record and every fin# is split, so the framing has to hold the text
    // back over many reads until a part is whole.
    net::ClientBoundFraming framing;
    for (char c : stream)
        link.takeRecords(framing.feed(QByteArrayView(&c, 1)));
    EXPECT_EQ(read, expected);
}

TEST_F(Parts, MarkerIsTakenHereAndIncompletePartsAreDropped)
{
    link.takeRecords("#CONNECTED#fin##PLANlen@3@fin#");
    EXPECT_EQ(link.ConnectedFlag, 1);
    EXPECT_EQ(read, std::vector<std::string>{"#PLANlen@3@fin#"}) << "the marker is not passed on";

    read.clear();
    link.ConnectedFlag = 0;
    // Lower-case marker, a bare "fin#", an upper-case "FIN#", a cut record.
    link.takeRecords("#connected#fin##fin##EWD@1@FIN##EWD@1@2");
    EXPECT_EQ(link.ConnectedFlag, 0) << "keywords are matched case-sensitively";
    EXPECT_EQ(read, (std::vector<std::string>{"#connected#fin#", "#fin#", "#EWD@1@FIN#"}));
}

TEST_F(Parts, FieldThatDoesNotConvertLosesOnlyItsRecord)
{
    std::vector<int> values;
    link.setPartReader([&](std::string_view part) {
        // The prefix #VAL@ is 5 characters long. In #VAL@1@fin# the end is found at 6, so
        // substr(5, 1) yields "1". For "x" parseInt throws before anything is stored, and the
        // connection carries on with the next record.
        values.push_back(text::parseInt(part.substr(5, part.find("@fin#") - 5)));
        return false;
    });
    link.takeRecords("#VAL@1@fin##VAL@x@fin##VAL@3@fin##CONNECTED#fin#");
    EXPECT_EQ(values, (std::vector<int>{1, 3}));
    EXPECT_EQ(link.ConnectedFlag, 1);
}

// Redraws: each read is a table row, "*" marks a record the reader takes as a
// change of what the program shows, "!" one that does not convert.
TEST_F(Parts, RedrawsOncePerFrameAndOnlyAfterAChange)
{
    int redraws = 0;
    link.setOnRedraw([&] { ++redraws; });
    // A true return reports a change in what is shown. The exception stands for a field that does
    // not convert, which counts as a possible change because the reader may have stored part of
    // the record before it failed.
    link.setPartReader([](std::string_view part) {
        if (part.starts_with("#BAD")) throw std::runtime_error("bad field");
        return part.starts_with("#SHOWN*");
    });
    struct Read
    {
        const char* text;
        int redraws;
        const char* why;
    };
    // The rows depend on their order, since one link runs through them all. A read without any
    // marker redraws at its end if something changed. If a read does hold a marker, a change
    // behind the last one waits: the sixth row redraws once, and its second change causes the
    // redraw in the row after it.
    const Read reads[] = {
        {"#SHOWN*@1@fin##SHOWN*@2@fin##OTHER@fin##CONNECTED#fin#", 1, "one frame, two changes"},
        {"#SHOWN@1@fin##OVHDelec@0@fin##CONNECTED#fin#", 0, "nothing changed"},
        {"#OVHDelec@0@fin#", 0, "a relay alone, not read"},
        {"#SHOWN*@1@fin#", 1, "a read without a marker"},
        {"#SHOWN*@1@fin##CONNECTED#fin##SHOWN*@2@fin##CONNECTED#fin#", 2, "two whole frames"},
        {"#SHOWN*@1@fin##CONNECTED#fin##SHOWN*@2@fin#", 1, "the next frame's change waits"},
        {"#CONNECTED#fin#", 1, "...for its marker"},
        {"#BAD@x@fin##CONNECTED#fin#", 1, "a bad record may have changed something"},
        {"#CONNECTED#fin##CONNECTED#fin#", 0, "markers alone"},
    };
    for (const Read& r : reads) {
        // Only the count starts again for each row; a change still waiting inside the link is
        // carried over.
        redraws = 0;
        link.takeRecords(r.text);
        EXPECT_EQ(redraws, r.redraws) << r.why;
    }
}
