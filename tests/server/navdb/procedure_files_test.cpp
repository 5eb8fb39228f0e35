/*
 * Runs procedure text through the line reader and the three file loaders, then checks the
 * resulting routes and the messages logged for what is left out. The first tests hand single lines
 * to readPointLine with a set of permitted point kinds. The later ones write whole files into the
 * fixture's folder and load them back, which also covers headers, transitions and vias. Tests that
 * look at messages install a Qt message handler that fills one shared list, so they clear that
 * list before loading and put the former handler back afterwards.
 */
#include "common/geo/geodesy.h"
#include "platform/text/errors.h"
#include "server/navdb/procedure_files.h"
#include "server/navdb/procedure_lines.h"
#include "temp_navdata.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace navdb;
using model::TSIDPoints;

namespace {

// Needs nothing but a Name member, so it serves routes, transitions, approaches and vias alike.
// File order is kept, so a comparison checks the order as well as the content.
std::vector<std::string> names(const auto& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.Name);
    return out;
}

std::vector<std::string> idents(const std::vector<TSIDPoints>& points)
{
    std::vector<std::string> out;
    for (const auto& p : points)
        out.push_back(p.Ident);
    return out;
}

// Reads into a fresh list, so it cannot decode a hold line, which needs a point before it. If
// nothing was added, the failure is already recorded and a default point is returned, because
// front() of an empty vector is undefined.
TSIDPoints decode(const std::string& line, const PointKinds& kinds)
{
    std::vector<TSIDPoints> points;
    readPointLine(line, kinds, points);
    EXPECT_EQ(points.size(), 1u) << line;
    return points.empty() ? TSIDPoints{} : points.front();
}

} // namespace

