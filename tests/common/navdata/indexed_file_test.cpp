/*
 * Exercises a keyed index over a text file that is rebuilt when the file changes, either within
 * the lookup or on a worker thread. The fixture writes Points.txt in a scratch folder, and the
 * tests read its lines back by their first word. With a background index, newPass permits one new
 * look at the file, the next lookup takes that look, and the old lines are served until the new
 * index is handed over. The tests therefore wait for indexing() to turn false before they expect
 * new lines.
 */
#include "common/navdata/indexed_file.h"
#include "platform/work/workers.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using navdata::IndexedFile;

namespace {

std::optional<std::string_view> firstWord(std::string_view line)
{
    // Without a space find gives npos and substr takes the whole line, so a one-word line is its
    // own key. The view points into the caller's text and must not outlive it.
    return line.substr(0, line.find(' '));
}

class IndexedFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps using argc and argv after its constructor returns, so they are
        // static and not locals of this function.
        static int argc = 1;
        static char name[] = "navdata_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override
    {
        // The test's name is part of the folder name, so tests of this suite do not share a file;
        // the removal below clears what an aborted run left behind.
        folder = testsupport::scratchPath(
            "indexed-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes the lines and moves the modification time on, so a rewrite of
    // the same size within the clock's resolution is still a change.
    void write(const std::vector<std::string>& lines)
    {
        {
            // The inner scope closes the stream before the time is set, because a later flush
            // would stamp the file again. Binary mode keeps the line end as exactly "\r\n" on each
            // platform.
            std::ofstream out(folder / "Points.txt", std::ios::binary | std::ios::trunc);
            for (const auto& l : lines)
                out << l << "\r\n";
        }
        fs::last_write_time(folder / "Points.txt",
                            fs::file_time_type::clock::now() + std::chrono::seconds(++writes));
    }

    static std::vector<std::string> lines(IndexedFile& file, std::string_view key)
    {
        const auto found = file.index().linesWithKey(key);
        // The result holds its own strings, so it stays good when a later lookup replaces the
        // index.
        return {found.begin(), found.end()};
    }

    fs::path folder;
    int writes = 0;
};

} // namespace

TEST_F(IndexedFileTest, ALookupBeforeTheFirstIndexWaitsForIt)
{
    write({"ALPHA 1", "BRAVO 2", "ALPHA 3"});
    // The file on disk is Points.txt, so this name must be matched without regard to case, even on
    // a case-sensitive file system.
    IndexedFile file(folder, "points.txt", firstWord);
    // Declared after the file, so the workers are destroyed before the file they index for.
    work::Workers workers;
    file.indexInBackground(workers);
    EXPECT_EQ(lines(file, "ALPHA"), (std::vector<std::string>{"ALPHA 1", "ALPHA 3"}));
    // The lookup that waited has also taken over the finished index: indexing() is false with no
    // waitFor in between.
    EXPECT_FALSE(file.indexing());
}

TEST_F(IndexedFileTest, AChangedFileIsIndexedAgainOffTheThreadWhileTheOldIndexServes)
{
    write({"ALPHA 1"});
    IndexedFile file(folder, "points.txt", firstWord);
    work::Workers workers;
    file.indexInBackground(workers);
    file.newPass();
    EXPECT_EQ(lines(file, "ALPHA"), (std::vector<std::string>{"ALPHA 1"}));

    write({"ALPHA 1", "ALPHA 2", "CHARLIE 3"});
    file.newPass();
    // The lookup that sees the change starts the new index and is answered
    // from the one that exists.
    EXPECT_EQ(lines(file, "ALPHA"), (std::vector<std::string>{"ALPHA 1"}));
    EXPECT_TRUE(lines(file, "CHARLIE").empty());
    EXPECT_TRUE(file.indexing());
    // The worker hands the new index over on the window thread.
    ASSERT_TRUE(testsupport::waitFor([&] { return !file.indexing(); }));
    EXPECT_EQ(lines(file, "ALPHA"), (std::vector<std::string>{"ALPHA 1", "ALPHA 2"}));
    EXPECT_EQ(lines(file, "CHARLIE"), (std::vector<std::string>{"CHARLIE 3"}));

    // A removed file is a change too. Its new index is empty and replaces the last good one.
    fs::remove(folder / "Points.txt");
    file.newPass();
    // Called for its effect alone: newPass by itself does not look at the file, so without this
    // lookup no new index would start.
    lines(file, "ALPHA");
    ASSERT_TRUE(testsupport::waitFor([&] { return !file.indexing(); }));
    EXPECT_TRUE(lines(file, "ALPHA").empty());
}

TEST_F(IndexedFileTest, TheFileIsLookedAtOncePerPass)
{
    write({"ALPHA 1"});
    IndexedFile file(folder, "points.txt", firstWord);
    work::Workers workers;
    file.indexInBackground(workers);
    file.newPass();
    lines(file, "ALPHA");
    // Taken after this pass has had its look, so the checks below count from here whatever the
    // first index needed.
    const auto checks = file.fileChecks();
    write({"ALPHA 1", "ALPHA 2"});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines(file, "ALPHA").size(), 1u);
    EXPECT_FALSE(file.indexing());
    EXPECT_EQ(file.fileChecks(), checks);

    file.newPass();
    for (int i = 0; i < 5; ++i)
        lines(file, "ALPHA");
    EXPECT_EQ(file.fileChecks(), checks + 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return !file.indexing(); }));
    EXPECT_EQ(lines(file, "ALPHA").size(), 2u);
    // No pass, no look: a pass with no lookup costs nothing either.
    file.newPass();
    file.newPass();
    EXPECT_EQ(file.fileChecks(), checks + 1);
}

TEST_F(IndexedFileTest, OnItsOwnEveryLookupSeesTheCurrentFile)
{
    // Without indexInBackground no newPass is needed: the lookup itself notices the change and
    // answers from the new content. A missing file reads as no lines.
    IndexedFile file(folder, "points.txt", firstWord);
    EXPECT_TRUE(lines(file, "ALPHA").empty());
    write({"ALPHA 1"});
    EXPECT_EQ(lines(file, "ALPHA").size(), 1u);
    write({"ALPHA 1", "ALPHA 2"});
    EXPECT_EQ(lines(file, "ALPHA").size(), 2u);
}

TEST_F(IndexedFileTest, ASnapshotKeepsItsIndexWhileTheFileMovesOnAndNeverWaits)
{
    write({"ALPHA 1"});
    IndexedFile file(folder, "points.txt", firstWord);
    // No lookup came before, so the snapshot must read the file itself; otherwise it would not
    // hold the one line checked below.
    const auto before = file.snapshot();
    write({"ALPHA 1", "ALPHA 2"});
    EXPECT_EQ(lines(file, "ALPHA").size(), 2u);
    EXPECT_EQ(before->linesWithKey("ALPHA").size(), 1u) << "the copy a worker holds stays whole";
    EXPECT_EQ(file.snapshot()->linesWithKey("ALPHA").size(), 2u);

    IndexedFile building(folder, "points.txt", firstWord);
    work::Workers workers;
    building.indexInBackground(workers);
    const auto early = building.snapshot(); // empty or whole, never half
    // Both counts come from the same snapshot, so it does not matter if the worker finishes
    // between the two calls.
    EXPECT_TRUE(early->linesWithKey("ALPHA").empty() || early->linesWithKey("ALPHA").size() == 2u);
    ASSERT_TRUE(testsupport::waitFor([&] { return !building.indexing(); }));
    EXPECT_EQ(building.snapshot()->linesWithKey("ALPHA").size(), 2u);
}
