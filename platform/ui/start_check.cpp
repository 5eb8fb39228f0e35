#include "platform/ui/start_check.h"

#include "platform/ui/x_setup.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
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

// Where nothing answers, a place is unreached; what cannot be told in time,
// or a form of address not judged here, is left to Qt.
struct Reached
{
    bool answers = false; // something may answer there
    int fd = -1;          // connected, when it can be spoken to; closed by its owner
};

// A Unix socket's path; one beginning with '\0' is in the abstract namespace.
Reached reachSocket(std::string_view path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return {};
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return {true};
    const auto size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return {true, fd};
    // A full backlog is a server there, only busy.
    const bool busy = errno == EAGAIN;
    ::close(fd);
    return {busy};
}

bool socketMayAnswer(std::string_view path)
{
    const Reached reached = reachSocket(path);
    if (reached.fd >= 0) ::close(reached.fd);
    return reached.answers;
}

// A host that neither answers nor refuses within this is left to Qt; so is
// an X server that does not answer its setup within it.
constexpr int WaitMs = 3000;

Reached reachTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0)
        return {};
    // The first address that may answer ends the look: a silent one costs
    // its wait once.
    Reached reached;
    for (const addrinfo* a = addresses; a && !reached.answers; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        bool connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        bool silent = false;
        if (!connected && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            const int ready = ::poll(&p, 1, WaitMs);
            silent = ready == 0;
            connected = ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                        error == 0;
        }
        reached.answers = connected || silent;
        if (connected)
            reached.fd = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(addresses);
    return reached;
}

// Why the X server found at `reached` will not do, to follow "the X display
// NAME": "does not answer" when nothing answers there, or its refusal.
std::string judged(const Reached& reached, int display, int screen)
{
    if (!reached.answers) return "does not answer";
    if (reached.fd < 0) return {};
    std::string why = xSetupRefusal(reached.fd, display, screen, WaitMs);
    ::close(reached.fd);
    return why;
}

// Up to five digits as a number, else -1.
int smallNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    return std::atoi(std::string(digits).c_str());
}

// Why the X server of display `name` will not do for Qt, to follow "the X
// display NAME", empty when it may. It is looked for where libxcb looks:
// "[protocol/][host]:number[.screen]"; a Unix socket without a host (or with
// "unix"), else TCP port 6000 + number on the host. One that answers is
// asked, as libxcb asks it, whether it takes the program and has the screen.
std::string xServerRefusal(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return "does not answer";
    if (name.front() == '/') return {}; // a socket's own path
    std::string_view host = name.substr(0, colon);
    std::string_view protocol;
    if (const std::size_t slash = host.find('/'); slash != std::string_view::npos) {
        protocol = host.substr(0, slash);
        host.remove_prefix(slash + 1);
    }
    if (!host.empty() && host.back() == ':') return {}; // DECnet
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::size_t dot = name.find('.', colon);
    const std::string_view number = name.substr(colon + 1, dot - colon - 1);
    const int display = smallNumber(number);
    if (display < 0) return "does not answer";
    // A screen not given as a number is not judged.
    const int screen =
        dot == std::string_view::npos ? 0 : std::max(smallNumber(name.substr(dot + 1)), 0);
    const bool local = protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"));
    if (local) {
        const std::string socket = "/tmp/.X11-unix/X" + std::string(number);
        for (const std::string& path : {'\0' + socket, socket})
            if (const Reached reached = reachSocket(path); reached.answers)
                return judged(reached, display, screen);
        // Without a host libxcb tries this computer's TCP port last.
        if (!protocol.empty() || !host.empty()) return "does not answer";
    } else if (!protocol.empty() && protocol != "tcp" && protocol != "inet" &&
               protocol != "inet6") {
        return {};
    }
    return judged(reachTcp(host.empty() ? "localhost" : std::string(host), 6000 + display), display,
                  screen);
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
    const char* option = optionValue(argc, argv, "display");
    const char* x = option ? option : isSet("DISPLAY") ? std::getenv("DISPLAY") : nullptr;
    if (!x && !wayland) return "neither DISPLAY (X11) nor WAYLAND_DISPLAY is set";
    // A display set but gone (a closed remote session, a virtual display
    // stopped), or one whose X server refuses the program or lacks the screen
    // named (a cookie lost, a leftover ":0.1"), would have Qt abort too. The
    // compositor is looked at first,
    // as Qt does: an X server started on demand beside it is not woken.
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
    const std::string missing = missingDisplay(argc, argv);
    if (missing.empty()) return std::nullopt;
    const std::string program(usage.program);
    std::fprintf(stderr,
                 "%s: %s.\nTo run without a display: QT_QPA_PLATFORM=offscreen %s (or -platform "
                 "offscreen).\n",
                 program.c_str(), missing.c_str(), program.c_str());
    return 1;
}

} // namespace ui
