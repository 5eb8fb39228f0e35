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

int boundUnix(const std::string& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.data(), path.size());
    const auto size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
    return boundAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&a), size);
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

// An X server's answer to one client's connection setup: two screens for
// the cookie kCookie, else a refusal in the words Xvfb uses.
void answerSetup(int fd)
{
    std::string request;
    if (!receive(fd, request, 12) || request[0] != 'B') return;
    const std::size_t nameSize = u16At(request, 6), dataSize = u16At(request, 8);
    const std::size_t dataAt = 12 + (nameSize + 3) / 4 * 4;
    if (!receive(fd, request, dataAt + (dataSize + 3) / 4 * 4)) return;
    const std::string name = request.substr(12, nameSize), data = request.substr(dataAt, dataSize);
    std::string reply;
    if (name == "MIT-MAGIC-COOKIE-1" && data == kCookie) {
        reply.assign(32, '\0');
        reply[0] = 1;
        reply[3] = 11;
        reply[7] = 6;  // 24 bytes follow the header
        reply[28] = 2; // screens
    } else {
        const std::string reason =
            name.empty() ? "Authorization required, but no authorization protocol specified\n"
                         : "Invalid MIT-MAGIC-COOKIE-1 key";
        const std::size_t padded = (reason.size() + 3) / 4 * 4;
        reply = {0, static_cast<char>(reason.size()), 0, 11, 0, 0,
                 0, static_cast<char>(padded / 4)};
        reply += reason;
        reply.append(padded - reason.size(), '\0');
    }
    (void)!::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

// Stand-ins for X servers and a Wayland compositor, each a socket listening
// where the program looks; two X servers answer the connection setup, one
// takes connections and never answers, and at one display sockets are bound
// but none listens: nothing answers there, and no one else can take it
// meanwhile.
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
        std::vector<int> answering;
        for (int n = 100; n < 1000 && deadDisplay.empty(); ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket)) continue;
            int abstract = boundUnix('\0' + socket);
            int v4 = boundTcp(AF_INET, 6000 + n);
            int v6 = boundTcp(AF_INET6, 6000 + n);
            const bool noV6 = v6 < 0 && (errno == EADDRNOTAVAIL || errno == EAFNOSUPPORT);
            if (abstract >= 0 && v4 >= 0 && (v6 >= 0 || noV6)) {
                const std::string name = ":" + std::to_string(n);
                if (unixDisplay.empty()) {
                    unixDisplay = name;
                    answering.push_back(abstract);
                } else if (tcpDisplay.empty()) {
                    tcpDisplay = "127.0.0.1" + name;
                    answering.push_back(v4);
                } else if (silentDisplay.empty()) {
                    silentDisplay = name;
                    ASSERT_EQ(::listen(abstract, 4), 0);
                } else {
                    deadDisplay = name;
                }
                held.insert(held.end(), {std::exchange(abstract, -1), std::exchange(v4, -1),
                                         std::exchange(v6, -1)});
            }
            for (int fd : {abstract, v4, v6})
                if (fd >= 0) ::close(fd);
        }
        ASSERT_FALSE(unixDisplay.empty() || tcpDisplay.empty() || silentDisplay.empty() ||
                     deadDisplay.empty());
        for (int fd : answering)
            ASSERT_EQ(::listen(fd, 4), 0);
        ASSERT_EQ(::pipe(stop), 0);
        server = std::thread([this, answering] { serve(answering); });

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
    // Answers the setup of each connection to `listening` until told to stop.
    void serve(const std::vector<int>& listening)
    {
        std::vector<pollfd> polled{{stop[0], POLLIN, 0}};
        for (int fd : listening)
            polled.push_back({fd, POLLIN, 0});
        while (::poll(polled.data(), polled.size(), -1) > 0 && !polled[0].revents)
            for (std::size_t i = 1; i < polled.size(); ++i)
                if (polled[i].revents)
                    if (const int client = ::accept4(polled[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                        client >= 0) {
                        answerSetup(client);
                        ::close(client);
                    }
    }

    std::filesystem::path runtime; // XDG_RUNTIME_DIR, with the compositor's wayland-0
    std::string unixDisplay;       // ":N", on its abstract socket
    std::string tcpDisplay;        // "127.0.0.1:N", on TCP port 6000 + N
    std::string silentDisplay;     // ":N", taking connections and never answering
    std::string deadDisplay;       // ":N" where nothing answers, socket or port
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
    const Case cases[] = {
        {{}, {}, unset},
        {{{"DISPLAY", ""}}, {}, unset},
        {{{"XDG_SESSION_TYPE", "x11"}}, {}, unset},
        {{}, {"--home", "DIR"}, unset},
        // X11: a Unix socket without a host, else the host's TCP port.
        {{{"DISPLAY", unixDisplay}}, {}, ""},
        {{{"DISPLAY", "unix" + unixDisplay + ".0"}}, {}, ""},
        {{{"DISPLAY", tcpDisplay}}, {}, ""},
        {{{"DISPLAY", dead}}, {}, deadX},
        {{{"DISPLAY", dead + ".0"}}, {}, "the X display " + dead + ".0 (DISPLAY) does not answer"},
        {{{"DISPLAY", "localhost" + dead}},
         {},
         "the X display localhost" + dead + " (DISPLAY) does not answer"},
        {{{"DISPLAY", "no-display"}}, {}, "the X display no-display (DISPLAY) does not answer"},
        {{}, {"-display", unixDisplay}, ""},
        {{{"DISPLAY", unixDisplay}},
         {"-display", dead},
         "the X display " + dead + " (-display) does not answer"},
        // An X server that answers must take the cookie of the Xauthority file
        // (XAUTHORITY, else ~/.Xauthority) and have the screen named; one
        // that does not answer the setup is left to Qt.
        {{{"DISPLAY", unixDisplay + ".1"}}, {}, ""},
        {{{"DISPLAY", unixDisplay + ".2"}},
         {},
         ux + ".2 (DISPLAY) has no screen 2 (screens 0 to 1)"},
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
        {{{"DISPLAY", silentDisplay}}, {}, ""},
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
