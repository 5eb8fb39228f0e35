// The FCU panel window offscreen, linked to a test server on loopback: every
// control pressed as a user would, and what crosses the wire byte for byte.
// The altimeter against the simulator stand-in host run as its own process.

#include "clients/fcu/fcu_panel_window.h"
#include "clients/link/server_connection.h"
#include "common/wire/keywords.h"
#include "platform/net/link_server.h"
#include "platform/simlink/memory_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace fcu;
using namespace std::chrono_literals;

namespace {

int gArgc = 1;
char gName[] = "fcu_tests";
char* gArgv[] = {gName, nullptr};

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

std::vector<QByteArray> clientKeywords()
{
    std::vector<QByteArray> k;
    for (auto w : wire::kClientRecordKeywords)
        k.emplace_back(w.data(), qsizetype(w.size()));
    return k;
}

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

class PanelWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        server.setOnReceived([this](const QByteArray& r) { atServer += r; });
        window.show();
    }

    QWidget* areaWidget(std::string_view name)
    {
        QWidget* w = window.areaWidget(name);
        if (!w) throw std::invalid_argument(std::string(name));
        return w;
    }

    net::LinkServer server{clientKeywords()};
    QByteArray atServer;
    timing::ManualClock clock;
    simlink::MemoryLink sim;
    FcuPanel panel{clock, sim};
    FcuPanelWindow window{panel};
};

} // namespace

TEST_F(PanelWindow, EveryControlSendsItsKeyToTheServer)
{
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Fcu),
                                      {"127.0.0.1", server.port(), true});
    panel.setSend([&](std::string_view r) { return link.send(r); });
    ASSERT_TRUE(waitFor([&] { return link.isConnected() && server.connectionCount() == 1; }));

    QByteArray expected;
    std::int32_t seq = 0;
    const auto expect = [&](FcuKey key) {
        expected += QByteArray::fromStdString(fcuKeyRecord(seq++, fcuKeyText(key)));
    };
    for (const FcuArea& a : kFcuAreas) {
        QWidget* w = areaWidget(a.name);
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
    QWidget* ap1 = areaWidget("AP1shape");
    mouse(ap1, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    mouse(ap1, QEvent::MouseButtonRelease, Qt::LeftButton, {-40, 5});
    // The wheel, over a knob's widget or over the window at a knob's edge.
    for (const FcuArea& a : kFcuAreas) {
        if (a.wheel != WheelUse::Keys) continue;
        wheel(areaWidget(a.name), {3, 3}, 120);
        expect(a.wheelUp);
        wheel(&window, {a.left + a.width, a.top + a.height}, -120);
        expect(a.wheelDown);
    }
    wheel(&window, {700, 5}, 120); // no knob there

    ASSERT_TRUE(waitFor([&] { return atServer.size() >= expected.size(); }));
    waitFor([] { return false; }, 50);
    EXPECT_EQ(atServer, expected);
}

TEST(FcuAltimeterHost, ReadsAndStepsTheSimulatorsSetting)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/space";
    const auto simOffsets = [&](const QStringList& args) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("A320_SIM_SPACE", QString::fromStdString(file.string()));
        p.setProcessEnvironment(env);
        p.start(SIM_OFFSETS, args);
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput().trimmed().toStdString();
    };
    simOffsets({"create"});
    simOffsets({"set", "0x0330", "u16", "16212"});

    timing::ManualClock clock;
    simlink::SharedSpace sim(file);
    FcuPanel panel(clock, sim);
    clock.advance(2000ms);
    ASSERT_TRUE(panel.AltimeterKnown);
    EXPECT_EQ(panel.AltimeterSetting, 1013.25L);

    const FcuArea& baro = *fcuArea("QNHshape");
    panel.wheel(baro.left, baro.top, 120);
    EXPECT_EQ(simOffsets({"get", "0x0330", "u16"}), "16228");
    panel.wheel(baro.left, baro.top, -120);
    panel.wheel(baro.left, baro.top, -120);
    EXPECT_EQ(simOffsets({"get", "0x0330", "u16"}), "16196");
}
