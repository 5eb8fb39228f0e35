#include "platform/ui/start_check.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ui {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether Qt's option `name` (without its dash) is given with a value.
bool hasOption(int argc, char** argv, std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (text::qtOptionName(argv[i]) == name) return true;
    return false;
}

} // namespace

std::string missingDisplay(int argc, char** argv)
{
    if (isSet("QT_QPA_PLATFORM") || hasOption(argc, argv, "platform")) return {};
    if (isSet("DISPLAY") || hasOption(argc, argv, "display")) return {};
    // Qt turns to Wayland in a Wayland session even without WAYLAND_DISPLAY
    // (its compositor's default socket).
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (isSet("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland")) return {};
    return "no display to open the windows on: neither DISPLAY (X11) nor WAYLAND_DISPLAY is set";
}

std::optional<int> checkStart(int argc, char** argv, const text::ProgramUsage& usage)
{
    if (const auto done = text::checkCommandLine(argc, argv, usage)) return done;
    const std::string missing = missingDisplay(argc, argv);
    if (missing.empty()) return std::nullopt;
    const std::string program(usage.program);
    std::fprintf(stderr,
                 "%s: %s.\nTo run without a display: QT_QPA_PLATFORM=offscreen %s (or -platform "
                 "offscreen).\n",
                 program.c_str(), missing.c_str(), program.c_str());
    return 1;
}

} // namespace ui
