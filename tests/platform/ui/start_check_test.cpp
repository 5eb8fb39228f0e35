#include "platform/ui/start_check.h"
#include "tests/support/scratch_path.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char* const kNames[] = {
    "QT_QPA_PLATFORM",  "DISPLAY",         "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
    "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR", "XAUTHORITY",      "HOME"};

// The display's variables set as given for a scope, put back after.
class Environment
{
public:
    explicit Environment(const std::map<std::string, std::string>& set)
    {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto it = set.find(name);
            if (it == set.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A stream socket bound to `address` (of `size` bytes), not yet listening:
// a connection there is refused. -1 when it cannot be bound there.
int boundAt(int family, const sockaddr* address, socklen_t size)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, address, size) == 0) return fd;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
}

// A Unix socket's address; one beginning with '\0' is abstract.
std::pair<sockaddr_un, socklen_t> unixAddress(const std::string& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.data(), path.size());
    return {a, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                      (path[0] ? 1 : 0))};
}

int boundUnix(const std::string& path)
{
    const auto [a, size] = unixAddress(path);
    return boundAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&a), size);
}

int connectUnix(int fd, const std::string& path)
{
    const auto [a, size] = unixAddress(path);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), size);
}

int boundTcp(int family, int port)
{
    sockaddr_storage s{};
    if (family == AF_INET) {
        auto& a = reinterpret_cast<sockaddr_in&>(s);
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    } else {
        auto& a = reinterpret_cast<sockaddr_in6&>(s);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(static_cast<std::uint16_t>(port));
        a.sin6_addr = in6addr_loopback;
    }
    return boundAt(family, reinterpret_cast<const sockaddr*>(&s), sizeof s);
}

// The cookie the stand-in X servers take.
const std::string kCookie = "0123456789abcdef";

// One entry of an Xauthority file: family, then counted address, display
// number, cookie name and cookie, lengths most significant byte first.
std::string authEntry(std::uint16_t family, std::string_view address, std::string_view number,
                      std::string_view name, std::string_view data)
{
    std::string out;
    const auto u16 = [&out](std::size_t v) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xff);
    };
    u16(family);
    for (std::string_view part : {address, number, name, data}) {
        u16(part.size());
        out += part;
    }
    return out;
}

