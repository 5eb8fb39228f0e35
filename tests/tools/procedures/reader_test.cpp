#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "scratch_folder.h"
#include "tools/procedures/model/dme_intercept.h"
#include "tools/procedures/model/reader.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace procedures;

namespace {

// An airport at 45N 5E with runway 09 at its reference and runway 27 at the
// far end, both 3000 m long.
Tapt testAirport()
{
    Tapt apt;
    apt.Icao = "LFXA";
    apt.Lat = 45;
    apt.Lon = 5;
    apt.Runways.push_back(Tpistes{"09", "090", 45, 5, 3000, false, 0, 0, 0});
    apt.Runways.push_back(Tpistes{"27", "270", 45, 5.04, 3000, false, 0, 0, 0});
    return apt;
}

std::vector<TSIDroute> sids(const std::vector<std::string>& lines)
{
    std::vector<TSIDroute> out;
    const auto failure = parseSidLines(lines, testAirport(), out);
    EXPECT_FALSE(failure) << (failure ? failure->message : "");
    return out;
}

// The first point of the first SID of the header "SID|09|DEP1|" and the line.
TSIDPoints sidPoint(const std::string& line)
{
    const auto list = sids({"SID|09|DEP1|", line});
    if (list.size() != 1 || list[0].Points.size() != 1) {
        ADD_FAILURE() << line;
        return {};
    }
    return list[0].Points[0];
}

bool noConstraintFlags(const TSIDPoints& p)
{
    return !p.SpdMin && !p.SpdMax && !p.SpdExact && !p.AltMin && !p.AltMax && !p.AltExact;
}

// DestinationPoint counts 1.85 km to the NM on a 6371 km sphere;
// GreatCircleDistance one NM per minute of arc.
constexpr double NmPerProjectedNm = 1.85 / 6371 * 3437.7467707849392526;

// Degrees from one direction to another, -180..180.
double angleBetween(long double a, long double b)
{
    return static_cast<double>(std::remainder(a - b, 360.0L));
}

long double nmBetween(geo::TLatLon a, long double lat, long double lon)
{
    return geo::GreatCircleDistance(a.lat, a.lon, lat, lon);
}

} // namespace

