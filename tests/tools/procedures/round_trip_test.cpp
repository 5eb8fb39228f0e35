/*
 * Checks that procedure files survive the reader and the writer, then that the server's loaders
 * understand what the writer produces. The sample files are parsed, written and parsed again in
 * memory, and both records and bytes are compared. The tests on hand-written files go through a
 * book in a scratch folder, with a read before each save, and look at the exact bytes left on
 * disk. The last test fills a book with built records, saves it and reads it back, so that the
 * server's records are compared with what the editor holds after reading the same files.
 */
#include "platform/text/files.h"
#include "scratch_folder.h"
#include "server/navdb/procedure_files.h"
#include "tools/procedures/model/airport_procedures.h"
#include "tools/procedures/model/reader.h"
#include "tools/procedures/model/writer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace procedures;

namespace {

// Cuts written bytes into the bare lines the parse functions take, without going through a file.
// The "\r" left by getline is dropped, empty lines are kept, and a final line end adds no extra
// line: "a\r\n\r\n" gives "a" and "".
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> out;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// A file that can't be read is reported here by name and gives no lines. The caller goes on, and
// stops at its own check that the first read isn't empty.
std::vector<std::string> sampleLines(const std::string& name)
{
    const auto lines = text::readTextLines(sampleNavdata() / name);
    EXPECT_TRUE(lines) << name;
    return lines.value_or(std::vector<std::string>{});
}

// Read, write, read again: the same records; and the written file written
// again from what it reads as is the same bytes.
template <typename Route, typename Parse, typename Write>
void expectRoundTrip(const std::string& name, const Tapt& apt, Parse parse, Write write)
{
    // The ASSERTs below leave this function only, so the caller still goes on to its next file.
    // The trace tells which file a failure belongs to.
    SCOPED_TRACE(name);
    std::vector<Route> first;
    ASSERT_FALSE(parse(sampleLines(name), apt, first));
    // Without this, a sample that reads as nothing would pass, since two empty lists compare
    // equal.
    ASSERT_FALSE(first.empty());
    const FileText written = write(first);
    ASSERT_TRUE(written.ok()) << written.refusal;

    std::vector<Route> second;
    ASSERT_FALSE(parse(linesOf(written.bytes), apt, second));
    // Neither this check nor the next one looks at the sample's own bytes, so a first write that
    // lays the file out differently still passes, provided it reads the same and then stays
    // stable.
    EXPECT_TRUE(first == second);
    EXPECT_EQ(write(second).bytes, written.bytes);
}

} // namespace

TEST(SampleProcedureFiles, ReadWriteReadKeepsEveryRecord)
{
    AirportFiles airports(sampleNavdata());
    for (const char* icao : {"LFPG", "LFMN"}) {
        const auto apt = airports.findAirport(icao);
        ASSERT_TRUE(apt);
        const std::string code = icao;
        expectRoundTrip<TSIDroute>(code + ".SID.txt", *apt, parseSidLines, sidFileText);
        expectRoundTrip<TSTARroute>(code + ".STAR.txt", *apt, parseStarLines, starFileText);
        expectRoundTrip<TAPPR>(code + ".APPR.txt", *apt, parseApprLines, apprFileText);
    }
}

using HandWrittenFile = ScratchFolder;

namespace {

// Its Source is left empty, so the text expected from it, "P|OVFY|0|1|2|", can come from the
// fields alone.
TSIDPoints latLonPoint()
{
    TSIDPoints p;
    p.Name = "P";
    p.KindLatLon = true;
    p.Lat = 1;
    p.Lon = 2;
    return p;
}

} // namespace

