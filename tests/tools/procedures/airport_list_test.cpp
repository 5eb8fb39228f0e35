/*
 * Checks how the procedures tool finds, lists, creates and deletes airports, using files written
 * into a scratch folder. The tests write an airports.dat, a runway file and procedure files, then
 * let BuildAirportList or a ProcedureManager read the folder and compare codes, messages and
 * remaining files. A manager gets callbacks for messages and questions, which the tests collect in
 * local vectors. It must load its list with reloadAirportList before a row can be selected, and a
 * delete acts on the selected row. The text formatters, the prefix search and the AddAirportCodes
 * dialog logic are tested without a folder.
 */
#include "scratch_folder.h"
#include "tools/procedures/model/add_airport_codes.h"
#include "tools/procedures/model/airport_list.h"
#include "tools/procedures/model/airport_text.h"
#include "tools/procedures/model/procedure_manager.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace procedures;
namespace fs = std::filesystem;

namespace {

// The editor's texts are Latin-1: "°" becomes the single byte 0xB0.
std::string latin1(std::string_view utf8)
{
    std::string out;
    // Only the pair C2 B0 is turned into one byte; other bytes pass as they are. At the last byte
    // substr gives a single character, which cannot match, so no bound check is needed.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (utf8.substr(i, 2) == "\xC2\xB0") {
            out += '\xB0';
            ++i;
        } else
            out += utf8[i];
    return out;
}

