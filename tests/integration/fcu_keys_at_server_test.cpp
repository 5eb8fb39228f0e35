// The FCU panel window offscreen, every control pressed as a user would, sent
// over loopback to the server's own client message handling: what crosses
// the wire byte for byte, and the FCU control the server presses for each
// record (or the baro unit it sets).

#include "clients/fcu/fcu_panel_window.h"
#include "clients/link/server_connection.h"
#include "common/wire/keywords.h"
#include "platform/net/link_server.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/client_messages.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using fcu::FcuArea;
using fcu::FcuKey;

namespace {

using testsupport::clientKeywords;
using testsupport::waitFor;

int gArgc = 1;
char gName[] = "fcu_keys_at_server_test";
char* gArgv[] = {gName, nullptr};

void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, Qt::MouseButton button)
{
    const QPoint mid = w->rect().center();
    mouse(w, QEvent::MouseButtonPress, button, mid);
    mouse(w, QEvent::MouseButtonRelease, button, mid);
}

void wheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// What the server did with one record.
struct AtServer
{
    std::optional<cycle::FcuKey> pressed;
    std::optional<bool> captBaroInHg;
    bool operator==(const AtServer&) const = default;
};

} // namespace

TEST(FcuKeysAtServer, EveryControlPressesItsServerControl)
{
    if (!QApplication::instance()) new QApplication(gArgc, gArgv);

    // The server's side: its message handling on a loopback socket.
    model::Fmgs fmgs;
    timing::ManualClock serverClock;
    core::ApuEngineTimers timers(fmgs.core, serverClock);
    std::vector<AtServer> actions;
    core::KeyPresses keys;
    keys.pressFcuKey = [&](cycle::FcuKey k) { actions.push_back({k, {}}); };
    core::ClientMessages messages(fmgs, timers, keys);
    net::LinkServer server(clientKeywords());
    QByteArray bytes;
    server.setOnReceivedFrom([&](net::LinkServer::ConnectionId from, const QByteArray& text) {
        bytes += text;
        const bool before = fmgs.core.CaptBaroInHg;
        messages.handleRead(from, std::string_view(text.constData(), std::size_t(text.size())));
        if (fmgs.core.CaptBaroInHg != before) actions.push_back({{}, fmgs.core.CaptBaroInHg});
    });
    ASSERT_TRUE(server.listen(0));

    // The panel's side.
    timing::ManualClock clock;
    simlink::MemoryLink sim;
    fcu::FcuPanel panel(clock, sim);
    fcu::FcuPanelWindow window(panel);
    window.show();
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Fcu),
                                      {"127.0.0.1", server.port(), true});
    panel.setSend([&](std::string_view r) { return link.send(r); });
    ASSERT_TRUE(waitFor([&] { return link.isConnected() && server.connectionCount() == 1; }));

    QByteArray expectedBytes;
    std::vector<AtServer> expectedActions;
    std::int32_t seq = 0;
    bool inHg = false;
    const auto expect = [&](FcuKey key) {
        expectedBytes += QByteArray::fromStdString(fcu::fcuKeyRecord(seq++, fcu::fcuKeyText(key)));
        // The two keys share one order; the baro unit keys end both tables.
        if (key == FcuKey::inhg || key == FcuKey::mb) {
            if (inHg != (key == FcuKey::inhg)) expectedActions.push_back({{}, inHg = !inHg});
            // The unit is seen as it changes from read to read: one baro key per read.
            EXPECT_TRUE(waitFor([&] { return bytes.size() >= expectedBytes.size(); }));
        } else {
            expectedActions.push_back({static_cast<cycle::FcuKey>(key), {}});
        }
    };
    // "inhg" first, so that both baro keys change the unit.
    QWidget* inhg = window.areaWidget("Shape1");
    click(inhg, Qt::LeftButton);
    expect(FcuKey::inhg);
    for (const FcuArea& a : fcu::kFcuAreas) {
        QWidget* w = window.areaWidget(a.name);
        ASSERT_NE(w, nullptr) << a.name;
        EXPECT_EQ(w->geometry(), QRect(a.left, a.top, a.width, a.height)) << a.name;
        click(w, Qt::LeftButton);
        expect(a.key);
        if (a.pullKey) {
            click(w, Qt::RightButton);
            expect(*a.pullKey);
            click(w, Qt::MiddleButton); // a knob takes no other button
        }
    }
    // A press on a key that is released away from it sends nothing.
    QWidget* ap1 = window.areaWidget("AP1shape");
    mouse(ap1, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    mouse(ap1, QEvent::MouseButtonRelease, Qt::LeftButton, {-40, 5});
    // The wheel, over a knob's widget or over the window at a knob's edge.
    for (const FcuArea& a : fcu::kFcuAreas) {
        if (a.wheel != fcu::WheelUse::Keys) continue;
        wheel(window.areaWidget(a.name), {3, 3}, 120);
        expect(a.wheelUp);
        wheel(&window, {a.left + a.width, a.top + a.height}, -120);
        expect(a.wheelDown);
    }
    wheel(&window, {700, 5}, 120); // no knob there

    ASSERT_TRUE(waitFor([&] { return bytes.size() >= expectedBytes.size(); }));
    waitFor([] { return false; }, 50);
    EXPECT_EQ(bytes, expectedBytes);
    EXPECT_EQ(actions, expectedActions);
    EXPECT_EQ(fmgs.core.ClientKeySequences.begin()->second.FcuKeyExpectedSeq, seq);
}
