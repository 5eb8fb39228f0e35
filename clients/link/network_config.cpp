/*
 * Reads the server's host and port from the first two lines of the settings file. A missing file
 * or a bad line is answered by writing a complete file and going on with the values held so far.
 * The openAtOnce flag is set only when both lines were good.
 */
#include "clients/link/network_config.h"

#include "common/text/number_text.h"
#include "platform/text/files.h"
#include "platform/text/numbers.h"

#include <QtGlobal>
#include <string_view>
#include <system_error>

namespace clientlink {

namespace {

constexpr const char* kFileName = "network.cfg";

// Only the line is folded to upper case, so the key must be given in capitals: "ip=" and "Ip="
// both match "IP=".
bool startsWithNoCase(std::string_view line, std::string_view key)
{
    if (line.size() < key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != key[i]) return false;
    }
    return true;
}

// Characters `from` (1-based) on, at most `count` of them; empty past the end.
std::string_view chars(std::string_view line, std::size_t from, std::size_t count)
{
    return from - 1 < line.size() ? line.substr(from - 1, count) : std::string_view{};
}

// Replaces the whole file, so other lines in it are not kept. A failed write is only logged, since
// the settings in memory still serve.
void rewrite(const std::filesystem::path& file, const LinkSettings& settings)
{
    const std::vector<std::string> lines{"IP=" + settings.host,
                                         "Port=" + std::to_string(settings.port)};
    if (!text::writeTextLines(file, lines))
        qWarning("%s: cannot be written; the link uses %s port %u", file.string().c_str(),
                 settings.host.c_str(), unsigned(settings.port));
}

} // namespace

LinkSettings readNetworkConfig(const std::filesystem::path& folder)
{
    const auto file = text::resolveFileNoCase(folder, kFileName);
    LinkSettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        rewrite(file, settings);
        return settings;
    }
    const auto lines =
        std::filesystem::is_regular_file(file, ec) ? text::readTextLines(file) : std::nullopt;
    // A file that exists but cannot be read, or is not a regular file, is left untouched.
    if (!lines) {
        qWarning("%s: cannot be read; the link uses %s port %u", file.string().c_str(),
                 settings.host.c_str(), unsigned(settings.port));
        return settings;
    }
    const std::string_view line1 = lines->empty() ? std::string_view{} : (*lines)[0];
    if (!startsWithNoCase(line1, "IP=")) {
        rewrite(file, settings);
        return settings;
    }
    // Starts after the three characters of "IP=" and takes at most 15, the length of the longest
    // dotted IPv4 address.
    settings.host = std::string(text::trimmedBlanks(chars(line1, 4, 15)));

    const std::string_view line2 = lines->size() < 2 ? std::string_view{} : (*lines)[1];
    // Starts after "PORT=". Six characters are one more than the largest port needs, so 123456 is
    // seen whole and refused instead of being cut to 12345.
    const std::string_view portText = chars(line2, 6, 6);
    // 0 stands for a missing or unreadable port: it is out of range too.
    const int port = text::IsInteger(portText) ? text::tryParseInt(portText).value_or(0) : 0;
    if (!startsWithNoCase(line2, "PORT=") || port < 1 || port > 65535) {
        rewrite(file, settings);
        return settings;
    }
    settings.port = static_cast<std::uint16_t>(port);
    settings.openAtOnce = true;
    return settings;
}

} // namespace clientlink
