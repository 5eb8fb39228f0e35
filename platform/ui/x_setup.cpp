#include "platform/ui/x_setup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace ui {

namespace {

// The address families of the Xauthority file.
constexpr std::uint16_t kFamilyInternet = 0;
constexpr std::uint16_t kFamilyInternet6 = 6;
constexpr std::uint16_t kFamilyLocal = 256;
constexpr std::uint16_t kFamilyWild = 65535;

constexpr std::string_view kMagicCookie = "MIT-MAGIC-COOKIE-1";
// Preferred by libxcb, and made from the time and the connection's address:
// a server that holds one is left to Qt.
constexpr std::string_view kXdmAuthorization = "XDM-AUTHORIZATION-1";

struct AuthEntry
{
    std::uint16_t family = 0;
    std::string address, number, name, data;
};

// XAUTHORITY, else ~/.Xauthority; empty when neither can be named.
std::string authorityFile()
{
    if (const char* file = std::getenv("XAUTHORITY")) return file;
    const char* home = std::getenv("HOME");
    if (!home) return {};
    return std::string(home) + (std::string_view(home) == "/" ? "" : "/") + ".Xauthority";
}

// The family and address the cookie is looked up by: this computer's name
// for a Unix socket or the loopback address, else the server's address.
bool peerOf(int fd, std::uint16_t& family, std::string& address)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
    family = kFamilyLocal;
    if (peer.ss_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        const char* bytes = reinterpret_cast<const char*>(a.s6_addr);
        if (IN6_IS_ADDR_V4MAPPED(&a)) {
            if (std::string_view(bytes + 12, 4) != std::string_view("\x7f\0\0\x01", 4)) {
                family = kFamilyInternet;
                address.assign(bytes + 12, 4);
            }
        } else if (!IN6_IS_ADDR_LOOPBACK(&a)) {
            family = kFamilyInternet6;
            address.assign(bytes, 16);
        }
    } else if (peer.ss_family == AF_INET) {
        const in_addr& a = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        if (a.s_addr != htonl(INADDR_LOOPBACK)) {
            family = kFamilyInternet;
            address.assign(reinterpret_cast<const char*>(&a.s_addr), 4);
        }
    } else if (peer.ss_family != AF_UNIX) {
        return false;
    }
    if (family == kFamilyLocal) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) return false;
        address = host;
    }
    return true;
}

// The entry whose cookie is sent, as libxcb picks it: of the entries for
// this family and address (or any, FamilyWild) and this display (or any),
// the first of XDM-AUTHORIZATION-1, else the first of MIT-MAGIC-COOKIE-1.
// None when none is found: the setup goes without a cookie.
std::optional<AuthEntry> cookieFor(std::uint16_t family, const std::string& address,
                                   const std::string& number)
{
    std::ifstream in(authorityFile(), std::ios::binary);
    const auto u16 = [&in](std::uint16_t& value) {
        unsigned char b[2];
        if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
        value = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
        return true;
    };
    const auto counted = [&](std::string& text) {
        std::uint16_t size = 0;
        if (!u16(size)) return false;
        text.resize(size);
        return bool(in.read(text.data(), size));
    };
    std::optional<AuthEntry> best;
    // An entry cut short ends the file.
    for (AuthEntry e; in && u16(e.family) && counted(e.address) && counted(e.number) &&
                      counted(e.name) && counted(e.data);) {
        const bool matches =
            (e.family == kFamilyWild || (e.family == family && e.address == address)) &&
            (e.number.empty() || e.number == number);
        if (!matches) continue;
        if (e.name == kXdmAuthorization) return e;
        if (e.name == kMagicCookie && !best) best = e;
    }
    return best;
}

void putU16(std::string& out, std::size_t value)
{
    out += static_cast<char>(value >> 8 & 0xff);
    out += static_cast<char>(value & 0xff);
}

std::uint16_t u16At(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

// The setup request, most significant byte first: protocol 11.0 and the
// cookie, each part padded to 4 bytes.
std::string setupRequest(const std::string& name, const std::string& data)
{
    std::string out = {'B', 0, 0, 11, 0, 0};
    putU16(out, name.size());
    putU16(out, data.size());
    out.append(2, '\0');
    for (const std::string* part : {&name, &data}) {
        out += *part;
        out.append((4 - part->size() % 4) % 4, '\0');
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// Reads into `got` until it holds `want` bytes; false when the server
// closes first, or they do not come by `deadline`.
bool receive(int fd, std::string& got, std::size_t want, Clock::time_point deadline)
{
    while (got.size() < want) {
        char chunk[512];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            got.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) return false;
    }
    return true;
}

} // namespace

std::string xSetupRefusal(int fd, int display, int screen, int waitMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::uint16_t family = 0;
    std::string address;
    if (!peerOf(fd, family, address)) return {};
    const auto cookie = cookieFor(family, address, std::to_string(display));
    if (cookie && cookie->name != kMagicCookie) return {};
    const std::string request =
        cookie ? setupRequest(cookie->name, cookie->data) : setupRequest({}, {});
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return {};
    // The reply: a status byte, then its length in 4-byte units at byte 6.
    // Failed (0) gives its reason's length at byte 1 and the reason at 8;
    // Success (1) the number of screens at byte 28.
    std::string reply;
    if (!receive(fd, reply, 8, deadline)) return {};
    const std::size_t length = 8 + 4 * std::size_t(u16At(reply, 6));
    if (reply[0] == 0) {
        const std::size_t reasonSize = static_cast<unsigned char>(reply[1]);
        if (8 + reasonSize > length || !receive(fd, reply, 8 + reasonSize, deadline)) return {};
        std::string reason = reply.substr(8, reasonSize);
        reason.erase(reason.find_last_not_of(" \t\r\n") + 1);
        return "refused the connection" + (reason.empty() ? std::string() : ": " + reason);
    }
    if (reply[0] != 1 || length < 29 || !receive(fd, reply, 29, deadline)) return {};
    const int screens = static_cast<unsigned char>(reply[28]);
    if (screen < screens) return {};
    return "has no screen " + std::to_string(screen) + " (" +
           (screens == 1   ? std::string("only screen 0")
            : screens == 0 ? std::string("no screen at all")
                           : "screens 0 to " + std::to_string(screens - 1)) +
           ")";
}

} // namespace ui