// What `run` returns when run by a user whom the modes of the files keep out:
// in a child process that gives root up first, as the system lets root
// through. Each text is ended by a NUL on its way back.
std::vector<std::string> unprivileged(const std::function<std::vector<std::string>()>& run)
{
    // The child writes its result to fds[1] and the parent reads it from fds[0]; each closes the
    // end it does not use.
    int fds[2];
    if (::pipe(fds) != 0) return {"no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group goes first: after setuid the process no longer has the right to change its
        // group. Leaving by _exit keeps the child from running the rest of the test program or
        // flushing buffers copied from the parent.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        std::string out;
        for (const std::string& text : run())
            out += text + '\0';
        // A short write counts as a failure and ends the child with 3, so cut output is not taken
        // for a full result.
        const bool written = ::write(fds[1], out.data(), out.size()) == ssize_t(out.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(fds[1]);
    std::string in;
    char buffer[4096];
    // read returns 0 once the child has ended, because the parent has closed its own write end.
    // Reading comes before waitpid, as a child with more output than the pipe holds would
    // otherwise block while the parent waits for it.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit codes 2 and 3 or a death by signal fail the test here, but the texts read so far are
    // still returned for comparison.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> texts;
    // Each pass takes the text before the first NUL and erases it with its NUL: "a\0b\0" gives "a"
    // and "b". An empty text stays as an empty entry; bytes without a closing NUL are dropped.
    for (std::size_t end; (end = in.find('\0')) != std::string::npos; in.erase(0, end + 1))
        texts.push_back(in.substr(0, end));
    return texts;
}

} // namespace

TEST(AirportTexts, PositionsAreCutNeverRounded)
{
    struct Case
    {
        // Held as long double, so the row written without the L suffix brings in the coarser error
        // of a double.
        long double degrees;
        const char* latitude;
        const char* longitude;
    };
    // Minutes are cut to tenths: 48.7253 has 0.7253 x 60 = 43.518 minutes and shows 43'.5, and
    // 35.95 shows 35'.9 where rounding could give 36'.0. Latitude pads degrees to two digits and
    // longitude to three, and neither refuses a value beyond its range, as -123.456 shows.
    // Negative zero reads N and E; NaN gives zeros with S and W.
    const Case cases[] = {
        {48.7253L, "48°43'.5N", "048°43'.5E"},
        {-2.5L, "02°30'.0S", "002°30'.0W"},
        {-0.0L, "00°00'.0N", "000°00'.0E"},
        {43.999999L, "43°59'.9N", "043°59'.9E"}, // 59.99994' stays 59'.9
        // A whole tenth shows as itself, though a binary rounding lies below it.
        {43.6L, "43°36'.0N", "043°36'.0E"},
        {-43.6L, "43°36'.0S", "043°36'.0W"},
        {43.65, "43°39'.0N", "043°39'.0E"}, // a double below 39'.0
        {43.7L + 59.9L / 60, "44°41'.9N", "044°41'.9E"},
        {43.0L + 35.95L / 60, "43°35'.9N", "043°35'.9E"}, // a genuine 35.95'
        {-123.456L, "123°27'.3S", "123°27'.3W"},
        {std::numeric_limits<long double>::quiet_NaN(), "00°00'.0S", "000°00'.0W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLatitudeDeg(c.degrees), latin1(c.latitude)) << c.latitude;
        EXPECT_EQ(FormatLongitudeDeg(c.degrees), latin1(c.longitude)) << c.longitude;
    }
}

TEST(AirportTexts, RunwayWithAndWithoutIls)
{
    // Filled by position: identifier, heading, position, length in metres, ILS flag, ILS
    // frequency, ILS course, elevation. The course 44 and the elevation 12 do not show up in the
    // text.
    Tpistes r{"04L", "044", 0, 0, 2570, true, 109.95L, 44, 12};
    EXPECT_EQ(runwayText(r), "04L   044   2570   ILS:109.95");
    // The frequency stays at 109.95, so this shows that the flag alone decides whether the ILS
    // part is written.
    r.HasIls = false;
    EXPECT_EQ(runwayText(r), "04L   044   2570");
    r.HasIls = true;
    r.IlsFrequency = 110.0L;
    // Trailing zeros and a bare decimal point are dropped from the frequency.
    EXPECT_EQ(runwayText(r), "04L   044   2570   ILS:110");
}

class AirportListTest : public ScratchFolder
{
protected:
    // An empty file is enough, as an airport is listed by the name of its SID file and not by its
    // content.
    void touch(const std::string& name) { write(name, {}); }
    void writeAirports()
    {
        // The second code is in lower case so that a test can tell the spelling of airports.dat
        // from that of a file name.
        write("Airports.dat", {"; comment", "LFXA 45.500000  -1.250000",
                               "lfxb 46.000000   2.000000", "LFXC 47.000000   3.000000"});
    }
    static std::vector<std::string> codes(const AirportList& list)
    {
        // Order and repeats are kept, so a comparison also catches a wrong sort or a lost
        // duplicate.
        std::vector<std::string> out;
        for (const Tapt& a : list)
            out.push_back(a.Icao);
        return out;
    }
};

TEST_F(AirportListTest, SidFileNamesInCaseBlindOrderGiveTheAirportsDatSpelling)
{
    writeAirports();
    // LFXA has two runway lines, lfxb one and LFXC none; the runway counts below rest on this.
    write("wpnavapt.txt",
          {"XRAY FIELD              LFXA09 06562087 45.500000-001.250000000.0000000100",
           "XRAY FIELD              LFXA27 06562267 45.510000-001.240000109.5026700100",
           "YANKEE                  lfxb18 03281180 46.000000 002.000000000.0000000200"});
    for (const char* name : {"LFXC.SID.txt", "lfxa.sid.txt", "LFXB.SID.txt", "LFXB.SID.txt.bak",
                             "LFXA.STAR.txt", "LFXA1.SID.txt", "LFZZ.SID.txt", "LFXC.SIDS.txt"})
        touch(name);
    // Its name begins like a SID file with a further extension, so as an ordinary file it would
    // list LFXC a second time.
    fs::create_directory(folder / "LFXC.SID.TXT.d"); // not an ordinary file

    const AirportListBuild b = BuildAirportList(folder);
    EXPECT_TRUE(b.messages.empty());
    // A copy with a further extension lists its airport twice; a five-character
    // prefix and a code airports.dat lacks list nothing.
    EXPECT_EQ(codes(b.Airports), (std::vector<std::string>{"LFXA", "lfxb", "lfxb", "LFXC"}));
    // ASSERT stops the test here, since the next line reads the second runway.
    ASSERT_EQ(b.Airports[0].Runways.size(), 2u);
    EXPECT_TRUE(b.Airports[0].Runways[1].HasIls);
    // The name keeps the blanks that fill its 24 columns.
    EXPECT_EQ(b.Airports[0].FullName, "XRAY FIELD              ");
    EXPECT_EQ(b.Airports[1].Runways.size(), 1u);
    EXPECT_TRUE(b.Airports[3].Runways.empty());
    EXPECT_DOUBLE_EQ(static_cast<double>(b.Airports[3].Lat), 47.0);
}

TEST_F(AirportListTest, MissingAirportsDatGivesItsMessageOncePerSidFile)
{
    for (const char* name : {"LFXA.SID.txt", "LFXA.STAR.txt", "LFXB.SID.txt", "LFXB.SID.txt.old"})
        touch(name);
    const AirportListBuild b = BuildAirportList(folder);
    EXPECT_TRUE(b.Airports.empty());
    // Three of the four names count as SID files, the one ending in .old included; the STAR file
    // adds no message.
    EXPECT_EQ(b.messages, std::vector<std::string>(3, MissingAirportFileMessage));
}

TEST_F(AirportListTest, AProcedureFileItCannotReadIsSaidAtStartAndAtAddAirport)
{
    writeAirports();
    touch("LFXB.SID.txt");
    // A folder in the place of a file cannot be read even by root, so this test needs no change of
    // user.
    fs::create_directory(folder / "LFXA.SID.txt");  // no file to list, nor to read
    fs::create_directory(folder / "lfxb.star.txt"); // listed by its SID file
    const auto cannotRead = [&](const std::string& name) {
        return name + ": " + (folder / name).string() + " cannot be read";
    };
    // Declared before the manager, whose callback holds a reference to it.
    std::vector<std::string> shown;
    ProcedureManager m(folder, [&](const std::string& s) { shown.push_back(s); });

    m.reloadAirportList();
    // The unreadable lfxb.star.txt is not mentioned: building the list looks at SID files alone.
    EXPECT_EQ(shown, std::vector<std::string>{cannotRead("LFXA.SID.txt")});
    ASSERT_EQ(m.Airports.size(), 1u);
    EXPECT_EQ(m.Airports[0].Icao, "lfxb");

    // Add Airport names each file of the code it cannot read, once, and makes
    // the others.
    shown.clear();
    m.addAirport("LFXA");
    EXPECT_EQ(shown, std::vector<std::string>{cannotRead("LFXA.SID.txt")});
    EXPECT_TRUE(fs::is_regular_file(folder / "LFXA.STAR.txt"));
    shown.clear();
    m.addAirport("lfxb");
    // Adding also reads the list again, so after the unreadable file of lfxb itself comes the one
    // that belongs to LFXA.
    EXPECT_EQ(shown,
              (std::vector<std::string>{cannotRead("lfxb.star.txt"), cannotRead("LFXA.SID.txt")}));
    EXPECT_TRUE(fs::is_regular_file(folder / "lfxb.APPR.txt"));
}

TEST_F(AirportListTest, BadRunwayNumberEndsTheBuildThere)
{
    writeAirports();
    // The third line has an x in its length column, "0328x". Reading stops there, so the good
    // lines for lfxb27 and LFXC09 after it are not used either.
    write("wpNavAPT.txt",
          {"XRAY FIELD              LFXA09 06562087 45.500000-001.250000000.0000000100",
           "YANKEE                  lfxb18 03281180 46.000000 002.000000000.0000000200",
           "YANKEE                  lfxb36 0328x360 46.010000 002.000000000.0000000200",
           "YANKEE                  lfxb27 03281270 46.020000 002.000000000.0000000200",
           "ZULU                    LFXC09 06562087 47.000000 003.000000000.0000000100"});
    for (const char* name : {"LFXA.SID.txt", "LFXB.SID.txt", "LFXC.SID.txt"})
        touch(name);
    const AirportListBuild b = BuildAirportList(folder);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0], "'0328x' is not a valid floating point value");
    EXPECT_EQ(codes(b.Airports), (std::vector<std::string>{"LFXA", "lfxb", "LFXC"}));
    EXPECT_EQ(b.Airports[0].Runways.size(), 1u);
    EXPECT_EQ(b.Airports[1].Runways.size(), 1u); // the runway before the bad line
    // The airport itself stays in the list; it only lacks the runways that come after the bad
    // line.
    EXPECT_TRUE(b.Airports[2].Runways.empty());
}

