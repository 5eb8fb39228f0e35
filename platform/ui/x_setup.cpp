#include "platform/ui/x_setup.h"

#include <algorithm>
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
// never sent here.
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

enum class Got {
    All,
    Closed, // the peer ended the connection first
    Late,   // not by the deadline
};

// Reads into `got` until it holds `want` bytes.
Got receive(int fd, std::string& got, std::size_t want, Clock::time_point deadline)
{
    while (got.size() < want) {
        char chunk[512];
        const ssize_t n = ::recv(fd, chunk, std::min(sizeof chunk, want - got.size()), 0);
        if (n > 0) {
            got.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return Got::Closed;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0)
            return Got::Late;
    }
    return Got::All;
}

constexpr std::uint16_t kProtocolMajor = 11;

// Whether the start of a reply may be an X server's: its status (0 Failed,
// 1 Success, 2 Authenticate) and, after a failure or a success, the
// protocol's major version.
bool mayBeX(const std::string& reply)
{
    if (reply.empty()) return true;
    const auto status = static_cast<unsigned char>(reply[0]);
    if (status > 2) return false;
    return status == 2 || reply.size() < 4 || u16At(reply, 2) == kProtocolMajor;
}

// The number of screens of a whole Success reply, as Xlib reads it: the
// fixed part, a resource mask, the vendor (256 bytes at most), the pixmap
// formats and each screen with its depths and their visuals within the
// length the reply gives. -1 when they do not fit: no X server sends it.
int screensOf(const std::string& reply)
{
    constexpr std::size_t kFixed = 40, kFormat = 8, kScreen = 40, kDepth = 8, kVisual = 24;
    if (reply.size() < kFixed || (u16At(reply, 16) == 0 && u16At(reply, 18) == 0)) return -1;
    const std::size_t vendor = u16At(reply, 24);
    if (vendor > 256) return -1;
    const int screens = static_cast<unsigned char>(reply[28]);
    std::size_t used =
        kFixed + (vendor + 3) / 4 * 4 + kFormat * static_cast<unsigned char>(reply[29]);
    for (int s = 0; s < screens; ++s) {
        if (used + kScreen > reply.size()) return -1;
        const int depths = static_cast<unsigned char>(reply[used + 39]);
        used += kScreen;
        for (int d = 0; d < depths; ++d) {
            if (used + kDepth > reply.size()) return -1;
            used += kDepth + kVisual * u16At(reply, used + 2);
        }
    }
    return used <= reply.size() ? screens : -1;
}

// The server's reason on one line of its own: the padding and a line break
// at the end taken off.
std::string reasonText(std::string reason)
{
    reason.erase(reason.find_last_not_of(std::string_view(" \t\r\n\0", 5)) + 1);
    return "refused the connection" + (reason.empty() ? std::string() : ": " + reason);
}

} // namespace

std::string waitText(int waitMs)
{
    return std::to_string((waitMs + 999) / 1000) + " s";
}

std::string xSetupRefusal(int fd, int display, int screen, int waitMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::uint16_t family = 0;
    std::string address;
    if (!peerOf(fd, family, address)) return {};
    const auto cookie = cookieFor(family, address, std::to_string(display));
    // A cookie only libxcb makes is not sent: the setup without it still
    // tells an X server from another peer, and a server that takes anyone
    // its screens.
    const bool ownCookie = !cookie || cookie->name == kMagicCookie;
    const std::string request =
        cookie && ownCookie ? setupRequest(cookie->name, cookie->data) : setupRequest({}, {});
    // A peer that closed before the request may have left words of its own.
    const bool sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(request.size());
    const auto until = sent ? deadline : Clock::now();
    // The reply: a status byte, then its length in 4-byte units at byte 6;
    // libxcb waits for all of it. Failed (0) gives its reason's length at
    // byte 1 and the reason at 8, Authenticate (2) its reason at 8, Success
    // (1) the number of screens at byte 28.
    std::string reply;
    const std::string notX = "answered, but not as an X server";
    Got got = receive(fd, reply, 8, until);
    if (!mayBeX(reply)) return notX;
    if (got == Got::All) got = receive(fd, reply, 8 + 4 * std::size_t(u16At(reply, 6)), until);
    if (got == Got::Closed || !sent) return std::string(kClosedUnanswered);
    if (got == Got::Late)
        return "took the connection but did not answer within " + waitText(waitMs);
    if (reply[0] != 1) {
        if (!ownCookie) return {};
        return reasonText(reply[0] == 2 ? reply.substr(8)
                                        : reply.substr(8, static_cast<unsigned char>(reply[1])));
    }
    const int screens = screensOf(reply);
    if (screens < 0) return notX;
    if (screen >= 0 && screen < screens) return {};
    return "has no screen " + std::to_string(screen) + " (" +
           (screens == 1   ? std::string("only screen 0")
            : screens == 0 ? std::string("no screen at all")
                           : "screens 0 to " + std::to_string(screens - 1)) +
           ")";
}

} // namespace ui
