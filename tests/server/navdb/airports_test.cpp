/*
 * Writes small airports.dat and wpNavAPT.txt files into a temporary folder and checks what is read
 * back through an AirportIndex. LoadFromToAirports fills the origin and destination of either the
 * active or the secondary plan, while FindBrgDistRef looks up one position by airport or runway
 * ident. The position comes from airports.dat, the name and runways from wpNavAPT.txt, and both
 * are read by column. The expectations depend on the order of the lines, because the last match
 * often decides.
 */
#include "platform/text/errors.h"
#include "server/navdb/airports.h"
#include "temp_navdata.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace navdb;

namespace {

// Cuts a longer text as well as filling a shorter one, so the columns after it stay in place.
std::string padded(std::string s, std::size_t width)
{
    s.resize(width, ' ');
    return s;
}

// One wpNavAPT.txt line; every field given at its exact width.
std::string runway(const std::string& name, const std::string& icao, const std::string& ident,
                   const std::string& lengthFt, const std::string& heading,
                   const std::string& latDeg, const std::string& latMillionths,
                   const std::string& lonDeg, const std::string& lonMillionths,
                   const std::string& ilsMhz, const std::string& ilsHundredths,
                   const std::string& ilsCourse, const std::string& elevation)
{
    // Columns: name 1-24, ICAO 25-28, ident 29-31, length 32-36, heading 37-39, latitude 40-49,
    // longitude 50-60, ILS frequency 61-66, ILS course 67-69, elevation 70-74.
    std::string l = padded(name, 24) + icao + padded(ident, 3) + lengthFt + heading + latDeg + "." +
                    latMillionths + lonDeg + "." + lonMillionths + ilsMhz + "." + ilsHundredths +
                    ilsCourse + elevation;
    // A field of the wrong width would shift every later column. The check is non-fatal because a
    // function returning a value cannot use ASSERT.
    EXPECT_EQ(l.size(), 74u) << l;
    return l;
}

// Latitude and longitude may touch, as on the SXXX line, so they can only be told apart by column
// and not by splitting at blanks.
const std::vector<std::string> AirportLines = {
    "; EGLL  0.000000   0.000000", "EGLL 51.000000   0.000000",
    "EGLL 51.477500  -0.461389", // a later line wins
    "SXXX -5.123456-122.461389", // signs in columns 6 and 15
    "LFPG 49.009742   2.562619",
};

// The order matters: the tests index EGLL's runways as 09L, 27R, 27L, and prefix lookups expect
// 27L to win over 27R because it comes later.
const std::vector<std::string> RunwayLines = {
    "; comment",
    runway("HEATHROW", "EGLL", "09L", "12802", "093", " 51", "477500", " -00", "485000", "110",
           "30", "093", "00083"),
    runway("HEATHROW", "EGLL", "27R", "10000", "273", " 51", "477700", " -00", "433000", "109",
           "50", "273", "00083"),
    runway("LONDON HEATHROW", "EGLL", "27L", "06562", "273", " -0", "500000", "-000", "250000",
           "000", "00", "000", "00080"),
    runway("GATWICK", "EGKK", "26L", "10364", "257", " 51", "150000", " -00", "170000", "000", "00",
           "000", "00202"),
};

} // namespace

using Airports = TempNavdata;

TEST_F(Airports, OriginAndDestinationWithRunways)
{
    write("airports.dat", AirportLines);
    write("wpNavAPT.txt", RunwayLines);
    AirportIndex db(folder);
    fpln::State plans;
    // The flag chooses the pair to fill: false the active airports, true the secondary ones.
    LoadFromToAirports(db, "EGLL", "SXXX", false, plans);

    const model::Tapt& from = plans.ActiveFromAirport;
    EXPECT_TRUE(from.found);
    EXPECT_EQ(from.icao, "EGLL");
    EXPECT_NEAR(from.lat, 51.4775L, 1e-12);
    EXPECT_NEAR(from.lon, -0.461389L, 1e-12);
    EXPECT_EQ(from.name, padded("LONDON HEATHROW", 24)); // the last runway line's
    ASSERT_EQ(from.runways.size(), 3u);

    const model::Tpiste& r09 = from.runways[0];
    EXPECT_EQ(r09.ident, "09L");
    EXPECT_EQ(r09.heading, "093");
    // 12802 x 0.3048 = 3902.05, held as 3902 whole metres.
    EXPECT_EQ(r09.lengthM, 3902); // 12802 ft
    EXPECT_NEAR(r09.lat, 51.4775L, 1e-12);
    EXPECT_NEAR(r09.lon, -0.485L, 1e-12);
    EXPECT_TRUE(r09.ilsPresent);
    EXPECT_NEAR(r09.ilsFrequencyMhz, 110.3L, 1e-12);
    EXPECT_EQ(r09.elevationFt, 83);

    const model::Tpiste& r27r = from.runways[1];
    EXPECT_EQ(r27r.lengthM, 3048); // 10000 ft
    EXPECT_TRUE(r27r.ilsPresent);
    EXPECT_NEAR(r27r.ilsFrequencyMhz, 109.5L, 1e-12);
    EXPECT_EQ(r27r.ilsCourseDeg, 273);

    const model::Tpiste& r27l = from.runways[2];
    EXPECT_EQ(r27l.lengthM, 2000);       // 6562 ft, rounded
    // An integer -0 has no sign, so reading the degrees apart from the fraction would give +0.5.
    EXPECT_NEAR(r27l.lat, -0.5L, 1e-12); // "-0" degrees with a fraction
    EXPECT_NEAR(r27l.lon, -0.25L, 1e-12);
    EXPECT_FALSE(r27l.ilsPresent); // "000"
    EXPECT_EQ(r27l.ilsFrequencyMhz, 0);
    EXPECT_EQ(r27l.ilsCourseDeg, 0);

    const model::Tapt& to = plans.ActiveToAirport;
    EXPECT_TRUE(to.found);
    EXPECT_NEAR(to.lat, -5.123456L, 1e-12);
    EXPECT_NEAR(to.lon, -122.461389L, 1e-12);
    // SXXX has no line in wpNavAPT.txt. It still counts as found, but has neither runways nor a
    // name, since the name comes from the runway lines.
    EXPECT_TRUE(to.runways.empty());
    EXPECT_TRUE(to.name.empty());
    EXPECT_FALSE(plans.SecondaryFromAirport.found);
}

