/*
 * Runs the sample data through the airport, ident, procedure and airway code and checks that the
 * results agree with each other. The airport codes come from the procedure file names. For each
 * airport the runways from the airport index select the SIDs and give the thresholds and ILS
 * frequencies its approaches must match, while points given by position are looked up by ident. A
 * second test expands the airways between the end fixes gathered from the airway file.
 */
#include "platform/text/files.h"
#include "platform/text/numbers.h"
#include "server/navdb/airports.h"
#include "server/navdb/airways.h"
#include "server/navdb/ident_lookup.h"
#include "server/navdb/procedure_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace navdb;
namespace fs = std::filesystem;

namespace {

const fs::path Navdata = fs::path(A320_SOURCE_DIR) / "data" / "sample" / "navdata";

// Airports that have procedure files, by the ICAO of their SID file names.
std::set<std::string> airportsWithProcedures()
{
    // Any of the three suffixes is enough, and the set folds them together: LFPG.SID.txt and
    // LFPG.STAR.txt both give LFPG.
    std::set<std::string> icaos;
    for (const auto& entry : fs::directory_iterator(Navdata)) {
        const std::string name = entry.path().filename().string();
        for (const char* suffix : {".SID.txt", ".STAR.txt", ".APPR.txt"}) {
            const std::string s = suffix;
            // The size must be greater, not equal, so that a file named just ".SID.txt" does not
            // add an empty code.
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                icaos.insert(name.substr(0, name.size() - s.size()));
        }
    }
    return icaos;
}

// Points given by position name a navaid or fix of the sample at that place.
void expectDatabasePositions(NavdataIndex& idents, const std::vector<model::TSIDPoints>& points)
{
    for (const auto& p : points) {
        if (!p.IsLatLon) continue;
        // One ident can belong to several places, so the point's own position goes into the lookup
        // and the first match has to be the one at that place.
        const auto matches = LookupIdent(idents, p.Ident, p.Lat, p.Lon, {});
        ASSERT_FALSE(matches.empty()) << p.Ident;
        EXPECT_NEAR(matches[0].lat, p.Lat, 1e-5) << p.Ident;
        EXPECT_NEAR(matches[0].lon, p.Lon, 1e-5) << p.Ident;
    }
}

// Approaches have Vias where SIDs and STARs have Transitions; the requires test picks the member
// at compile time and the other branch is not instantiated. Calls with a vector of points go to
// the plain function above, which is preferred over a template.
template <typename Route> void expectDatabasePositions(NavdataIndex& idents, const Route& r)
{
    expectDatabasePositions(idents, r.Points);
    if constexpr (requires { r.Vias; })
        for (const auto& v : r.Vias)
            expectDatabasePositions(idents, v.Points);
    else
        for (const auto& t : r.Transitions)
            expectDatabasePositions(idents, t.Points);
}

bool anyHold(const std::vector<model::TSIDPoints>& points)
{
    return std::any_of(points.begin(), points.end(), [](const auto& p) { return p.HasHold; });
}

} // namespace

