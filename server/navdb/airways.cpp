/*
 * Reads airway points by name and answers questions about them: whether a fix lies on an airway,
 * where two airways meet, and which points lie between two fixes. Each query goes through
 * AirwayIndex::points, which looks lines up by a shortened key, splits them and keeps exact name
 * matches. Those results are views that the next lookup may end, so whatever must outlast it is
 * copied into strings.
 */
#include "server/navdb/airways.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

namespace navdb {

namespace {

constexpr std::size_t KeptAfterField = 50;
constexpr std::size_t LongitudeLength = 10;
// Airway names longer than a key are told apart by the full field.
constexpr std::size_t KeyLength = 7;

// The text before the next blank (empty when there is none); the rest after
// that blank, cut to 50 characters.
std::string_view takeField(std::string_view& rest)
{
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
        // Without a blank the text is not consumed but stays in rest for the next call.
        rest = rest.substr(0, KeptAfterField);
        return {};
    }
    const std::string_view field = rest.substr(0, blank);
    rest = rest.substr(blank + 1, KeptAfterField);
    return field;
}

std::optional<std::string_view> airwayKey(std::string_view line)
{
    // Every line gets a key; one without any blank is filed under the empty key.
    std::string_view rest = line;
    return takeField(rest).substr(0, KeyLength);
}

} // namespace

AirwayLine splitAirwayLine(std::string_view line)
{
    AirwayLine l;
    // The order of the calls is the order of the fields. The longitude is taken from what remains,
    // since no blank need follow it. On a short line such as "UL9 1 ABCDE", fix and latitude come
    // out empty and "ABCDE" lands in longitude.
    std::string_view rest = line;
    l.airway = takeField(rest);
    l.sequence = takeField(rest);
    l.fix = takeField(rest);
    l.latitude = takeField(rest);
    l.longitude = rest.substr(0, LongitudeLength);
    return l;
}

AirwayIndex::AirwayIndex(std::filesystem::path navdataFolder)
    : lines_(std::move(navdataFolder), AirwayFileName, airwayKey)
{
}

std::vector<AirwayLine> AirwayIndex::points(std::string_view airway)
{
    std::vector<AirwayLine> out;
    // The name is cut just as airwayKey cuts it, or a longer name would never meet its key.
    for (std::string_view line : lines_.index().linesWithKey(airway.substr(0, KeyLength))) {
        const AirwayLine l = splitAirwayLine(line);
        if (l.airway == airway) out.push_back(l);
    }
    return out;
}

void AirwayIndex::indexInBackground(work::Workers& workers)
{
    lines_.indexInBackground(workers);
}

void AirwayIndex::newPass()
{
    lines_.newPass();
}

model::TAirwayFixCheck CheckAirwayFix(AirwayIndex& db, std::string_view fix,
                                      std::string_view airway)
{
    model::TAirwayFixCheck check;
    for (const AirwayLine& l : db.points(airway)) {
        check.airwayFound = true;
        if (l.fix == fix) check.fixOnAirway = true;
    }
    return check;
}

model::TAWYintersection FindAirwayIntersection(AirwayIndex& db, std::string_view airwayA,
                                               std::string_view airwayB)
{
    // Copies, not views: the lookup of airwayB below ends the views got for airwayA.
    std::vector<std::string> fixesA;
    for (const AirwayLine& l : db.points(airwayA))
        fixesA.emplace_back(l.fix);
    std::unordered_set<std::string> fixesB;
    for (const AirwayLine& l : db.points(airwayB))
        fixesB.emplace(l.fix);

    model::TAWYintersection result;
    result.found = !fixesA.empty() && !fixesB.empty();
    for (const std::string& a : fixesA)
        if (fixesB.count(a)) result.fix = a; // the last one along airwayA stays
    return result;
}

void ExpandAirway(AirwayIndex& db, std::string_view airway, std::string_view fromFix,
                  std::string_view toFix, std::vector<plan::TFPLN>& route)
{
    // Cleared first, so a conversion error leaves the route empty. The ident arguments must
    // therefore not be views into route's own elements.
    route.clear();
    std::vector<plan::TFPLN> points;
    // The whole airway is converted before the ends are sought, so a bad coordinate outside the
    // wanted stretch also fails the call.
    for (const AirwayLine& l : db.points(airway)) {
        plan::TFPLN p;
        p.Ident = std::string(l.fix);
        p.Lat = text::parseFloat(l.latitude, '.');
        p.Lon = text::parseFloat(l.longitude, '.');
        points.push_back(std::move(p));
    }

    // Last occurrence; a fix not on the airway stays at 0.
    std::size_t from = 0;
    std::size_t to = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].Ident == fromFix) from = i;
        if (points[i].Ident == toFix) to = i;
    }
    // The start is left out and the end included. With points A B C D, from 0 to 2 gives B, C;
    // from 3 to 1 the loop lowers i before each use and gives C, B. Equal positions add nothing.
    if (from < to)
        route.assign(points.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                     points.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    else if (from > to)
        for (std::size_t i = from; i-- > to;)
            route.push_back(points[i]);
}

} // namespace navdb
