#pragma once
// What a program with windows checks before its application is made: its
// command line, then that Qt will find a display to open the windows on.
// Without one, with one named but gone or misspelt, with an X server that will
// not take the program, or with something else at its address, Qt aborts with
// its own words or hangs; the program says instead that there is no display,
// and how to run without one.

#include "platform/text/command_line.h"

#include <optional>
#include <string>

namespace ui {

// Why Qt would find no display, empty when it may find one. Only Qt's own
// choice is judged, as it makes it on Linux: X11 (xcb) needs DISPLAY or
// -display naming a display as libxcb reads the name, Wayland WAYLAND_DISPLAY
// or a Wayland session, and one of them answering where its library connects
// (the X server's socket or TCP port, the compositor's socket); an X server
// must also answer as one within a few seconds, take the program's cookie and
// have the screen named (x_setup.h). A platform chosen (QT_QPA_PLATFORM,
// -platform) is the user's, and left to Qt.
std::string missingDisplay(int argc, char** argv);

// text::checkCommandLine, the home folder (text::makeHome), then the display:
// the exit status when the program ends here (help, a bad argument, 2 for a
// home that cannot be made, or 1 for no display, said on standard error),
// else nullopt.
std::optional<int> checkStart(int argc, char** argv, const text::ProgramUsage& usage);

} // namespace ui
