// mcdu-terminal: the MCDU keypad and the link to fmgs-server. The screen
// joins the keypad in the same window.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/mcdu/keypad_buttons.h"
#include "clients/mcdu/mcdu_keypad.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/display_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("MCDU");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;

    ui::DisplayWindow window(ui::DisplayWindow::CloseAction::EndProgram);
    window.setWindowTitle("MCDU");
    window.resize(671, 561);
    mcdu::McduKeypad keypad;
    mcdu::KeypadButtons buttons(window, keypad);

    clientlink::ClientLink link(clock, clientlink::ClientProgram::Mcdu, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    keypad.McduKeySeq = 0;
    keypad.setSend([&](std::string_view record) { return link.connection().send(record); });

    clientlink::placeOnFirstShow(window, link.layout()[1]);
    window.addMenuItem("Show options", [&] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    window.setOnClose([&] { link.connection().close(); });
    window.show();
    return app.exec();
}
