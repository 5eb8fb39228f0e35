// log.txt: every received text, kept to its last few megabytes.

#include "clients/mcdu/receive_log.h"
#include "tests/support/file_text.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace mcdu;

TEST(ReceiveLog, AppendsEachTextWithALineBreakAndAnEmptyLine)
{
    QTemporaryDir dir;
    ReceiveLog log(dir.path().toStdString());
    EXPECT_TRUE(log.append("#CONNECTED#fin#"));
    EXPECT_TRUE(log.append("garbage"));
    EXPECT_EQ(testsupport::fileText(log.file()), "#CONNECTED#fin#\r\n\r\ngarbage\r\n\r\n");
}

TEST(ReceiveLog, RotatesBeforeAnEntryWouldPassTheLimit)
{
    QTemporaryDir dir;
    ReceiveLog log(dir.path().toStdString(), 30);
    log.append("0123456789"); // 14 bytes
    log.append("abcdefghij"); // 28
    EXPECT_FALSE(std::filesystem::exists(log.previousFile()));
    log.append("ABCDEFGHIJ"); // would be 42: the first two move aside
    EXPECT_EQ(testsupport::fileText(log.previousFile()), "0123456789\r\n\r\nabcdefghij\r\n\r\n");
    EXPECT_EQ(testsupport::fileText(log.file()), "ABCDEFGHIJ\r\n\r\n");
    log.append("0123456789");
    log.append("klmnopqrst");
    EXPECT_EQ(testsupport::fileText(log.previousFile()), "ABCDEFGHIJ\r\n\r\n0123456789\r\n\r\n");
    // An entry larger than the limit is still written, alone.
    log.append(std::string(50, 'x'));
    EXPECT_EQ(testsupport::fileText(log.file()).size(), 54u);
}

TEST(ReceiveLog, ALogLeftByTheLastRunCountsTowardsTheLimit)
{
    QTemporaryDir dir;
    std::ofstream(dir.filePath("log.txt").toStdString(), std::ios::binary)
        << "left from before\r\n\r\n";
    ReceiveLog log(dir.path().toStdString(), 30);
    log.append("0123456789"); // 20 + 14 would pass 30
    EXPECT_EQ(testsupport::fileText(log.previousFile()), "left from before\r\n\r\n");
    EXPECT_EQ(testsupport::fileText(log.file()), "0123456789\r\n\r\n");
}

TEST(ReceiveLog, NoFilePassesTheLimitByMoreThanOneBoundedEntry)
{
    QTemporaryDir dir;
    ReceiveLog log(dir.path().toStdString(), 100 * 1024);
    const std::size_t bound = kLogEntryLimitBytes + 64; // the entry, its note, its end
    // Reads of megabytes, as when the terminal falls behind, among small ones.
    for (int i = 0; i < 6; ++i) {
        log.append(std::string(3 * 1024 * 1024 + i, static_cast<char>('A' + i)));
        log.append("#small#");
        for (const auto& f : {log.file(), log.previousFile()}) {
            if (!std::filesystem::exists(f)) continue;
            EXPECT_LE(std::filesystem::file_size(f), 100 * 1024 + bound);
        }
    }
    // A cut entry keeps its beginning and says what it left out.
    log.append(std::string(kLogEntryLimitBytes + 5, 'z'));
    const std::string last = testsupport::fileText(log.file());
    EXPECT_EQ(last.substr(last.size() - 31), "\r\n[5 more bytes not logged]\r\n\r\n");
    EXPECT_EQ(last.find('z'), last.size() - 31 - kLogEntryLimitBytes);
}

TEST(ReceiveLog, AFolderThatCannotBeWrittenIsReportedNotThrown)
{
    ReceiveLog log("/nonexistent/folder/for/the/log");
    EXPECT_FALSE(log.append("#CONNECTED#fin#"));
}