bool receive(int fd, std::string& got, std::size_t want)
{
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        char chunk[256];
        if (::poll(&p, 1, 10000) <= 0) return false;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

std::size_t u16At(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// What a stand-in at an X display's address does with a connection.
enum class Peer {
    XServer, // answers the setup: two screens for the cookie kCookie, else a
             // refusal in the words Xvfb uses
    Closes,  // closes it unanswered
    NotX,    // greets as another service does, and closes
    OtherX,  // refuses in another protocol's version
    ShortX,  // takes the program with a setup too short for its two screens
};

std::string failed(std::string_view reason, int major)
{
    const std::size_t padded = (reason.size() + 3) / 4 * 4;
    std::string reply = {0, static_cast<char>(reason.size()), 0, static_cast<char>(major), 0, 0,
                         0, static_cast<char>(padded / 4)};
    reply += reason;
    reply.append(padded - reason.size(), '\0');
    return reply;
}

// A Success reply of protocol 11.0 with `screens` screens of no depth, as
// Xlib reads it, or only its first 32 bytes.
std::string succeeded(int screens, bool whole)
{
    std::string reply(whole ? 40 + 40 * screens : 32, '\0');
    reply[0] = 1;
    reply[3] = 11;
    reply[7] = static_cast<char>((reply.size() - 8) / 4);
    reply[18] = 0x1f; // resource ids
    reply[28] = static_cast<char>(screens);
    return reply;
}

void answer(int fd, Peer peer)
{
    if (peer == Peer::Closes) return;
    if (peer == Peer::NotX) {
        const std::string_view banner = "SSH-2.0-OpenSSH_9.2p1\r\n";
        (void)!::send(fd, banner.data(), banner.size(), MSG_NOSIGNAL);
        return;
    }
    std::string request;
    if (!receive(fd, request, 12) || request[0] != 'B') return;
    const std::size_t nameSize = u16At(request, 6), dataSize = u16At(request, 8);
    const std::size_t dataAt = 12 + (nameSize + 3) / 4 * 4;
    if (!receive(fd, request, dataAt + (dataSize + 3) / 4 * 4)) return;
    const std::string name = request.substr(12, nameSize), data = request.substr(dataAt, dataSize);
    std::string reply;
    if (peer == Peer::OtherX)
        reply = failed("Protocol version mismatch", 10);
    else if (peer == Peer::ShortX)
        reply = succeeded(2, false);
    else if (name == "MIT-MAGIC-COOKIE-1" && data == kCookie)
        reply = succeeded(2, true);
    else
        reply = failed(name.empty()
                           ? "Authorization required, but no authorization protocol specified\n"
                           : "Invalid MIT-MAGIC-COOKIE-1 key",
                       11);
    (void)!::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

// Stand-ins for X servers and a Wayland compositor, each a socket listening
// where the program looks; two X servers answer the connection setup, other
// peers answer it otherwise (Peer), one takes connections and never answers,
// one's backlog is full, and at one display sockets are bound but none
// listens: nothing answers there, and no one else can take it meanwhile.
class StartCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        runtime = testsupport::scratchPath("start-check");
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime / "home");
        held.push_back(boundUnix(runtime.string() + "/wayland-0"));
        ASSERT_EQ(::listen(held.back(), 4), 0);
        // A compositor gone leaves its socket behind.
        ::close(boundUnix(runtime.string() + "/wayland-stale"));
        // Display numbers whose socket and ports are free, held bound so
        // that no one else takes them meanwhile.
        struct Free
        {
            std::string name;
            int abstract, v4, v6;
        };
        std::vector<Free> free;
        for (int n = 100; n < 1000 && free.size() < 9; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket)) continue;
            int abstract = boundUnix('\0' + socket);
            int v4 = boundTcp(AF_INET, 6000 + n);
            int v6 = boundTcp(AF_INET6, 6000 + n);
            const bool noV6 = v6 < 0 && (errno == EADDRNOTAVAIL || errno == EAFNOSUPPORT);
            if (abstract >= 0 && v4 >= 0 && (v6 >= 0 || noV6)) {
                free.push_back({":" + std::to_string(n), abstract, v4, v6});
                held.insert(held.end(), {std::exchange(abstract, -1), std::exchange(v4, -1),
                                         std::exchange(v6, -1)});
            }
            for (int fd : {abstract, v4, v6})
                if (fd >= 0) ::close(fd);
        }
        ASSERT_EQ(free.size(), 9u);
        std::vector<std::pair<int, Peer>> served = {{free[0].abstract, Peer::XServer},
                                                    {free[1].v4, Peer::XServer}};
        unixDisplay = free[0].name;
        tcpDisplay = "127.0.0.1" + free[1].name;
        silentDisplay = free[2].name;
        ASSERT_EQ(::listen(free[2].abstract, 4), 0);
        // A backlog filled by connections never taken.
        busyDisplay = free[3].name;
        ASSERT_EQ(::listen(free[3].abstract, 0), 0);
        const std::string busySocket = '\0' + ("/tmp/.X11-unix/X" + busyDisplay.substr(1));
        for (int tries = 0; tries < 16; ++tries) {
            held.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (connectUnix(held.back(), busySocket) != 0) {
                ASSERT_EQ(errno, EAGAIN);
                break;
            }
        }
        deadDisplay = free[4].name;
        const Peer others[] = {Peer::Closes, Peer::NotX, Peer::OtherX, Peer::ShortX};
        for (std::size_t i = 0; i < std::size(others); ++i) {
            peerDisplay[others[i]] = free[5 + i].name;
            served.push_back({free[5 + i].abstract, others[i]});
        }
        for (const auto& [fd, peer] : served)
            ASSERT_EQ(::listen(fd, 4), 0);
        ASSERT_EQ(::pipe(stop), 0);
        server = std::thread([this, served] { serve(served); });

        // Cookie files. A loopback or Unix socket's cookie is filed under
        // this computer's name (family 256), a display's under its number.
        char host[256] = {};
        ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
        const auto number = [](const std::string& display) {
            return display.substr(display.rfind(':') + 1);
        };
        const std::string magic = "MIT-MAGIC-COOKIE-1";
        const std::string unixCookie = authEntry(256, host, number(unixDisplay), magic, kCookie);
        const std::string tcpCookie = authEntry(256, host, number(tcpDisplay), magic, kCookie);
        const std::map<std::string, std::string> files = {
            {"home/.Xauthority", unixCookie + tcpCookie},
            {"other-display", authEntry(256, host, "7", magic, kCookie)},
            {"other-host", authEntry(256, "elsewhere", number(unixDisplay), magic, kCookie)},
            {"any", authEntry(65535, "", "", magic, kCookie)},
            {"wrong-first", authEntry(256, host, "", magic, "not it") + unixCookie},
            {"xdm-first", authEntry(256, host, "", "XDM-AUTHORIZATION-1", "x") + unixCookie},
            {"cut-short", unixCookie.substr(0, unixCookie.size() - 1)},
        };
        for (const auto& [name, bytes] : files)
            std::ofstream(runtime / name, std::ios::binary) << bytes;
    }
    void TearDown() override
    {
        if (server.joinable()) {
            (void)!::write(stop[1], "x", 1);
            server.join();
        }
        for (int fd : held)
            if (fd >= 0) ::close(fd);
        for (int fd : stop)
            if (fd >= 0) ::close(fd);
        std::filesystem::remove_all(runtime);
    }
    // Does with each connection to a socket of `served` what its peer does,
    // until told to stop.
    void serve(const std::vector<std::pair<int, Peer>>& served)
    {
        std::vector<pollfd> polled{{stop[0], POLLIN, 0}};
        for (const auto& [fd, peer] : served)
            polled.push_back({fd, POLLIN, 0});
        while (::poll(polled.data(), polled.size(), -1) > 0 && !polled[0].revents)
            for (std::size_t i = 1; i < polled.size(); ++i)
                if (polled[i].revents)
                    if (const int client = ::accept4(polled[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                        client >= 0) {
                        answer(client, served[i - 1].second);
                        ::close(client);
                    }
    }

    std::filesystem::path runtime;           // XDG_RUNTIME_DIR, with the compositor's wayland-0
    std::string unixDisplay;                 // ":N", on its abstract socket
    std::string tcpDisplay;                  // "127.0.0.1:N", on TCP port 6000 + N
    std::string silentDisplay;               // ":N", taking connections and never answering
    std::string busyDisplay;                 // ":N", its backlog full
    std::map<Peer, std::string> peerDisplay; // ":N" of each other peer, on its abstract socket
    std::string deadDisplay;                 // ":N" where nothing answers, socket or port
    std::vector<int> held;
    int stop[2] = {-1, -1};
    std::thread server;
};

} // namespace

