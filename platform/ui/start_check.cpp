#include "platform/ui/start_check.h"

#include "platform/text/printable_log.h"
#include "platform/ui/x_setup.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The value of Qt's option `name` (without its dash), the last given as Qt
// takes it; nullptr when it is not given with a value.
const char* optionValue(int argc, char** argv, std::string_view name)
{
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (text::qtOptionName(argv[i]) == name) value = argv[i + 1];
    return value;
}

using Clock = std::chrono::steady_clock;

// How a place where a server may listen was found.
enum class Reach {
    Nothing,   // no one listens there
    Unknown,   // not to be told here: left to Qt
    Silent,    // no one takes the connection in time (a full backlog, a
               // host that drops it), where Qt's own connect would wait
    Connected, // in `fd`, closed by its owner
};

struct Reached
{
    Reach reach = Reach::Nothing;
    int fd = -1;
};

// A Unix socket's path; one beginning with '\0' is in the abstract
// namespace. A server whose backlog is full is tried again until `deadline`.
Reached reachSocket(std::string_view path, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return {};
    std::memcpy(address.sun_path, path.data(), path.size());
    const auto size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return {Reach::Unknown};
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0)
            return {Reach::Connected, fd};
        const bool busy = errno == EAGAIN;
        ::close(fd);
        if (!busy) return {};
        if (Clock::now() >= deadline) return {Reach::Silent};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Whether something may answer at `path` now: a busy server does.
bool socketMayAnswer(std::string_view path)
{
    const Reached reached = reachSocket(path, Clock::now());
    if (reached.fd >= 0) ::close(reached.fd);
    return reached.reach != Reach::Nothing;
}

// How long a server may take to take the connection, and then to answer its
// setup: past it Qt would seem to hang.
constexpr int WaitMs = 5000;

// TCP `port` on `host`, each address in turn as libxcb tries them; a host
// in brackets is an IPv6 address.
Reached reachTcp(std::string host, std::uint16_t port, Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (host.size() > 1 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        hints.ai_flags |= AI_NUMERICHOST;
        hints.ai_family = AF_INET6;
    }
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0)
        return {};
    // libxcb's connect to an address that neither takes nor refuses waits
    // for the system's own time-out, minutes, before it tries the next.
    Reached reached;
    for (const addrinfo* a = addresses; a && reached.reach == Reach::Nothing; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        bool connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
            if (ready == 0) reached.reach = Reach::Silent;
            connected = ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                        error == 0;
        }
        if (connected)
            reached = {Reach::Connected, fd};
        else
            ::close(fd);
    }
    ::freeaddrinfo(addresses);
    return reached;
}

// The check's own connection to an X server that takes the program. An X
// server with no other client resets when its last client goes, and one
// resetting as Qt connects refuses Qt, which then aborts: the check's
// connection is kept until Qt holds its own, the application's event loop
// running. One at a time: a later check's replaces it.
int heldConnection = -1;

void holdUntilQtConnects(int fd)
{
    if (heldConnection >= 0) ::close(heldConnection);
    heldConnection = fd;
}

void releaseOnceRunning()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { holdUntilQtConnects(-1); });
}

} // namespace

// Run as the application is made, whoever makes it.
Q_COREAPP_STARTUP_FUNCTION(releaseOnceRunning)

namespace {

// Why the X server looked for at `reached` will not do, to follow "the X
// display NAME".
std::string judged(const Reached& reached, int display, int screen)
{
    switch (reached.reach) {
    case Reach::Nothing:
        return "does not answer";
    case Reach::Unknown:
        return {};
    case Reach::Silent:
        return "did not take the connection within " + waitText(WaitMs);
    case Reach::Connected:
        break;
    }
    std::string why = xSetupRefusal(reached.fd, display, screen, WaitMs);
    if (why.empty())
        holdUntilQtConnects(reached.fd);
    else
        ::close(reached.fd);
    return why;
}

// An X display name as libxcb 1.15 reads it: "[protocol/][host]:number
// [.screen]", the protocol up to the last '/', the host up to the last ':',
// and each number as strtoul reads it (blanks, a sign and leading zeros
// taken) kept in an int. ":0096.0" is display 96; ":96.", ":96.x" and a
// socket's path are no names (later versions read a path).
struct XDisplayName
{
    std::optional<std::string_view> protocol;
    std::string_view host;
    int display = 0;
    int screen = 0;
};

// The number at the start of `text`, and in `rest` what follows it.
std::optional<int> leadingNumber(std::string_view text, std::string_view& rest)
{
    const std::string digits(text);
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 10);
    if (end == digits.c_str()) return std::nullopt;
    rest = text.substr(static_cast<std::size_t>(end - digits.c_str()));
    return static_cast<int>(value);
}

std::optional<XDisplayName> parsedXName(std::string_view name)
{
    XDisplayName x;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        x.protocol = name.substr(0, slash);
        name.remove_prefix(slash + 1);
    }
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    x.host = name.substr(0, colon);
    std::string_view rest;
    const auto display = leadingNumber(name.substr(colon + 1), rest);
    if (!display) return std::nullopt;
    x.display = *display;
    if (rest.empty()) return x;
    const auto screen = rest.front() == '.' ? leadingNumber(rest.substr(1), rest) : std::nullopt;
    if (!screen || !rest.empty()) return std::nullopt;
    x.screen = *screen;
    return x;
}

