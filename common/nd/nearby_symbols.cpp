#include "common/nd/nearby_symbols.h"

#include "common/geo/geodesy.h"
#include "common/navdata/positions.h"

#include <cmath>
#include <string>

namespace nd {

namespace {

using navdata::KeyedLines;

constexpr long double FixWindowDeg = 0.75;
constexpr long double LatWindowDeg = 5.5;
constexpr long double LonWindowDeg = 7;
constexpr long double NoAirportNm = 9999;

using navdata::columns;
using navdata::isComment;

// The lines of `file` that `wanted` accepts, placed, within the window:
// `add(line, place)` for each in file order; the bad ones go to `skipped`.
template <typename Wanted, typename Add>
void forEachNearby(const KeyedLines* file, long double lat, long double lon, long double latWindow,
                   long double lonWindow, SkippedLines* skipped, Wanted wanted, Add add)
{
    if (!file) return;
    for (const std::uint32_t i : file->placedNear(lat, latWindow)) {
        const KeyedLines::PlacedLine& p = file->placedLines()[i];
        const std::string_view line = file->lineText(p.number);
        if (isComment(line) || !wanted(line)) continue;
        if (p.error) {
            if (skipped) skipped->push_back({p.number, file->errorOf(p)});
            continue;
        }
        if (std::fabs(p.place.lat - lat) < latWindow && std::fabs(p.place.lon - lon) < lonWindow)
            add(line, p.place);
    }
}

bool anyLine(std::string_view)
{
    return true;
}

void loadNavaids(const KeyedLines* navaids, long double lat, long double lon,
                 std::vector<TlistNavaids>& list, SkippedLines* skipped, std::string_view type)
{
    list.clear();
    forEachNearby(
        navaids, lat, lon, LatWindowDeg, LonWindowDeg, skipped,
        [type](std::string_view line) { return columns(line, 30, 29 + type.size()) == type; },
        [&list](std::string_view line, KeyedLines::Place p) {
            list.push_back({std::string(columns(line, 25, 28)), std::string(columns(line, 30, 33)),
                            p.lat, p.lon});
        });
}

} // namespace

void LoadNearbyFixes(const KeyedLines* fixes, long double lat, long double lon,
                     std::vector<TlistNavaids>& list, SkippedLines* skipped)
{
    list.clear();
    forEachNearby(fixes, lat, lon, FixWindowDeg, FixWindowDeg, skipped, anyLine,
                  [&list](std::string_view line, KeyedLines::Place p) {
                      list.push_back({std::string(columns(line, 1, 5)), "FIX", p.lat, p.lon});
                  });
}

void LoadNearbyNdbs(const KeyedLines* navaids, long double lat, long double lon,
                    std::vector<TlistNavaids>& list, SkippedLines* skipped)
{
    loadNavaids(navaids, lat, lon, list, skipped, "NDB ");
}

void LoadNearbyVors(const KeyedLines* navaids, long double lat, long double lon,
                    std::vector<TlistNavaids>& list, SkippedLines* skipped)
{
    loadNavaids(navaids, lat, lon, list, skipped, "VOR");
}

void LoadNearbyAirports(const KeyedLines* airports, long double lat, long double lon,
                        std::vector<TlistNavaids>& list, SkippedLines* skipped)
{
    list.clear();
    forEachNearby(airports, lat, lon, LatWindowDeg, LonWindowDeg, skipped, anyLine,
                  [&list](std::string_view line, KeyedLines::Place p) {
                      list.push_back({std::string(columns(line, 1, 4)), "APT", p.lat, p.lon});
                  });
}

TNearestApt FindNearestAirport(const KeyedLines* airports, long double lat, long double lon,
                               SkippedLines* skipped)
{
    TNearestApt nearest;
    if (!airports) return nearest;
    long double best = NoAirportNm;
    for (const KeyedLines::PlacedLine& p : airports->placedLines()) {
        const std::string_view line = airports->lineText(p.number);
        if (isComment(line)) continue;
        if (p.error) {
            if (skipped) skipped->push_back({p.number, airports->errorOf(p)});
            continue;
        }
        if (std::fabs(p.place.lat - lat) * 60 > best) continue;
        const long double d = geo::GreatCircleDistance(lat, lon, p.place.lat, p.place.lon);
        if (d < best) {
            best = d;
            nearest = {d, p.place.lat, p.place.lon, std::string(columns(line, 1, 4))};
        }
    }
    return nearest;
}

} // namespace nd
