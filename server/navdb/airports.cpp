/*
 * Finds airport and runway lines through one keyed index per file and turns their fixed columns
 * into records. AirportIndex hands out views of whole lines that live only until its next lookup,
 * so the decoding code copies the text it keeps into strings. LoadFromToAirports goes from airport
 * lines to runway lines and hands over its result at the end, while FindBrgDistRef tries the
 * airports first and the runways second. Where several lines match, the last one decides the
 * position.
 */
#include "server/navdb/airports.h"

#include "common/navdata/columns.h"
#include "common/navdata/positions.h"
#include "platform/text/numbers.h"

#include <optional>

namespace navdb {

using navdata::columns;
using navdata::coordinateAt;
using navdata::fieldAt;
using navdata::numberAt;

namespace {

bool isComment(std::string_view line)
{
    // The empty test must come first, since front() on an empty view is undefined.
    return !line.empty() && line.front() == ';';
}

std::optional<std::string_view> runwayKey(std::string_view line)
{
    // A comment gets no key, so no lookup returns it even when its columns 25-28 look like an
    // ICAO.
    if (isComment(line)) return std::nullopt;
    return columns(line, 25, 28);
}

} // namespace

AirportIndex::AirportIndex(std::filesystem::path navdataFolder)
    : airports_(navdataFolder, AirportFileName, navdata::airportKey, {}, navdata::airportPosition),
      runways_(navdataFolder, RunwayFileName, runwayKey)
{
}

std::vector<std::string_view> AirportIndex::airportLines(std::string_view ident)
{
    const navdata::KeyedLines& lines = airports_.index();
    // The key is four columns wide, so a longer ident can equal none.
    if (ident.size() > 4) return {};
    return lines.linesWithKey(ident);
}

std::vector<std::string_view> AirportIndex::runwayLines(std::string_view icao)
{
    const navdata::KeyedLines& lines = runways_.index();
    if (icao.size() > 4) return {};
    return lines.linesWithKey(icao);
}

std::vector<std::string_view> AirportIndex::runwayLinesFrom25(std::string_view ident)
{
    const navdata::KeyedLines& lines = runways_.index();
    // Fewer than four characters can only be the start of a key. From four on, the first four
    // select the key and the whole ident is then compared: "EGLL27R" looks up "EGLL" and keeps the
    // lines whose columns 25-31 read "EGLL27R".
    if (ident.size() < 4) return lines.linesWithKeyPrefix(ident);
    std::vector<std::string_view> out;
    for (std::string_view line : lines.linesWithKey(ident.substr(0, 4)))
        if (columns(line, 25, 24 + ident.size()) == ident) out.push_back(line);
    return out;
}

std::shared_ptr<const navdata::KeyedLines> AirportIndex::airportSnapshot()
{
    return airports_.snapshot();
}

void AirportIndex::indexInBackground(work::Workers& workers)
{
    airports_.indexInBackground(workers);
    runways_.indexInBackground(workers);
}

void AirportIndex::newPass()
{
    airports_.newPass();
    runways_.newPass();
}

model::Tpiste decodeRunway(std::string_view line)
{
    model::Tpiste r;
    const std::string_view ident = columns(line, 29, 31);
    // Cuts the padding: "27 " becomes "27", while "27R" has no blank and stays whole.
    r.ident = std::string(ident.substr(0, ident.find(' ')));
    // The file gives feet: 10000 becomes 3048 m.
    r.lengthM = text::roundHalfEven32(numberAt(line, 32, 36) * 0.3048L);
    r.heading = std::string(columns(line, 37, 39));
    r.lat = coordinateAt(line, 40, 42, 44, 49);
    r.lon = coordinateAt(line, 50, 53, 55, 60);
    if (fieldAt(line, 61, 63) != "000") {
        r.ilsPresent = true;
        // Whole MHz and hundredths stand in separate columns, with column 64 skipped: "110" and
        // "30" give 110.30.
        r.ilsFrequencyMhz =
            text::parseInt(fieldAt(line, 61, 63)) + text::parseInt(fieldAt(line, 65, 66)) / 100.0L;
        r.ilsCourseDeg = text::parseInt(fieldAt(line, 67, 69));
    }
    r.elevationFt = text::parseInt(fieldAt(line, 70, 74));
    return r;
}

namespace {

// Position of the last airports.dat line of the ident (found false when none).
void readAirport(AirportIndex& db, std::string_view icao, model::Tapt& apt)
{
    for (std::string_view line : db.airportLines(icao)) {
        apt.found = true;
        apt.icao = std::string(columns(line, 1, 4));
        const navdata::KeyedLines::Place p = navdata::airportPosition(line);
        apt.lat = p.lat;
        apt.lon = p.lon;
    }
}

void readRunways(AirportIndex& db, model::Tapt& apt)
{
    // Needs apt.icao, so readAirport must have found the airport before. The name comes from the
    // runway lines too, and an airport without any keeps an empty name.
    for (std::string_view line : db.runwayLines(apt.icao)) {
        apt.runways.push_back(decodeRunway(line));
        apt.name = std::string(columns(line, 1, 24));
    }
}

} // namespace

void LoadFromToAirports(AirportIndex& db, std::string_view fromIcao, std::string_view toIcao,
                        model::Tapt& from, model::Tapt& to)
{
    // Both airports are built in locals, so a conversion error thrown midway leaves the caller's
    // records as they were.
    model::Tapt origin;
    model::Tapt destination;
    readAirport(db, fromIcao, origin);
    readAirport(db, toIcao, destination);
    if (origin.found && destination.found) {
        readRunways(db, origin);
        readRunways(db, destination);
        from = std::move(origin);
        to = std::move(destination);
        return;
    }
    from.found = origin.found;
    to.found = destination.found;
}

void LoadFromToAirports(AirportIndex& db, std::string_view fromIcao, std::string_view toIcao,
                        bool secondary, fpln::State& plans)
{
    const fpln::PlanRef plan = secondary ? fpln::secondaryPlan(plans) : fpln::activePlan(plans);
    LoadFromToAirports(db, fromIcao, toIcao, plan.FromAirport, plan.ToAirport);
}

void FindBrgDistRef(AirportIndex& db, std::string_view ident, model::TProgBRDdist& reference)
{
    // Only the flag is reset here: after a miss, the ident and position of the previous reference
    // are still in place.
    reference.found = false;
    for (std::string_view line : db.airportLines(ident)) {
        reference.found = true;
        reference.ident = std::string(ident);
        const navdata::KeyedLines::Place p = navdata::airportPosition(line);
        reference.lat = p.lat;
        reference.lon = p.lon;
    }
    if (reference.found) return;
    for (std::string_view line : db.runwayLinesFrom25(ident)) {
        reference.found = true;
        reference.ident = std::string(ident);
        // Both coordinates are converted before either is stored, so a bad longitude cannot leave
        // a new latitude beside an old longitude.
        const long double lat = coordinateAt(line, 40, 42, 44, 49);
        const long double lon = coordinateAt(line, 50, 53, 55, 60);
        reference.lat = lat;
        reference.lon = lon;
    }
}

} // namespace navdb