TEST_F(Airports, OnlyFoundFlagsWhenEitherIsMissing)
{
    write("airports.dat", AirportLines);
    write("wpNavAPT.txt", RunwayLines);
    AirportIndex db(folder);
    fpln::State plans;
    // Both found flags start as the opposite of what is expected, so the call has to write each of
    // them.
    plans.SecondaryFromAirport = {false, "OLD", "OLDX", {model::Tpiste{}}, 1, 2};
    plans.SecondaryToAirport = {true, "OLD", "OLDY", {}, 3, 4};
    LoadFromToAirports(db, "EGLL", "NONE", true, plans);
    EXPECT_TRUE(plans.SecondaryFromAirport.found);
    // EGLL exists, yet its data is not stored because its partner NONE is missing: the pair is
    // loaded whole or not at all.
    EXPECT_EQ(plans.SecondaryFromAirport.icao, "OLDX");
    EXPECT_EQ(plans.SecondaryFromAirport.runways.size(), 1u);
    EXPECT_FALSE(plans.SecondaryToAirport.found);
    EXPECT_EQ(plans.SecondaryToAirport.lat, 3);
    EXPECT_FALSE(plans.ActiveFromAirport.found);
}

TEST_F(Airports, MissingFiles)
{
    fpln::State plans;
    {
        // Neither file exists yet. That is an ordinary "not found", not an exception.
        AirportIndex db(folder);
        LoadFromToAirports(db, "EGLL", "LFPG", false, plans);
        EXPECT_FALSE(plans.ActiveFromAirport.found || plans.ActiveToAirport.found);
    }
    write("airports.dat", AirportLines);
    AirportIndex db(folder);
    LoadFromToAirports(db, "EGLL", "LFPG", false, plans);
    EXPECT_TRUE(plans.ActiveFromAirport.found && plans.ActiveToAirport.found);
    // Without wpNavAPT.txt the airports are still found from airports.dat alone.
    EXPECT_TRUE(plans.ActiveFromAirport.runways.empty());
}

TEST_F(Airports, BadNumberChangesNothing)
{
    write("airports.dat", AirportLines);
    auto lines = RunwayLines;
    // The length holds a letter O in place of a zero.
    lines.push_back(runway("HEATHROW", "EGLL", "09R", "1O000", "093", " 51", "464600", " -00",
                           "483000", "000", "00", "000", "00083"));
    write("wpNavAPT.txt", lines);
    AirportIndex db(folder);
    fpln::State plans;
    try {
        // The origin LFPG is good and only the destination fails, which shows that the origin is
        // not stored before both airports have been read.
        LoadFromToAirports(db, "LFPG", "EGLL", false, plans);
        ADD_FAILURE() << "no conversion error";
    } catch (const text::ConversionError& e) {
        EXPECT_STREQ(e.what(), "'1O000' is not a valid floating point value");
    }
    EXPECT_FALSE(plans.ActiveFromAirport.found || plans.ActiveToAirport.found);
}