TEST_F(AirportListTest, CreateKeepsExistingSpellingsAndDeleteRemovesEveryOne)
{
    write("lfxa.sid.txt", {"", "SID|DEP1|09|"});
    // An empty result means that nothing failed. The SID file already exists in lower case, so
    // only STAR and APPR are made.
    ASSERT_TRUE(createAirportFiles(folder, "LFXA").empty());
    EXPECT_EQ(bytes("lfxa.sid.txt"), "\r\nSID|DEP1|09|\r\n");
    EXPECT_FALSE(fs::exists(folder / "LFXA.SID.txt"));
    EXPECT_EQ(bytes("LFXA.STAR.txt"), "");
    EXPECT_EQ(bytes("LFXA.APPR.txt"), "");

    // What could leave the folder or split a name makes no file.
    for (const char* bad : {"../X", "LF A", ""})
        EXPECT_FALSE(createAirportFiles(folder, bad).empty()) << bad;

    // A second spelling beside lfxa.sid.txt, which needs a file system that tells case apart. The
    // delete must remove both, yet leave the .bak copy and the other airport.
    touch("LFXA.Sid.txt");
    touch("LFXA.SID.txt.bak");
    touch("LFXB.SID.txt");
    deleteAirportFiles(folder, "LFXA");
    EXPECT_EQ(folderFileNames(folder),
              (std::vector<std::string>{"LFXA.SID.txt.bak", "LFXB.SID.txt"}));
}