TEST(ProcedureReader, PointFieldsAndConstraintGroups)
{
    struct Case
    {
        std::string line;
        std::function<void(const TSIDPoints&)> check;
    };
    const Case cases[] = {
        {"A|OVFY|1|45.1|5.2|CSTR|SPD|250|MAX|ALT|5000|MIN|",
         [](const TSIDPoints& p) {
             EXPECT_EQ(p.Name, "A");
             EXPECT_TRUE(p.KindLatLon && p.Overfly);
             EXPECT_EQ(p.Lat, 45.1L);
             EXPECT_EQ(p.Lon, 5.2L);
             EXPECT_EQ(p.Speed, 250);
             EXPECT_TRUE(p.SpdMax && !p.SpdMin && !p.SpdExact);
             EXPECT_EQ(p.Altitude, 5000);
             EXPECT_TRUE(p.AltMin && !p.AltMax && !p.AltExact);
         }},
        // No "OVFY" pair: the constraints follow the reference.
        {"B|RDLDME|090|10|45|5|CSTR|SPD|220|EXACT|",
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.KindRdlDme && !p.Overfly);
             EXPECT_EQ(p.Radial, 90);
             EXPECT_EQ(p.Distance, 10);
             EXPECT_EQ(p.Speed, 220);
             EXPECT_TRUE(p.SpdExact);
         }},
        // An altitude group right after "CSTR".
        {"C|DMEINTCPT|12.5|087|45|5.5|OVFY|1|CSTR|ALT|3000|MIN|",
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.KindDmeIntcpt && p.Overfly);
             EXPECT_EQ(p.Distance, 12.5L);
             EXPECT_EQ(p.CourseBefore, 87);
             EXPECT_EQ(p.Lon, 5.5L);
             EXPECT_EQ(p.Speed, 0);
             EXPECT_EQ(p.Altitude, 3000);
             EXPECT_TRUE(p.AltMin && !p.SpdMin && !p.SpdMax && !p.SpdExact);
         }},
        {"D|INTCPT|250|060|45.5|5.5|OVFY|0|",
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.KindIntcpt);
             EXPECT_EQ(p.Radial, 250);
             EXPECT_EQ(p.CourseBefore, 60);
             EXPECT_TRUE(noConstraintFlags(p));
             EXPECT_EQ(p.Altitude, 0);
         }},
        // An altitude group before the speed group hides the speed group.
        {"E|OVFY|0|45|5|CSTR|ALT|3000|MIN|SPD|250|MAX|",
         [](const TSIDPoints& p) {
             EXPECT_EQ(p.Altitude, 3000);
             EXPECT_TRUE(p.AltMin);
             EXPECT_EQ(p.Speed, 0);
             EXPECT_FALSE(p.SpdMax);
         }},
        // A runway-heading leg never reads an altitude group after its speed group...
        {"F|RWYHDG|3000|OVFY|0|CSTR|SPD|220|MAX|ALT|5000|MAX|",
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.KindRwyHdg && !p.Overfly);
             EXPECT_EQ(p.Altitude, 3000);
             EXPECT_TRUE(p.AltMin && !p.AltMax);
             EXPECT_EQ(p.Speed, 220);
             EXPECT_TRUE(p.SpdMax);
         }},
        // ...but one right after "CSTR" replaces the end altitude and adds its type.
        {"G|RWYHDG|3000|CSTR|ALT|5000|MAX|",
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.Overfly);
             EXPECT_EQ(p.Altitude, 5000);
             EXPECT_TRUE(p.AltMin && p.AltMax);
         }},
        // Overfly texts other than "1" and "0" keep each kind's default.
        {"H|RWYHDG|800|OVFY|yes|", [](const TSIDPoints& p) { EXPECT_TRUE(p.Overfly); }},
        {"I|OVFY|yes|45|5|", [](const TSIDPoints& p) { EXPECT_FALSE(p.Overfly); }},
        // Another type word keeps the value without a type.
        {"J|OVFY|0|45|5|CSTR|SPD|250|AT|",
         [](const TSIDPoints& p) {
             EXPECT_EQ(p.Speed, 250);
             EXPECT_TRUE(noConstraintFlags(p));
         }},
        // "RWY" is a runway point in an approach's main route only.
        {"K|RWY|OVFY|1|45|5|",
         [](const TSIDPoints& p) {
             EXPECT_EQ(p.Name, "K");
             EXPECT_FALSE(p.KindRwy || p.KindLatLon || p.Overfly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.check(sidPoint(c.line));
    }
}

TEST(ProcedureReader, BlocksHoldsAndHeaders)
{
    const auto list = sids({
        "; departures",
        "X|OVFY|0|1|2|", // before the first header
        "SID|09|DEP1|",
        "A|OVFY|0|45.1|5.1|",
        "A-ignored|HOLD|R|270|d|1,5|",
        "TRANS|T1|",
        "",
        "B|OVFY|0|45.2|5.2|",
        "B|HOLD|L|090|T|2|",
        "TRANS|T2|",
        "SID|27|DEP2|",
        "C|OVFY|0|45.3|5.3|",
        "SID|09|HEADER ONLY|",
    });
    ASSERT_EQ(list.size(), 3u);
    const TSIDroute& dep1 = list[0];
    EXPECT_EQ(dep1.Runway, "09");
    EXPECT_EQ(dep1.Name, "DEP1");
    ASSERT_EQ(dep1.Points.size(), 1u);
    const TSIDPoints& a = dep1.Points[0];
    EXPECT_EQ(a.Name, "A");
    EXPECT_TRUE(a.HasHold && a.HoldByDistance);
    EXPECT_EQ(a.HoldTurn, "R");
    EXPECT_EQ(a.HoldInbound, 270);
    EXPECT_EQ(a.HoldLeg, 1.5L);

    ASSERT_EQ(dep1.Trans.size(), 2u);
    EXPECT_EQ(dep1.Trans[0].Name, "T1");
    ASSERT_EQ(dep1.Trans[0].Points.size(), 1u);
    EXPECT_TRUE(dep1.Trans[0].Points[0].HasHold);
    EXPECT_FALSE(dep1.Trans[0].Points[0].HoldByDistance);
    EXPECT_TRUE(dep1.Trans[1].Points.empty()); // a transition line right before a header

    // A header after a transition starts a new SID with its own main route.
    ASSERT_EQ(list[1].Points.size(), 1u);
    EXPECT_EQ(list[1].Points[0].Name, "C");
    EXPECT_TRUE(list[1].Trans.empty());
    EXPECT_TRUE(list[2].Points.empty() && list[2].Trans.empty());
    EXPECT_EQ(list[2].Name, "HEADER ONLY");
    for (const TSIDroute& r : list)
        EXPECT_FALSE(r.Preview);
}

TEST(ProcedureReader, HandWrittenFileWithCommentsAndUnknownLines)
{
    const std::filesystem::path fixtures = A320_FIXTURES;
    std::vector<TSIDroute> list;
    ASSERT_FALSE(ReadSidFile(fixtures / "procedures", testAirport(), list));
    ASSERT_EQ(list.size(), 2u);
    const TSIDroute& dep1 = list[0];
    ASSERT_EQ(dep1.Points.size(), 3u);
    EXPECT_EQ(dep1.Points[0].Name, "A");
    // An unknown kind keeps the name alone, and takes the hold that follows it.
    const TSIDPoints& unknown = dep1.Points[1];
    EXPECT_EQ(unknown.Name, "X");
    EXPECT_FALSE(unknown.KindLatLon || unknown.KindRwyHdg || unknown.KindRdlDme ||
                 unknown.KindIntcpt || unknown.KindDmeIntcpt || unknown.KindRwy);
    EXPECT_TRUE(unknown.HasHold);
    EXPECT_EQ(dep1.Points[2].Name, "B");
    ASSERT_EQ(dep1.Trans.size(), 1u);
    EXPECT_EQ(dep1.Trans[0].Name, "T1");
    // A hold line first in its block is ignored.
    ASSERT_EQ(dep1.Trans[0].Points.size(), 1u);
    EXPECT_FALSE(dep1.Trans[0].Points[0].HasHold);
    EXPECT_EQ(list[1].Name, "DEP2");
    EXPECT_EQ(list[1].Runway, "27");
}

TEST(ProcedureReader, ApproachHeadersRunwayPointsAndVias)
{
    std::vector<TAPPR> list;
    ASSERT_FALSE(parseApprLines(
        {"APPR|ILS09|09|ILS|087|110.30|", "RW09|RWY|OVFY|1|45|5|CSTR|SPD|150|MAX|", "TRANS|V1|",
         "RW09|RWY|OVFY|1|45|5|", "APPR|RNV09|09|RNAV|087|110.30", "APPR|NEW|09||||"},
        testAirport(), list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Kind, "ILS");
    EXPECT_EQ(list[0].Course, "087");
    EXPECT_EQ(list[0].Frequency, "110.30");
    const TSIDPoints& rwy = list[0].Points.at(0);
    EXPECT_TRUE(rwy.KindRwy && rwy.Overfly);
    EXPECT_TRUE(noConstraintFlags(rwy)); // nothing is read after the position
    const TSIDPoints& inVia = list[0].Vias.at(0).Points.at(0);
    EXPECT_FALSE(inVia.KindRwy);
    EXPECT_EQ(inVia.Lat, 0);
    // A last field without its closing "|" reads empty.
    EXPECT_EQ(list[1].Course, "087");
    EXPECT_EQ(list[1].Frequency, "");
    EXPECT_EQ(list[2].Kind, "");
}

TEST(ProcedureReader, BadNumberStopsTheReadAndSaysWhere)
{
    struct Case
    {
        std::vector<std::string> lines;
        std::size_t line;
        std::string message;
        std::size_t pointsKept; // of the first SID
    };
    const Case cases[] = {
        {{"SID|09|DEP1|", "A|OVFY|0|45|5|", "A|HOLD|R|270.5|T|1|", "B|OVFY|0|45|5|"},
         3,
         "'270.5' is not a valid integer value",
         1},
        {{"SID|09|DEP1|", "A|OVFY|0|45|5"}, 2, "'' is not a valid floating point value", 1},
        {{"SID|09|DEP1|", "A|OVFY|0|45|5|", "B|RDLDME|90.5|10|45|5|"},
         3,
         "'90.5' is not a valid integer value",
         2},
        {{"SID|09|DEP1|", "A|OVFY|0|45|5|CSTR|ALT|FL100|MIN|"},
         2,
         "'FL100' is not a valid integer value",
         1},
    };
    for (const Case& c : cases) {
        std::vector<TSIDroute> list;
        const auto failure = parseSidLines(c.lines, testAirport(), list);
        ASSERT_TRUE(failure) << c.message;
        EXPECT_EQ(failure->lineNumber, c.line);
        EXPECT_EQ(failure->message, c.message);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Points.size(), c.pointsKept) << c.message;
    }
}

TEST(ProcedureReader, ALineLongerThanAReaderReadsIsLeftOutWithWhatBelongsToIt)
{
    // Each 101 characters after its first "|": a reader reads 100.
    const std::string point = "B|OVFY|0|45." + std::string(88, '1') + "|5|";
    const std::string hold = "A|HOLD|R|90|T|" + std::string(88, '1') + "|";
    const std::string transition = "TRANS|" + std::string(100, 'T') + "|";
    const std::string header = "SID|09|" + std::string(97, 'S') + "|";
    const std::string windowed = "B|OVFY|0|45." + std::string(87, '1') + "|5|"; // 100
    const std::string sid = "SID|09|DEP1|";
    const std::string a = "A|OVFY|0|45|5|";
    const std::string c = "C|OVFY|0|45|5|";
    const std::string note =
        " is longer than a reader reads (100 characters after its first \"|\"); ";
    struct Case
    {
        std::vector<std::string> lines;
        std::string read; // SIDs as "name: points / transition: points", holds as "+H"
        std::size_t line;
        std::string message;
    };
    const Case cases[] = {
        {{sid, a, point, "B|HOLD|R|90|T|1|", c},
         "DEP1: A C",
         3,
         "a line of 103 characters" + note + "its point is left out"},
        {{sid, a, hold, c},
         "DEP1: A C",
         3,
         "a line of 103 characters" + note + "its hold is left out"},
        {{sid, a, transition, "X|OVFY|0|45|5|", "TRANS|T2|", c},
         "DEP1: A / T2: C",
         3,
         "a line of 107 characters" + note + "its transition is left out with its points"},
        {{sid, a, header, "X|OVFY|0|45|5|", "TRANS|T|", c, "SID|27|DEP2|", c},
         "DEP1: A, DEP2: C",
         3,
         "a line of 105 characters" + note + "its SID is left out with its points and transitions"},
        // A name is read whole, whatever its length.
        {{sid, std::string(200, 'N') + "|OVFY|0|45|5|"}, "DEP1: " + std::string(200, 'N'), 0, ""},
        {{sid, windowed, "B|HOLD|R|90|T|1|"}, "DEP1: B+H", 0, ""},
        // The first names the next ones.
        {{sid, a, point, c, transition, "TRANS|T2|", c},
         "DEP1: A C / T2: C",
         3,
         "a line of 103 characters" + note +
             "its point is left out\nline 5: a line of 107 characters" + note +
             "its transition is left out with its points"},
        // A bad number after it stops the read: that is what is said.
        {{sid, point, "C|OVFY|0|45|x|"}, "DEP1: C", 3, "'x' is not a valid floating point value"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.read);
        std::vector<TSIDroute> list;
        const auto failure = parseSidLines(k.lines, testAirport(), list);
        std::string read;
        for (const TSIDroute& r : list) {
            read += (read.empty() ? "" : ", ") + r.Name + ":";
            const auto points = [&read](const std::vector<TSIDPoints>& pts) {
                for (const TSIDPoints& p : pts)
                    read += " " + p.Name + (p.HasHold ? "+H" : "");
            };
            points(r.Points);
            for (const Ttrans& t : r.Trans) {
                read += " / " + t.Name + ":";
                points(t.Points);
            }
        }
        EXPECT_EQ(read, k.read);
        EXPECT_EQ(failure ? failure->lineNumber : 0, k.line);
        EXPECT_EQ(failure ? failure->message : "", k.message);
        EXPECT_EQ(failure && failure->readOn, k.line && k.message.starts_with("a line"));
    }
    // The other kinds name what they leave out by their own words.
    std::vector<TAPPR> approaches;
    const auto failure = parseApprLines({"APPR|" + std::string(100, 'A') + "|", "TRANS|V|"},
                                        testAirport(), approaches);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->message.ends_with("its approach is left out with its points and VIAs"));
    EXPECT_TRUE(approaches.empty());
    // Past ten, the rest are counted.
    std::vector<std::string> many = {sid};
    many.insert(many.end(), 13, point);
    std::vector<TSIDroute> list;
    const auto counted = parseSidLines(many, testAirport(), list);
    ASSERT_TRUE(counted);
    EXPECT_TRUE(counted->message.ends_with("\nline 11: a line of 103 characters" + note +
                                           "its point is left out\n(and 3 more lines like these)"))
        << counted->message;
}

