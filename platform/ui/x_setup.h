#pragma once
// The X11 connection setup as libxcb speaks it for Qt: the cookie it sends,
// taken from the Xauthority file, and what the server answers. An X server
// that answers may still refuse the program (a cookie lost after `sudo`, a
// server started with another) or lack the screen its display names (a
// leftover ":0.1"); Qt then aborts, so the start check asks first.

#include <string>

namespace ui {

// What the X server at the end of `fd`, a stream socket connected to the
// server of display number `display`, answers a setup that asks for screen
// `screen`: empty when it takes the program, and when that cannot be told
// within `waitMs` (a silent server, a cookie only libxcb makes, a reply that
// is not X): Qt is left to find out. Else why not, to follow "the X display
// NAME": "refused the connection: REASON" in the server's words, or "has no
// screen 5 (only screen 0)".
std::string xSetupRefusal(int fd, int display, int screen, int waitMs);

} // namespace ui
