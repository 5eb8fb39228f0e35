/*
 * Decodes fixed-column airport and runway lines and joins the two files by airport code. The
 * constructor reads both files once and indexes their lines by number; a lookup then converts just
 * the lines of the airport asked for. The code is matched without regard to case in the airport
 * file, but the spelling found there must match the runway lines exactly.
 */
#include "tools/procedures/model/airport.h"

#include "common/navdata/positions.h"
#include "platform/text/files.h"
#include "platform/text/numbers.h"

namespace procedures {

namespace {

// Columns first..last (1-based) of the line, clipped to it.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last)
{
    // `substr` throws when its start lies past the end, so a short line gives an empty column here
    // instead.
    if (first > line.size()) return {};
    return line.substr(first - 1, last - first + 1);
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isComment(std::string_view line)
{
    return !line.empty() && line.front() == ';';
}

// Whole degrees in one column range and millionths in another; a "-" in the
// degree columns before the last one makes the millionths negative too, so
// "-00" with a fraction reads below zero.
long double coordinate(std::string_view line, std::size_t degFirst, std::size_t degLast,
                       std::size_t millFirst, std::size_t millLast)
{
    const long double degrees = text::parseFloat(columns(line, degFirst, degLast), '.');
    const long double millionths = text::parseFloat(columns(line, millFirst, millLast), '.');
    // Degrees "-01" with millionths "500000" give -1 - 0.5 = -1.5; adding the fraction regardless
    // of sign would give -0.5.
    const bool negative = columns(line, degFirst, degLast - 1).find('-') != std::string_view::npos;
    return degrees + (negative ? -millionths : millionths) / 1000000;
}

std::vector<std::string> linesOf(const std::filesystem::path& folder, const char* name, bool& found)
{
    // `found` stays false both when no such name is in the folder and when the file's lines cannot
    // be read.
    found = false;
    const auto file = text::findFileNoCase(folder, name);
    if (!file) return {};
    auto lines = text::readTextLines(*file);
    if (!lines) return {};
    found = true;
    return std::move(*lines);
}

} // namespace

Tpistes decodeRunwayLine(std::string_view line)
{
    Tpistes r;
    const std::string_view ident = columns(line, 29, 31);
    r.Ident = std::string(ident.substr(0, ident.find(' ')));
    // 8202 feet times 0.3048 is 2499.9696, stored as 2500 metres.
    r.LengthM = text::roundHalfEven32(text::parseFloat(columns(line, 32, 36), '.') * 0.3048L);
    r.Heading = std::string(columns(line, 37, 39));
    r.Lat = coordinate(line, 40, 42, 44, 49);
    r.Lon = coordinate(line, 50, 53, 55, 60);
    if (columns(line, 61, 63) != "000") {
        r.HasIls = true;
        // "110" and "30" give 110 + 30 / 100 = 110.3 MHz; the long double divisor keeps the
        // fraction.
        r.IlsFrequency =
            text::parseInt(columns(line, 61, 63)) + text::parseInt(columns(line, 65, 66)) / 100.0L;
        r.IlsCourse = text::parseInt(columns(line, 67, 69));
    }
    r.Elevation = text::parseInt(columns(line, 70, 74));
    return r;
}

AirportFiles::AirportFiles(const std::filesystem::path& folder)
{
    bool runwaysFound = false;
    airportLines_ = linesOf(folder, AirportFileName, hasAirportFile_);
    runwayLines_ = linesOf(folder, RunwayFileName, runwaysFound);
    for (std::size_t i = 0; i < airportLines_.size(); ++i) {
        const std::string& line = airportLines_[i];
        if (isComment(line)) continue;
        // `try_emplace` leaves an existing entry alone, so the first line of a repeated code wins.
        firstAirportLine_.try_emplace(upperAscii(columns(line, 1, 4)), i);
    }
    for (std::size_t i = 0; i < runwayLines_.size(); ++i) {
        const std::string& line = runwayLines_[i];
        if (isComment(line)) continue;
        runwayLinesOf_[std::string(columns(line, 25, 28))].push_back(i);
    }
}

std::optional<Tapt> AirportFiles::findAirport(std::string_view code) const
{
    auto apt = findAirportPosition(code);
    if (apt) addRunways(*apt);
    return apt;
}

std::optional<Tapt> AirportFiles::findAirportPosition(std::string_view code) const
{
    const auto hit = firstAirportLine_.find(upperAscii(code.substr(0, 4)));
    if (hit == firstAirportLine_.end()) return std::nullopt;
    const std::string_view line = airportLines_[hit->second];
    Tapt apt;
    apt.Icao = std::string(columns(line, 1, 4));
    const navdata::KeyedLines::Place p = navdata::airportPosition(line);
    apt.Lat = p.lat;
    apt.Lon = p.lon;
    return apt;
}

void AirportFiles::addRunways(Tapt& airport) const
{
    const auto runways = runwayLinesOf_.find(airport.Icao);
    // An airport without runway lines is left as it was, its `FullName` included.
    if (runways == runwayLinesOf_.end()) return;
    for (std::size_t i : runways->second) {
        // Decoding comes before both changes, so a line that throws adds no runway and leaves the
        // name from the line before it. When the lines differ in name, the last one decoded stays.
        airport.Runways.push_back(decodeRunwayLine(runwayLines_[i]));
        airport.FullName = std::string(columns(runwayLines_[i], 1, 24));
    }
}

} // namespace procedures