// Each row pairs a line with the kinds its block permits and a check of the decoded point. The
// same text can thus appear with different results: the RW04L line is a runway point under
// ApproachKinds and a bare ident under ViaKinds.
TEST(ProcedurePointLines, KindsFieldsAndConstraints)
{
    struct Case
    {
        std::string line;
        PointKinds kinds;
        // Each lambda has a type of its own; std::function lets them share one array.
        std::function<void(const TSIDPoints&)> check;
    };
    const Case cases[] = {
        {"WPT01|OVFY|1|51.5|-0.25|CSTR|SPD|250|MAX|ALT|5000|MIN|", SidKinds,
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.IsLatLon && p.Overfly);
             EXPECT_EQ(p.Lat, 51.5L);
             EXPECT_EQ(p.Lon, -0.25L);
             EXPECT_EQ(p.SpeedCstr, 250);
             EXPECT_TRUE(p.SpeedMax && !p.SpeedMin && !p.SpeedExact);
             EXPECT_EQ(p.AltCstr, 5000);
             EXPECT_TRUE(p.AltMin && !p.AltMax && !p.AltExact);
         }},
        {"WPT02|OVFY|0|51.5|-0.25|CSTR|ALT|3000|EXACT|", StarKinds,
         [](const TSIDPoints& p) {
             EXPECT_FALSE(p.Overfly);
             // The constraint part may start with ALT directly. The speed then stays 0 with its
             // three flags false, which is how a point without a speed constraint looks.
             EXPECT_EQ(p.SpeedCstr, 0);
             EXPECT_FALSE(p.SpeedMin || p.SpeedMax || p.SpeedExact);
             EXPECT_EQ(p.AltCstr, 3000);
             EXPECT_TRUE(p.AltExact);
         }},
        // A kind word that is none of the three sets no flag; no ALT after ALT-less SPD.
        {"WPT03|OVFY|1|1|2|CSTR|SPD|210|AT|", StarKinds,
         [](const TSIDPoints& p) {
             EXPECT_EQ(p.SpeedCstr, 210);
             EXPECT_FALSE(p.SpeedMin || p.SpeedMax || p.SpeedExact);
             EXPECT_EQ(p.AltCstr, 0);
         }},
        {"RW27|RWYHDG|1500|", SidKinds,
         [](const TSIDPoints& p) {
             // The field after RWYHDG is an altitude and counts as a minimum. With no OVFY field a
             // runway heading leg is taken as overflown.
             EXPECT_TRUE(p.IsRwyHdg && p.Overfly && p.AltMin);
             EXPECT_EQ(p.AltCstr, 1500);
         }},
        {"RW27|RWYHDG|1500|OVFY|0|", SidKinds,
         [](const TSIDPoints& p) { EXPECT_TRUE(p.IsRwyHdg && !p.Overfly); }},
        // Only a speed part follows a runway heading leg; its altitude stays.
        {"RW27|RWYHDG|1500|CSTR|SPD|220|MAX|ALT|5000|EXACT|", SidKinds,
         [](const TSIDPoints& p) {
             // CSTR comes straight after the altitude here, so the overfly default must survive a
             // line that has a constraint but no OVFY field.
             EXPECT_TRUE(p.Overfly);
             EXPECT_EQ(p.SpeedCstr, 220);
             EXPECT_EQ(p.AltCstr, 1500);
             EXPECT_TRUE(p.AltMin && !p.AltExact);
         }},
        {"I250|INTCPT|250|60|49.1|3.05|CSTR|ALT|5000|MIN|", StarKinds,
         [](const TSIDPoints& p) {
             // Without an OVFY field an intercept defaults to not overflown, the opposite of a
             // runway heading leg.
             EXPECT_TRUE(p.IsIntcpt && !p.Overfly);
             // The radial comes first and the course before the intercept second. Both are whole
             // numbers, so swapped fields would still parse; only the different values 250 and 60
             // show a mix-up.
             EXPECT_EQ(p.Radial, 250);
             EXPECT_EQ(p.CourseBefore, 60);
             EXPECT_EQ(p.Lat, 49.1L);
             EXPECT_EQ(p.Lon, 3.05L);
             EXPECT_EQ(p.AltCstr, 5000);
         }},
        {"X|DMEINTCPT|12.5|270|51.0|0.0|OVFY|1|CSTR|SPD|210|MAX|", ViaKinds,
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.IsDmeIntcpt && p.Overfly);
             // The DME distance may have a fraction, while the course after it is a whole number.
             EXPECT_EQ(p.DmeDistance, 12.5L);
             EXPECT_EQ(p.CourseBefore, 270);
             EXPECT_EQ(p.Lat, 51.0L);
             EXPECT_EQ(p.SpeedCstr, 210);
             EXPECT_TRUE(p.SpeedMax);
         }},
        {"RW04L|RWY|OVFY|1|43.651712|7.203957|", ApproachKinds,
         [](const TSIDPoints& p) {
             EXPECT_TRUE(p.IsRwy && p.Overfly);
             // These decimals have no exact binary form, so equality holds only if the parser
             // rounds to the same long double as the compiler does for the literal.
             EXPECT_EQ(p.Lat, 43.651712L);
             EXPECT_EQ(p.Lon, 7.203957L);
         }},
        // Kinds a block does not know leave the ident alone.
        {"RW04L|RWY|OVFY|1|43.651712|7.203957|", ViaKinds,
         [](const TSIDPoints& p) { EXPECT_FALSE(p.IsRwy || p.Overfly || p.Lat != 0); }},
        {"X|DMEINTCPT|12.5|270|51.0|0.0|", StarKinds,
         [](const TSIDPoints& p) { EXPECT_FALSE(p.IsDmeIntcpt || p.Lat != 0); }},
        {"RW27|RWYHDG|1500|", StarKinds,
         [](const TSIDPoints& p) { EXPECT_FALSE(p.IsRwyHdg || p.AltCstr != 0); }},
        {"ARC1|ARC|12|x|", SidKinds,
         [](const TSIDPoints& p) {
             // The last field, x, is not a number, yet no exception is expected: fields behind an
             // unknown kind are not parsed. The point is still added with its ident.
             EXPECT_EQ(p.Ident, "ARC1");
             EXPECT_FALSE(p.IsLatLon || p.IsRdlDme || p.IsIntcpt || p.IsDmeIntcpt);
         }},
    };
    for (const Case& c : cases) {
        // The lambdas do not know which row they belong to, so the trace is what names the line
        // when a check fails.
        SCOPED_TRACE(c.line);
        c.check(decode(c.line, c.kinds));
    }
}

