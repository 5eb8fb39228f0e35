// mcdu-terminal: the MCDU screen mirrored from fmgs-server above its keypad,
// and the link that carries the frames in and the keys out.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/link/network_config.h"
#include "clients/mcdu/mcdu_keypad.h"
#include "clients/mcdu/mcdu_window.h"
#include "clients/mcdu/receive_log.h"
#include "platform/text/command_line.h"
#include "platform/text/files.h"
#include "platform/timing/qt_clock.h"
#include "platform/ui/start_check.h"

#include <QApplication>

namespace {

const text::ProgramUsage kUsage{
    "mcdu-terminal",
    "The MCDU screen mirrored from fmgs-server above its keypad; its keys go\n"
    "to the server.",
    clientlink::kNetworkConfigUsage,
    "  configMCDU.cfg   the window layout, written when the program closes\n"
    "  log.txt          what the server sent (its last megabytes; the one before\n"
    "                   is log.txt.1)\n",
    "",
};

} // namespace

int main(int argc, char** argv)
{
    // Runs before the QApplication is made: a start that ends here returns its exit code without
    // one.
    if (const auto done = ui::checkStart(argc, argv, kUsage)) return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName("MCDU");
    const auto home = text::homeFolder(argc, argv);
    timing::QtClock clock;

    mcdu::McduKeypad keypad;
    keypad.McduKeySeq = 0;
    mcdu::McduWindow window(keypad);

    clientlink::ClientLink link(clock, clientlink::ClientProgram::Mcdu, home,
                                text::programName(argc, argv));
    clientlink::LinkWindow linkWindow(link);
    keypad.McduKeySeq = 0;
    // The keypad is made before the link, since the window needs it, so its way out is set only
    // now. The result tells whether the link took the record; the keypad ignores it.
    keypad.setSend([&](std::string_view record) { return link.connection().send(record); });

    mcdu::ReceiveLog log(home);
    link.connection().setOnText([&](std::string_view text) { log.append(text); });
    // The returned flag says whether the screen changed, and the connection uses it to decide on
    // the redraw below.
    link.connection().setPartReader([&](std::string_view part) { return window.readPart(part); });
    link.connection().setOnRedraw([&] { window.redraw(); });
    // The pointer is tested because a link may have no anti-aliasing setting.
    if (auto* aa = link.antiAliasing())
        aa->setOnApply([&](int level) { window.viewer().setAntiAliasing(level); });

    link.setOnRestore([&] {
        const auto& records = link.layout();
        // Record 1 is the MCDU window and record 0 the link window, which also carries the
        // anti-aliasing level.
        window.restoreLayout(records[1]);
        linkWindow.restoreWithAntiAliasing(records[0], records[0].AntiAliasing);
    });

    // Takes the place from the same record 1 that a restore reads and a close fills.
    clientlink::placeOnFirstShow(window, link.layout()[1]);
    window.addMenuItem("Show options", [&] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    window.setOnClose([&] {
        // The callback puts the window's present place into record 1 of the table it is handed, so
        // it must run while the window still exists.
        linkWindow.closeSequence(
            {}, [&](clientlink::LayoutTable& table) { window.fillLayoutRecord(table[1]); });
    });
    clientlink::closeOnStopSignals(window);
    window.show();
    return app.exec();
}
