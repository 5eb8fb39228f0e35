/*
 * Exercises the text file, path and Latin-1 helpers, mostly against real files in a temporary
 * folder that goes away with its QTemporaryDir. Files are written through the helpers or directly,
 * then read back through them, and the raw bytes, modes or folder entries are looked at where the
 * helpers would hide a difference. The log test collects Qt's messages in a shared vector, which
 * it clears first, and puts the former handler back after one guarded call.
 */
#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <fstream>
#include <gtest/gtest.h>

using namespace text;
namespace fs = std::filesystem;

TEST(TextFiles, WritesCrLfAndStripsCrOnRead)
{
    QTemporaryDir dir;
    fs::path file = dir.path().toStdString() + "/a.txt";
    ASSERT_TRUE(writeTextLines(file, {"one", "", "two"}));
    // Read as raw bytes, because readTextLines strips the CR and would hide its absence. The empty
    // line and the last one end in CR LF too.
    std::ifstream in(file, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(raw, "one\r\n\r\ntwo\r\n");
    auto lines = readTextLines(file);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"one", "", "two"}));
    EXPECT_FALSE(readTextLines(fs::path(dir.path().toStdString()) / "missing.txt"));
}

TEST(TextFiles, FindsNamesWithoutRegardToCase)
{
    QTemporaryDir dir;
    fs::path folder = dir.path().toStdString();
    std::ofstream(folder / "LFPG.SID.txt") << "x";
    // The result has the spelling found on disk, not the one asked for.
    EXPECT_EQ(findFileNoCase(folder, "LFPG.Sid.txt"), folder / "LFPG.SID.txt");
    EXPECT_EQ(findFileNoCase(folder, "LFPG.appr.txt"), std::nullopt);
    EXPECT_EQ(resolveFileNoCase(folder, "lfpg.sid.TXT"), folder / "LFPG.SID.txt");
    // With no match, resolveFileNoCase still gives a path, spelled as asked, where findFileNoCase
    // gives nullopt.
    EXPECT_EQ(resolveFileNoCase(folder, "new.txt"), folder / "new.txt");
    // Several spellings: the first in sorted order.
    std::ofstream(folder / "lfpg.sid.txt") << "y";
    // Capitals come first in byte order, 'L' (0x4C) before 'l' (0x6C), so the answer does not hang
    // on the order in which the folder is listed.
    EXPECT_EQ(findFileNoCase(folder, "Lfpg.Sid.Txt"), folder / "LFPG.SID.txt");
}

TEST(TextFiles, HomeFolderFromOptionOrProgramPath)
{
    const char* withHome[] = {"/opt/a/fmgs-server", "--home", "/tmp/h"};
    EXPECT_EQ(homeFolder(3, const_cast<char**>(withHome)), fs::path("/tmp/h"));
    const char* withEq[] = {"/opt/a/fmgs-server", "--home=/tmp/x"};
    EXPECT_EQ(homeFolder(2, const_cast<char**>(withEq)), fs::path("/tmp/x"));
    const char* plain[] = {"/opt/fo/nd-display-fo"};
    EXPECT_EQ(homeFolder(1, const_cast<char**>(plain)), fs::path("/opt/fo"));
    EXPECT_EQ(programName(1, const_cast<char**>(plain)), "nd-display-fo");
}

TEST(Latin1, RoundTripsHighCharacters)
{
    // Split in two because a hex escape takes in every hex digit that follows: the C would become
    // part of the number.
    std::string bytes = "\xB0"
                        "C";
    QString s = fromLatin1(bytes);
    EXPECT_EQ(s, QString::fromUtf8("°C"));
    EXPECT_EQ(toLatin1(s), bytes);
    EXPECT_EQ(toLatin1(QString::fromUtf8("€")), "?");
}

namespace {

std::vector<std::string> logged;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.push_back(message.toStdString());
}

} // namespace

// Texts are Latin-1, paths the file system's bytes (UTF-8 here): each shows
// as it is named, in a box (Latin-1) and in a log line (read as UTF-8).
TEST(Latin1, LogLinesAndBoxesShowTextsAndPathsAsNamed)
{
    EXPECT_EQ(logText("Z\xFCrich \xB0"), "Zürich °");
    EXPECT_EQ(logText("plain"), "plain");
    // The two UTF-8 bytes C3 A9 become the one Latin-1 byte E9. The three bytes of the euro sign,
    // which Latin-1 lacks, become a single question mark.
    EXPECT_EQ(pathText("/data/nav\xC3\xA9/LFMN.SID.txt"), "/data/nav\xE9/LFMN.SID.txt");
    EXPECT_EQ(pathText("/data/\xE2\x82\xAC is not writable"), "/data/? is not writable");

    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLog);
    // The exception ends inside guarded, which logs its text behind the given name.
    guarded("MCDU key", [] { throwNotFloat("4\xB0"); });
    qInstallMessageHandler(before);
    EXPECT_EQ(logged,
              std::vector<std::string>{"MCDU key: '4°' is not a valid floating point value"});
}

TEST(TextFiles, ASavedFileKeepsItsModeAndAReadOnlyOneIsNotReplaced)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "kept.txt";
    ASSERT_TRUE(writeTextLines(file, {"old"}));
    // Set by hand so that the mode checked after the next write does not depend on the umask.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeTextLines(file, {"new"}));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Through a link, the file it leads to is replaced and the link stays.
    const fs::path link = fs::path(dir.path().toStdString()) / "link.txt";
    fs::create_symlink(file, link);
    ASSERT_TRUE(writeTextLines(link, {"linked"}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readTextLines(file), std::vector<std::string>{"linked"});

    // Read-only by its mode: refused whoever runs this, root included.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    std::string error;
    EXPECT_FALSE(saveFile(file, "newer\r\n", &error));
    EXPECT_EQ(error, file.string() + " is not writable");
    EXPECT_EQ(readTextLines(file), std::vector<std::string>{"linked"});
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read);
    // The two entries are kept.txt and link.txt: neither the saves nor the refused one may leave a
    // further file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              2);
}