// Qt is left to run wherever it may find a display or was told where to run;
// only its own choice without a display that answers is refused, naming what
// did not answer.
TEST_F(StartCheck, RefusesOnlyWhereQtWouldFindNoDisplay)
{
    struct Case
    {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        std::string said; // after "no display to open the windows on: "; empty: not refused
    };
    const std::string dir = runtime.string();
    const std::string dead = deadDisplay;
    const std::string unset = "neither DISPLAY (X11) nor WAYLAND_DISPLAY is set";
    const std::string deadX = "the X display " + dead + " (DISPLAY) does not answer";
    const std::string ux = "the X display " + unixDisplay;
    const std::string noCookie = ux + " (DISPLAY) refused the connection: Authorization required, "
                                      "but no authorization protocol specified";
    const std::string unixNumber = unixDisplay.substr(1);
    const std::string tcpNumber = tcpDisplay.substr(tcpDisplay.rfind(':') + 1);
    const auto said = [](const std::string& display, const std::string& what) {
        return "the X display " + display + " (DISPLAY) " + what;
    };
    const std::string noName = "is not an X display name ([protocol/][host]:number[.screen])";
    const std::string notX = "answered, but not as an X server";
    const Case cases[] = {
        {{}, {}, unset},
        {{{"DISPLAY", ""}}, {}, unset},
        {{{"XDG_SESSION_TYPE", "x11"}}, {}, unset},
        {{}, {"--home", "/tmp"}, unset},
        // X11: a Unix socket without a host, else the host's TCP port.
        {{{"DISPLAY", unixDisplay}}, {}, ""},
        {{{"DISPLAY", "unix" + unixDisplay + ".0"}}, {}, ""},
        {{{"DISPLAY", tcpDisplay}}, {}, ""},
        {{{"DISPLAY", dead}}, {}, deadX},
        {{{"DISPLAY", dead + ".0"}}, {}, "the X display " + dead + ".0 (DISPLAY) does not answer"},
        {{{"DISPLAY", "localhost" + dead}},
         {},
         "the X display localhost" + dead + " (DISPLAY) does not answer"},
        {{}, {"-display", unixDisplay}, ""},
        {{{"DISPLAY", unixDisplay}}, {"-display", ""}, ""},
        {{{"DISPLAY", unixDisplay}},
         {"-display", dead},
         "the X display " + dead + " (-display) does not answer"},
        // Names as libxcb reads them: "[protocol/][host]:number[.screen]",
        // each number as strtoul reads it.
        {{{"DISPLAY", ":0" + unixNumber + ".0"}}, {}, ""},
        {{{"DISPLAY", ":000" + unixNumber}}, {}, ""},
        {{{"DISPLAY", ": +" + unixNumber}}, {}, ""},
        {{{"DISPLAY", unixDisplay + ".01"}}, {}, ""},
        {{{"DISPLAY", "unix/" + unixDisplay}}, {}, ""},
        {{{"DISPLAY", "127.0.0.1:00" + tcpNumber}}, {}, ""},
        {{{"DISPLAY", "inet/" + tcpDisplay}}, {}, ""},
        {{{"DISPLAY", "no-display"}}, {}, said("no-display", noName)},
        {{{"DISPLAY", "/tmp/.X11-unix/X" + unixNumber}},
         {},
         said("/tmp/.X11-unix/X" + unixNumber, noName)},
        {{{"DISPLAY", unixDisplay + "."}}, {}, said(unixDisplay + ".", noName)},
        {{{"DISPLAY", unixDisplay + ".x"}}, {}, said(unixDisplay + ".x", noName)},
        {{{"DISPLAY", unixDisplay + ".0 "}}, {}, said(unixDisplay + ".0 ", noName)},
        {{{"DISPLAY", "tcp/" + unixDisplay}},
         {},
         said("tcp/" + unixDisplay, "names no host for tcp")},
        {{{"DISPLAY", "a/b/" + tcpDisplay}},
         {},
         said("a/b/" + tcpDisplay, "names an unknown protocol \"a/b\" (unix, tcp, inet or inet6)")},
        // An X server that answers must take the cookie of the Xauthority file
        // (XAUTHORITY, else ~/.Xauthority) and have the screen named.
        {{{"DISPLAY", unixDisplay + ".1"}}, {}, ""},
        {{{"DISPLAY", unixDisplay + ".2"}},
         {},
         ux + ".2 (DISPLAY) has no screen 2 (screens 0 to 1)"},
        {{{"DISPLAY", unixDisplay + ".100000"}},
         {},
         ux + ".100000 (DISPLAY) has no screen 100000 (screens 0 to 1)"},
        {{{"DISPLAY", unixDisplay + ".-1"}},
         {},
         ux + ".-1 (DISPLAY) has no screen -1 (screens 0 to 1)"},
        {{{"DISPLAY", unixDisplay}},
         {"-display", tcpDisplay + ".5"},
         "the X display " + tcpDisplay + ".5 (-display) has no screen 5 (screens 0 to 1)"},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", "/dev/null"}}, {}, noCookie},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", dir + "/other-display"}}, {}, noCookie},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", dir + "/other-host"}}, {}, noCookie},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", dir + "/cut-short"}}, {}, noCookie},
        {{{"DISPLAY", unixDisplay}, {"HOME", dir + "/none"}}, {}, noCookie},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", dir + "/any"}}, {}, ""},
        {{{"DISPLAY", tcpDisplay}, {"XAUTHORITY", dir + "/any"}}, {}, ""},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", dir + "/wrong-first"}},
         {},
         ux + " (DISPLAY) refused the connection: Invalid MIT-MAGIC-COOKIE-1 key"},
        {{{"DISPLAY", unixDisplay}, {"XAUTHORITY", dir + "/xdm-first"}}, {}, ""},
        // What answers at a display's address must be an X server, and
        // answer within 5 s.
        {{{"DISPLAY", peerDisplay[Peer::Closes]}},
         {},
         said(peerDisplay[Peer::Closes], "closed the connection before it answered")},
        {{{"DISPLAY", peerDisplay[Peer::NotX]}}, {}, said(peerDisplay[Peer::NotX], notX)},
        {{{"DISPLAY", peerDisplay[Peer::OtherX]}}, {}, said(peerDisplay[Peer::OtherX], notX)},
        {{{"DISPLAY", peerDisplay[Peer::ShortX]}}, {}, said(peerDisplay[Peer::ShortX], notX)},
        {{{"DISPLAY", silentDisplay}},
         {},
         said(silentDisplay, "took the connection but did not answer within 5 s")},
        {{{"DISPLAY", busyDisplay}},
         {},
         said(busyDisplay, "did not take the connection within 5 s")},
        // Wayland: the compositor's socket in XDG_RUNTIME_DIR, or as named.
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", dir}}, {}, ""},
        {{{"WAYLAND_DISPLAY", dir + "/wayland-0"}}, {}, ""},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", dir}}, {}, ""},
        {{{"WAYLAND_SOCKET", "3"}, {"WAYLAND_DISPLAY", "wayland-9"}}, {}, ""},
        {{{"WAYLAND_DISPLAY", "wayland-stale"}, {"XDG_RUNTIME_DIR", dir}},
         {},
         "the Wayland compositor wayland-stale (WAYLAND_DISPLAY) does not answer at " + dir +
             "/wayland-stale"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}},
         {},
         "the Wayland compositor wayland-0 (WAYLAND_DISPLAY) cannot be found: XDG_RUNTIME_DIR "
         "is not set"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", dir + "/none"}},
         {},
         "the Wayland compositor wayland-0 (a Wayland session's default) does not answer at " +
             dir + "/none/wayland-0"},
        // Either answering will do: Qt tries Wayland, then X11.
        {{{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", dir}, {"DISPLAY", unixDisplay}},
         {},
         ""},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", dir}, {"DISPLAY", dead}}, {}, ""},
        {{{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", dir}, {"DISPLAY", dead}},
         {},
         deadX + "; the Wayland compositor wayland-9 (WAYLAND_DISPLAY) does not answer at " + dir +
             "/wayland-9"},
        // A platform chosen is the user's.
        {{{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", dead}}, {}, ""},
        {{{"QT_QPA_PLATFORM", "vnc"}}, {}, ""},
        {{{"DISPLAY", dead}}, {"-platform", "offscreen"}, ""},
        {{}, {"--platform", "minimal"}, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.env)
            shown += name + "=" + value + " ";
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        // Cookies for the X servers that answer, unless a case says where.
        auto set = c.env;
        set.emplace("HOME", dir + "/home");
        const Environment env(set);
        std::vector<std::string> texts{"nd-display"};
        texts.insert(texts.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& t : texts)
            argv.push_back(t.data());
        argv.push_back(nullptr);
        const text::ProgramUsage usage{"nd-display", "The display.", "", "", ""};
        testing::internal::CaptureStderr();
        const auto status = ui::checkStart(int(texts.size()), argv.data(), usage);
        const std::string err = testing::internal::GetCapturedStderr();
        const bool refused = !c.said.empty();
        EXPECT_EQ(status, refused ? std::optional<int>(1) : std::nullopt);
        if (refused)
            EXPECT_EQ(err, "nd-display: no display to open the windows on: " + c.said +
                               ".\nTo run without a display: QT_QPA_PLATFORM=offscreen "
                               "nd-display (or -platform offscreen).\n");
        else
            EXPECT_EQ(err, "");
    }
}