TEST_F(HandWrittenFile, ASaveKeepsTheBytesOfEveryLineNotEdited)
{
    const auto fixture = std::filesystem::path(A320_FIXTURES) / "procedures" / "LFXA.SID.txt";
    // The saves write over the copy. The fixture itself stays untouched and gives the bytes to
    // compare with.
    std::filesystem::copy_file(fixture, folder / "LFXA.SID.txt");
    const std::string asShipped = fileBytes(fixture);
    Tapt apt;
    apt.Icao = "LFXA";
    AirportProcedures book(folder);
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    // Comments, a line before the first header, a point of unknown kind with
    // its hold, a hold with no point, radials written "090", a missing pair.
    ASSERT_TRUE(book.save(ProcedureKind::Sid, apt).saved);
    EXPECT_EQ(bytes("LFXA.SID.txt"), asShipped);

    // Deleting a point takes its line alone.
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    // A reference into the book's own records: the erase and the new altitude below are what the
    // next save writes.
    auto& points = book.SidRoutes.at(0).Points;
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(points[2].Name, "B");
    // The hold line of this block belongs to the point before, so taking out this point must
    // remove one line and no more.
    points.erase(points.begin() + 2);
    points[0].Altitude = 6000;
    ASSERT_TRUE(book.save(ProcedureKind::Sid, apt).saved);
    // The expected file is the shipped one with two changes, B's line removed together with its CR
    // LF and 5000 turned into 6000 in A's line. If the fixture no longer holds one of these texts,
    // find gives npos, and erase or replace throws.
    std::string expected = asShipped;
    const std::string b = "B|RDLDME|090|10|45|5|CSTR|SPD|220|EXACT|\r\n";
    expected.erase(expected.find(b), b.size());
    const std::string a = "A|OVFY|1|45.1|5.2|CSTR|SPD|250|MAX|ALT|5000|MIN|";
    expected.replace(expected.find(a), a.size(),
                     "A|OVFY|1|45.1|5.2|CSTR|SPD|250|MAX|ALT|6000|MIN|");
    EXPECT_EQ(bytes("LFXA.SID.txt"), expected);
}

TEST_F(HandWrittenFile, ANewLineTakesTheLineEndTheFileUses)
{
    Tapt apt;
    apt.Icao = "LFXA";
    for (const std::string end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end.size());
        const std::string asRead = "; departures" + end + "SID|09|DEP1|" + end + "A|OVFY|0|45|5|" +
                                   end + "TRANS|T1|" + end + "T|OVFY|0|46|6|" + end;
        {
            // Binary mode keeps "\n" from becoming CR LF on Windows, which would make both passes
            // test the same file. The inner block closes the stream, so the text is on disk before
            // the book reads it.
            std::ofstream out(folder / "LFXA.SID.txt", std::ios::binary | std::ios::trunc);
            out << asRead;
        }
        AirportProcedures book(folder);
        ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
        TSIDroute& sid = book.SidRoutes.at(0);
        sid.Points.push_back(sid.Points[0]);
        sid.Points.back().Name = "B";
        // The copy brought along the source text of A. Emptied, it stands for a point that was not
        // read from a file.
        sid.Points.back().Source = {};
        // This push_back may move the routes in memory, after which "sid" no longer refers to a
        // valid route. Below here, go through book.SidRoutes.
        book.SidRoutes.push_back(TSIDroute{"DEP2", "27", {sid.Points[0]}, {}, false});
        book.SidRoutes.back().Points[0].Source = {};
        ASSERT_TRUE(book.save(ProcedureKind::Sid, apt).saved);
        // B goes after the main route's last point and before the transition. The new SID gets an
        // empty line before its header, whereas DEP1's header stays as read, without one.
        EXPECT_EQ(bytes("LFXA.SID.txt"), "; departures" + end + "SID|09|DEP1|" + end +
                                             "A|OVFY|0|45|5|" + end + "B|OVFY|0|45|5|" + end +
                                             "TRANS|T1|" + end + "T|OVFY|0|46|6|" + end + end +
                                             "SID|27|DEP2|" + end + "A|OVFY|0|45|5|" + end);
    }
    // A file made here is CR LF.
    EXPECT_EQ(sidFileText({TSIDroute{"DEP3", "09", {latLonPoint()}, {}, false}}).bytes,
              "\r\nSID|09|DEP3|\r\nP|OVFY|0|1|2|\r\n");
}

