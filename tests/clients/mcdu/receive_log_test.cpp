// log.txt: every received text, kept to its last few megabytes.

#include "clients/mcdu/receive_log.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace mcdu;

namespace {

std::string contents(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ReceiveLog, AppendsEachTextWithALineBreakAndAnEmptyLine)
{
    QTemporaryDir dir;
    ReceiveLog log(dir.path().toStdString());
    EXPECT_TRUE(log.append("#CONNECTED#fin#"));
    EXPECT_TRUE(log.append("garbage"));
    EXPECT_EQ(contents(log.file()), "#CONNECTED#fin#\r\n\r\ngarbage\r\n\r\n");
}

TEST(ReceiveLog, RotatesBeforeAnEntryWouldPassTheLimit)
{
    QTemporaryDir dir;
    ReceiveLog log(dir.path().toStdString(), 30);
    log.append("0123456789"); // 14 bytes
    log.append("abcdefghij"); // 28
    EXPECT_FALSE(std::filesystem::exists(log.previousFile()));
    log.append("ABCDEFGHIJ"); // would be 42: the first two move aside
    EXPECT_EQ(contents(log.previousFile()), "0123456789\r\n\r\nabcdefghij\r\n\r\n");
    EXPECT_EQ(contents(log.file()), "ABCDEFGHIJ\r\n\r\n");
    log.append("0123456789");
    log.append("klmnopqrst");
    EXPECT_EQ(contents(log.previousFile()), "ABCDEFGHIJ\r\n\r\n0123456789\r\n\r\n");
    // An entry larger than the limit is still written, alone.
    log.append(std::string(50, 'x'));
    EXPECT_EQ(contents(log.file()).size(), 54u);
}

TEST(ReceiveLog, AFolderThatCannotBeWrittenIsReportedNotThrown)
{
    ReceiveLog log("/nonexistent/folder/for/the/log");
    EXPECT_FALSE(log.append("#CONNECTED#fin#"));
}