TEST(ProcedurePointLines, RadialDistancePointUsesVariationAtReference)
{
    // WMM-2005 declination at 49.01 N 2.55 E: -1.1579 degrees.
    const TSIDPoints p = decode("D090K|RDLDME|90|10|49.01|2.55|OVFY|0|", StarKinds);
    EXPECT_TRUE(p.IsRdlDme);
    EXPECT_FALSE(p.Overfly);
    // The 90 in the line is a magnetic radial, and the stored position must lie on the true
    // bearing 90 - 1.1579 = 88.8421 degrees. Ignoring the variation would miss by more than a
    // degree against a tolerance of a thousandth.
    EXPECT_NEAR(geo::InitialBearing(49.01L, 2.55L, p.Lat, p.Lon), 90 - 1.1579, 1e-3);
    // 10 NM of 1.85 km on a 6371 km sphere.
    EXPECT_NEAR(geo::GreatCircleDistance(49.01L, 2.55L, p.Lat, p.Lon), 9.9826, 1e-3);
}

// A hold line adds no point. It writes into the last point of the list, so it must follow the
// point it belongs to, and a second hold line overwrites the first one in place.
TEST(ProcedurePointLines, HoldAttachesToThePointBefore)
{
    std::vector<TSIDPoints> points;
    readPointLine("X|HOLD|R|270|T|1|", SidKinds, points);
    EXPECT_TRUE(points.empty()); // no point to hold at: ignored

    readPointLine("WPT|OVFY|0|1|2|", SidKinds, points);
    readPointLine("WPT|HOLD|R|270|T|1|", SidKinds, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].HasHold);
    EXPECT_EQ(points[0].HoldTurn, "R");
    EXPECT_EQ(points[0].HoldInbound, 270);
    // T makes the leg a time in minutes and D a distance in NM; the flag records which of the two
    // HoldLeg means.
    EXPECT_FALSE(points[0].HoldLegIsDistance);
    EXPECT_EQ(points[0].HoldLeg, 1);

    // The hold leg accepts a lower-case d and a decimal comma, so 4,5 reads as 4.5. Coordinates
    // are stricter: a latitude of 51,5 is refused in the next test.
    readPointLine("WPT|HOLD|L|90|d|4,5|", SidKinds, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].HoldTurn, "L");
    EXPECT_TRUE(points[0].HoldLegIsDistance);
    EXPECT_EQ(points[0].HoldLeg, 4.5L);
}

