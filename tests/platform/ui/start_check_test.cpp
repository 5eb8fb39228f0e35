#include "platform/ui/start_check.h"
#include "tests/support/scratch_path.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char* const kNames[] = {"QT_QPA_PLATFORM", "DISPLAY",          "WAYLAND_DISPLAY",
                              "WAYLAND_SOCKET",  "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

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

// Stand-ins for X servers and a Wayland compositor, each a socket listening
// where the program looks, and a display where sockets are bound but none
// listens: nothing answers there, and no one else can take it meanwhile.
class StartCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        runtime = testsupport::scratchPath("start-check");
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime);
        held.push_back(boundUnix(runtime.string() + "/wayland-0"));
        ASSERT_EQ(::listen(held.back(), 4), 0);
        // A compositor gone leaves its socket behind.
        ::close(boundUnix(runtime.string() + "/wayland-stale"));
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
                    ASSERT_EQ(::listen(abstract, 4), 0);
                } else if (tcpDisplay.empty()) {
                    tcpDisplay = "127.0.0.1" + name;
                    ASSERT_EQ(::listen(v4, 4), 0);
                } else {
                    deadDisplay = name;
                }
                held.insert(held.end(), {std::exchange(abstract, -1), std::exchange(v4, -1),
                                         std::exchange(v6, -1)});
            }
            for (int fd : {abstract, v4, v6})
                if (fd >= 0) ::close(fd);
        }
        ASSERT_FALSE(unixDisplay.empty() || tcpDisplay.empty() || deadDisplay.empty());
    }
    void TearDown() override
    {
        for (int fd : held)
            if (fd >= 0) ::close(fd);
        std::filesystem::remove_all(runtime);
    }

    std::filesystem::path runtime; // XDG_RUNTIME_DIR, with the compositor's wayland-0
    std::string unixDisplay;       // ":N", on its abstract socket
    std::string tcpDisplay;        // "127.0.0.1:N", on TCP port 6000 + N
    std::string deadDisplay;       // ":N" where nothing answers, socket or port
    std::vector<int> held;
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
        const Environment env(c.env);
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