TEST(ProcedureReader, RunwayHeadingLegEnds)
{
    const Tapt apt = testAirport();
    const auto list = sids({"SID|09|DEP1|", "09|RWYHDG|3000|", "TRANS|T|", "09|RWYHDG|3000|",
                            "SID|33|NO RUNWAY|", "33|RWYHDG|3000|"});
    const TSIDPoints& end = list[0].Points[0];
    // 3000/1856 + 3000 x 160 x 1.646e-4 / 19.7494 NM, about 5.617 NM, along
    // the runway heading made true (the projection counts 1.85 km to the NM).
    const long double nm = geo::GreatCircleDistance(45, 5, end.Lat, end.Lon);
    EXPECT_NEAR(static_cast<double>(nm), 5.617 * NmPerProjectedNm, 0.005);
    EXPECT_NEAR(angleBetween(geo::InitialBearing(45, 5, end.Lat, end.Lon),
                             90 + geo::MagneticVariation(45, 5)),
                0, 0.05);
    // Not placed in a transition, nor without a runway of that ident.
    EXPECT_EQ(list[0].Trans[0].Points[0].Lat, 0);
    EXPECT_EQ(list[1].Points[0].Lat, 0);
    EXPECT_EQ(list[1].Points[0].Lon, 0);

    // Altitudes whose product by 160 leaves the int range still place the end.
    for (const char* line : {"09|RWYHDG|13421773|", "09|RWYHDG|2147483647|"}) {
        const TSIDPoints far = sidPoint(line);
        EXPECT_TRUE(std::isfinite(far.Lat) && std::isfinite(far.Lon)) << line;
        EXPECT_NE(far.Lat, 0) << line;
    }
}

