/*
 * Checks the airway functions against a small wpNavRTE.txt in a temporary folder. ExpandAirway
 * lists the points flown between two fixes, CheckAirwayFix tells whether a fix lies on an airway,
 * and FindAirwayIntersection finds a fix common to two airways. All three take an AirwayIndex over
 * the folder and find lines by the exact airway name. The last test covers splitAirwayLine, which
 * divides a line into its fields.
 */
#include "platform/text/errors.h"
#include "server/navdb/airways.h"
#include "temp_navdata.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace navdb;

namespace {

std::vector<std::string> idents(const std::vector<plan::TFPLN>& route)
{
    std::vector<std::string> out;
    for (const auto& p : route)
        out.push_back(p.Ident);
    return out;
}

using Idents = std::vector<std::string>;

// The A9 line stands in the middle of UN1, so an airway's points need not be adjacent. UPPERWAY1
// and UPPERWAY2 differ only in their ninth character, which catches a comparison of shortened
// names.
const std::vector<std::string> AirwayFile = {
    "UN1 001 P1 45.100000 5.100000",
    "UN1 002 P2 45.200000 5.200000",
    "A9 001 X 46.000000 6.000000",
    "UN1 003 P3 45.300000 5.300000",
    "UN1 004 P4 45.400000 5.400000",
    "UN1 005 P5 45.500000 -5.500000",
    "R1 001 Q1 44.100000 4.100000",
    "R1 002 Q2 44.200000 4.200000",
    "R1 003 Q1 44.300000 4.300000",
    // Crosses UN1 at P2 and again at P4, which is later along UN1.
    "B2 001 P4 45.400000 5.400000",
    "B2 002 Y 47.000000 7.000000",
    "B2 003 P2 45.200000 5.200000",
    "UPPERWAY1 001 L1 1.0 1.0",
    "UPPERWAY2 001 L2 2.0 2.0",
    // Two blanks make an empty field: this line's fix field is "001".
    "D4  001 Z1 1.0 1.0",
};

} // namespace

using Airways = TempNavdata;

TEST_F(Airways, ExpandInFlyingOrder)
{
    write("wpNavRTE.txt", AirwayFile);
    AirwayIndex db(folder);
    // The starting fix is left out and the last one is included. An unknown fix stands for the
    // first point: NOPE to P3 starts at P1 and gives P2, P3, and on the one-point UPPERWAY2 both
    // ends coincide and give nothing.
    const struct
    {
        const char *airway, *from, *to;
        Idents route;
    } cases[] = {
        {"UN1", "P2", "P5", {"P3", "P4", "P5"}},
        {"UN1", "P5", "P2", {"P4", "P3", "P2"}},
        {"UN1", "P3", "P3", {}},
        {"UN1", "P1", "P2", {"P2"}},
        {"UN1", "NOPE", "P3", {"P2", "P3"}}, // a fix not on the airway counts as point 0
        {"UN1", "P3", "NOPE", {"P2", "P1"}},
        {"UN1", "NOPE", "NADA", {}},
        {"un1", "P2", "P5", {}}, // names are compared exactly
        {"XX", "P2", "P5", {}},
        {"R1", "Q1", "Q2", {"Q2"}}, // a repeated fix counts at its last occurrence
        {"R1", "Q2", "Q1", {"Q1"}},
        {"UPPERWAY2", "X", "L2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.airway) + " " + c.from + " " + c.to);
        // Two blank points are there beforehand; they must be replaced, not appended to.
        std::vector<plan::TFPLN> route(2);
        ExpandAirway(db, c.airway, c.from, c.to, route);
        EXPECT_EQ(idents(route), c.route);
    }

    std::vector<plan::TFPLN> route;
    ExpandAirway(db, "UN1", "P3", "P5", route);
    ASSERT_EQ(route.size(), 2u);
    // 45.5 and -5.5 are exact in binary, so plain equality holds.
    EXPECT_EQ(route[1].Lat, 45.5L);
    EXPECT_EQ(route[1].Lon, -5.5L);
    EXPECT_FALSE(route[1].Overfly || route[1].HoldEntry);
}

TEST_F(Airways, FixChecksAndIntersections)
{
    write("wpNavRTE.txt", AirwayFile);
    AirwayIndex db(folder);
    const struct
    {
        const char *fix, *airway;
        bool airwayFound, fixOnAirway;
    } checks[] = {
        {"P3", "UN1", true, true},        {"X", "UN1", true, false},
        {"P3", "UN9", false, false},      {"L1", "UPPERWAY1", true, true},
        {"L1", "UPPERWAY2", true, false}, {"Z1", "D4", true, false},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(std::string(c.fix) + " " + c.airway);
        const auto r = CheckAirwayFix(db, c.fix, c.airway);
        EXPECT_EQ(r.airwayFound, c.airwayFound);
        EXPECT_EQ(r.fixOnAirway, c.fixOnAirway);
    }

    // An empty fix with found set means that both airways exist but share no fix; found is false
    // when either airway is unknown. UN1 and B2 share P2 and P4, so the answer depends on which
    // airway is named first.
    const struct
    {
        const char *a, *b;
        bool found;
        const char* fix;
    } crossings[] = {
        {"UN1", "B2", true, "P4"}, // the common fix that comes last along the first airway
        {"B2", "UN1", true, "P2"}, {"UN1", "R1", true, ""},
        {"UN1", "ZZ9", false, ""}, {"ZZ9", "UN1", false, ""},
    };
    for (const auto& c : crossings) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const auto r = FindAirwayIntersection(db, c.a, c.b);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.fix, c.fix);
    }
}

TEST_F(Airways, MissingFileAndBadNumbers)
{
    AirwayIndex db(folder);
    std::vector<plan::TFPLN> route(1);
    ExpandAirway(db, "UN1", "P1", "P2", route);
    EXPECT_TRUE(route.empty());
    EXPECT_FALSE(CheckAirwayFix(db, "P1", "UN1").airwayFound);
    EXPECT_FALSE(FindAirwayIntersection(db, "UN1", "B2").found);

    // The second UN1 point has a decimal comma, and UN2 has a letter in its latitude.
    write("wpNavRTE.txt", {"UN1 001 P1 45.1 5.1", "UN1 002 P2 45,2 5.2", "UN2 001 P1 4x 5"});
    route.resize(1);
    try {
        ExpandAirway(db, "UN1", "P1", "P2", route);
        ADD_FAILURE() << "no conversion error";
    } catch (const text::ConversionError& e) {
        EXPECT_STREQ(e.what(), "'45,2' is not a valid floating point value");
    }
    // The point put there by the resize is gone although the call threw, so a caller is not left
    // with an old route.
    EXPECT_TRUE(route.empty());
    // Other airways' numbers are never read.
    EXPECT_TRUE(CheckAirwayFix(db, "P1", "UN2").fixOnAirway);
}

TEST(AirwayLines, FieldsSplitAtSingleBlanks)
{
    // The longitude is cut to ten characters and the text after it is dropped.
    const AirwayLine l = splitAirwayLine("UN1 001 P1 45.100000 5.10000012345 trailing");
    EXPECT_EQ(l.airway, "UN1");
    EXPECT_EQ(l.sequence, "001");
    EXPECT_EQ(l.fix, "P1");
    EXPECT_EQ(l.latitude, "45.100000");
    EXPECT_EQ(l.longitude, "5.10000012"); // ten characters
    // Without a blank there is no airway field, so such a line belongs to no named airway.
    EXPECT_EQ(splitAirwayLine("NOBLANK").airway, "");
}