// A line that throws must leave the list as it was: still one point, and that point without a
// hold. The reader therefore has to parse and check the whole line before it changes anything.
TEST(ProcedurePointLines, BadLinesLeaveTheListAlone)
{
    std::vector<TSIDPoints> points;
    // The hold rows below depend on this point, because a hold line with nothing before it is
    // ignored.
    readPointLine("WPT|OVFY|0|1|2|", ApproachKinds, points);
    // Names the exception type a row expects: NoNumber for text::ConversionError, Impossible for
    // ImpossibleValue and CannotCarry for LeftOutLine. Rows that give no fault get NoNumber.
    enum Fault { NoNumber, Impossible, CannotCarry };
    // With the 9 characters of "P|OVFY|1|" before it and a closing "|", this makes a line of 9 +
    // 100 + 1 = 110 characters, the count the message must name.
    const std::string window(100, '9');
    const struct
    {
        // A std::string with an explicit length, since some rows contain a NUL at which a plain C
        // string would end. The 18 in the first such row is 13 characters, the NUL and 4 more. Its
        // literal is split so that the 7 after \0 is not read as part of an octal escape.
        std::string line;
        std::string message;
        Fault fault = NoNumber;
    } cases[] = {
        {"P|OVFY|1|51.5|-0.2", "'' is not a valid floating point value"}, // cut before its "|"
        {"P|OVFY|1|51,5|-0.2|", "'51,5' is not a valid floating point value"},
        {"P|RWYHDG|15OO|", "'15OO' is not a valid integer value"},
        {"P|OVFY|1|1|2|CSTR|SPD|250.5|MAX|", "'250.5' is not a valid integer value"},
        {"P|HOLD|R|270.5|T|1|", "'270.5' is not a valid integer value"},
        {"P|HOLD|R|270|T|one|", "'one' is not a valid floating point value"},
        {std::string("P|OVFY|1|43.7\0"
                     "7|7|",
                     18),
         "'43.7\\x007' is not a valid floating point value"},
        // Numbers no procedure can hold.
        {"P|OVFY|1|90.5|7|", "latitude '90.5' is not between -90 and 90 degrees", Impossible},
        {"P|OVFY|1|43|-181|", "longitude '-181' is not between -180 and 180 degrees", Impossible},
        {"P|RWY|OVFY|1|-91|7|", "latitude '-91' is not between -90 and 90 degrees", Impossible},
        {"P|INTCPT|90|45|43|1e3|", "longitude '1e3' is not between -180 and 180 degrees",
         Impossible},
        {"P|RDLDME|90|-5|43|7|", "distance '-5' is not between 0 and 999 NM", Impossible},
        {"P|RDLDME|90|10|95|7|", "latitude '95' is not between -90 and 90 degrees", Impossible},
        {"P|DMEINTCPT|1E300|270|43|7|", "distance '1E300' is not between 0 and 999 NM", Impossible},
        {"P|DMEINTCPT|999.5|270|43|7|", "distance '999.5' is not between 0 and 999 NM", Impossible},
        {"TST1|HOLD|L|999|D|-1|", "hold leg '-1' is not between 0 and 999 NM", Impossible},
        {"TST1|HOLD|L|90|T|1000|", "hold leg '1000' is not between 0 and 999 min", Impossible},
        // Lines and texts the editor never writes.
        {"P|OVFY|1|" + window + "|", // 101 characters after the first "|": not all of it is seen
         "a line of 110 characters is longer than a procedure file line may be (100 characters "
         "before its first \"|\" and 100 after it)",
         CannotCarry},
        {std::string(101, 'P') + "|OVFY|1|1|2|",
         "a line of 113 characters is longer than a procedure file line may be (100 characters "
         "before its first \"|\" and 100 after it)",
         CannotCarry},
        {std::string("NUL\0NAME|OVFY|1|1|2|", 20),
         "point ident 'NUL\\x00NAME' holds a control character", CannotCarry},
        {"ESC\x1B|OVFY|1|1|2|", "point ident 'ESC\\x1B' holds a control character", CannotCarry},
        {"P|HOLD|\x85|90|T|1|", "hold turn '\\x85' holds a control character", CannotCarry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each handler checks the fault before the text, so the right message from the wrong
        // exception type still fails. An exception of some other type leaves the loop and fails
        // the test.
        try {
            readPointLine(c.line, ApproachKinds, points);
            ADD_FAILURE() << "read";
        } catch (const text::ConversionError& e) {
            EXPECT_EQ(c.fault, NoNumber);
            EXPECT_EQ(std::string(e.what()), c.message);
        } catch (const ImpossibleValue& e) {
            EXPECT_EQ(c.fault, Impossible);
            EXPECT_EQ(std::string(e.what()), c.message);
        } catch (const LeftOutLine& e) {
            EXPECT_EQ(c.fault, CannotCarry);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Stops at the first row that changes the size, because the rows after it rely on a list
        // of exactly one point.
        ASSERT_EQ(points.size(), 1u);
        EXPECT_FALSE(points[0].HasHold);
    }
    // The edges are possible.
    for (const std::string& line :
         {std::string("P|OVFY|1|-90|180|"), std::string("P|DMEINTCPT|999|360|90|-180|"),
          std::string("P|RDLDME|0|0|0|0|"), std::string("P|HOLD|R|0|D|0|"),
          "P|OVFY|1|45." + std::string(87, '0') + "|7|", // 100 after the first "|"
          std::string(100, 'P') + "|OVFY|1|1|2|", std::string("\xC9TANG|OVFY|1|1|2|")})
        EXPECT_NO_THROW(readPointLine(line, ApproachKinds, points)) << line;
}

using ProcedureFiles = TempNavdata;

// Point lines before the first header belong to no procedure and are dropped. The 09R block
// between the two 27L ones must be skipped with its points and its transition T3, so that nothing
// of it ends up in ABC1A.
TEST_F(ProcedureFiles, SidsOfTheRequestedRunwayOnly)
{
    write("LFPG.SID.txt", {
                              "IGNORED|OVFY|0|1|2|",
                              "",
                              "SID|27L|ABC1A|",
                              "A1|OVFY|0|1|2|",
                              "; comment",
                              "A2|OVFY|0|1|2|",
                              "TRANS|T1|",
                              "T11|OVFY|0|1|2|",
                              "TRANS|T2|",
                              "SID|09R|ABC1B|",
                              "B1|OVFY|0|1|2|",
                              "TRANS|T3|",
                              "SID|27L|ABC1C|",
                              "C1|OVFY|0|1|2|",
                          });
    // Starts with three default routes to show that the loader replaces the list and does not
    // append to it.
    std::vector<model::TSIDroute> sids(3);
    LoadSidFile(folder, "LFPG", "27L", sids);
    ASSERT_EQ(names(sids), (std::vector<std::string>{"ABC1A", "ABC1C"}));
    EXPECT_EQ(sids[0].Runway, "27L");
    EXPECT_EQ(idents(sids[0].Points), (std::vector<std::string>{"A1", "A2"}));
    // Each route begins with an empty entry named NO TRANS, so transitions from the file start at
    // index 1. T2 has a header but no points and is kept all the same.
    ASSERT_EQ(names(sids[0].Transitions), (std::vector<std::string>{"NO TRANS", "T1", "T2"}));
    EXPECT_TRUE(sids[0].Transitions[0].Points.empty());
    EXPECT_EQ(idents(sids[0].Transitions[1].Points), (std::vector<std::string>{"T11"}));
    EXPECT_TRUE(sids[0].Transitions[2].Points.empty());
    EXPECT_EQ(names(sids[1].Transitions), (std::vector<std::string>{"NO TRANS"}));
    EXPECT_EQ(idents(sids[1].Points), (std::vector<std::string>{"C1"}));

    LoadSidFile(folder, "LFPG", "09R", sids);
    ASSERT_EQ(names(sids), (std::vector<std::string>{"ABC1B"}));
    EXPECT_EQ(names(sids[0].Transitions), (std::vector<std::string>{"NO TRANS", "T3"}));

    // The runway has to match in full: 27 does not select the 27L blocks. The list filled by the
    // call before must still come back empty.
    LoadSidFile(folder, "LFPG", "27", sids);
    EXPECT_TRUE(sids.empty());
}

// STAR headers carry no runway, so all blocks are loaded. Points and holds after a TRANS line go
// to that transition: the LTP hold belongs to the transition's own point and leaves PIGOS, the
// last point of the main route, untouched.
TEST_F(ProcedureFiles, StarsWithTransitionsAndHolds)
{
    write("LFMN.STAR.txt", {
                               "X|OVFY|0|1|2|",
                               "",
                               "STAR|NIZ1A|",
                               "NIZ|OVFY|0|43.77|7.25|",
                               "NIZ|HOLD|R|224|T|1.5|",
                               "PIGOS|OVFY|0|43.62|7.37|",
                               "TRANS|LTP|",
                               "LTP|OVFY|0|45.48|5.43|",
                               "LTP|HOLD|L|10|D|5|",
                               "TRANS|VEVAR|",
                               "VEVAR|OVFY|0|44.8|7.01|",
                               "STAR|MUS1A|",
                               "MUS|OVFY|0|43.38|6.6|",
                           });
    std::vector<model::TSTARroute> stars;
    LoadStarFile(folder, "LFMN", stars);
    ASSERT_EQ(names(stars), (std::vector<std::string>{"NIZ1A", "MUS1A"}));
    const auto& s = stars[0];
    EXPECT_EQ(idents(s.Points), (std::vector<std::string>{"NIZ", "PIGOS"}));
    EXPECT_TRUE(s.Points[0].HasHold);
    EXPECT_EQ(s.Points[0].HoldLeg, 1.5L);
    EXPECT_FALSE(s.Points[1].HasHold);
    ASSERT_EQ(names(s.Transitions), (std::vector<std::string>{"NO TRANS", "LTP", "VEVAR"}));
    EXPECT_TRUE(s.Transitions[1].Points.at(0).HasHold);
    EXPECT_TRUE(s.Transitions[1].Points.at(0).HoldLegIsDistance);
    // A new STAR header ends the transition before it, so MUS lands in the main points of MUS1A
    // and the transitions of NIZ1A do not carry over.
    EXPECT_EQ(names(stars[1].Transitions), (std::vector<std::string>{"NO TRANS"}));
    EXPECT_EQ(idents(stars[1].Points), (std::vector<std::string>{"MUS"}));
}

// An approach header gives name, runway, kind, course and frequency in that order. TRANS lines
// open a via here, and the list of vias starts with an empty NO VIA entry, just as transitions
// start with NO TRANS.
TEST_F(ProcedureFiles, ApproachHeadersAndVias)
{
    write("LFMN.APPR.txt", {
                               "APPR|ILS04L|04L|ILS|273|109.50|",
                               "MN226|OVFY|0|43.52|7.04|",
                               "RW04L|RWY|OVFY|1|43.65|7.20|",
                               "TRANS|MN224|",
                               "RW04L|RWY|OVFY|1|43.65|7.20|",
                               "TRANS|MUS|",
                               "APPR|RNV22L|22L|RNAV|224|000|",
                               "APPR|G22R|22R|GPS|224|000|",
                               "APPR|VD04R|04R|VORDME|041|112.40|",
                               "APPR|NDB04R|04R|NDB|041|338",
                               "APPR|LOC04R|04R|LOC|",
                           });
    std::vector<model::TAPPR> approaches;
    LoadApprFile(folder, "LFMN", approaches);
    // Stops the test on a wrong count, since the loop below reads up to approaches[5].
    ASSERT_EQ(approaches.size(), 6u);

    const auto& ils = approaches[0];
    EXPECT_EQ(ils.Name, "ILS04L");
    EXPECT_EQ(ils.Runway, "04L");
    EXPECT_TRUE(ils.IsIls);
    EXPECT_EQ(ils.Kind, "ILS");
    EXPECT_EQ(ils.Course, "273");
    // Course and frequency stay text, so 109.50 keeps its trailing zero.
    EXPECT_EQ(ils.Frequency, "109.50");
    EXPECT_EQ(idents(ils.Points), (std::vector<std::string>{"MN226", "RW04L"}));
    EXPECT_TRUE(ils.Points[1].IsRwy);
    ASSERT_EQ(names(ils.Vias), (std::vector<std::string>{"NO VIA", "MN224", "MUS"}));
    EXPECT_TRUE(ils.Vias[0].Points.empty());
    ASSERT_EQ(ils.Vias[1].Points.size(), 1u);
    EXPECT_FALSE(ils.Vias[1].Points[0].IsRwy); // no runway point in a VIA

    const struct
    {
        std::string kind, course, frequency;
    } others[] = {
        {"RNAV", "", ""},   // GPS and RNAV headers keep no course or frequency
        {"GPS", "", ""},    //
        {"", "", ""},       // not one of the six kinds
        {"NDB", "041", ""}, // the last field lacks its "|"
        {"LOC", "", ""},    // fields missing at the end
    };
    // The i + 1 skips the ILS approach checked above. The rows must therefore stand in the same
    // order as the remaining headers of the file.
    for (std::size_t i = 0; i < std::size(others); ++i) {
        const auto& a = approaches[i + 1];
        SCOPED_TRACE(a.Name);
        EXPECT_FALSE(a.IsIls);
        EXPECT_EQ(a.Kind, others[i].kind);
        EXPECT_EQ(a.Course, others[i].course);
        EXPECT_EQ(a.Frequency, others[i].frequency);
        EXPECT_EQ(names(a.Vias), (std::vector<std::string>{"NO VIA"}));
    }
}

namespace {

// Qt takes a plain function pointer as its handler, so the handler cannot capture a local list and
// the messages have to go through this variable.
std::vector<std::string> logged;

// Drops the message type and the context, so the tests compare the text alone and not its
// severity.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.push_back(message.toStdString());
}

} // namespace

TEST_F(ProcedureFiles, AProcedureWithANumberItCannotHoldIsLeftOutWithItsLine)
{
    write("LFMN.SID.txt",
          {"SID|04L|S1|", "P1|OVFY|0|43|7|", "SID|04L|S2|", "P2|OVFY|0|43|7|", "TRANS|T1|",
           "X|DMEINTCPT|1E300|41|43.6|7.2|", "P3|OVFY|0|43|7|", "SID|04L|S3|", "P4|OVFY|0|43|7|"});
    // The files are Latin-1: a log line shows a name as it reads.
    write("LFMN.STAR.txt", {"STAR|\xC9TOILE|", "P1|OVFY|0|91|7|", "P2|OVFY|0|43|7|", "TRANS|T|",
                            "STAR|A2|", "P3|OVFY|0|43|7|"});
    write("LFMN.APPR.txt", {"APPR|I1|04L|ILS|044|109.95|", "P1|OVFY|0|43|7|",
                            "P1|HOLD|R|44|D|1000|", "APPR|I2|04R|GPS|", "P2|OVFY|0|43|7|"});
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLog);
    std::vector<model::TSIDroute> sids;
    std::vector<model::TSTARroute> stars;
    std::vector<model::TAPPR> approaches;
    LoadSidFile(folder, "LFMN", "04L", sids);
    LoadStarFile(folder, "LFMN", stars);
    LoadApprFile(folder, "LFMN", approaches);
    // Done before the assertions, because a failing ASSERT returns from the test at once and would
    // leave keepLog installed for the tests that follow.
    qInstallMessageHandler(before);

    ASSERT_EQ(names(sids), (std::vector<std::string>{"S1", "S3"}));
    EXPECT_EQ(idents(sids[1].Points), std::vector<std::string>{"P4"});
    ASSERT_EQ(names(stars), std::vector<std::string>{"A2"});
    EXPECT_EQ(idents(stars[0].Points), std::vector<std::string>{"P3"});
    ASSERT_EQ(names(approaches), std::vector<std::string>{"I2"});
    EXPECT_EQ(names(approaches[0].Vias), std::vector<std::string>{"NO VIA"});
    const std::string at = (folder / "LFMN.").string();
    // The whole log is compared, in the order the files were loaded, so an extra message fails as
    // well. Each message gives the path, the line counted from 1, the reason and the procedure
    // left out.
    EXPECT_EQ(logged,
              (std::vector<std::string>{
                  at + "SID.txt:6: distance '1E300' is not between 0 and 999 NM; SID S2 left out",
                  at + "STAR.txt:2: latitude '91' is not between -90 and 90 degrees; STAR ÉTOILE "
                       "left out",
                  at + "APPR.txt:3: hold leg '1000' is not between 0 and 999 NM; approach I1 "
                       "left out"}));
}

