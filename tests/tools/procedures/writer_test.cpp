/*
 * Pins down the exact text that lists of procedures turn into, and the conditions under which that
 * text may replace a file. The ProcedureWriter tests call the text functions directly and compare
 * bytes or search the refusal. The ProcedureSave tests put a file on disk, read it into an
 * AirportProcedures, change the list in memory, save it and look at the bytes left behind. That
 * order counts: a save is expected to succeed only after a clean read of the same kind for the
 * same airport.
 */
#include "scratch_folder.h"
#include "tests/support/file_size_limit.h"
#include "tools/procedures/model/airport_procedures.h"
#include "tools/procedures/model/writer.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace procedures;
namespace fs = std::filesystem;

namespace {

// The kind flag chooses the form of the line, so a test that wants another kind must clear
// KindLatLon first. Literals such as -1e-7 arrive as doubles widened to long double, so the writer
// has to round off the digits beyond a double's precision to print -0.0000001.
TSIDPoints latLon(std::string name, long double lat, long double lon)
{
    TSIDPoints p;
    p.Name = std::move(name);
    p.KindLatLon = true;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

// The file of one SID "SID|09|DEP|" holding the point alone.
std::string sidWithPoint(const TSIDPoints& p)
{
    // The initializer takes the name before the runway, while the written line has them the other
    // way round.
    return sidFileText({TSIDroute{"DEP", "09", {p}, {}, false}}).bytes;
}

// With no lines given, this is the header alone, which is what a route with its only point left
// out must give.
std::string sidLines(const std::vector<std::string>& lines)
{
    std::string out = "\r\nSID|09|DEP|\r\n";
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

Tapt airport(const std::string& icao)
{
    Tapt a;
    a.Icao = icao;
    return a;
}

} // namespace

TEST(ProcedureWriter, PointLines)
{
    struct Case
    {
        const char* what;
        TSIDPoints point;
        std::vector<std::string> lines; // after the header
    };
    // The point is taken by value, so each case changes its own copy and the shared one stays as
    // it was.
    auto with = [](TSIDPoints p, auto change) {
        change(p);
        return p;
    };
    // Both coordinates are exact in binary, so the expected text involves no rounding.
    const TSIDPoints a = latLon("A", 45.5, -1.25);
    const Case cases[] = {
        {"a new point", latLon("NEW", 0, 0), {"NEW|OVFY|0|0|0|"}},
        {"speed only",
         with(a,
              [](TSIDPoints& p) {
                  // The flag is enough to bring in the CSTR part; further down, flags with value 0
                  // still write SPD|0 and ALT|0.
                  p.Speed = 250;
                  p.SpdMax = true;
              }),
         {"A|OVFY|0|45.5|-1.25|CSTR|SPD|250|MAX|"}},
        {"altitude only, overflown",
         with(a,
              [](TSIDPoints& p) {
                  p.Overfly = true;
                  p.Altitude = 5000;
                  p.AltExact = true;
              }),
         {"A|OVFY|1|45.5|-1.25|CSTR|ALT|5000|EXACT|"}},
        {"MIN wins over MAX; a flag with value 0 writes 0",
         with(a,
              [](TSIDPoints& p) {
                  // A constraint has room for one word, so two flags need a fixed winner. Speed
                  // comes before altitude when both are present.
                  p.SpdMin = p.SpdMax = true;
                  p.AltMax = true;
              }),
         {"A|OVFY|0|45.5|-1.25|CSTR|SPD|0|MIN|ALT|0|MAX|"}},
        // Plain decimals only, as the point dialog reads them back.
        {"tiny values", latLon("T", 0.000001, -1e-7), {"T|OVFY|0|0.000001|-0.0000001|"}},
        {"a value below 1E-15", latLon("T", 1.5e-20L, 0), {"T|OVFY|0|0.000000000000000000015|0|"}},
        {"a runway-heading leg keeps only its speed part",
         with(TSIDPoints{},
              [](TSIDPoints& p) {
                  p.Name = "09";
                  // The altitude has its own field right after RWYHDG. It is not written again
                  // under CSTR, and its MIN flag leaves no trace in the line.
                  p.KindRwyHdg = true;
                  p.Overfly = true;
                  p.Altitude = 3000;
                  p.AltMin = true;
                  p.Speed = 220;
                  p.SpdMax = true;
              }),
         {"09|RWYHDG|3000|OVFY|1|CSTR|SPD|220|MAX|"}},
        {"radial rounded half to even",
         with(TSIDPoints{},
              [](TSIDPoints& p) {
                  p.Name = "R";
                  p.KindRdlDme = true;
                  // 90.5 is midway between 90 and 91 and goes to the even 90. The distance, 12.5,
                  // keeps its fraction.
                  p.Radial = 90.5;
                  p.Distance = 12.5;
                  p.Lat = 49.019917;
                  p.Lon = 2.500111;
              }),
         {"R|RDLDME|90|12.5|49.019917|2.500111|OVFY|0|"}},
        {"intercept radial and heading as integers",
         with(TSIDPoints{},
              [](TSIDPoints& p) {
                  p.Name = "I";
                  p.KindIntcpt = true;
                  // 251.5 goes up to the even 252. Together with 90.5 going down, this rules out
                  // both plain truncation and rounding every half up.
                  p.Radial = 251.5;
                  p.CourseBefore = 60;
                  p.Lat = 49;
                  p.Lon = 3;
                  p.Altitude = 5000;
                  p.AltMin = true;
              }),
         {"I|INTCPT|252|60|49|3|OVFY|0|CSTR|ALT|5000|MIN|"}},
        {"DME course as an integer, distance as it is",
         with(TSIDPoints{},
              [](TSIDPoints& p) {
                  p.Name = "D";
                  p.KindDmeIntcpt = true;
                  p.Distance = 6.25;
                  p.CourseBefore = 86.5;
                  p.Lat = 49;
                  p.Lon = 2.5;
                  p.Overfly = true;
              }),
         {"D|DMEINTCPT|6.25|86|49|2.5|OVFY|1|"}},
        {"hold after its point, inbound as an integer",
         with(a,
              [](TSIDPoints& p) {
                  // The hold is a line of its own that repeats the point's name, so it must follow
                  // the point it belongs to. Its inbound course has to be rounded: the reader
                  // rejects 270.5 as an integer, and such a line would lock the file against later
                  // saves.
                  p.HasHold = true;
                  p.HoldTurn = "R";
                  p.HoldInbound = 270.5;
                  p.HoldByDistance = true;
                  p.HoldLeg = 1.5;
              }),
         {"A|OVFY|0|45.5|-1.25|", "A|HOLD|R|270|D|1.5|"}},
        {"a timed hold",
         with(a,
              [](TSIDPoints& p) {
                  // Without HoldByDistance the leg is marked T, and the inbound course and leg
                  // left unset come out as 0.
                  p.HasHold = true;
                  p.HoldTurn = "L";
              }),
         {"A|OVFY|0|45.5|-1.25|", "A|HOLD|L|0|T|0|"}},
        {"a point of no kind is left out with its hold",
         with(TSIDPoints{},
              [](TSIDPoints& p) {
                  // A hold line written without its point would name something the route does not
                  // contain.
                  p.Name = "X";
                  p.HasHold = true;
              }),
         {}},
        {"a runway point outside an approach is no point",
         with(TSIDPoints{},
              [](TSIDPoints& p) {
                  p.Name = "RW09";
                  p.KindRwy = true;
              }),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sidWithPoint(c.point), sidLines(c.lines)) << c.what;
}

TEST(ProcedureWriter, FilesOfEachKind)
{
    // An empty list is valid, not a refusal, and gives no bytes at all. Deleting the last route
    // and saving relies on this.
    EXPECT_EQ(sidFileText({}).bytes, "");
    EXPECT_TRUE(sidFileText({}).ok());

    TSIDPoints rwy = latLon("RW09", 45, 5);
    rwy.KindLatLon = false;
    rwy.KindRwy = true;
    rwy.Overfly = true;
    rwy.SpdMax = true; // never written for a runway point
    // The same runway point stands in the approach and in its transition. Only the first is
    // written; V1 keeps its TRANS line with nothing under it.
    TAPPR ils{"ILS09", "09", "ILS", "087", "110.30", {rwy}, false, {Ttrans{"V1", {rwy}}}};
    // Empty fields keep their bars, so 27 is followed by four of them and the fields after it stay
    // in position.
    TAPPR created{"NEW", "27", "", "", "", {}, false, {}};
    EXPECT_EQ(apprFileText({ils, created}).bytes, "\r\nAPPR|ILS09|09|ILS|087|110.30|\r\n"
                                                  "RW09|RWY|OVFY|1|45|5|\r\n"
                                                  "TRANS|V1|\r\n"
                                                  "\r\nAPPR|NEW|27||||\r\n");

    TSIDPoints hold = latLon("B", 45, 5);
    hold.HasHold = true;
    hold.HoldTurn = "L";
    hold.HoldInbound = 90;
    hold.HoldLeg = 1;
    // A transition's points and holds follow its TRANS line directly, and T2 is written although
    // it has no points.
    TSTARroute star{"ARR1", {latLon("A", 46, 6)}, true, {Ttrans{"T1", {hold}}, Ttrans{"T2", {}}}};
    EXPECT_EQ(starFileText({star}).bytes, "\r\nSTAR|ARR1|\r\nA|OVFY|0|46|6|\r\n"
                                          "TRANS|T1|\r\nB|OVFY|0|45|5|\r\nB|HOLD|L|90|T|1|\r\n"
                                          "TRANS|T2|\r\n");
}

TEST(ProcedureWriter, RefusesWhatALineCannotCarry)
{
    TSIDroute sid{"DEP", "09", {latLon("A", 45, 5)}, {}, false};
    // The check inside is EXPECT because ASSERT can only be used in a function returning void.
    auto refused = [](const std::vector<TSIDroute>& list) {
        const FileText t = sidFileText(list);
        EXPECT_FALSE(t.ok());
        return t.refusal;
    };

    TSIDroute barInName = sid;
    // The bar separates fields, so this name would be read back as two of them.
    barInName.Points[0].Name = "A|B";
    EXPECT_NE(refused({barInName}).find("\"A|B\""), std::string::npos);

    TSIDroute breakInTransition = sid;
    // A line break inside a name would split the TRANS line in two.
    breakInTransition.Trans.push_back(Ttrans{"T\r\n1", {}});
    EXPECT_FALSE(refused({breakInTransition}).empty());

    // Past 100 characters after the first "|" a reader would lose the tail.
    TSIDroute longName = sid;
    // "09|", 97 letters and the closing bar make 101 characters, one too many.
    longName.Name = std::string(97, 'N');
    EXPECT_NE(refused({longName}).find("longer"), std::string::npos);
    longName.Name = std::string(96, 'N'); // "09|" + name + "|" is 100 characters
    EXPECT_TRUE(sidFileText({longName}).ok());
    // Nor does any reader carry a name longer than that before the first "|".
    TSIDroute longPointName = sid;
    longPointName.Points[0].Name = std::string(101, 'P');
    EXPECT_NE(refused({longPointName}).find("of 101 characters is longer"), std::string::npos);
    // A line of a megabyte is quoted cut, with its length.
    TSIDroute longTransition = sid;
    longTransition.Trans.push_back(Ttrans{std::string(1 << 20, 'T'), {}});
    const std::string cut = refused({longTransition});
    EXPECT_LT(cut.size(), 400u);
    // The 7 extra characters are "TRANS|" in front of the name and the bar after it, so the length
    // told is that of the whole line, 1048583.
    EXPECT_NE(cut.find("TTT... (" + std::to_string((1 << 20) + 7) + " characters)\" is longer"),
              std::string::npos)
        << cut.substr(0, 400);

    // A point name readers would take for a comment, a header or a
    // transition, on the main route or in a transition.
    TSIDroute headerName = sid;
    // The point's line would start with "SID|", just like the header of a new route.
    headerName.Points[0].Name = "SID";
    EXPECT_NE(refused({headerName}).find("'SID' cannot name a point"), std::string::npos);
    TSIDroute commentInTransition = sid;
    commentInTransition.Trans.push_back(Ttrans{"T1", {latLon(";B", 46, 6)}});
    EXPECT_NE(refused({commentInTransition}).find("';B'"), std::string::npos);
    TSIDroute similar = sid;
    // Only the whole word in upper case is reserved, so "TRANSX" and "sid" pass. A transition's
    // name comes after "TRANS|" and cannot be mistaken for a header.
    similar.Points[0].Name = "TRANSX";
    similar.Trans.push_back(Ttrans{"SID", {latLon("sid", 46, 6)}}); // a transition may be "SID"
    EXPECT_TRUE(sidFileText({similar}).ok());
}

using ProcedureSave = ScratchFolder;

TEST_F(ProcedureSave, WritesTheFileReadAndKeepsItsSpelling)
{
    // The file name is in lower case and the airport code in upper case. The read has to match
    // them, and the save has to reuse the name found instead of creating a second file beside it.
    write("lfxa.sid.txt", {"", "SID|09|DEP1|", "A|OVFY|0|45|5|"});
    AirportProcedures book(folder);
    const Tapt apt = airport("LFXA");
    // The result is the failure, if there was one, so false means a clean read.
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    ASSERT_FALSE(book.read(ProcedureKind::Star, apt)); // missing file: empty list

    book.SidRoutes[0].Points[0].Overfly = true;
    EXPECT_TRUE(book.save(ProcedureKind::Sid, apt).saved);
    EXPECT_EQ(bytes("lfxa.sid.txt"), "\r\nSID|09|DEP1|\r\nA|OVFY|1|45|5|\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "LFXA.SID.txt"));

    // A missing file counts as read, so its kind may be saved.
    EXPECT_TRUE(book.save(ProcedureKind::Star, apt).saved);
    EXPECT_EQ(bytes("LFXA.STAR.txt"), "");

    // Deleting the last SID leaves an empty file.
    book.SidRoutes.clear();
    EXPECT_TRUE(book.save(ProcedureKind::Sid, apt).saved);
    EXPECT_EQ(bytes("lfxa.sid.txt"), "");
}

TEST_F(ProcedureSave, ABadLineLocksTheFileUntilItReadsCleanly)
{
    const std::vector<std::string> bad = {
        "", "SID|09|DEP1|", "A|OVFY|0|45|5|", "A|HOLD|R|270.5|T|1|",
        "", "SID|09|DEP2|", "B|OVFY|0|46|6|"};
    write("LFXA.SID.txt", bad);
    const std::string before = bytes("LFXA.SID.txt");
    AirportProcedures book(folder);
    const Tapt apt = airport("LFXA");

    const auto failure = book.read(ProcedureKind::Sid, apt);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->lineNumber, 4u);
    // DEP2 comes after the bad line and is not in the list. Saving this partial list would delete
    // it from the file, which is why the save below must be refused.
    EXPECT_EQ(book.SidRoutes.size(), 1u); // what came before the bad line

    book.SidRoutes[0].Points[0].Overfly = true;
    const SaveResult refused = book.save(ProcedureKind::Sid, apt);
    EXPECT_FALSE(refused.saved);
    EXPECT_NE(refused.message.find("'270.5' is not a valid integer value"), std::string::npos);
    EXPECT_NE(refused.message.find("line 4"), std::string::npos);
    // The change is told against the lines read before the bad one.
    EXPECT_NE(refused.message.find("it, at line 3:\n- A|OVFY|0|45|5|\n+ A|OVFY|1|45|5|"),
              std::string::npos)
        << refused.message;
    EXPECT_EQ(bytes("LFXA.SID.txt"), before);

    // Mended outside the editor and read again: saving works.
    std::vector<std::string> good = bad;
    good[3] = "A|HOLD|R|270|T|1|";
    write("LFXA.SID.txt", good);
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    EXPECT_FALSE(book.readFailure(ProcedureKind::Sid));
    EXPECT_EQ(book.SidRoutes.size(), 2u);
    EXPECT_TRUE(book.save(ProcedureKind::Sid, apt).saved);
}

TEST_F(ProcedureSave, OnlyIntoTheFileTheListCameFrom)
{
    write("LFXA.APPR.txt", {"", "APPR|ILS09|09|ILS|087|110.30|"});
    write("LFXB.APPR.txt", {"", "APPR|ILS27|27|ILS|267|109.10|"});
    AirportProcedures book(folder);

    // The list is still empty, so writing it would wipe out ILS09.
    EXPECT_FALSE(book.save(ProcedureKind::Appr, airport("LFXA")).saved); // never read
    ASSERT_FALSE(book.read(ProcedureKind::Appr, airport("LFXA")));
    // The list holds the approaches of LFXA, which must not replace those of LFXB.
    EXPECT_FALSE(book.save(ProcedureKind::Appr, airport("LFXB")).saved);
    EXPECT_EQ(bytes("LFXB.APPR.txt"), "\r\nAPPR|ILS27|27|ILS|267|109.10|\r\n");

    // A code that is no plain file name is never written.
    Tapt odd = airport("../X");
    book.read(ProcedureKind::Appr, odd);
    EXPECT_FALSE(book.save(ProcedureKind::Appr, odd).saved);
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "X.APPR.txt"));
}

TEST_F(ProcedureSave, ARefusedListLeavesTheFile)
{
    write("LFXA.STAR.txt", {"", "STAR|ARR1|"});
    AirportProcedures book(folder);
    const Tapt apt = airport("LFXA");
    ASSERT_FALSE(book.read(ProcedureKind::Star, apt));
    // The name is spoiled only in memory, after a clean read, so the refusal comes from the text
    // and not from a locked file.
    book.StarRoutes[0].Name = "ARR|1";
    const SaveResult r = book.save(ProcedureKind::Star, apt);
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.message.find("ARR|1"), std::string::npos);
    EXPECT_EQ(bytes("LFXA.STAR.txt"), "\r\nSTAR|ARR1|\r\n");
}