TEST(ProcedureSources, ALastLineWithoutItsLineEndGetsOneOnlyWhenMoreFollows)
{
    // What the reader sees of a file that ends without CR LF.
    std::vector<TSIDroute> sids;
    ASSERT_FALSE(parseSidLines({"SID|09|DEP1|", "A|OVFY|0|45|5|"}, Tapt{}, sids));
    // Source text without a line end stands for a file that stops right after its last "|".
    sids[0].Points[0].Source.line = "A|OVFY|0|45|5|";
    EXPECT_EQ(sidFileText(sids).bytes, "SID|09|DEP1|\r\nA|OVFY|0|45|5|");
    // The copy still carries A's source text, yet the new name must come out in its line. A, no
    // longer last, now needs the CR LF it lacked.
    sids[0].Points.push_back(sids[0].Points[0]);
    sids[0].Points.back().Name = "B";
    EXPECT_EQ(sidFileText(sids).bytes, "SID|09|DEP1|\r\nA|OVFY|0|45|5|\r\nB|OVFY|0|45|5|\r\n");
}

// ---- What the editor writes, the server reads ----

namespace {

TSIDPoints point(std::string name)
{
    TSIDPoints p;
    p.Name = std::move(name);
    return p;
}

TSIDPoints latLon(std::string name, long double lat, long double lon)
{
    TSIDPoints p = point(std::move(name));
    p.KindLatLon = true;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

// Takes the point by value and returns the changed copy, so that a call can wrap a point inside a
// list.
TSIDPoints withHold(TSIDPoints p, const char* turn, long double inbound, bool byDistance,
                    long double leg)
{
    p.HasHold = true;
    p.HoldTurn = turn;
    p.HoldInbound = inbound;
    p.HoldByDistance = byDistance;
    p.HoldLeg = leg;
    return p;
}

// One point of every kind a SID block may hold, with constraints and holds.
std::vector<TSIDPoints> everyKind()
{
    TSIDPoints rwyHdg = point("27R");
    rwyHdg.KindRwyHdg = true;
    rwyHdg.Overfly = true;
    // The reader gives the end altitude of a runway-heading leg as Altitude with AltMin set, so
    // the record is built in that form.
    rwyHdg.Altitude = 1200;
    rwyHdg.AltMin = true;
    rwyHdg.Speed = 220;
    rwyHdg.SpdMax = true;

    TSIDPoints dme = point("D6CGN");
    dme.KindDmeIntcpt = true;
    dme.Distance = 6.5;
    dme.CourseBefore = 87;
    dme.Lat = 49.019917;
    dme.Lon = 2.500111;
    dme.Speed = 250;
    dme.SpdExact = true;

    TSIDPoints rdl = point("D340L");
    rdl.KindRdlDme = true;
    rdl.Radial = 340;
    rdl.Distance = 12.5;
    rdl.Lat = 49.019917;
    rdl.Lon = 2.500111;
    rdl.Altitude = 6000;
    rdl.AltMin = true;

    TSIDPoints intcpt = point("I250B");
    intcpt.KindIntcpt = true;
    intcpt.Radial = 250;
    intcpt.CourseBefore = 60;
    intcpt.Lat = 49.188306;
    intcpt.Lon = 3.056472;
    intcpt.Overfly = true;
    intcpt.Altitude = 5000;
    intcpt.AltMax = true;

    TSIDPoints fix = latLon("MTD", 49.552639, 2.489472);
    fix.Speed = 250;
    fix.SpdMin = true;
    fix.Altitude = 8000;
    fix.AltExact = true;

    // Between them the five points use each of the three speed types and the three altitude types,
    // and the two holds differ in turn and in how their leg is measured.
    return {rwyHdg, dme, rdl, withHold(intcpt, "L", 180, true, 5),
            withHold(fix, "R", 250, false, 1.5)};
}

// Compares one editor point (e) with the server's (s). For a kind the server doesn't know, the
// name must match and no kind may be set; constraints and hold are then not compared.
void expectServerHolds(const TSIDPoints& e, const model::TSIDPoints& s, bool serverKnowsKind)
{
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(s.Ident, e.Name);
    if (!serverKnowsKind) {
        EXPECT_FALSE(s.IsLatLon || s.IsRwyHdg || s.IsRdlDme || s.IsIntcpt || s.IsDmeIntcpt ||
                     s.IsRwy);
        return;
    }
    EXPECT_EQ(s.IsLatLon, e.KindLatLon);
    EXPECT_EQ(s.IsRwyHdg, e.KindRwyHdg);
    EXPECT_EQ(s.IsRdlDme, e.KindRdlDme);
    EXPECT_EQ(s.IsIntcpt, e.KindIntcpt);
    EXPECT_EQ(s.IsDmeIntcpt, e.KindDmeIntcpt);
    EXPECT_EQ(s.IsRwy, e.KindRwy);
    EXPECT_EQ(s.Overfly, e.Overfly);
    EXPECT_EQ(s.SpeedCstr, e.Speed);
    EXPECT_EQ(s.SpeedMin, e.SpdMin);
    EXPECT_EQ(s.SpeedMax, e.SpdMax);
    EXPECT_EQ(s.SpeedExact, e.SpdExact);
    EXPECT_EQ(s.AltCstr, e.Altitude);
    EXPECT_EQ(s.AltMin, e.AltMin);
    EXPECT_EQ(s.AltMax, e.AltMax);
    EXPECT_EQ(s.AltExact, e.AltExact);
    // This position is calculated on each side, hence the tolerance. The radial and distance of
    // such a point are checked through it alone, not as fields.
    if (e.KindRdlDme) {
        // The server keeps the point where the editor keeps its reference.
        EXPECT_NEAR(static_cast<double>(s.Lat), static_cast<double>(e.CalcLat), 1e-12);
        EXPECT_NEAR(static_cast<double>(s.Lon), static_cast<double>(e.CalcLon), 1e-12);
    } else if (!e.KindRwyHdg) { // the server places that leg when it is flown
        EXPECT_EQ(s.Lat, e.Lat);
        EXPECT_EQ(s.Lon, e.Lon);
    }
    if (e.KindIntcpt) {
        EXPECT_EQ(s.Radial, e.Radial);
    }
    if (e.KindIntcpt || e.KindDmeIntcpt) {
        EXPECT_EQ(s.CourseBefore, e.CourseBefore);
    }
    if (e.KindDmeIntcpt) {
        EXPECT_EQ(s.DmeDistance, e.Distance);
    }
    EXPECT_EQ(s.HasHold, e.HasHold);
    if (e.HasHold) {
        EXPECT_EQ(s.HoldTurn, e.HoldTurn);
        EXPECT_EQ(s.HoldInbound, e.HoldInbound);
        EXPECT_EQ(s.HoldLegIsDistance, e.HoldByDistance);
        EXPECT_EQ(s.HoldLeg, e.HoldLeg);
    }
}

void expectServerBlock(const std::vector<TSIDPoints>& editor,
                       const std::vector<model::TSIDPoints>& server,
                       bool serverKnowsDmeIntercept = true)
{
    // The loop indexes both lists by the editor's size, so a shorter server list has to stop the
    // check here.
    ASSERT_EQ(server.size(), editor.size());
    for (std::size_t i = 0; i < editor.size(); ++i)
        expectServerHolds(editor[i], server[i],
                          serverKnowsDmeIntercept || !editor[i].KindDmeIntcpt);
}

} // namespace

using EditorToServer = ScratchFolder;

TEST_F(EditorToServer, EveryPointKindReachesTheServer)
{
    const auto lfpg = AirportFiles(sampleNavdata()).findAirport("LFPG");
    ASSERT_TRUE(lfpg);
    // The scratch folder is still empty: these first reads find no file, which must not count as a
    // failure.
    AirportProcedures book(folder);
    for (ProcedureKind k : {ProcedureKind::Sid, ProcedureKind::Star, ProcedureKind::Appr})
        ASSERT_FALSE(book.read(k, *lfpg));

    const std::vector<TSIDPoints> points = everyKind();
    std::vector<TSIDPoints> starPoints(points.begin() + 1, points.end()); // no runway heading
    TSIDPoints rwy = latLon("RW27R", 49.026678, 2.561694);
    // The helper marks its point as a latitude/longitude one; that mark is cleared so that one
    // kind alone is set. The reader takes "RWY" as a runway point in an approach's main route
    // only, so this point isn't put in the VIA.
    rwy.KindLatLon = false;
    rwy.KindRwy = true;
    rwy.Overfly = true;
    std::vector<TSIDPoints> apprPoints = starPoints;
    apprPoints.push_back(rwy);
    apprPoints.push_back(points[0]);

    book.SidRoutes = {
        TSIDroute{"MTD1A", "27R", points, {Ttrans{"ABB", points}}, false},
        TSIDroute{"PON1A", "27L", {latLon("PON", 49.096084, 2.035889)}, {}, false},
    };
    book.StarRoutes = {TSTARroute{"BSN1W", starPoints, false, {Ttrans{"CTL", starPoints}}}};
    book.ApprRoutes = {
        TAPPR{"ILS27R", "27R", "ILS", "266", "110.35", apprPoints, false, {Ttrans{"CLM", points}}}};
    for (ProcedureKind k : {ProcedureKind::Sid, ProcedureKind::Star, ProcedureKind::Appr}) {
        ASSERT_TRUE(book.save(k, *lfpg).saved);
        // Reading back also fills the calculated positions, which the built records lack, and
        // replaces coordinates given as double literals by those parsed from the text. The exact
        // comparisons below rely on this.
        ASSERT_FALSE(book.read(k, *lfpg)); // what the editor then holds
    }

    std::vector<model::TSIDroute> sids;
    navdb::LoadSidFile(folder, "LFPG", "27R", sids);
    // Two SIDs were saved. PON1A is for 27L, and the load asks for 27R.
    ASSERT_EQ(sids.size(), 1u);
    EXPECT_EQ(sids[0].Name, "MTD1A");
    expectServerBlock(book.SidRoutes[0].Points, sids[0].Points);
    ASSERT_EQ(sids[0].Transitions.size(), 2u); // after "NO TRANS"
    EXPECT_EQ(sids[0].Transitions[1].Name, "ABB");
    // The server's list starts with its "NO TRANS" entry, so the editor's transition 0 is the
    // server's 1. The STAR transitions and the VIAs are shifted by one in the same way.
    expectServerBlock(book.SidRoutes[0].Trans[0].Points, sids[0].Transitions[1].Points);

    // The server's STAR reading keeps a DME intercept as its name alone.
    std::vector<model::TSTARroute> stars;
    navdb::LoadStarFile(folder, "LFPG", stars);
    ASSERT_EQ(stars.size(), 1u);
    // The false applies to D6CGN alone; the other three points of the block are still compared in
    // full.
    expectServerBlock(book.StarRoutes[0].Points, stars[0].Points, false);
    ASSERT_EQ(stars[0].Transitions.size(), 2u);
    expectServerBlock(book.StarRoutes[0].Trans[0].Points, stars[0].Transitions[1].Points, false);

    std::vector<model::TAPPR> approaches;
    navdb::LoadApprFile(folder, "LFPG", approaches);
    ASSERT_EQ(approaches.size(), 1u);
    EXPECT_TRUE(approaches[0].IsIls);
    EXPECT_EQ(approaches[0].Runway, "27R");
    EXPECT_EQ(approaches[0].Frequency, "110.35");
    expectServerBlock(book.ApprRoutes[0].Points, approaches[0].Points);
    ASSERT_EQ(approaches[0].Vias.size(), 2u); // after "NO VIA"
    EXPECT_EQ(approaches[0].Vias[1].Name, "CLM");
    expectServerBlock(book.ApprRoutes[0].Vias[0].Points, approaches[0].Vias[1].Points);
}