TEST_F(Airports, LineCutShortOfItsColumnsIsABadLine)
{
    const std::string whole = runway("HEATHROW", "EGLL", "09R", "12802", "093", " 51", "464600",
                                     " -00", "483000", "110", "30", "093", "00083");
    // An empty airports list stands for the good AirportLines. The cut runway lines end within the
    // longitude (57 of 60 columns), right before the ILS frequency (60) and within the elevation
    // (72 of 74).
    const struct
    {
        const char* what;
        std::vector<std::string> airports, runways;
        const char* ident;
    } cases[] = {
        {"airport longitude", {"XUBS 54.824528  3"}, {}, "XUBS"},
        {"airport latitude", {"XUBS 54.82"}, {}, "XUBS"},
        {"runway longitude", {}, {whole.substr(0, 57)}, "EGLL09R"},
        {"runway before its ILS", {}, {whole.substr(0, 60)}, "EGLL"},
        {"runway elevation", {}, {whole.substr(0, 72)}, "EGLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("airports.dat", c.airports.empty() ? AirportLines : c.airports);
        write("wpNavAPT.txt", c.runways);
        AirportIndex db(folder);
        model::TProgBRDdist ref{"OLD", 1, 2, false};
        fpln::State plans;
        try {
            // FindBrgDistRef would answer "EGLL" from airports.dat and never reach the runway
            // line, so the cuts in the ILS and elevation columns go through LoadFromToAirports.
            if (c.airports.empty() && std::string(c.ident) == "EGLL")
                LoadFromToAirports(db, "EGLL", "LFPG", false, plans);
            else
                FindBrgDistRef(db, c.ident, ref);
            ADD_FAILURE() << "no conversion error";
        } catch (const text::ConversionError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("line cut short of columns")) << e.what();
        }
        // The reference keeps its old latitude of 1 when the line is bad.
        EXPECT_EQ(ref.lat, 1);
        EXPECT_FALSE(plans.ActiveFromAirport.found);
    }
    // The whole line reads.
    write("wpNavAPT.txt", {whole});
    // airports.dat still holds AirportLines from the last case, so only the cut made the
    // difference.
    AirportIndex db(folder);
    fpln::State plans;
    EXPECT_NO_THROW(LoadFromToAirports(db, "EGLL", "LFPG", false, plans));
}

TEST_F(Airports, BearingDistanceReference)
{
    write("airports.dat", AirportLines);
    auto lines = RunwayLines;
    // An LFPG runway line: the airport of airports.dat is taken, never this.
    lines.push_back(runway("ROISSY", "LFPG", "27R", "08859", "267", " 49", "026678", " 002",
                           "561694", "110", "35", "266", "00392"));
    write("wpNavAPT.txt", lines);
    AirportIndex db(folder);
    // An exact airport ident is tried first; otherwise the ident is compared with the start of
    // ICAO plus runway ident, and the last such line wins. "EG" thus passes over the EGLL runways
    // and ends at EGKK 26L.
    const struct
    {
        const char* ident;
        bool found;
        long double lat, lon;
    } cases[] = {
        {"LFPG", true, 49.009742L, 2.562619L},
        {"EGLL", true, 51.4775L, -0.461389L},
        {"SXXX", true, -5.123456L, -122.461389L},
        {"EGLL27R", true, 51.4777L, -0.433L},
        {"EGLL27", true, -0.5L, -0.25L}, // the last runway whose ident begins so
        {"EGLL2", true, -0.5L, -0.25L},
        {"EGL", true, -0.5L, -0.25L},
        {"EG", true, 51.15L, -0.17L}, // the last runway of any EG* airport
        {"EGLL27C", false, 0, 0},
        {"EGKK26L", true, 51.15L, -0.17L},
        {"", true, 49.026678L, 2.561694L}, // every runway line begins so: the last one
        {"; EG", false, 0, 0},             // comments never match
        {"LFPG27R ", false, 0, 0},
        {"XXXX", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        // Starts as found, so a failed lookup has to clear the flag.
        model::TProgBRDdist ref{"OLD", 1, 2, true};
        FindBrgDistRef(db, c.ident, ref);
        EXPECT_EQ(ref.found, c.found);
        if (!c.found) continue;
        // The ident stored is the text asked for, such as "EGLL27", not the full ident of the
        // runway that matched.
        EXPECT_EQ(ref.ident, c.ident);
        EXPECT_NEAR(ref.lat, c.lat, 1e-12);
        EXPECT_NEAR(ref.lon, c.lon, 1e-12);
    }
}

// One AirportIndex lives through all the edits, so each lookup has to notice that the file has
// grown or gone.
TEST_F(Airports, EditedFileIsReadAgain)
{
    write("airports.dat", {"EGLL 51.477500  -0.461389"});
    AirportIndex db(folder);
    model::TProgBRDdist ref;
    FindBrgDistRef(db, "LFPG", ref);
    EXPECT_FALSE(ref.found);
    write("airports.dat", {"EGLL 51.477500  -0.461389", "LFPG 49.009742   2.562619"});
    FindBrgDistRef(db, "LFPG", ref);
    EXPECT_TRUE(ref.found);
    std::filesystem::remove(folder / "airports.dat");
    FindBrgDistRef(db, "LFPG", ref);
    EXPECT_FALSE(ref.found);
}