TEST(ProcedureReader, RadialDistanceAndInterceptPositions)
{
    const auto list = sids({
        "SID|09|DEP1|",
        "I1|INTCPT|180|090|45.5|5.5|", // from the threshold east to the radial south
        "R1|RDLDME|000|10|45|5.3|",    // 10 NM north of a navaid
        "D1|DMEINTCPT|12|270|45|5.3|", // from R1's point west, 12 NM from the navaid
        "TRANS|T|",
        "D2|DMEINTCPT|9|180|45|5.3|", // from D1's point
    });
    const auto& main = list[0].Points;
    // The crossing lies east of the airport, not at its antipode, whichever
    // way the radial points.
    const auto other = sids({"SID|09|DEP2|", "I2|INTCPT|000|090|44.5|5.5|"});
    for (const TSIDPoints& i : {main[0], other[0].Points[0]}) {
        EXPECT_NEAR(static_cast<double>(i.CalcLat), 45, 0.1) << i.Name;
        EXPECT_NEAR(static_cast<double>(i.CalcLon), 5.5, 0.1) << i.Name;
    }

    const TSIDPoints& r1 = main[1];
    EXPECT_EQ(r1.Lat, 45); // the reference stays
    EXPECT_NEAR(static_cast<double>(nmBetween({45, 5.3}, r1.CalcLat, r1.CalcLon)),
                10 * NmPerProjectedNm, 0.01);
    EXPECT_NEAR(angleBetween(geo::InitialBearing(45, 5.3, r1.CalcLat, r1.CalcLon),
                             geo::MagneticVariation(45, 5.3)),
                0, 0.05);

    // A DME leg starts where the point before it lies, not at its reference;
    // so does the first of a transition, from the main route's last point.
    const TSIDPoints& d1 = main[2];
    ASSERT_TRUE(std::isfinite(d1.CalcLat));
    const geo::TLatLon d1Expected =
        SolveDmeIntercept({45, 5.3L}, {r1.CalcLat, r1.CalcLon}, 270, 12);
    EXPECT_EQ(d1.CalcLat, d1Expected.lat);
    EXPECT_EQ(d1.CalcLon, d1Expected.lon);
    const TSIDPoints& d2 = list[0].Trans[0].Points[0];
    ASSERT_TRUE(std::isfinite(d2.CalcLat));
    const geo::TLatLon d2Expected = SolveDmeIntercept({45, 5.3L}, {d1.CalcLat, d1.CalcLon}, 180, 9);
    EXPECT_EQ(d2.CalcLat, d2Expected.lat);
    EXPECT_EQ(d2.CalcLon, d2Expected.lon);
}