TEST_F(AirportListTest, ADeleteOrCreateThatFailsIsSaidWithItsCause)
{
    writeAirports();
    const std::vector<std::string> files = {"LFXA.SID.txt", "LFXA.STAR.txt", "LFXA.APPR.txt"};
    for (const std::string& name : files)
        touch(name);
    // A folder its user may not write, as a read-only one.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    // The manager lives and dies in the child; only the returned texts reach the parent, so the
    // expectations stand outside the lambda.
    const std::vector<std::string> shown = unprivileged([&] {
        std::vector<std::string> out;
        ProcedureManager m(
            folder, [&](const std::string& s) { out.push_back(s); },
            [](const std::string&, const std::function<void()>& onYes) { onYes(); });
        // The order matters: the list gives row 0, which is LFXA as the only airport with a SID
        // file, and the delete needs that selection.
        m.reloadAirportList();
        m.selectAirport(0);
        m.deleteAirport();
        m.addAirport("LFXC");
        return out;
    });
    // Given back before the checks, so that the folder can be cleaned up whatever they find.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    const std::string denied = ": Permission denied.";
    // Each operation gives one message with a line per file, so six failures make two texts. A
    // first failure does not keep the other files from being tried.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Cannot delete LFXA.SID.txt" + denied + "\nCannot delete LFXA.STAR.txt" +
                             denied + "\nCannot delete LFXA.APPR.txt" + denied,
                         "Cannot create LFXC.SID.txt" + denied + "\nCannot create LFXC.STAR.txt" +
                             denied + "\nCannot create LFXC.APPR.txt" + denied}));
    for (const std::string& name : files)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_FALSE(fs::exists(folder / "LFXC.SID.txt"));
}

