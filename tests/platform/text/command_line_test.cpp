#include "platform/text/command_line.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace text;

namespace {

const ProgramUsage kUsage{"nd-display", "The display.", "  network.cfg  peers\n",
                          "  configND.cfg  layout\n", "  A320_SIM_SPACE  space\n"};

struct Args
{
    explicit Args(std::vector<std::string> a) : texts(std::move(a))
    {
        texts.insert(texts.begin(), "nd-display");
        for (std::string& t : texts)
            argv.push_back(t.data());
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
        std::optional<int> help, unknown;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--home", "/tmp/x"}, std::nullopt, std::nullopt},
        {{"--home=/tmp/x"}, std::nullopt, std::nullopt},
        {{"--help"}, 0, 2},
        {{"--help", "--home", "DIR"}, 0, 2},
        {{"--home", "--help"}, std::nullopt, std::nullopt}, // a home named so
        {{"--home", "DIR", "--help"}, 0, 2},
        {{"--bogus"}, std::nullopt, 2},
        {{"-platform"}, std::nullopt, 2}, // without its value
        // Qt's own options, with one dash or two, checked before Qt takes them.
        {{"-platform", "offscreen", "--home", "DIR"}, std::nullopt, std::nullopt},
        {{"--platform", "offscreen"}, std::nullopt, std::nullopt},
        {{"-qwindowgeometry", "818x554+1102+526"}, std::nullopt, std::nullopt},
        {{"-style=Fusion", "-reverse", "-display", ":1"}, std::nullopt, std::nullopt},
        {{"-qwindowgeometry", "10x10", "--bogus"}, std::nullopt, 2},
        {{"-style"}, std::nullopt, 2},
        {{"-platformx", "offscreen"}, std::nullopt, 2},
        {{"-reverse=1"}, std::nullopt, 2},
        {{"extra"}, std::nullopt, 2},
        {{"--home"}, std::nullopt, 2},
        {{"--home="}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        Args a(c.args);
        std::string shown;
        for (const std::string& t : c.args)
            shown += t + " ";
        SCOPED_TRACE(shown);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(answerHelp(a.argc(), a.argv.data(), kUsage), c.help);
        EXPECT_EQ(rejectUnknownArguments(a.argc(), a.argv.data(), kUsage), c.unknown);
        EXPECT_EQ(checkCommandLine(a.argc(), a.argv.data(), kUsage), c.help ? c.help : c.unknown);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.empty(), !c.help.has_value());
        EXPECT_EQ(err.empty(), !c.unknown.has_value());
        if (c.unknown) {
            EXPECT_NE(err.find("usage: nd-display"), std::string::npos) << err;
        }
    }
}

TEST(CommandLine, UsageNamesTheOptionsTheEnvironmentAndTheHome)
{
    const std::string t = usageText(kUsage);
    for (const char* part : {"usage: nd-display [--home DIR]", "The display.", "--home DIR",
                             "--help", "A320_SIM_SPACE  space", "QT_QPA_PLATFORM",
                             "Home folder:\n  network.cfg  peers\n  configND.cfg  layout\n"})
        EXPECT_NE(t.find(part), std::string::npos) << part << "\n" << t;
}