TEST(ProcedureReader, PositionsNotComputedWithoutAStart)
{
    std::vector<TSTARroute> stars;
    ASSERT_FALSE(
        parseStarLines({"STAR|ARR1|", "I1|INTCPT|180|090|45.5|5.5|", "D1|DMEINTCPT|4|270|45|5.3|"},
                       testAirport(), stars));
    EXPECT_EQ(stars[0].Points[0].CalcLat, 0); // first of its block
    EXPECT_TRUE(stars[0].Points[0].NotComputed);
    // A leg from a point not placed is not placed either.
    EXPECT_EQ(stars[0].Points[1].CalcLat, 0);
    EXPECT_TRUE(stars[0].Points[1].NotComputed);

    std::vector<TAPPR> approaches;
    ASSERT_FALSE(
        parseApprLines({"APPR|A|09|ILS|||", "P|OVFY|0|45|4.8|", "D1|DMEINTCPT|4|090|45|5.3|"},
                       testAirport(), approaches));
    EXPECT_EQ(approaches[0].Points[1].CalcLat, 0);
    EXPECT_EQ(approaches[0].Points[1].CalcLon, 0);
    EXPECT_TRUE(approaches[0].Points[1].NotComputed);
    EXPECT_FALSE(approaches[0].Points[0].NotComputed);
    // The mark is for display only: records compare equal without it.
    TAPPR copy = approaches[0];
    copy.Points[1].NotComputed = false;
    EXPECT_EQ(copy, approaches[0]);
}

