// The server's configuration files as it reads them: network.cfg's first
// line, AIRCRAFT.cfg line by line, throttle.cfg's one record.

#include "platform/text/files.h"
#include "server/core/server_files.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using core::State;
using core::ThrustRating;

namespace {

// Binary mode keeps the \r\n pairs and the raw throttle bytes as they stand on disk. A file that
// cannot be opened reads as an empty string, because the iterator then meets the end at once.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream truncates an existing file, so a second call replaces the content, and it closes on
// return, so the bytes are on file before the code under test reads them.
void writeAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Returns a reference into `s`, with the rating's enum value as the array index, so the table
// lambdas below read the very field the parser filled.
long double& n1(State& s, ThrustRating r)
{
    return s.ThrustLimits[static_cast<std::size_t>(r)].N1;
}
long double& epr(State& s, ThrustRating r)
{
    return s.ThrustLimits[static_cast<std::size_t>(r)].Epr;
}

} // namespace

// The key matches in any letter case and a blank is accepted before the digits, as in "PORT=
// 8011", but not after them, as in "Port=8010 ".
TEST(NetworkFile, FirstLineGivesThePort)
{
    struct Case
    {
        const char* line;
        std::optional<std::uint16_t> port;
    };
    // Ports run from 1 to 65535, so 0, -8003 and 65536 give nullopt. The 800312 read from the row
    // with eight digits falls to the same limit.
    const Case cases[] = {
        {"Port=8003", 8003},
        {"port=8010", 8010},
        {"PORT= 8011", 8011},
        {"Port=65535", 65535},
        {"Port=80031234", std::nullopt}, // columns 6-11 read 800312
        {"Port=80x3", std::nullopt},
        {"Port=8010 ", std::nullopt},
        {"Port=", std::nullopt},
        {"", std::nullopt},
        {"IP=127.0.0.1", std::nullopt},
        {"Port=0", std::nullopt},
        {"Port=-8003", std::nullopt},
        {"Port=65536", std::nullopt},
    };
    // The quotes in the failure text make the trailing blank and the empty line visible.
    for (const Case& c : cases)
        EXPECT_EQ(core::serverPortOfLine(c.line), c.port) << '"' << c.line << '"';
}

// readServerPort both returns a port and may rewrite the file, so each row checks the value, the
// bytes left behind and the number of files in the home.
TEST(NetworkFile, AMissingOrBadFileIsWrittenWithTheDefaultPort)
{
    struct Case
    {
        const char* what;
        // nullopt creates no file at all, while an empty string creates a file of zero bytes; both
        // must end in the default.
        std::optional<std::string> file; // what the home holds, under `name`
        // The file is also read back under this name, which shows that NETWORK.CFG was rewritten
        // under its own spelling.
        const char* name;
        std::uint16_t port;
        std::string after; // the file afterwards
    };
    const std::string written = "Port=8003\r\n";
    // Only the first line counts: in the client's file Port=8010 stands on the second line, so it
    // is passed over and the whole file is replaced.
    const Case cases[] = {
        {"missing", std::nullopt, "network.cfg", 8003, written},
        {"good, kept as it is", "port=8010\r\nmore\r\n", "network.cfg", 8010,
         "port=8010\r\nmore\r\n"},
        {"a client's file", "IP=127.0.0.1\r\nPort=8010\r\n", "network.cfg", 8003, written},
        {"empty", "", "network.cfg", 8003, written},
        {"a port out of range", "Port=99999\r\n", "network.cfg", 8003, written},
        {"found whatever its case, rewritten in place", "Port=80x3", "NETWORK.CFG", 8003, written},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const fs::path home = dir.path().toStdString();
        if (c.file) writeAll(home / c.name, *c.file);
        EXPECT_EQ(core::readServerPort(home), c.port) << c.what;
        EXPECT_EQ(readAll(home / c.name), c.after) << c.what;
        // Where file names are case-sensitive, a second network.cfg written beside NETWORK.CFG
        // would make this count 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1)
            << c.what;
    }
}

