/*
 * Collects the fixes, NDBs, VORs and airports in a window around a position, and finds the nearest
 * airport. The list loaders first narrow the file by latitude, then check each candidate's text,
 * its conversion error and the exact window before appending a record. The nearest-airport search
 * uses the same filter but hands it every placed line. Nothing is kept between calls: a loader
 * clears its list first, while the skipped lines are only appended to.
 */
#include "common/nd/nearby_symbols.h"

#include "common/geo/geodesy.h"
#include "common/navdata/positions.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace nd {

namespace {

using navdata::KeyedLines;

constexpr long double FixWindowDeg = 0.75;
constexpr long double LatWindowDeg = 5.5;
// A degree of longitude shrinks with the cosine of the latitude: 7 degrees span about 420 NM at
// the equator and 210 NM at 60 degrees, whereas 5.5 degrees of latitude are about 330 NM
// everywhere.
constexpr long double LonWindowDeg = 7;
// Starting value of the best distance. The comparison with it is strict, so an airport at exactly
// 9999 NM is not taken.
constexpr long double NoAirportNm = 9999;

using navdata::columns;

// Indexes first..last-1, for forEachPlaced over every placed line. Not
// std::views::iota: clang 14 with this standard library cannot iterate it.
struct IndexRange
{
    struct Iterator
    {
        std::uint32_t i;
        std::uint32_t operator*() const { return i; }
        Iterator& operator++()
        {
            ++i;
            return *this;
        }
        // The range-based for needs !=, which C++20 derives from this operator.
        bool operator==(const Iterator&) const = default;
    };
    std::uint32_t first;
    std::uint32_t last;
    Iterator begin() const { return {first}; }
    Iterator end() const { return {last}; }
};

// The placed lines of `file` at `indexes` (into its placedLines()) that
// `wanted` accepts, in that order: `add(line, place)` for each good one; the
// bad ones go to `skipped`.
template <typename Indexes, typename Wanted, typename Add>
void forEachPlaced(const KeyedLines& file, const Indexes& indexes, SkippedLines* skipped,
                   Wanted wanted, Add add)
{
    for (const std::uint32_t i : indexes) {
        const KeyedLines::PlacedLine& p = file.placedLines()[i];
        const std::string_view line = file.lineText(p.number);
        // The text is tested before the error, so a bad line of another type is not reported:
        // loading VORs does not list a broken NDB line.
        if (!wanted(line)) continue;
        if (p.error) {
            if (skipped) skipped->push_back({p.number, file.errorOf(p)});
            continue;
        }
        add(line, p.place);
    }
}

// The lines of `file` that `wanted` accepts, placed, within the window:
// `add(line, place)` for each in file order; the bad ones go to `skipped`.
template <typename Wanted, typename Add>
void forEachNearby(const KeyedLines* file, long double lat, long double lon, long double latWindow,
                   long double lonWindow, SkippedLines* skipped, Wanted wanted, Add add)
{
    // The loaders have cleared their list by now, so a null file leaves it empty.
    if (!file) return;
    forEachPlaced(*file, file->placedNear(lat, latWindow), skipped, wanted,
                  [&](std::string_view line, KeyedLines::Place place) {
                      // The lookup was given no longitude, so that limit is applied only here. The
                      // difference is plain: from 179.9, a place at -179.9 is 359.8 degrees away
                      // and is dropped.
                      if (std::fabs(place.lat - lat) < latWindow &&
                          std::fabs(place.lon - lon) < lonWindow)
                          add(line, place);
                  });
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
    // Since all placed lines are visited, bad ones are reported however far they lie from the
    // position.
    const IndexRange everyLine{0, static_cast<std::uint32_t>(airports->placedLines().size())};
    forEachPlaced(*airports, everyLine, skipped, anyLine,
                  [&](std::string_view line, KeyedLines::Place place) {
                      // With a best of 30 NM, an airport 0.6 degree further north is at least 36
                      // NM away and needs no trigonometry.
                      if (std::fabs(place.lat - lat) * 60 > best) return;
                      const long double d =
                          geo::GreatCircleDistance(lat, lon, place.lat, place.lon);
                      if (d < best) {
                          best = d;
                          nearest = {d, place.lat, place.lon, std::string(columns(line, 1, 4))};
                      }
                  });
    return nearest;
}

} // namespace nd
