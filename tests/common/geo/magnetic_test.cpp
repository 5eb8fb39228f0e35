/*
 * Compares computed magnetic declination with a reference table to within 0.01, then checks that a
 * longitude shifted by a whole turn gives the same answer.
 */
#include "common/geo/magnetic.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using geo::MagneticVariation;

TEST(MagneticVariation, MatchesThePublishedModelEverywhere)
{
    std::ifstream in(A320_FIXTURES "/wmm2005-declination-reference.csv");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        // Comments, blank rows and the column header hold no numbers, and std::stold would throw
        // on them.
        if (line.empty() || line[0] == '#' || line.rfind("lat", 0) == 0) continue;
        std::istringstream fields(line);
        std::string lat, lon, decl;
        std::getline(fields, lat, ',');
        std::getline(fields, lon, ',');
        std::getline(fields, decl, ',');
        EXPECT_NEAR(MagneticVariation(std::stold(lat), std::stold(lon)), std::stold(decl), 0.01L)
            << line;
        ++rows;
    }
    // Without a floor on the count, a table with no data rows would pass with nothing compared.
    EXPECT_GE(rows, 20);
}

TEST(MagneticVariation, SameAtLongitudePlus360)
{
    for (long double lat : {-60.0L, 0.0L, 48.7L, 89.0L})
        for (long double lon : {-170.0L, -0.45L, 0.0L, 7.2L, 135.0L})
            EXPECT_NEAR(MagneticVariation(lat, lon), MagneticVariation(lat, lon + 360), 1e-12L)
                << lat << " " << lon;
}
