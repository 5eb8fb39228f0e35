// The client's link settings file: what is read, what is written back.

#include "clients/link/network_config.h"
#include "tests/support/file_text.h"

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using namespace clientlink;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF and lone LF exactly as given on every platform. The temporary stream
// closes at the end of the statement, so the bytes are in the file before the reader opens it.
void writeAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// One row holds the file before reading, the settings expected from it and the file afterwards.
// Wherever the file is created or repaired, openAtOnce is false: the first attempt then waits,
// even if the host was good.
struct Case
{
    const char* name;
    std::optional<std::string> file; // nullopt: no file
    std::string host;
    int port;
    bool openAtOnce;
    std::string fileAfter; // "" : unchanged
};

const Case kCases[] = {
    {"missing file is created with the defaults", std::nullopt, "127.0.0.1", 8003, false,
     "IP=127.0.0.1\r\nPort=8003\r\n"},
    {"good file opens at once", "IP=10.0.0.5\r\nPort=8004\r\n", "10.0.0.5", 8004, true, ""},
    {"keys in lower case are accepted", "ip=10.0.0.5\r\nport=8004\r\n", "10.0.0.5", 8004, true, ""},
    {"lines ended by LF alone", "IP=10.0.0.5\nPort=8004\n", "10.0.0.5", 8004, true, ""},
    {"further lines are ignored", "IP=10.0.0.5\r\nPort=8004\r\nextra\r\n", "10.0.0.5", 8004, true,
     ""},
    {"host is characters 4 to 18", "IP=192.168.100.200EXTRA\r\nPort=8003\r\n", "192.168.100.200",
     8003, true, ""},
    {"blanks around the host are trimmed", "IP= 10.0.0.5  \r\nPort=8004\r\n", "10.0.0.5", 8004,
     true, ""},
    {"line 1 without IP= resets the file", "HOST=10.0.0.5\r\nPort=8004\r\n", "127.0.0.1", 8003,
     false, "IP=127.0.0.1\r\nPort=8003\r\n"},
    {"empty file resets the file", "", "127.0.0.1", 8003, false, "IP=127.0.0.1\r\nPort=8003\r\n"},
    {"blank after the port is a bad port", "IP=10.0.0.5\r\nPort=8004 \r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"letters in the port", "IP=10.0.0.5\r\nPort=80a4\r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"line 2 without PORT=", "IP=10.0.0.5\r\nP=8004\r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"host line alone gains the port line", "IP=10.0.0.5\r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"port 0 is out of range", "IP=10.0.0.5\r\nPort=0\r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"port 65536 is out of range", "IP=10.0.0.5\r\nPort=65536\r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"negative port is out of range", "IP=10.0.0.5\r\nPort=-8004\r\n", "10.0.0.5", 8003, false,
     "IP=10.0.0.5\r\nPort=8003\r\n"},
    {"port 65535 is the highest", "IP=10.0.0.5\r\nPort=65535\r\n", "10.0.0.5", 65535, true, ""},
    {"only six port characters are read", "IP=10.0.0.5\r\nPort=0080031\r\n", "10.0.0.5", 8003, true,
     ""},
};

class NetworkConfig : public ::testing::TestWithParam<Case>
{
protected:
    QTemporaryDir dir;
    fs::path folder() const { return fs::path(dir.path().toStdString()); }
};

} // namespace

TEST_P(NetworkConfig, ReadsAndRepairs)
{
    const Case& c = GetParam();
    const auto file = folder() / "network.cfg";
    // With nullopt nothing is written, so the reader meets an empty folder and has to create the
    // file itself.
    if (c.file) writeAll(file, *c.file);

    const LinkSettings s = readNetworkConfig(folder());
    EXPECT_EQ(s.host, c.host);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.openAtOnce, c.openAtOnce);
    // An empty fileAfter means the original text must still be there. The row without a file has
    // to name its fileAfter, because c.file holds nothing to compare with.
    EXPECT_EQ(testsupport::fileText(file), c.fileAfter.empty() ? *c.file : c.fileAfter);

    // What was written back reads the same and stays as it is.
    const std::string written = testsupport::fileText(file);
    // A repair has to last: the second read finds good settings in every case, so openAtOnce is
    // now true even where the first read gave false, and the file is not rewritten.
    const LinkSettings again = readNetworkConfig(folder());
    EXPECT_EQ(again.host, s.host);
    EXPECT_EQ(again.port, s.port);
    EXPECT_TRUE(again.openAtOnce);
    EXPECT_EQ(testsupport::fileText(file), written);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworkConfig, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in a parameter name, so "port 0 is
    // out of range" becomes port_0_is_out_of_range. Names must also be unique, so two case names
    // may not differ in punctuation alone. The cast matters because isalnum is undefined for
    // negative char values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(NetworkConfigFile, FoundWhateverTheLetterCaseOfItsName)
{
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    // On a file system that tells letter case apart, opening only the lower-case name would miss
    // this file and create a second one with the defaults. The host and port differ from the
    // defaults to show which was read.
    writeAll(folder / "NETWORK.CFG", "IP=10.0.0.9\r\nPort=8005\r\n");
    const LinkSettings s = readNetworkConfig(folder);
    EXPECT_EQ(s.host, "10.0.0.9");
    EXPECT_EQ(s.port, 8005);
    EXPECT_FALSE(fs::exists(folder / "network.cfg")) << "no second file beside it";
}

TEST(NetworkConfigFile, UnreadableFileKeepsTheDefaultsAndIsLeftAlone)
{
    QTemporaryDir dir;
    const fs::path folder(dir.path().toStdString());
    // A directory under the file's name exists but cannot be read as text. That differs from a
    // missing file: the defaults are used, but nothing is created or replaced.
    fs::create_directory(folder / "network.cfg");
    const LinkSettings s = readNetworkConfig(folder);
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 8003);
    EXPECT_FALSE(s.openAtOnce);
    EXPECT_TRUE(fs::is_directory(folder / "network.cfg"));
}
