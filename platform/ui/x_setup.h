#pragma once
// The X11 connection setup as libxcb speaks it for Qt: the cookie it sends,
// taken from the Xauthority file, and what the server answers. An X server
// that answers may still refuse the program (a cookie lost after `sudo`, a
// server started with another) or lack the screen its display names (a
// leftover ":0.1"), and what answers at a display's address may be no X
// server at all (another service on its port, one that hangs); Qt then
// aborts or waits for ever, so the start check asks first.

#include <string>
#include <string_view>

namespace ui {

// What the peer at the end of `fd`, a stream socket connected where the X
// server of display number `display` listens, answers a setup that asks for
// screen `screen`: empty when it takes the program, and when that cannot be
// told (a cookie only libxcb makes, which the server wants). Else why not, to
// follow "the X display NAME": "refused the connection: REASON" in the
// server's words, "has no screen 5 (only screen 0)", "closed the connection
// before it answered", "answered, but not as an X server", or "took the
// connection but did not answer within 5 s" when the whole reply does not
// come within `waitMs`.
std::string xSetupRefusal(int fd, int display, int screen, int waitMs);

// Its words for a peer that ended the connection unanswered, as an X server
// does while it resets (its last client gone).
inline constexpr std::string_view kClosedUnanswered = "closed the connection before it answered";

// "5 s": `waitMs` as the messages say it.
std::string waitText(int waitMs);

} // namespace ui
