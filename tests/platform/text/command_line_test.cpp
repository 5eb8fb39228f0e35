/*
 * Checks how a program's argument list is dealt with at the start: help requests, unknown
 * arguments, the usage text and the making of the home folder. A table row is turned into a
 * C-style argv by Args and handed, with the shared kUsage, to the functions under test. Their
 * optional status is then compared with the row and with the text captured from the standard
 * streams. An empty status stands for nothing to report, 0 for help given and 2 for a refusal.
 */
#include "platform/text/command_line.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace text;

namespace {

const ProgramUsage kUsage{"nd-display", "The display.", "  network.cfg  peers\n",
                          "  configND.cfg  layout\n", "  A320_SIM_SPACE  space\n"};

struct Args
{
    // Takes the arguments without the program name, which is put in front here. The pointers are
    // collected only after the insertion, because inserting moves the strings and would leave
    // earlier pointers dangling. For the same reason texts must not change afterwards.
    explicit Args(std::vector<std::string> a) : texts(std::move(a))
    {
        texts.insert(texts.begin(), "nd-display");
        for (std::string& t : texts)
            argv.push_back(t.data());
        // By C convention argv[argc] is null, so argc() leaves this entry out: {"--help"} makes
        // three pointers and an argc of 2.
        argv.push_back(nullptr);
    }
    int argc() const { return int(argv.size()) - 1; }
    std::vector<std::string> texts;
    std::vector<char*> argv;
};

} // namespace

TEST(CommandLine, HelpAndUnknownArguments)
{
    struct Case
    {
        std::vector<std::string> args;
        // What answerHelp and rejectUnknownArguments return when each is called on its own. A row
        // with --help therefore holds both 0 and 2.
        std::optional<int> help, unknown;
        const char* says = nullptr; // the first line on standard error
    };
    const char* homeNeedsAFolder = "--home needs a folder: --home DIR or --home=DIR";
    // An option that takes a value takes the next argument whatever it looks like. In {"--home",
    // "--help"} the second word is the folder, so nothing is reported; in {"--home", "DIR",
    // "--help"} the value is already taken and help is answered.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--home", "/tmp/x"}, std::nullopt, std::nullopt},
        {{"--home=/tmp/x"}, std::nullopt, std::nullopt},
        {{"--help"}, 0, 2},
        {{"-h"}, 0, 2},
        {{"--help", "--home", "DIR"}, 0, 2},
        {{"--home", "--help"}, std::nullopt, std::nullopt}, // a home named so
        {{"--home", "-h"}, std::nullopt, std::nullopt},
        {{"--home", "DIR", "--help"}, 0, 2},
        {{"-platform", "offscreen", "-h"}, 0, 2},
        {{"-qwindowtitle", "-h"}, std::nullopt, std::nullopt}, // a title named so
        {{"--bogus"}, std::nullopt, 2, "unknown argument '--bogus'"},
        {{"-platform"}, std::nullopt, 2, "'-platform' needs a value"},
        // Qt's own options, with one dash or two, checked before Qt takes them.
        {{"-platform", "offscreen", "--home", "DIR"}, std::nullopt, std::nullopt},
        {{"--platform", "offscreen"}, std::nullopt, std::nullopt},
        {{"-qwindowgeometry", "818x554+1102+526"}, std::nullopt, std::nullopt},
        {{"-style=Fusion", "-reverse", "-display", ":1"}, std::nullopt, std::nullopt},
        {{"-qwindowgeometry", "10x10", "--bogus"}, std::nullopt, 2},
        {{"-style"}, std::nullopt, 2, "'-style' needs a value"},
        {{"-platformx", "offscreen"}, std::nullopt, 2},
        {{"-reverse=1"}, std::nullopt, 2},
        {{"extra"}, std::nullopt, 2, "unknown argument 'extra'"},
        {{"--home"}, std::nullopt, 2, homeNeedsAFolder},
        {{"--home="}, std::nullopt, 2, homeNeedsAFolder},
        {{"--home=", "DIR"}, std::nullopt, 2, homeNeedsAFolder},
        {{"-platform", "offscreen", "--home"}, std::nullopt, 2, homeNeedsAFolder},
    };
    for (const Case& c : cases) {
        Args a(c.args);
        std::string shown;
        for (const std::string& t : c.args)
            shown += t + " ";
        SCOPED_TRACE(shown);
        // Both streams are captured across all three calls, so out and err hold their texts
        // together.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(answerHelp(a.argc(), a.argv.data(), kUsage), c.help);
        EXPECT_EQ(rejectUnknownArguments(a.argc(), a.argv.data(), kUsage), c.unknown);
        // Help wins over a refusal: for --help the combined check gives 0 although the argument
        // check alone gives 2.
        EXPECT_EQ(checkCommandLine(a.argc(), a.argv.data(), kUsage), c.help ? c.help : c.unknown);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.empty(), !c.help.has_value());
        EXPECT_EQ(err.empty(), !c.unknown.has_value());
        if (c.unknown) {
            EXPECT_NE(err.find("usage: nd-display"), std::string::npos) << err;
        }
        if (c.says) {
            // The usage follows the complaint, so only the text before the first line break is
            // compared.
            EXPECT_EQ(err.substr(0, err.find('\n')), std::string("nd-display: ") + c.says);
        }
    }
}

TEST(CommandLine, UsageNamesTheOptionsTheEnvironmentAndTheHome)
{
    const std::string t = usageText(kUsage);
    for (const char* part : {"usage: nd-display [--home DIR]", "The display.", "--home DIR",
                             "-h, --help", "A320_SIM_SPACE  space", "QT_QPA_PLATFORM",
                             "Home folder:\n  network.cfg  peers\n  configND.cfg  layout\n"})
        EXPECT_NE(t.find(part), std::string::npos) << part << "\n" << t;
}

TEST(CommandLine, AMissingHomeIsMadeAndOneThatCannotBeIsRefusedWithItsCause)
{
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart, and the removal clears what an earlier
    // process with that id may have left.
    const fs::path scratch =
        fs::temp_directory_path() / ("command_line_test." + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::ofstream(scratch / "file") << "x";
    struct Case
    {
        fs::path home;
        std::optional<int> status;
        std::string says; // on standard error
    };
    const Case cases[] = {
        {scratch, std::nullopt, ""},
        {scratch / "new", std::nullopt, ""},
        {scratch / "deeper" / "still", std::nullopt, ""},
        {scratch / "file", 2,
         "nd-display: the home folder " + (scratch / "file").string() + " is not a folder\n"},
        {scratch / "file" / "under", 2,
         "nd-display: cannot make the home folder " + (scratch / "file" / "under").string() +
             ": Not a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home.string());
        // The second form meets the folder that the first has just made, so an existing home is
        // accepted in every row with an empty status.
        for (const std::string& form : {std::string("--home"), std::string("--home=")}) {
            Args a(form == "--home" ? std::vector<std::string>{form, c.home.string()}
                                    : std::vector<std::string>{form + c.home.string()});
            testing::internal::CaptureStderr();
            EXPECT_EQ(makeHome(a.argc(), a.argv.data(), kUsage), c.status);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.says);
            if (!c.status) {
                EXPECT_TRUE(fs::is_directory(c.home));
            }
        }
    }
    fs::remove_all(scratch);
}