TEST_F(ProcedureSave, APointNamedAsAHeaderLeavesTheFile)
{
    write("LFXA.SID.txt", {"", "SID|09|DEP1|", "A|OVFY|0|45|5|", "A|HOLD|L|90|T|1|"});
    const std::string before = bytes("LFXA.SID.txt");
    AirportProcedures book(folder);
    const Tapt apt = airport("LFXA");
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    // STAR is refused in a SID file too, as header words of the other kinds are also reserved.
    book.SidRoutes[0].Points[0].Name = "STAR";
    const SaveResult r = book.save(ProcedureKind::Sid, apt);
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.message.find("'STAR' cannot name a point"), std::string::npos) << r.message;
    EXPECT_EQ(bytes("LFXA.SID.txt"), before);
}

TEST_F(ProcedureSave, ASaveKeepsTheFilesModeAndOwner)
{
    write("LFXA.SID.txt", {"", "SID|09|DEP1|", "A|OVFY|0|45|5|"});
    const fs::path path = folder / "LFXA.SID.txt";
    // Writable by its group alone, and another user's where this test may
    // give it away.
    ::chmod(path.c_str(), 0464);
    // Only root can give a file away and then write it against its mode, so the test expects a
    // different outcome for other users.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The numbers need not belong to existing accounts.
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    AirportProcedures book(folder);
    const Tapt apt = airport("LFXA");
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    book.SidRoutes[0].Points[0].Overfly = true;
    const SaveResult r = book.save(ProcedureKind::Sid, apt);
    if (!root) {
        // Its owner may not write it: the system lets only root through.
        EXPECT_FALSE(r.saved);
        return;
    }
    EXPECT_TRUE(r.saved) << r.message;
    EXPECT_EQ(bytes("LFXA.SID.txt"), "\r\nSID|09|DEP1|\r\nA|OVFY|1|45|5|\r\n");
    // The word struct is needed because stat is also the name of a function.
    struct stat now
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    // The mask drops the file type bits. A new file put in place of the old one would by default
    // have the saver's ids and a mode set by the umask.
    EXPECT_EQ(now.st_mode & 07777, 0464u);
    EXPECT_EQ(now.st_uid, 4321u);
    EXPECT_EQ(now.st_gid, 4322u);
}