using ProcedureFileRead = ScratchFolder;

TEST_F(ProcedureFileRead, FileNamesWithoutRegardToCase)
{
    write("lfxa.sid.txt", {"", "SID|09|DEP1|"});
    write("LFXA.Star.TXT", {"", "STAR|ARR1|"});
    const Tapt apt = testAirport();
    std::vector<TSIDroute> s;
    std::vector<TSTARroute> t;
    std::vector<TAPPR> a{TAPPR{}};
    EXPECT_FALSE(ReadSidFile(folder, apt, s));
    EXPECT_FALSE(ReadStarFile(folder, apt, t));
    EXPECT_FALSE(ReadApprFile(folder, apt, a)); // missing: empty, no failure
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_TRUE(a.empty());

    write("LFXA.APPR.txt", {});
    EXPECT_FALSE(ReadApprFile(folder, apt, a));
    EXPECT_TRUE(a.empty());
}

TEST_F(ProcedureFileRead, AFolderUnderTheNameCannotBeRead)
{
    std::filesystem::create_directory(folder / "LFXA.SID.txt");
    std::vector<TSIDroute> s(1);
    const auto failure = ReadSidFile(folder, testAirport(), s);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->lineNumber, 0u);
    EXPECT_EQ(failure->message, (folder / "LFXA.SID.txt").string() + " cannot be read");
    EXPECT_TRUE(s.empty());
}

TEST(ProcedureReader, TheSampleFilesHoldNothingTheEditorDoesNotShow)
{
    // Else every edit of a sample point would be refused for what it would lose.
    const auto check = [](const std::vector<TSIDPoints>& points) {
        for (const TSIDPoints& p : points)
            for (const SourceLines* s : {&p.Source, &p.HoldSource}) {
                EXPECT_EQ(s->unread, "") << s->line;
                EXPECT_TRUE(s->numbers.empty()) << s->line;
            }
    };
    for (const char* icao : {"LFMN", "LFPG"}) {
        Tapt apt = testAirport();
        apt.Icao = icao;
        std::vector<TSIDroute> sids;
        std::vector<TSTARroute> stars;
        std::vector<TAPPR> approaches;
        ASSERT_FALSE(ReadSidFile(sampleNavdata(), apt, sids));
        ASSERT_FALSE(ReadStarFile(sampleNavdata(), apt, stars));
        ASSERT_FALSE(ReadApprFile(sampleNavdata(), apt, approaches));
        ASSERT_FALSE(sids.empty() || stars.empty() || approaches.empty());
        const auto all = [&](const auto& routes, const auto& transitions) {
            for (const auto& r : routes) {
                check(r.Points);
                for (const Ttrans& t : transitions(r))
                    check(t.Points);
            }
        };
        all(sids, [](const TSIDroute& r) { return r.Trans; });
        all(stars, [](const TSTARroute& r) { return r.Trans; });
        all(approaches, [](const TAPPR& r) { return r.Vias; });
    }
}
