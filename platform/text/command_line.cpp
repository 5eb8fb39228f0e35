#include "platform/text/command_line.h"

#include <cstdio>

namespace text {

std::string usageText(const ProgramUsage& u)
{
    std::string t;
    t.append("usage: ").append(u.program).append(" [--home DIR] [Qt options]\n");
    t.append(u.description).append("\n\nOptions:\n");
    t.append("  --home DIR, --home=DIR  the home folder (default: the folder of the program\n"
             "                          as invoked)\n"
             "  --help                  print this text and exit\n"
             "  Qt's own options, for example -platform offscreen or\n"
             "  -qwindowgeometry WxH+X+Y.\n");
    t.append("\nEnvironment:\n");
    t.append(u.environment);
    t.append("  QT_QPA_PLATFORM  Qt's window system: xcb (X11), offscreen (no display)\n");
    t.append("\nHome folder:\n").append(u.network).append(u.home);
    return t;
}

std::optional<int> answerHelp(int argc, char** argv, const ProgramUsage& usage)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--home") {
            ++i; // its value, whatever it reads
            continue;
        }
        if (a == "--help") {
            std::fputs(usageText(usage).c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> rejectUnknownArguments(int argc, char** argv, const ProgramUsage& usage)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--home" && i + 1 < argc) {
            ++i;
            continue;
        }
        if (a.substr(0, 7) == "--home=" && a.size() > 7) continue;
        std::fprintf(stderr, "%s: unknown argument '%s'\n\n", std::string(usage.program).c_str(),
                     argv[i]);
        std::fputs(usageText(usage).c_str(), stderr);
        return 2;
    }
    return std::nullopt;
}

} // namespace text