// Text that cannot be read costs only the procedure it stands in, whether the fault is in a point,
// a transition header or the procedure's own header. Good blocks stand before and after the bad
// ones to show that reading goes on.
TEST_F(ProcedureFiles, ALineItCannotReadLeavesOutItsProcedureAlone)
{
    const std::string megabyteIdent(1 << 20, 'W');
    // The long lines give the counts expected in the log: 1048576 + 27 = 1048603 for the point, 6
    // + 110 + 1 = 117 for the transition header and 8 + 120 + 1 = 129 for the SID header.
    write("LFMN.SID.txt",
          {"SID|04L|NIZ1N|", "NIZ|OVFY|1|43.770639|7.254389|", "SID|04L|EXT1X|",
           "NIZ|OVFY|1|4x.77|7.254389|", "TRANS|AGEVU|", "SID|04L|NULNUM|",
           std::string("NIZ|OVFY|1|43.77\0"
                       "0639|7.254389|",
                       29),
           std::string("SID|04L|NUL\0NAME|", 17), "NIZ|OVFY|1|43.770639|7.254389|",
           "SID|04L|LONG1|", megabyteIdent + "|OVFY|1|43.770639|7.254389|", "SID|04L|LONG2|",
           "TRANS|" + std::string(110, 'T') + "|", "SID|04L|" + std::string(120, 'S') + "|",
           "NIZ|OVFY|1|43.770639|7.254389|", "SID|04L|AFTER|", "NIZ|OVFY|1|43.770639|7.254389|"});
    // GOOD has a sound header, but the control character in its transition name removes the whole
    // STAR, which leaves only LAST.
    write("LFMN.STAR.txt", {"STAR|\x7FSTAR|", "STAR|GOOD|", "TRANS|T\x1B|", "STAR|LAST|"});
    write("LFMN.APPR.txt", {"APPR|I1|04L|ILS|04\x05|109.95|", "APPR|I2|04R|GPS|", "P|OVFY|0|1|x|",
                            "APPR|I3|22L|RNAV|"});
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLog);
    std::vector<model::TSIDroute> sids;
    std::vector<model::TSTARroute> stars;
    std::vector<model::TAPPR> approaches;
    LoadSidFile(folder, "LFMN", "04L", sids);
    LoadStarFile(folder, "LFMN", stars);
    LoadApprFile(folder, "LFMN", approaches);
    qInstallMessageHandler(before);

    // What comes after a bad line is read on.
    EXPECT_EQ(names(sids), (std::vector<std::string>{"NIZ1N", "AFTER"}));
    EXPECT_EQ(idents(sids[1].Points), std::vector<std::string>{"NIZ"});
    EXPECT_EQ(names(stars), (std::vector<std::string>{"LAST"}));
    EXPECT_EQ(names(approaches), (std::vector<std::string>{"I3"}));
    EXPECT_EQ(names(approaches[0].Vias), std::vector<std::string>{"NO VIA"});
    const std::string at = (folder / "LFMN.").string();
    const std::string tooLong = " characters is longer than a procedure file line may be (100 "
                                "characters before its first \"|\" and 100 after it)";
    // Control characters appear as \x and two hex digits, so the log stays printable. A name of
    // 120 characters is cut to its first 40 and followed by its length, and an overlong line is
    // reported by its count instead of its text.
    EXPECT_EQ(logged,
              (std::vector<std::string>{
                  at + "SID.txt:4: '4x.77' is not a valid floating point value; SID EXT1X left out",
                  at + "SID.txt:7: '43.77\\x000639' is not a valid floating point value; SID "
                       "NULNUM left out",
                  at + "SID.txt:8: SID name 'NUL\\x00NAME' holds a control character; SID "
                       "NUL\\x00NAME left out",
                  at + "SID.txt:11: a line of 1048603" + tooLong + "; SID LONG1 left out",
                  at + "SID.txt:13: a line of 117" + tooLong + "; SID LONG2 left out",
                  at + "SID.txt:14: a line of 129" + tooLong + "; SID " + std::string(40, 'S') +
                      "... (120 characters) left out",
                  at + "STAR.txt:1: STAR name '\\x7FSTAR' holds a control character; STAR "
                       "\\x7FSTAR left out",
                  at + "STAR.txt:3: transition name 'T\\x1B' holds a control character; STAR GOOD "
                       "left out",
                  at + "APPR.txt:1: approach course '04\\x05' holds a control character; "
                       "approach I1 left out",
                  at + "APPR.txt:3: 'x' is not a valid floating point value; approach I2 left out",
              }));
}