// Each line goes into a fresh State, and the row's lambda picks the one field to compare, so no
// row depends on an earlier one.
TEST(AircraftFile, EachKeyFillsItsValueFromItsColumns)
{
    using R = ThrustRating;
    struct Case
    {
        const char* line;
        std::function<long double(State&)> value;
        long double expected;
    };
    // The values stand in fixed columns: four characters for N1, so 95.57 is cut to 95.5, and for
    // VLE a width that leaves out the 9 after the blanks. A malformed N1 such as "9x" or "95,5"
    // ends as 0 without a warning, as does a line that has no '='.
    const Case cases[] = {
        {"TOGA_N1%=95.5", [](State& s) { return n1(s, R::Toga); }, 95.5L},
        {"TOGA_N1%=95.57", [](State& s) { return n1(s, R::Toga); }, 95.5L},
        {"toga_epr=1.55", [](State& s) { return epr(s, R::Toga); }, 1.55L},
        {"MCT_N1%=95", [](State& s) { return n1(s, R::Mct); }, 95.0L},
        {"MCT_EPR=1.20", [](State& s) { return epr(s, R::Mct); }, 1.2L},
        {"CL_N1%=89.5", [](State& s) { return n1(s, R::Cl); }, 89.5L},
        {"CL_EPR=1.42", [](State& s) { return epr(s, R::Cl); }, 1.42L},
        {"MAX_N1%=102", [](State& s) { return n1(s, R::Max); }, 102.0L},
        {"MAX_EPR=1.6", [](State& s) { return epr(s, R::Max); }, 1.6L},
        {"TOGA_N1%=9x", [](State& s) { return n1(s, R::Toga); }, 0.0L},
        {"TOGA_N1%=95,5", [](State& s) { return n1(s, R::Toga); }, 0.0L},
        {"VFE_1=230", [](State& s) { return s.FlapSpeedLimits[0]; }, 230.0L},
        {"VFE_1+F=215", [](State& s) { return s.FlapSpeedLimits[1]; }, 215.0L},
        {"vfe_4=  177", [](State& s) { return s.FlapSpeedLimits[4]; }, 177.0L},
        {"VLE=280.5     9", [](State& s) { return s.Vle; }, 280.5L},
        {"FLAPS_POSITION.0=0", [](State& s) { return s.FlapsPositions[0]; }, 0.0L},
        {"FLAPS_POSITION.5=40", [](State& s) { return s.FlapsPositions[5]; }, 40.0L},
        {"slats_position.3=22", [](State& s) { return s.SlatsPositions[3]; }, 22.0L},
        {"VLE 280", [](State& s) { return s.Vle; }, 0.0L},
    };
    for (const Case& c : cases) {
        State s;
        std::vector<std::string> warnings;
        core::readAircraftLine(c.line, s, [&](const std::string& m) { warnings.push_back(m); });
        // The tolerance absorbs rounding of decimals such as 1.55, which have no exact binary
        // form.
        EXPECT_NEAR(static_cast<double>(c.value(s)), static_cast<double>(c.expected), 1e-12)
            << c.line;
        EXPECT_TRUE(warnings.empty()) << c.line;
    }
}

// A row's lines are read in order into one State, so a later valid line overrides an earlier one.
TEST(AircraftFile, ThrustReferenceAndBaroUnitIgnoreLetterCase)
{
    struct Case
    {
        std::vector<std::string> lines;
        bool thrustRefN1;
        bool captBaroInHg;
        int warnings;
    };
    // In the third row "XX" and the empty value each give one warning and leave the N1 choice of
    // the first line standing, hence true with 2 warnings.
    const Case cases[] = {
        {{"epr/n1=n1"}, true, false, 0},
        {{"EPR/N1=N1", "EPR/N1=Epr"}, false, false, 0},
        {{"EPR/N1=N1", "EPR/N1=XX", "EPR/N1="}, true, false, 2},
        {{"baro=inhg"}, false, true, 0},
        {{"BARO=INHG", "BARO=HPA"}, false, false, 0},
    };
    for (const Case& c : cases) {
        State s;
        std::vector<std::string> warnings;
        core::readAircraftLines(c.lines, s, [&](const std::string& m) { warnings.push_back(m); });
        EXPECT_EQ(s.ThrustRefN1, c.thrustRefN1) << c.lines.back();
        EXPECT_EQ(s.CaptBaroInHg, c.captBaroInHg) << c.lines.back();
        ASSERT_EQ(static_cast<int>(warnings.size()), c.warnings) << c.lines.back();
        for (const auto& w : warnings)
            EXPECT_EQ(w, core::ThrustReferenceMessage);
    }
}

TEST(AircraftFile, ASpeedThatIsNoNumberStopsTheReadingWithAWarning)
{
    State s;
    std::vector<std::string> warnings;
    core::readAircraftLines({"VLE=280", "VFE_2=abc", "VFE_3=185"}, s,
                            [&](const std::string& m) { warnings.push_back(m); });
    EXPECT_EQ(s.Vle, 280.0L);
    EXPECT_EQ(s.FlapSpeedLimits[2], 0.0L);
    // This would be 185 if the reading had gone on after the bad line.
    EXPECT_EQ(s.FlapSpeedLimits[3], 0.0L);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("line 2"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'abc' is not a valid floating point value"), std::string::npos)
        << warnings[0];
}

// The record has no header: eight 32-bit integers in a row make 8 * 4 = 32 bytes.
TEST(ThrottleFile, OneRecordOfEightLittleEndianValues)
{
    QTemporaryDir dir;
    const fs::path home = dir.path().toStdString();
    EXPECT_EQ(core::readThrottleCalibration(home), std::nullopt);

    const core::ThrottleCalibration c{-16384, -9000, -7000, -4000, 6000, 10000, 14000, 16383};
    ASSERT_TRUE(core::writeThrottleCalibration(home, c));
    const std::string bytes = readAll(home / "throttle.cfg");
    ASSERT_EQ(bytes.size(), 32u);
    // -16384 is 0xFFFFC000 and -9000 is 0xFFFFDCD8, low byte first. The explicit length 8 is
    // needed because the leading zero byte would otherwise end the string.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\xc0\xff\xff\xd8\xdc\xff\xff", 8));
    // The eighth value starts at byte 7 * 4 = 28; 16383 is 0x3FFF.
    EXPECT_EQ(bytes.substr(28), std::string("\xff\x3f\x00\x00", 4));
    EXPECT_EQ(core::readThrottleCalibration(home), c);

    // Found whatever its case; a longer file gives its first record, a short one none.
    fs::rename(home / "throttle.cfg", home / "Throttle.CFG");
    writeAll(home / "Throttle.CFG", bytes + "extra");
    EXPECT_EQ(core::readThrottleCalibration(home), c);
    // One byte short of a record, so no value is taken, not even the seven that are whole.
    writeAll(home / "Throttle.CFG", bytes.substr(0, 31));
    EXPECT_EQ(core::readThrottleCalibration(home), std::nullopt);
}
