#pragma once
// The airports the editor works on: the reference position from airports.dat
// and the runways from wpNavAPT.txt, both in the navdata folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace procedures {

inline constexpr const char* AirportFileName = "airports.dat";
inline constexpr const char* RunwayFileName = "wpNavAPT.txt";

// One runway (a wpNavAPT.txt line).
struct Tpistes
{
    std::string Ident;   // up to 3 characters, cut at the first blank
    std::string Heading; // the 3-character heading text (degrees magnetic)
    long double Lat = 0; // threshold, degrees
    long double Lon = 0;
    std::int32_t LengthM = 0; // feet of the file times 0.3048, rounded half to even
    bool HasIls = false;
    long double IlsFrequency = 0; // MHz, with an ILS only
    std::int32_t IlsCourse = 0;   // degrees, with an ILS only
    std::int32_t Elevation = 0;   // as the file gives it
};

struct Tapt
{
    std::string Icao;     // as airports.dat spells it
    std::string FullName; // columns 1-24 of its runway lines, blanks kept; empty without runways
    long double Lat = 0;  // reference position, degrees
    long double Lon = 0;
    std::vector<Tpistes> Runways; // in file order
};

// `Airports`: the listed airports, entry i being row i of the airport list.
using AirportList = std::vector<Tapt>;

// Decodes a wpNavAPT.txt line (1-based columns: 29-31 ident, 32-36 feet,
// 37-39 heading, 40-42/44-49 and 50-53/55-60 threshold degrees and millionths
// with the sign taken from the degree columns, 61-63/65-66 ILS MHz with "000"
// for none, 67-69 ILS course, 70-74 elevation).
// Throws text::ConversionError for a number column that does not convert.
Tpistes decodeRunwayLine(std::string_view line);

// airports.dat and wpNavAPT.txt of a folder, read once (names matched without
// regard to case; either file may be missing). Lines are converted only when
// their airport is asked for.
class AirportFiles
{
public:
    explicit AirportFiles(const std::filesystem::path& folder);

    bool hasAirportFile() const { return hasAirportFile_; }

    // The airport whose airports.dat line is the first to begin with `code`'s
    // first four characters, both upper-cased: Icao = that line's first four
    // characters, Lat/Lon = navdata::airportPosition. Its runways are the
    // wpNavAPT.txt lines whose columns 25-28 equal that Icao exactly, letter
    // case included. nullopt when airports.dat is missing or lacks the code.
    // Throws text::ConversionError for a bad number of its lines.
    std::optional<Tapt> findAirport(std::string_view code) const;

    // The same airport without its runways.
    std::optional<Tapt> findAirportPosition(std::string_view code) const;
    // Appends the runways of `airport.Icao` and sets its FullName; a bad
    // number throws with the runways before its line kept.
    void addRunways(Tapt& airport) const;

private:
    bool hasAirportFile_ = false;
    std::vector<std::string> airportLines_;
    std::vector<std::string> runwayLines_;
    std::unordered_map<std::string, std::size_t> firstAirportLine_; // upper-cased code
    std::unordered_map<std::string, std::vector<std::size_t>> runwayLinesOf_;
};

} // namespace procedures