TEST(SampleNavdata, EveryProcedureFileLoads)
{
    const auto icaos = airportsWithProcedures();
    // Without this an empty set would let the loop below pass with nothing tested.
    ASSERT_TRUE(icaos.count("LFPG") && icaos.count("LFMN"));
    AirportIndex airports(Navdata);
    NavdataIndex idents(Navdata);

    for (const std::string& icao : icaos) {
        SCOPED_TRACE(icao);
        model::Tapt apt, other;
        // The call fills two airports, so the same code is passed twice and the second result is
        // not used.
        LoadFromToAirports(airports, icao, icao, apt, other);
        ASSERT_TRUE(apt.found);
        ASSERT_FALSE(apt.runways.empty());
        // The pointers refer to elements of apt.runways, so that vector must not change while the
        // map is in use.
        std::map<std::string, const model::Tpiste*> runways;
        for (const auto& r : apt.runways)
            runways[r.ident] = &r;

        // Every SID header names a runway of the airport, so reading the file
        // once per runway finds them all.
        const auto lines = text::readTextLines(Navdata / (icao + ".SID.txt"));
        ASSERT_TRUE(lines);
        const auto headers = std::count_if(lines->begin(), lines->end(),
                                           [](const auto& l) { return l.rfind("SID|", 0) == 0; });
        std::size_t sids = 0;
        bool sidWithTransition = false;
        for (const auto& r : apt.runways) {
            std::vector<model::TSIDroute> list;
            ASSERT_NO_THROW(LoadSidFile(Navdata, icao, r.ident, list)) << r.ident;
            sids += list.size();
            for (const auto& s : list) {
                EXPECT_FALSE(s.Points.empty()) << s.Name;
                expectDatabasePositions(idents, s);
                // More than one, because the first entry is the built-in NO TRANS.
                sidWithTransition = sidWithTransition || s.Transitions.size() > 1;
            }
        }
        // A SID with a runway the airport lacks, or one the loader left out for a bad line, would
        // make the sum smaller than the number of headers.
        EXPECT_EQ(sids, static_cast<std::size_t>(headers));
        EXPECT_TRUE(sidWithTransition);

        std::vector<model::TSTARroute> stars;
        ASSERT_NO_THROW(LoadStarFile(Navdata, icao, stars));
        ASSERT_FALSE(stars.empty());
        for (const auto& s : stars)
            expectDatabasePositions(idents, s);
        EXPECT_TRUE(std::any_of(stars.begin(), stars.end(), [](const auto& s) {
            return s.Transitions.size() > 1 && anyHold(s.Points);
        }));

        std::vector<model::TAPPR> approaches;
        ASSERT_NO_THROW(LoadApprFile(Navdata, icao, approaches));
        bool ilsWithVia = false, otherWithVia = false;
        for (const auto& a : approaches) {
            SCOPED_TRACE(a.Name);
            // Has to come before the runways[...] lookups: on an unknown runway operator[] would
            // insert a null pointer, which is then dereferenced.
            ASSERT_TRUE(runways.count(a.Runway));
            expectDatabasePositions(idents, a);
            // One runway point, at the threshold of the approach's runway.
            const model::Tpiste& threshold = *runways[a.Runway];
            EXPECT_EQ(std::count_if(a.Points.begin(), a.Points.end(),
                                    [&](const auto& p) {
                                        return p.IsRwy && std::abs(p.Lat - threshold.lat) < 1e-6 &&
                                               std::abs(p.Lon - threshold.lon) < 1e-6;
                                    }),
                      1);
            if (a.IsIls) {
                const model::Tpiste& r = *runways[a.Runway];
                ASSERT_TRUE(r.ilsPresent);
                EXPECT_NEAR(text::parseFloat(a.Frequency), r.ilsFrequencyMhz, 1e-9);
            }
            (a.IsIls ? ilsWithVia : otherWithVia) |= a.Vias.size() > 1;
        }
        EXPECT_TRUE(ilsWithVia && otherWithVia);
    }
}

TEST(SampleNavdata, EveryAirwayExpands)
{
    const auto lines = text::readTextLines(Navdata / AirwayFileName);
    ASSERT_TRUE(lines && !lines->empty());
    std::map<std::string, std::pair<std::string, std::string>> ends; // first and last fix
    // The first line of an airway sets both ends and each later one replaces the second, so the
    // pair ends up as first and last fix in file order.
    for (const auto& l : *lines) {
        const AirwayLine a = splitAirwayLine(l);
        auto [it, added] = ends.try_emplace(std::string(a.airway), a.fix, a.fix);
        if (!added) it->second.second = a.fix;
    }
    AirwayIndex db(Navdata);
    for (const auto& [airway, fixes] : ends) {
        std::vector<plan::TFPLN> route;
        ASSERT_NO_THROW(ExpandAirway(db, airway, fixes.first, fixes.second, route)) << airway;
    }
    // The demo's route between the two airports.
    std::vector<plan::TFPLN> route;
    ExpandAirway(db, "A2", "MTD", "NIZ", route);
    ASSERT_FALSE(route.empty());
    // The entry fix MTD is not part of the result: the route starts at the fix after it and ends
    // with the exit fix.
    EXPECT_EQ(route.front().Ident, "BRY");
    EXPECT_EQ(route.back().Ident, "NIZ");
}
