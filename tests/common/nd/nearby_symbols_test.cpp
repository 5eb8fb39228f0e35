/*
 * Checks the functions that read navaids, fixes and airports near a position from a file, and the
 * search for the nearest airport. Lines are built in the fixed column layout, handed to a loader
 * with a centre, and the resulting list is compared as ident and type. The loaders replace the
 * list they are given, and a missing file leaves it empty. Lines that can't be read are passed
 * over and can be handed back to the caller.
 */
#include "common/geo/geodesy.h"
#include "common/nd/nearby_symbols.h"
#include "tests/common/nd/nav_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ndtest;
using nd::TlistNavaids;

namespace {

// The columns are joined untrimmed, so a padded ident shows its blank: MTL of type VOR gives "MTL
// /VOR ".
std::vector<std::string> idents(const std::vector<TlistNavaids>& list)
{
    std::vector<std::string> out;
    for (const TlistNavaids& n : list)
        out.push_back(n.ident + "/" + n.type);
    return out;
}

} // namespace

TEST(NearbySymbols, NavaidsAreChosenByTheirTypeColumnsAndKeepTheirColumnsAsCut)
{
    // The type column decides: VORD counts as a VOR, while NDBX is no NDB. The comment line
    // contains VOR and must not be taken, and DME belongs to neither list.
    const auto file = placedFile(
        ";comment VOR\n" + navaidLine("ABB", "VORD", 45, 6) + "\n" +
            navaidLine("NDX", "NDBX", 45, 6) + "\n" + navaidLine("AB", "NDB", 45.5L, 6.5L) + "\n" +
            navaidLine("MTL", "VOR", 44.5L, 5) + "\n" + navaidLine("DM", "DME", 45, 6) + "\r\n",
        navdata::navaidPosition);
    // The old entry shows that a load replaces the list and does not add to it.
    std::vector<TlistNavaids> list{{"OLD", "VOR ", 1, 1}};
    nd::LoadNearbyVors(file.get(), 45, 6, list);
    EXPECT_EQ(idents(list), (std::vector<std::string>{"ABB /VORD", "MTL /VOR "}));
    EXPECT_DOUBLE_EQ(static_cast<double>(list[1].lat), 44.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(list[1].lon), 5);
    nd::LoadNearbyNdbs(file.get(), 45, 6, list);
    EXPECT_EQ(idents(list), (std::vector<std::string>{"AB  /NDB "}))
        << "NDB followed by another character is no NDB";

    nd::LoadNearbyNdbs(nullptr, 45, 6, list);
    EXPECT_TRUE(list.empty()) << "a missing file empties the list";
}

TEST(NearbySymbols, WindowsAreStrictOnBothSides)
{
    struct Case
    {
        const char* what;
        long double dlat, dlon;
        bool kept;
    };
    // Navaids and airports share one window, 5.5 degrees of latitude and 7 of longitude to each
    // side. The edges, such as -20 + 5.5 = -14.5, are exact in binary, so rounding can't decide
    // whether a point on the edge is kept.
    const Case navaidCases[] = {
        {"inside", 5.49L, 6.99L, true},
        {"5.5 of latitude north", 5.5L, 0, false},
        {"5.5 of latitude south", -5.5L, 0, false},
        {"7 of longitude west", 0, -7, false},
        {"just inside west", -5.4L, -6.9L, true},
    };
    for (const Case& c : navaidCases) {
        const auto vors = placedFile(navaidLine("V", "VOR", -20 + c.dlat, -120 + c.dlon),
                                     navdata::navaidPosition);
        const auto airports =
            placedFile(airportLine("APT1", -20 + c.dlat, -120 + c.dlon), navdata::airportPosition);
        std::vector<TlistNavaids> list;
        nd::LoadNearbyVors(vors.get(), -20, -120, list);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u) << "VOR " << c.what;
        nd::LoadNearbyAirports(airports.get(), -20, -120, list);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u) << "airport " << c.what;
        if (c.kept) {
            EXPECT_EQ(idents(list)[0], "APT1/APT");
        }
    }
    // Fixes have a much smaller window, 0.75 degrees both ways. Its edges 50.75 and 7.25 are exact
    // in binary too.
    const Case fixCases[] = {
        {"inside", 0.74L, -0.74L, true},
        {"0.75 of latitude", 0.75L, 0, false},
        {"0.75 of longitude", 0, -0.75L, false},
    };
    for (const Case& c : fixCases) {
        const auto fixes =
            placedFile(fixLine("ABCDE", 50 + c.dlat, 8 + c.dlon), navdata::fixPosition);
        std::vector<TlistNavaids> list;
        nd::LoadNearbyFixes(fixes.get(), 50, 8, list);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u) << "fix " << c.what;
        if (c.kept) {
            EXPECT_EQ(idents(list)[0], "ABCDE/FIX");
        }
    }
}

