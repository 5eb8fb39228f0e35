// The page table: every page name once, each with a key entry and a screen
// entry, and no page spelled outside its constant.

#include "server/fpln/pages/page_table.h"
#include "server/model/mcdu_page_names.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(PageTable, HoldsEveryPageNameOnceAndNothingElse)
{
    std::set<std::string_view> seen;
    for (const fpln::McduPageEntry& p : fpln::mcduPages()) {
        EXPECT_TRUE(seen.insert(p.name).second) << "twice: " << p.name;
        EXPECT_NE(std::find(fpln::page::All.begin(), fpln::page::All.end(), p.name),
                  fpln::page::All.end())
            << "not a page constant: " << p.name;
    }
    for (std::string_view name : fpln::page::All) {
        const fpln::McduPageEntry* p = fpln::findMcduPage(name);
        ASSERT_NE(p, nullptr) << "missing: " << name;
        EXPECT_EQ(p->name, name);
    }
    EXPECT_EQ(fpln::findMcduPage("inita"), nullptr);
    EXPECT_EQ(fpln::findMcduPage(""), nullptr);
}

// A page with nothing to do names the empty entry rather than leaving a gap.
TEST(PageTable, EveryPageHasAKeyEntryAndAScreenEntry)
{
    for (const fpln::McduPageEntry& p : fpln::mcduPages()) {
        SCOPED_TRACE(p.name);
        EXPECT_NE(p.keys.lineKey, nullptr);
        EXPECT_NE(p.keys.up, nullptr);
        EXPECT_NE(p.keys.down, nullptr);
        EXPECT_NE(p.screen, nullptr);
    }
    // Every page is drawn.
    for (const fpln::McduPageEntry& p : fpln::mcduPages())
        EXPECT_NE(p.screen, fpln::NoScreen) << p.name;
}

bool isSource(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h";
}

bool isComment(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line.substr(first).starts_with("//");
}

// A page spelled as a literal where McduPage is read or written, or a page
// name no other text shares spelled anywhere, outside the constants.
TEST(PageTable, NoPageIsSpelledOutsideItsConstant)
{
    // Pages whose spelling is also a key text, a flight phase, a procedure
    // word or a page title are caught only beside McduPage.
    const std::set<std::string_view> shared{"FPLN",   "SECFPLN",  "PROG", "DIRTO",
                                            "RADNAV", "MCDUMENU", "APPR", "STAR",
                                            "HOLD",   "AIRWAYS",  "TCAS", "DUPLICATE"};
    const fs::path root = A320_SOURCE_DIR;
    const fs::path constants = root / "server/model/mcdu_page_names.h";
    std::vector<std::string> found;
    for (const char* dir : {"server", "tests/server"}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
            if (!e.is_regular_file() || !isSource(e.path()) || e.path() == constants) continue;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (isComment(line)) continue;
                const bool besidePage = line.find("McduPage") != std::string::npos;
                const auto spelled = [&](std::string_view name) {
                    const std::string quoted = '"' + std::string(name) + '"';
                    return line.find(quoted) != std::string::npos &&
                           (besidePage || !shared.contains(name));
                };
                if (std::any_of(fpln::page::All.begin(), fpln::page::All.end(), spelled) ||
                    (besidePage && line.find("McduPage = \"") != std::string::npos))
                    found.push_back(fs::relative(e.path(), root).string() + ":" +
                                    std::to_string(n) + ": " + line);
            }
        }
    }
    EXPECT_TRUE(found.empty()) << [&] {
        std::string all;
        for (const std::string& f : found)
            all += f + "\n";
        return all;
    }();
}

} // namespace