TEST_F(ProcedureSave, AWriteCutShortNamesItsCauseAndShowsTheChange)
{
    write("LFXA.SID.txt", {"", "SID|09|DEP1|", "A|OVFY|0|45|5|"});
    const std::string before = bytes("LFXA.SID.txt");
    AirportProcedures book(folder);
    const Tapt apt = airport("LFXA");
    ASSERT_FALSE(book.read(ProcedureKind::Sid, apt));
    // The file has 32 bytes and these points add 350, so the new text is far past the limit of 64
    // while the old one is within it.
    for (int i = 0; i < 20; ++i)
        book.SidRoutes[0].Points.push_back(latLon("B" + std::to_string(i), 46, 6));
    // Declared outside the block so that the result outlives the limit, and the checks run without
    // it.
    SaveResult r;
    {
        // As on a full disk, the file cannot grow past a few bytes.
        testsupport::FileSizeLimit limit(64);
        r = book.save(ProcedureKind::Sid, apt);
    }
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(bytes("LFXA.SID.txt"), before);
    EXPECT_EQ(r.message.find("Unknown error"), std::string::npos) << r.message;
    // This is the system's text for EFBIG. A later call can overwrite errno, so the cause has to
    // be taken at the failing write.
    EXPECT_NE(r.message.find("File too large"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("at line 4:\n+ B0|OVFY|0|46|6|\n+ B1|OVFY|0|46|6|\n"),
              std::string::npos)
        << r.message;
}
