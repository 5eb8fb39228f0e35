/*
 * Guards the include direction between source folders by reading the sources as text. A helper
 * collects the quoted includes that start with a forbidden prefix, and each test expects an empty
 * list, so a failure prints the offending lines.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every quoted include of the sources under `room` that starts with one of
// `forbidden`, as "file: line".
std::vector<std::string> forbiddenIncludes(const std::string& room,
                                           const std::vector<std::string>& forbidden)
{
    std::vector<std::string> found;
    // The iterator throws if the folder does not exist, so a wrong path fails the test instead of
    // passing with nothing found.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(A320_SOURCE_DIR) / room)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const auto at = line.find("#include \"");
            if (at == std::string::npos) continue;
            // The searched text is 10 characters long, so target begins right after the opening
            // quote, as in server/core/.
            const std::string target = line.substr(at + 10);
            for (const auto& prefix : forbidden)
                if (target.rfind(prefix, 0) == 0)
                    found.push_back(entry.path().filename().string() + ": " + line);
        }
    }
    return found;
}

} // namespace

TEST(Layering, PlanRecordsDependOnNothingOfTheProgramsOrPlatform)
{
    EXPECT_EQ(forbiddenIncludes("common/plan", {"server/", "clients/", "tools/", "platform/"}),
              std::vector<std::string>{});
}

TEST(Layering, ServerModelIncludesNoOtherServerRoom)
{
    EXPECT_EQ(
        forbiddenIncludes("server/model", {"server/core/", "server/navdb/", "server/fpln/",
                                           "server/cycle/", "server/ndmap/", "clients/", "tools/"}),
        std::vector<std::string>{});
}
