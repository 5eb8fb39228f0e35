// The MCDU keypad on an offscreen window, linked to a test server on
// loopback: what crosses the wire, byte for byte.

#include "clients/link/server_connection.h"
#include "clients/mcdu/keypad_buttons.h"
#include "common/wire/keywords.h"
#include "platform/net/link_server.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/qt_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace mcdu;
using namespace std::chrono_literals;

namespace {

using testsupport::clientKeywords;
using testsupport::waitFor;

int gArgc = 1;
char gName[] = "mcdu_tests";
char* gArgv[] = {gName, nullptr};

// sendEvent delivers at once and to the given widget, whatever has the focus, so a test chooses
// whether the window or one of its buttons sees the key. The release is sent as well, because a
// button acts on it.
void keyPress(QWidget* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(target, &release);
}

class Keypad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) new QApplication(gArgc, gArgv);
    }
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        // Received data is joined together, since TCP may deliver several records in one read or
        // one record in several.
        server.setOnReceived([this](const QByteArray& r) { atServer += r; });
        window.resize(671, 561);
        window.show();
    }

    // Waits until the server has `bytes`, and a little more for anything extra.
    void expectAtServer(const QByteArray& bytes)
    {
        // The wait ends at the expected length or beyond it, so surplus bytes do not make it time
        // out; the comparison below then shows them.
        EXPECT_TRUE(waitFor([&] { return atServer.size() >= bytes.size(); }));
        // The condition is never true, so this runs the event loop for the full 50 ms and lets an
        // unwanted extra record arrive.
        waitFor([] { return false; }, 50);
        EXPECT_EQ(atServer, bytes);
    }

    net::LinkServer server{clientKeywords()};
    QByteArray atServer;
    timing::ManualClock clock;
    QWidget window;
    McduKeypad keypad;
};

} // namespace

TEST_F(Keypad, PressesAndKeysSendTheirRecordsNumberedInTurn)
{
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Mcdu),
                                      {"127.0.0.1", server.port(), true});
    keypad.setSend([&](std::string_view r) { return link.send(r); });
    KeypadButtons buttons(window, keypad);
    // The link must be up before the first press, because a record that cannot be sent still uses
    // up its number.
    ASSERT_TRUE(waitFor([&] { return link.isConnected() && server.connectionCount() == 1; }));

    buttons.button(McduKey::INIT)->click();
    // A key without an action takes no number either: INIT goes out as 0 and RSK6, the next to
    // send, as 1.
    buttons.button(McduKey::DATA)->click(); // no action
    buttons.button(McduKey::RSK6)->click();
    keyPress(&window, Qt::Key_A);
    keyPress(buttons.button(McduKey::LSK1), Qt::Key_Backspace); // focus on a key
    keyPress(&window, Qt::Key_Slash);
    keyPress(&window, Qt::Key_5, Qt::KeypadModifier);
    keyPress(&window, Qt::Key_A, Qt::ShiftModifier); // no shift state on the wire
    buttons.button(McduKey::DELTA)->click();
    buttons.button(McduKey::FUELPRED)->click();
    // The wire carries key codes of its own and not Qt's: Backspace goes as 8, the slash as 111
    // and the 5 of the number pad as 101. A gives 65 with or without Shift.
    expectAtServer("#MCDUkey@0@INIT#"
                   "#MCDUkey@1@RSK6#"
                   "#MCDUkey@2@KEY@65@fin#"
                   "#MCDUkey@3@KEY@8@fin#"
                   "#MCDUkey@4@KEY@111@fin#"
                   "#MCDUkey@5@KEY@101@fin#"
                   "#MCDUkey@6@KEY@65@fin#"
                   "#MCDUkey@7@DELTA#"
                   "#MCDUkey@8@FUELPRED#");
}

TEST_F(Keypad, NothingGoesWhileDisconnectedButTheNumberRunsOn)
{
    // Settings that wait for the reconnect timer: no link yet.
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Mcdu),
                                      {"127.0.0.1", server.port(), false});
    keypad.setSend([&](std::string_view r) { return link.send(r); });
    KeypadButtons buttons(window, keypad);

    buttons.button(McduKey::LSK1)->click();
    keyPress(&window, Qt::Key_Space); // a key with the window focused
    // Both sends were refused by the link, yet the number has moved from 0 to 2.
    EXPECT_EQ(keypad.McduKeySeq, 2);

    // This is the MCDU's first reconnect tick, which makes the first attempt to connect.
    clock.advance(1000ms);
    ASSERT_TRUE(waitFor([&] { return link.isConnected() && server.connectionCount() == 1; }));
    buttons.button(McduKey::LSK1)->click();
    // The first record to arrive has number 2, and the two made while disconnected do not follow
    // later: they are dropped, not queued.
    expectAtServer("#MCDUkey@2@LSK1#");
}

TEST_F(Keypad, KeyOnAFocusedButtonDoesNotPressIt)
{
    std::vector<std::string> sent;
    // Records are collected directly, without a link; returning true reports them as sent.
    keypad.setSend([&](std::string_view r) {
        sent.emplace_back(r);
        return true;
    });
    KeypadButtons buttons(window, keypad);
    QPushButton* prog = buttons.button(McduKey::PROG);
    EXPECT_EQ(prog->text(), "PROG");
    EXPECT_EQ(prog->geometry(), QRect(168, 401, 75, 25));
    prog->setFocus();
    // Space normally clicks a QPushButton that has the focus. Here it has to leave as key code 32
    // alone, with no PROG record beside it, so the buttons must not handle the key themselves.
    keyPress(prog, Qt::Key_Space);
    EXPECT_EQ(sent, std::vector<std::string>{"#MCDUkey@0@KEY@32@fin#"});
}