// Why the X server of display `name` will not do for Qt, to follow "the X
// display NAME", empty when it may. It is looked for where libxcb looks: a
// Unix socket without a host (or with "unix"), its abstract name first, else
// TCP port 6000 + number on the host. One that answers is asked, as libxcb
// asks it, whether it takes the program and has the screen.
std::string xServerRefusal(std::string_view name)
{
    const auto x = parsedXName(name);
    if (!x) return "is not an X display name ([protocol/][host]:number[.screen])";
    const bool unixProtocol = x->protocol == "unix";
    const bool tcpHost = !unixProtocol && !x->host.empty() && x->host != "unix";
    if (x->protocol && !unixProtocol) {
        const std::string protocol(*x->protocol);
        if (protocol != "tcp" && protocol != "inet" && protocol != "inet6")
            return "names an unknown protocol \"" + protocol + "\" (unix, tcp, inet or inet6)";
        if (!tcpHost) return "names no host for " + protocol;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(WaitMs);
    const auto attempt = [&]() -> std::string {
        if (!tcpHost) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(x->display);
            for (const std::string& path : {'\0' + socket, socket})
                if (const Reached reached = reachSocket(path, deadline);
                    reached.reach != Reach::Nothing)
                    return judged(reached, x->display, x->screen);
            // Without a host libxcb tries this computer's TCP port last.
            if (x->protocol || !x->host.empty()) return "does not answer";
        }
        const auto port = static_cast<std::uint16_t>(6000u + static_cast<unsigned>(x->display));
        return judged(reachTcp(tcpHost ? std::string(x->host) : "localhost", port, deadline),
                      x->display, x->screen);
    };
    // An X server resetting, its last client just gone (a program of the
    // suite that ended a moment ago), takes a connection and ends it
    // unanswered; it answers again once reset.
    for (;;) {
        std::string why = attempt();
        if (why != kClosedUnanswered || Clock::now() >= deadline) return why;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The Wayland compositor, where libwayland looks for it; empty when it
// answers (or may), else why it was not reached.
std::string unreachedCompositor()
{
    if (isSet("WAYLAND_SOCKET")) return {}; // a socket handed over, not looked at
    const bool named = isSet("WAYLAND_DISPLAY");
    const std::string name = named ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
    const std::string which = "the Wayland compositor " + name + " (" +
                              (named ? "WAYLAND_DISPLAY" : "a Wayland session's default") + ")";
    std::string path = name;
    if (name.front() != '/') {
        if (!isSet("XDG_RUNTIME_DIR"))
            return which + " cannot be found: XDG_RUNTIME_DIR is not set";
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + name;
    }
    if (socketMayAnswer(path)) return {};
    return which + " does not answer at " + path;
}

// Why Qt, left to choose its platform, would find no display; empty when it
// may find one.
std::string unreachedDisplay(int argc, char** argv)
{
    // Qt turns to Wayland in a Wayland session even without WAYLAND_DISPLAY
    // (its compositor's default socket), and to X11 when Wayland fails.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        isSet("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
    // An empty -display leaves the name to DISPLAY, as Xlib does.
    const char* option = optionValue(argc, argv, "display");
    if (option && !*option) option = nullptr;
    const char* x = option ? option : isSet("DISPLAY") ? std::getenv("DISPLAY") : nullptr;
    if (!x && !wayland) return "neither DISPLAY (X11) nor WAYLAND_DISPLAY is set";
    // A display set but gone (a closed remote session, a virtual display
    // stopped), a name libxcb does not read, one whose X server refuses the
    // program or lacks the screen named (a cookie lost, a leftover ":0.1"), or
    // whose address holds no X server, would have Qt abort or hang too. The
    // compositor is looked at first, as Qt does: an X server started on
    // demand beside it is not woken.
    std::string compositor;
    if (wayland) {
        compositor = unreachedCompositor();
        if (compositor.empty()) return {};
    }
    if (!x) return compositor;
    const std::string refusal = xServerRefusal(x);
    if (refusal.empty()) return {};
    const std::string unusable = "the X display " + std::string(x) + " (" +
                                 (option ? "-display" : "DISPLAY") + ") " + refusal;
    return compositor.empty() ? unusable : unusable + "; " + compositor;
}

} // namespace

std::string missingDisplay(int argc, char** argv)
{
    if (isSet("QT_QPA_PLATFORM") || optionValue(argc, argv, "platform")) return {};
    const std::string why = unreachedDisplay(argc, argv);
    return why.empty() ? why : "no display to open the windows on: " + why;
}

std::optional<int> checkStart(int argc, char** argv, const text::ProgramUsage& usage)
{
    if (const auto done = text::checkCommandLine(argc, argv, usage)) return done;
    if (const auto done = text::makeHome(argc, argv, usage)) return done;
    // One line, whatever a server's reason or a display's name holds.
    const std::string missing =
        text::printableLogText(QString::fromStdString(missingDisplay(argc, argv))).toStdString();
    if (missing.empty()) return std::nullopt;
    const std::string program(usage.program);
    std::fprintf(stderr,
                 "%s: %s.\nTo run without a display: QT_QPA_PLATFORM=offscreen %s (or -platform "
                 "offscreen).\n",
                 program.c_str(), missing.c_str(), program.c_str());
    return 1;
}

} // namespace ui