TEST_F(ProcedureFiles, AFileThatCannotBeReadSaysSoOnce)
{
    // A directory under the file's name is found by the loader but cannot be read as a file, which
    // forces the failure without changing access rights.
    std::filesystem::create_directory(folder / "LFMN.SID.txt");
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLog);
    // Starts with one entry, since a failed read must empty the list and not leave old procedures
    // in it.
    std::vector<model::TSIDroute> sids(1);
    LoadSidFile(folder, "LFMN", "04L", sids);
    qInstallMessageHandler(before);
    EXPECT_TRUE(sids.empty());
    EXPECT_EQ(logged, std::vector<std::string>{(folder / "LFMN.SID.txt").string() +
                                               " cannot be read; no procedure of it is offered"});
}

TEST_F(ProcedureFiles, FileNamesMatchedWithoutCaseAndIcaoChecked)
{
    write("lfpg.star.txt", {"STAR|S1|"});
    // Gives the code x.y a matching file, so the empty result below comes from the check of the
    // code and not from a file that is absent.
    write("x.y.STAR.txt", {"STAR|S2|"});
    std::vector<model::TSTARroute> stars;
    LoadStarFile(folder, "LFPG", stars);
    EXPECT_EQ(names(stars), (std::vector<std::string>{"S1"}));
    LoadStarFile(folder, "lfPG", stars);
    // Both the code and the file name may differ in case. The count of 1 also shows that the
    // second load replaced the first result.
    EXPECT_EQ(stars.size(), 1u);

    // The first four codes are malformed, among them one that would climb out of the folder. LFMN
    // is well formed but has no file here; the outcome must be the same empty list.
    for (const char* icao : {"x.y", "", "../LFPG", "LF PG", "LFMN"}) {
        // Puts in a stale entry each time, so an empty list proves that the loader cleared it even
        // where it reads no file.
        stars.assign(1, {});
        LoadStarFile(folder, icao, stars);
        EXPECT_TRUE(stars.empty()) << icao;
    }
}
