/*
 * Reads and writes the three configuration files, each with its own way of failing. A bad port
 * file is replaced by the default, a short throttle record is refused as a whole, and an aircraft
 * file keeps the values read before the first bad number. Text lines are cut into fixed columns
 * and compared without regard to case; a table then leads each aircraft key to its kind of value
 * and its place in the state. The binary throttle record is packed and unpacked byte by byte, so
 * its layout does not depend on the machine.
 */
#include "server/core/server_files.h"

#include "platform/text/files.h"
#include "platform/text/numbers.h"
#include "server/core/log.h"

#include <fstream>
#include <iterator>

namespace core {

namespace {

// Changes ASCII letters only and asks no locale, so any other byte has to match exactly.
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `text`, upper-cased, equals `key` (given in upper case).
bool equalsUpper(std::string_view text, std::string_view key)
{
    // The length test also rejects a line that ends inside the key, since columns() then returns
    // fewer characters than asked for; it keeps the loop within both texts.
    if (text.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (upper(text[i]) != key[i]) return false;
    return true;
}

// Columns counted from 0, as many as the line still has.
std::string_view columns(std::string_view line, std::size_t from, std::size_t width)
{
    // substr() shortens a width that runs past the end but throws when the start lies beyond it,
    // hence the test first.
    return from >= line.size() ? std::string_view{} : line.substr(from, width);
}

// AIRCRAFT.cfg keys ----------------------------------------------------------

enum class Kind { ThrustReference, ThrustLimit, Baro, Real };

using Slot = long double& (*)(State&);

// Each rating makes a separate function, whose address can stand in the constant key table. The
// reference it returns lets one assignment in readAircraftLine() serve every limit.
template <ThrustRating R> long double& n1(State& s)
{
    return s.ThrustLimits[static_cast<std::size_t>(R)].N1;
}
template <ThrustRating R> long double& epr(State& s)
{
    return s.ThrustLimits[static_cast<std::size_t>(R)].Epr;
}
// The index is the place in the state, not the number in the key: VFE_1 is 0, VFE_1+F is 1 and
// VFE_2 is 2.
template <std::size_t I> long double& vfe(State& s)
{
    return s.FlapSpeedLimits[I];
}
long double& vle(State& s)
{
    return s.Vle;
}
template <std::size_t I> long double& flaps(State& s)
{
    return s.FlapsPositions[I];
}
template <std::size_t I> long double& slats(State& s)
{
    return s.SlatsPositions[I];
}

// The slot is null for the thrust reference and baro kinds, whose cases set their fields directly.
// A thrust limit or real row must have one, because its case calls it without a test.
struct KeyRow
{
    // The closing "=" keeps similar keys apart: a "VFE_1+F=" line does not match "VFE_1=".
    std::string_view key; // upper case, ends with "="
    Kind kind;
    std::size_t width; // of the value, from the column after the key
    Slot slot;
};

using R = ThrustRating;
// In test order. A value starts right after its key.
constexpr KeyRow kKeys[] = {
    {"EPR/N1=", Kind::ThrustReference, 3, nullptr},
    {"TOGA_N1%=", Kind::ThrustLimit, 4, n1<R::Toga>},
    {"TOGA_EPR=", Kind::ThrustLimit, 4, epr<R::Toga>},
    {"MCT_N1%=", Kind::ThrustLimit, 4, n1<R::Mct>},
    {"MCT_EPR=", Kind::ThrustLimit, 4, epr<R::Mct>},
    {"CL_N1%=", Kind::ThrustLimit, 4, n1<R::Cl>},
    {"CL_EPR=", Kind::ThrustLimit, 4, epr<R::Cl>},
    {"MAX_N1%=", Kind::ThrustLimit, 4, n1<R::Max>},
    {"MAX_EPR=", Kind::ThrustLimit, 4, epr<R::Max>},
    {"BARO=", Kind::Baro, 4, nullptr},
    {"VFE_1=", Kind::Real, 10, vfe<0>},
    {"VFE_1+F=", Kind::Real, 10, vfe<1>},
    {"VFE_2=", Kind::Real, 10, vfe<2>},
    {"VFE_3=", Kind::Real, 10, vfe<3>},
    {"VFE_4=", Kind::Real, 10, vfe<4>},
    {"VLE=", Kind::Real, 10, vle},
    {"FLAPS_POSITION.0=", Kind::Real, 10, flaps<0>},
    {"FLAPS_POSITION.1=", Kind::Real, 10, flaps<1>},
    {"FLAPS_POSITION.2=", Kind::Real, 10, flaps<2>},
    {"FLAPS_POSITION.3=", Kind::Real, 10, flaps<3>},
    {"FLAPS_POSITION.4=", Kind::Real, 10, flaps<4>},
    {"FLAPS_POSITION.5=", Kind::Real, 10, flaps<5>},
    {"SLATS_POSITION.0=", Kind::Real, 10, slats<0>},
    {"SLATS_POSITION.1=", Kind::Real, 10, slats<1>},
    {"SLATS_POSITION.2=", Kind::Real, 10, slats<2>},
    {"SLATS_POSITION.3=", Kind::Real, 10, slats<3>},
    {"SLATS_POSITION.4=", Kind::Real, 10, slats<4>},
    {"SLATS_POSITION.5=", Kind::Real, 10, slats<5>},
};

std::int32_t readInt32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a
    // signed int. FE FF FF FF gives 0xFFFFFFFE, which becomes -2.
    const std::uint32_t u = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                            std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(u);
}

} // namespace

// network.cfg ---------------------------------------------------------------

std::optional<std::uint16_t> serverPortOfLine(std::string_view firstLine)
{
    if (!equalsUpper(columns(firstLine, 0, 5), "PORT=")) return std::nullopt;
    // Six columns are one more than the longest valid port, so "Port=123456" fails the range test
    // instead of being cut to 12345.
    const auto port = text::tryParseInt(columns(firstLine, 5, 6));
    if (!port || *port < 1 || *port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*port);
}

std::uint16_t readServerPort(const std::filesystem::path& home)
{
    if (const auto file = text::findFileNoCase(home, NetworkConfigFileName)) {
        const auto lines = text::readTextLines(*file);
        // An unreadable or empty file gives an empty first line, which names no port and so takes
        // the same path as a bad one.
        const std::string first = lines && !lines->empty() ? lines->front() : std::string();
        if (const auto port = serverPortOfLine(first)) return *port;
        qCInfo(coreLog, "%s: first line \"%s\" names no port; written anew with port %u",
               file->string().c_str(), first.c_str(), unsigned{DefaultServerPort});
    }
    const auto file = text::resolveFileNoCase(home, NetworkConfigFileName);
    // A failed write is only logged; the server still starts on the default port, and the next
    // start tries again.
    if (!text::writeTextLines(file, {"Port=" + std::to_string(DefaultServerPort)}))
        qCWarning(coreLog, "cannot write %s", file.string().c_str());
    return DefaultServerPort;
}

// throttle.cfg --------------------------------------------------------------

ThrottleCalibration
decodeThrottleCalibration(std::span<const std::uint8_t, ThrottleRecordSize> bytes)
{
    ThrottleCalibration c{};
    // Value i takes bytes 4i to 4i + 3, so the third value comes from bytes 8 to 11.
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = readInt32(&bytes[i * 4]);
    return c;
}

std::array<std::uint8_t, ThrottleRecordSize> encodeThrottleCalibration(const ThrottleCalibration& c)
{
    std::array<std::uint8_t, ThrottleRecordSize> bytes{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        // Negative values go through unsigned, where the shifts give their two's complement bytes:
        // -1 becomes FF FF FF FF, and 258 becomes 02 01 00 00.
        const auto u = static_cast<std::uint32_t>(c[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<std::uint8_t>(u >> (8 * b));
    }
    return bytes;
}

std::optional<ThrottleCalibration> readThrottleCalibration(const std::filesystem::path& home)
{
    const auto file = text::findFileNoCase(home, ThrottleConfigFileName);
    if (!file) return std::nullopt;
    // Binary mode keeps the platform from translating bytes of the record that look like line
    // ends.
    std::ifstream in(*file, std::ios::binary);
    std::array<std::uint8_t, ThrottleRecordSize> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that cannot be opened also ends here, with a count of 0. Bytes after the first record
    // are never looked at.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        qCWarning(coreLog, "%s: %lld bytes, shorter than one calibration of %zu; not used",
                  file->string().c_str(), static_cast<long long>(in.gcount()), bytes.size());
        return std::nullopt;
    }
    return decodeThrottleCalibration(bytes);
}

bool writeThrottleCalibration(const std::filesystem::path& home, const ThrottleCalibration& c,
                              std::string* error)
{
    const auto file = text::resolveFileNoCase(home, ThrottleConfigFileName);
    const auto bytes = encodeThrottleCalibration(c);
    // Replaced whole or not at all: a failed write leaves the old calibration.
    std::string reason;
    if (text::saveFile(file,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       &reason))
        return true;
    // `error` may be null, and it is left untouched on success.
    if (error) *error = "Cannot create file \"" + file.string() + "\". " + reason;
    return false;
}

// AIRCRAFT.cfg --------------------------------------------------------------

void readAircraftLine(std::string_view line, State& state, const Warn& warn)
{
    // The first matching key ends the search, and a line that matches none falls out of the loop
    // without changing anything or warning.
    for (const KeyRow& row : kKeys) {
        if (!equalsUpper(columns(line, 0, row.key.size()), row.key)) continue;
        const std::size_t at = row.key.size();
        switch (row.kind) {
        case Kind::ThrustReference:
            // Only the leading characters count, so "EPR/N1=N1" and the same line with a trailing
            // remark both select N1.
            if (equalsUpper(columns(line, at, 2), "N1"))
                state.ThrustRefN1 = true;
            else if (equalsUpper(columns(line, at, 3), "EPR"))
                state.ThrustRefN1 = false;
            else if (warn)
                warn(ThrustReferenceMessage);
            break;
        case Kind::ThrustLimit:
            // The width cuts the value: "CL_N1%=87.55" is read from columns 7 to 10 as 87.5. If
            // the columns hold no number, the earlier limit stays.
            if (const auto v = text::tryParseFloat(columns(line, at, row.width), '.'))
                row.slot(state) = *v;
            break;
        case Kind::Baro:
            // Any other text, even none, selects the other unit; only a file without a BARO line
            // leaves the setting as it was.
            state.CaptBaroInHg = equalsUpper(columns(line, at, row.width), "INHG");
            break;
        case Kind::Real:
            // A conversion error is thrown before the assignment, so the field keeps its earlier
            // value; readAircraftLines() catches it.
            row.slot(state) = text::parseFloat(columns(line, at, row.width), '.');
            break;
        }
        return;
    }
}

void readAircraftLines(const std::vector<std::string>& lines, State& state, const Warn& warn)
{
    // The index counts from 0, while the warning names lines from 1 as an editor does.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            readAircraftLine(lines[i], state, warn);
        } catch (const text::ConversionError& e) {
            const std::string message = std::string(AircraftConfigFileName) + " line " +
                                        std::to_string(i + 1) + ": " + e.what() +
                                        "; the lines after it are not read.";
            if (warn) warn(message);
            // Stopping here leaves the state partly updated: the lines before this one have taken
            // effect, the later ones have not.
            return;
        }
    }
}

} // namespace core
