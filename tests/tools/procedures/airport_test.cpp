/*
 * Checks the reading of airports and runways from fixed-column text files. decodeRunwayLine turns
 * one runway line into a Tpistes, while AirportFiles looks up a code in airports.dat and joins the
 * runway lines that carry it. Most tests write small files first and then build an AirportFiles on
 * the folder; the last one reads the sample navdata.
 */
#include "platform/text/errors.h"
#include "scratch_folder.h"
#include "tools/procedures/model/airport.h"

#include <gtest/gtest.h>

using namespace procedures;

using AirportFilesTest = ScratchFolder;

TEST(RunwayLine, ColumnsSignsAndIls)
{
    // A threshold just south of the equator: "-00" degrees carry the sign.
    const Tpistes south = decodeRunwayLine(
        "SOUTH FIELD             XXXX09 10000087-00.500000 010.250000000.0000000042");
    EXPECT_EQ(south.Ident, "09");
    EXPECT_EQ(south.Heading, "087");
    // The length column is in feet: 10000 x 0.3048 = 3048 m.
    EXPECT_EQ(south.LengthM, 3048);
    EXPECT_DOUBLE_EQ(static_cast<double>(south.Lat), -0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(south.Lon), 10.25);
    // A frequency of 000.00 means that the runway has no ILS.
    EXPECT_FALSE(south.HasIls);
    EXPECT_EQ(south.Elevation, 42);

    const Tpistes nice = decodeRunwayLine(
        "NICE/COTE D'AZUR        LFMN04L08433044 43.651712 007.203957109.9504400012");
    EXPECT_EQ(nice.Ident, "04L");
    EXPECT_EQ(nice.LengthM, 2570); // 8433 ft
    EXPECT_TRUE(nice.HasIls);
    EXPECT_NEAR(static_cast<double>(nice.IlsFrequency), 109.95, 1e-12);
    EXPECT_EQ(nice.IlsCourse, 44);
    EXPECT_EQ(nice.Elevation, 12);

    // The length holds the letter O in place of a zero, "1O000"; a bad number throws instead of
    // giving a partial value.
    EXPECT_THROW(
        decodeRunwayLine("BAD FIELD               XXXX09 1O000087 45.000000 005.000000000"),
        text::ConversionError);
}

TEST_F(AirportFilesTest, FirstAirportLineWithoutRegardToCaseAndRunwaysOfItsExactCode)
{
    write("Airports.DAT", {"; header", "lfxa 45.500000  -1.250000", "LFXA 46.000000   2.000000",
                           "LFXB 47.000000   3.000000"});
    write("wpnavapt.txt",
          {"; runways",
           "ALPHA FIELD             lfxa09 06562087 45.500000-001.250000000.0000000100",
           "OTHER                   LFXB27 06562267 47.000000 003.000000000.0000000100"});
    AirportFiles files(folder);
    ASSERT_TRUE(files.hasAirportFile());

    const auto a = files.findAirport("LFXA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Icao, "lfxa"); // as airports.dat spells it, first line wins
    EXPECT_DOUBLE_EQ(static_cast<double>(a->Lat), 45.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(a->Lon), -1.25);
    // Runways are matched by the spelling found in airports.dat, "lfxa", not by the "LFXA" asked
    // for.
    ASSERT_EQ(a->Runways.size(), 1u);
    EXPECT_EQ(a->FullName, "ALPHA FIELD             ");
    EXPECT_DOUBLE_EQ(static_cast<double>(a->Runways[0].Lon), -1.25);

    const auto b = files.findAirport("lfxb");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Icao, "LFXB");
    EXPECT_EQ(b->Runways.size(), 1u);

    EXPECT_FALSE(files.findAirport("LFXC"));
}

TEST_F(AirportFilesTest, SouthernAndWesternPositionsBeyond100DegreesAndCutLines)
{
    // The longitude fills columns 15 to 25, so a three-digit western one follows the latitude
    // without a blank. The SHRT line has only 24 characters.
    write("airports.dat", {"SXXX -5.123456-122.461389", "SHRT 45.000000   2.00000"});
    const AirportFiles files(folder);
    const auto s = files.findAirportPosition("SXXX");
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(static_cast<double>(s->Lat), -5.123456);
    EXPECT_DOUBLE_EQ(static_cast<double>(s->Lon), -122.461389);
    // A line that ends before column 25 is a bad line, not a shorter number.
    EXPECT_THROW(files.findAirportPosition("SHRT"), text::ConversionError);
}

TEST_F(AirportFilesTest, MissingFiles)
{
    AirportFiles none(folder);
    EXPECT_FALSE(none.hasAirportFile());
    // Without airports.dat a lookup finds nothing and does not throw.
    EXPECT_FALSE(none.findAirport("LFPG"));

    // Without the runway file the airport has no runways and no name.
    write("airports.dat", {"LFXA 45.500000  -1.250000"});
    // A new object is built after the file is written, so the result does not depend on when the
    // files are read.
    const auto a = AirportFiles(folder).findAirport("LFXA");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Runways.empty());
    EXPECT_EQ(a->FullName, "");
}

TEST(SampleAirports, NiceFromTheSampleNavdata)
{
    const auto nice = AirportFiles(sampleNavdata()).findAirport("LFMN");
    ASSERT_TRUE(nice);
    EXPECT_NEAR(static_cast<double>(nice->Lat), 43.657981, 1e-9);
    EXPECT_NEAR(static_cast<double>(nice->Lon), 7.215362, 1e-9); // columns 15-25
    // Stops the test before runway index 2 is read.
    ASSERT_EQ(nice->Runways.size(), 4u);
    EXPECT_EQ(nice->Runways[2].Ident, "22L");
    EXPECT_FALSE(nice->Runways[2].HasIls);
}