TEST(AirportSearch, PrefixesWithoutRegardToCaseInFileOrder)
{
    const std::vector<std::string> lines = {"; LFMN comment",
                                            "LFMN 43.657981   7.215360",
                                            "lfml 43.435892   5.213282",
                                            "LFMN 43.000000   7.000000",
                                            "LF",
                                            "KLAX 33.942536-118.408075"};
    using V = std::vector<std::string>;
    // The prefix is compared with the whole line, and each matching line gives its code, repeats
    // included. The comment line does not match as it begins with ";", and "LF" is shorter than
    // the prefix.
    EXPECT_EQ(SearchAirportsByPrefix(lines, "lfm"), (V{"LFMN", "lfml", "LFMN"}));
    EXPECT_EQ(SearchAirportsByPrefix(lines, "LFMN 4"), (V{"LFMN", "LFMN"}));
    // The typed text may run on into the coordinates: "43.6" fits 43.657981 but not 43.000000.
    EXPECT_EQ(SearchAirportsByPrefix(lines, "LFMN 43.6"), (V{"LFMN"}));
    EXPECT_EQ(SearchAirportsByPrefix(lines, "LFX"), V{});
}

TEST(AddAirportCodes, OkTakesTheCodeListedForTheEdit)
{
    const std::vector<std::string> lines{"LFMN 43.657981   7.215360", "LFML 43.435892   5.213282",
                                         "LFML 43.000000   5.000000", "EGLL 51.477500  -0.461389",
                                         "; LFXX a comment"};
    AddAirportCodes d;
    d.setAirportLines(lines);
    // accept returns the message of a refusal, or nullopt when the code is taken.
    EXPECT_EQ(d.accept(), UnknownIcaoMessage); // initial text, nothing listed
    EXPECT_EQ(d.code(), "ICAO code");

    struct Case
    {
        const char* typed;
        std::optional<std::string> taken; // nullopt: refused
    };
    // What counts is the number of different codes listed, not of rows: LFML has two rows and is
    // taken, while "lfm" lists LFMN and LFML and is refused.
    const Case cases[] = {
        {"LFMN", "LFMN"}, // the whole code, listed alone
        {"lfmn", "LFMN"}, // as airports.dat spells it
        {"LFML", "LFML"}, // held twice, one code
        {"EG", "EGLL"},   // the only code that begins so
        {"lfm", std::nullopt}, {"LFMX", std::nullopt}, {"LFX", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        d.setCode(c.typed);
        // Typing leaves no row selected, even when a single one is listed.
        EXPECT_EQ(d.selected(), -1);
        if (c.taken) {
            EXPECT_EQ(d.accept(), std::nullopt);
            EXPECT_EQ(d.code(), *c.taken);
        } else {
            EXPECT_EQ(d.accept(), UnknownIcaoMessage);
            // A refusal leaves the typed text in place.
            EXPECT_EQ(d.code(), c.typed);
        }
    }

    // A pick puts the code in the edit and selects it.
    d.setCode("lfm");
    // "lfm" lists LFMN, LFML, LFML, so row 1 is LFML. The list is then made anew for that code,
    // which is why the selection below is row 0 and not 1.
    d.pick(1);
    EXPECT_EQ(d.code(), "LFML");
    EXPECT_EQ(d.matches(), (std::vector<std::string>{"LFML", "LFML"}));
    EXPECT_EQ(d.selected(), 0);
    EXPECT_EQ(d.accept(), std::nullopt);
    d.setCode("");
    d.pick(0); // nothing listed: nothing happens
    EXPECT_EQ(d.code(), "");

    AddAirportCodes missing;
    // Without airport lines the missing file is told while typing; accept still gives the ordinary
    // refusal.
    EXPECT_EQ(missing.setCode("LFMN"), MissingAirportFileMessage);
    EXPECT_TRUE(missing.matches().empty());
    EXPECT_EQ(missing.accept(), UnknownIcaoMessage);
}

TEST_F(AirportListTest, SelectingAnotherAirportMarksEveryProcedureForThePreview)
{
    writeAirports();
    for (const char* name : {"LFXA.SID.txt", "LFXB.SID.txt", "LFXC.SID.txt"})
        touch(name);
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    // Keeps the Yes for later, so the test can look at the state between question and answer.
    std::function<void()> onYes;
    ProcedureManager m(
        folder, [&](const std::string& s) { shown.push_back(s); },
        [&](const std::string& question, std::function<void()> yes) {
            asked.push_back(question);
            onYes = std::move(yes);
        });
    m.reloadAirportList();
    ASSERT_EQ(m.Airports.size(), 3u);
    EXPECT_EQ(m.selectedRow(), -1);

    auto clearFlags = [&] {
        m.SidPreviewAllPending = m.StarPreviewAllPending = m.ApprPreviewAllPending = false;
    };
    auto allSet = [&] {
        return m.SidPreviewAllPending && m.StarPreviewAllPending && m.ApprPreviewAllPending;
    };
    EXPECT_TRUE(allSet());
    clearFlags();

    // Starts as true, so a false afterwards proves both that the callback ran and that it ran
    // before the flags were set.
    bool setWhileTabsShown = true;
    auto tabs = [&] { setWhileTabsShown = allSet(); };
    m.selectAirport(0, tabs); // row 0 is the last index at start
    // Selecting row 0 is no change of airport here, so the cleared flags stay cleared.
    EXPECT_FALSE(allSet());
    m.selectAirport(2, tabs);
    EXPECT_FALSE(setWhileTabsShown); // the tabs ran before the flags were set
    EXPECT_TRUE(allSet());
    EXPECT_EQ(m.LastAirportIndex, 2);
    clearFlags();
    m.selectAirport(2, tabs); // the same airport again keeps the user's choice
    EXPECT_FALSE(allSet());
    m.selectAirport(3, tabs); // no such row
    // A row past the end is ignored and the earlier selection stays.
    EXPECT_EQ(m.selectedRow(), 2);

    // Deleting asks first; only a Yes deletes the airport asked about.
    bool deleted = false;
    m.deleteAirport([&] { deleted = true; });
    EXPECT_EQ(asked, std::vector<std::string>{"Delete LFXC and its SID, STAR and APPR files?"});
    EXPECT_EQ(m.Airports.size(), 3u); // no answer yet, or No
    EXPECT_TRUE(fs::exists(folder / "LFXC.SID.txt"));
    // Calling an empty std::function would throw, so the test stops here if no question was asked.
    ASSERT_TRUE(onYes);
    onYes();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(fs::exists(folder / "LFXC.SID.txt"));
    EXPECT_EQ(m.Airports.size(), 2u);
    // After the delete no row is selected and all three flags are set again, as after the first
    // load.
    EXPECT_EQ(m.selectedRow(), -1);
    EXPECT_TRUE(allSet());
    m.deleteAirport(); // no selection: it says so
    // With nothing selected the manager shows a message instead of asking, so the count of
    // questions stays at one.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(m.Airports.size(), 2u);
    EXPECT_EQ(shown, std::vector<std::string>{"Select an airport first."});

    m.addAirport("LFXC");
    EXPECT_EQ(m.Airports.size(), 3u);
    m.addAirport("LF/C");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("LF/C"), std::string::npos);

    // Without anyone to ask, the answer is No.
    ProcedureManager unasked(folder, {});
    unasked.reloadAirportList();
    unasked.selectAirport(0);
    unasked.deleteAirport();
    EXPECT_EQ(unasked.Airports.size(), 3u);
}