TEST(NearbySymbols, SouthernAndWesternAirportsBeyond100DegreesReadRight)
{
    // A longitude of -122.461389 fills its column, so no blank parts it from the latitude. The
    // numbers have to be cut by column; splitting at blanks would give one word.
    const auto airports = placedFile("ABCD -5.123456-122.461389\n", navdata::airportPosition);
    std::vector<TlistNavaids> list;
    nd::LoadNearbyAirports(airports.get(), -5, -122, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(list[0].lat), -5.123456);
    EXPECT_DOUBLE_EQ(static_cast<double>(list[0].lon), -122.461389);
    const nd::TNearestApt n = nd::FindNearestAirport(airports.get(), -5, -122);
    EXPECT_EQ(n.ident, "ABCD");
    EXPECT_DOUBLE_EQ(static_cast<double>(n.lon), -122.461389);
}

TEST(NearbySymbols, BadLinesAreSkippedAndHandedBackAndTheRestIsRead)
{
    // The replace acts on the BBBBB line alone and swaps two characters for two. That line keeps
    // its full length and fails for what its columns hold, unlike SHORT, which ends too early.
    const std::string content = fixLine("AAAAA", 50, 8) + "\n" + "SHORT 50.0\n" +
                                fixLine("BBBBB", 50.1L, 8.1L).replace(31, 2, "xx") + "\n" +
                                fixLine("CCCCC", 50.2L, 8.2L) + "\n";
    const auto fixes = placedFile(content, navdata::fixPosition);
    std::vector<TlistNavaids> list;
    nd::SkippedLines skipped;
    nd::LoadNearbyFixes(fixes.get(), 50, 8, list, &skipped);
    EXPECT_EQ(idents(list), (std::vector<std::string>{"AAAAA/FIX", "CCCCC/FIX"}));
    ASSERT_EQ(skipped.size(), 2u);
    // Numbers count from 0 here: SHORT, the second line, comes back as 1.
    EXPECT_EQ(skipped[0].number, 1u);
    EXPECT_NE(skipped[0].reason.find("cut short"), std::string_view::npos) << skipped[0].reason;
    EXPECT_EQ(skipped[1].number, 2u);

    const auto airports =
        placedFile(airportLine("GOOD", 45, 6) + "\nBAD  45.0\n" + "UGLY 4x.000000   6.000000\n",
                   navdata::airportPosition);
    // Cleared before each call, so that the count of 2 belongs to that call alone.
    skipped.clear();
    EXPECT_EQ(nd::FindNearestAirport(airports.get(), 45, 6, &skipped).ident, "GOOD");
    EXPECT_EQ(skipped.size(), 2u);
    skipped.clear();
    nd::LoadNearbyAirports(airports.get(), 45, 6, list, &skipped);
    EXPECT_EQ(idents(list), (std::vector<std::string>{"GOOD/APT"}));
    EXPECT_EQ(skipped.size(), 2u);
}

TEST(NearbySymbols, TheNearestAirportIsTheNearestOfTheFileAndTheFirstOnEqualDistances)
{
    struct Case
    {
        const char* what;
        std::string content;
        const char* ident;
    };
    // Aircraft at (45, 0): east and west of it at equal distances exactly.
    const Case cases[] = {
        {"equal distances: the first line",
         airportLine("FAR1", 47, 0) + "\n" + airportLine("EAST", 45, 1) + "\n" +
             airportLine("WEST", 45, -1) + "\n",
         "EAST"},
        // The minima of latitude and longitude difference come from two other
        // airports; the one between them is nearer than both.
        {"nearer than both running minima",
         airportLine("LONE", 45, 5) + "\n" + airportLine("LATE", 48, 0) + "\n" +
             airportLine("NEAR", 45.5L, 0.5L) + "\n",
         "NEAR"},
        {"comments are no airports",
         ";ZZZZ 45.000000   0.000000\n" + airportLine("ONLY", 46, 0) + "\n", "ONLY"},
    };
    for (const Case& c : cases) {
        const auto airports = placedFile(c.content, navdata::airportPosition);
        const nd::TNearestApt n = nd::FindNearestAirport(airports.get(), 45, 0);
        EXPECT_EQ(n.ident, c.ident) << c.what;
        // The distance reported has to belong to the position reported with it, not to another
        // candidate.
        EXPECT_NEAR(static_cast<double>(n.distanceNm),
                    static_cast<double>(geo::GreatCircleDistance(45, 0, n.lat, n.lon)), 1e-9)
            << c.what;
    }

    const nd::TNearestApt none = nd::FindNearestAirport(nullptr, 45, 6);
    EXPECT_EQ(none.distanceNm, 0);
    EXPECT_EQ(none.lat, 0);
    EXPECT_EQ(none.lon, 0);
    EXPECT_EQ(none.ident, "");
    // A file that exists but holds no airport gives an empty ident, as a missing file does.
    const auto onlyComments = placedFile(";\n", navdata::airportPosition);
    EXPECT_EQ(nd::FindNearestAirport(onlyComments.get(), 45, 6).ident, "");
}
