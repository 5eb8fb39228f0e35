#include "common/geo/geodesy.h"
#include "server/navdb/place_entry.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;
using namespace navdb;

namespace {

const fs::path Fixture = fs::path(A320_FIXTURES) / "navdata";
constexpr long double AcLat = 45, AcLon = 5;
// ABC as the lookup gives it first: the VOR 20 NM north of the aircraft.
constexpr long double AbcLat = 45.333333L, AbcLon = 5;
const std::vector<plan::TFPLN> NoPilotWaypoints;

} // namespace

TEST(PlaceBearingDistance, EntryTable)
{
    NavdataIndex db(Fixture);
    struct Case
    {
        const char* text;
        bool found;
        int bearing, distance;
    } cases[] = {
        {"ABC/090/10", true, 90, 10},
        {"ABC/360/1", true, 360, 1},
        {"ABC/0/25", true, 0, 25},
        {"ABC/ 90/10", true, 90, 10}, // leading blanks pass as in any integer field
        {"ABC/361/10", false, 0, 0},
        {"ABC/-1/10", false, 0, 0},
        {"ABC/090/0", false, 0, 0},
        {"ABC/90", false, 0, 0},
        {"ABC/090/10/", false, 0, 0},
        {"QQQ/090/10", false, 0, 0}, // no such place
        {"/090/10", false, 0, 0},
        {"ABC/09.0/10", false, 0, 0},
        {"ABC/090/10 ", false, 0, 0},
    };
    for (const auto& c : cases) {
        const TisPBD r = ParsePbdEntry(c.text, db, AcLat, AcLon, NoPilotWaypoints, 0);
        EXPECT_EQ(r.found, c.found) << c.text;
        if (!r.found) continue;
        EXPECT_EQ(r.place, "ABC") << c.text;
        EXPECT_EQ(r.bearing, c.bearing) << c.text;
        EXPECT_EQ(r.distance, c.distance) << c.text;
        const geo::TLatLon p = geo::DestinationPoint(AbcLat, AbcLon, c.bearing, c.distance, 0);
        EXPECT_NEAR(r.lat, p.lat, 1e-12L) << c.text;
        EXPECT_NEAR(r.lon, p.lon, 1e-12L) << c.text;
    }
}

TEST(PlaceBearingDistance, BearingMadeTrueWithTheAircraftVariation)
{
    NavdataIndex db(Fixture);
    const TisPBD magnetic = ParsePbdEntry("ABC/080/10", db, AcLat, AcLon, NoPilotWaypoints, 10);
    const TisPBD trueCourse = ParsePbdEntry("ABC/090/10", db, AcLat, AcLon, NoPilotWaypoints, 0);
    ASSERT_TRUE(magnetic.found && trueCourse.found);
    EXPECT_NEAR(magnetic.lat, trueCourse.lat, 1e-12L);
    EXPECT_NEAR(magnetic.lon, trueCourse.lon, 1e-12L);
    EXPECT_EQ(magnetic.bearing, 80);

    // A pilot waypoint serves as a place like any other.
    std::vector<plan::TFPLN> pilot(1);
    pilot[0].Ident = "LL01";
    pilot[0].Lat = 10;
    pilot[0].Lon = 20;
    const TisPBD fromPilot = ParsePbdEntry("LL01/180/60", db, AcLat, AcLon, pilot, 0);
    ASSERT_TRUE(fromPilot.found);
    EXPECT_NEAR(fromPilot.lon, 20, 1e-12L);
    EXPECT_NEAR(fromPilot.lat, 10 - 60 * 1.85L / 6371 * 180 / geo::Pi, 1e-12L);
}

TEST(PlaceBearingPlaceBearing, EntryTable)
{
    NavdataIndex db(Fixture);
    // East from ABC (45.33 N 5 E) and south from ABCD (45.5 N 5.5 E) cross
    // by 45.33 N 5.5 E, not at the antipode.
    const TisPBX r = ParsePbxEntry("ABC-090/ABCD-180", db, AcLat, AcLon, NoPilotWaypoints, 0);
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.lon, 5.5L, 1e-9L);
    EXPECT_NEAR(r.lat, AbcLat, 0.01L);
    // The same lines with magnetic bearings and 10 degrees east variation.
    const TisPBX m = ParsePbxEntry("ABC-080/ABCD-170", db, AcLat, AcLon, NoPilotWaypoints, 10);
    ASSERT_TRUE(m.found);
    EXPECT_NEAR(m.lat, r.lat, 1e-9L);
    EXPECT_NEAR(m.lon, r.lon, 1e-9L);
    // Bearings are not limited: 450 is 090 again.
    const TisPBX wide = ParsePbxEntry("ABC-450/ABCD-540", db, AcLat, AcLon, NoPilotWaypoints, 0);
    ASSERT_TRUE(wide.found);
    EXPECT_NEAR(wide.lat, r.lat, 1e-9L);

    for (const char* bad : {
             "ABC-090-ABCD-180",  // no "/"
             "AB-C-090/ABCD-180", // three "-"
             "ABC/090-ABCD-180",  // "/" before the first "-"
             "ABC-090/QQQ-180",   // unknown second place
             "QQQ-090/ABCD-180",
             "ABC-9O/ABCD-180", // bearing not an integer
             "ABC-090/ABCD-",
             "ABC-090/ABC-270", // one line twice: no single crossing
         })
        EXPECT_FALSE(ParsePbxEntry(bad, db, AcLat, AcLon, NoPilotWaypoints, 0).found) << bad;
}
