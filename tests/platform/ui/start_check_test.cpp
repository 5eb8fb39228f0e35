#include "platform/ui/start_check.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

// The display's variables set as given for a scope, put back after.
class Environment
{
public:
    explicit Environment(const std::map<std::string, std::string>& set)
    {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto it = set.find(name);
            if (it == set.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace

// Qt is left to run wherever it may find a display or was told where to run;
// only its own choice without any display is refused.
TEST(StartCheck, RefusesOnlyWhereQtWouldFindNoDisplay)
{
    struct Case
    {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        bool refused;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{{"DISPLAY", ""}}, {}, true},
        {{{"XDG_SESSION_TYPE", "x11"}}, {}, true},
        {{}, {"--home", "DIR"}, true},
        {{{"DISPLAY", ":0"}}, {}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "vnc"}}, {}, false},
        {{}, {"-platform", "offscreen"}, false},
        {{}, {"--platform", "minimal"}, false},
        {{}, {"-display", ":1"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.env)
            shown += name + "=" + value + " ";
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const Environment env(c.env);
        std::vector<std::string> texts{"nd-display"};
        texts.insert(texts.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& t : texts)
            argv.push_back(t.data());
        argv.push_back(nullptr);
        const text::ProgramUsage usage{"nd-display", "The display.", "", "", ""};
        testing::internal::CaptureStderr();
        const auto status = ui::checkStart(int(texts.size()), argv.data(), usage);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ui::missingDisplay(int(texts.size()), argv.data()).empty(), !c.refused);
        EXPECT_EQ(status, c.refused ? std::optional<int>(1) : std::nullopt);
        if (c.refused) {
            EXPECT_EQ(err.rfind("nd-display: no display", 0), 0u) << err;
            EXPECT_NE(err.find("QT_QPA_PLATFORM=offscreen nd-display"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}
