/*
 * Checks a program's arguments in two passes and makes its home folder. Both passes walk argv from
 * index 1 and use the same table lookup to step over Qt's options with their values, so a value is
 * not mistaken for an option. The first pass looks for a help request, the second stops at the
 * first argument nobody claims. Each step returns an exit status when the program should end, or
 * nullopt to go on.
 */
#include "platform/text/command_line.h"

#include "platform/text/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace text {

namespace {

// Qt's own options (QCoreApplication, QGuiApplication, QApplication and the
// X11 platform), without their leading dash: flags, options with a value, and
// those of them also written "-name=value".
constexpr std::string_view kQtFlags[] = {"reverse", "testability", "widgetcount", "nograb",
                                         "dograb",  "qdevel",      "qdebug"};
constexpr std::string_view kQtValued[] = {
    // the application
    "platform", "platformpluginpath", "platformtheme", "plugin", "session", "style", "stylesheet",
    "qmljsdebugger",
    // its first window
    "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
    // X11
    "display", "name", "visual"};
constexpr std::string_view kQtJoined[] = {"style", "stylesheet", "qmljsdebugger"};

template <std::size_t N> bool among(const std::string_view (&names)[N], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// How many arguments Qt's option at argv[i] takes up (itself and its value),
// or 0 when it is none of Qt's or lacks its value.
int qtOptionLength(int argc, char** argv, int i)
{
    const std::string_view a = qtOptionName(argv[i]);
    if (among(kQtFlags, a)) return 1;
    // The next argument counts as the value whatever it looks like, even with a leading dash. As
    // the last argument it gives 0, which lacksItsValue() then tells apart from an unknown option.
    if (among(kQtValued, a)) return i + 1 < argc ? 2 : 0;
    const auto equals = a.find('=');
    // "-style=fusion" has its '=' at 5, and "style" is listed, so it takes one argument;
    // "-platform=xcb" gives 0, since "platform" is not.
    if (equals != std::string_view::npos && among(kQtJoined, a.substr(0, equals))) return 1;
    return 0;
}

// Whether argv[i] is one of Qt's options with a value, given last without it.
bool lacksItsValue(int argc, char** argv, int i)
{
    return i + 1 == argc && among(kQtValued, qtOptionName(argv[i]));
}

} // namespace

std::string_view qtOptionName(std::string_view argument)
{
    // A lone "-" is no option, and "--" comes out empty below, which matches no table entry.
    if (argument.size() < 2 || argument[0] != '-') return {};
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

std::string usageText(const ProgramUsage& u)
{
    std::string t;
    t.append("usage: ").append(u.program).append(" [--home DIR] [Qt options]\n");
    t.append(u.description).append("\n\nOptions:\n");
    t.append("  --home DIR, --home=DIR  the home folder (default: the folder of the program\n"
             "                          as invoked)\n"
             "  -h, --help              print this text and exit\n"
             "  Qt's own options, for example -platform offscreen or\n"
             "  -qwindowgeometry WxH+X+Y.\n");
    t.append("\nEnvironment:\n");
    // Inserted as it stands, like the network and home texts below: each must bring its own line
    // ends.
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
        // So is the value of one of Qt's options, as Qt takes it.
        if (const int n = qtOptionLength(argc, argv, i)) {
            // The loop's own ++i covers the option itself, so only its value is added here.
            i += n - 1;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(usageText(usage).c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

// Knows nothing of "-h" or "--help" and would report them as unknown, so answerHelp() has to run
// first.
std::optional<int> rejectUnknownArguments(int argc, char** argv, const ProgramUsage& usage)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--home" && i + 1 < argc) {
            ++i;
            continue;
        }
        // "--home=" is 7 characters, so an empty folder name falls through to the fault below.
        if (a.substr(0, 7) == "--home=" && a.size() > 7) continue;
        if (const int n = qtOptionLength(argc, argv, i)) {
            i += n - 1;
            continue;
        }
        std::string fault = "unknown argument '" + std::string(a) + "'";
        if (a == "--home" || a == "--home=")
            fault = "--home needs a folder: --home DIR or --home=DIR";
        else if (lacksItsValue(argc, argv, i))
            fault = "'" + std::string(a) + "' needs a value";
        // The copy gives "%s" the terminating null that a string_view need not have.
        std::fprintf(stderr, "%s: %s\n\n", std::string(usage.program).c_str(), fault.c_str());
        std::fputs(usageText(usage).c_str(), stderr);
        return 2;
    }
    return std::nullopt;
}

std::optional<int> makeHome(int argc, char** argv, const ProgramUsage& usage)
{
    const std::filesystem::path home = homeFolder(argc, argv);
    const std::string program(usage.program);
    std::error_code error;
    if (std::filesystem::is_directory(home, error)) return std::nullopt;
    std::string fault;
    // The error code is tested, not the result, because create_directories also returns false when
    // the folder is already there.
    if (std::filesystem::exists(home, error))
        fault = "the home folder " + home.string() + " is not a folder";
    else if (std::filesystem::create_directories(home, error); error)
        fault = "cannot make the home folder " + home.string() + ": " + error.message();
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), fault.c_str());
        return 2;
    }
    return std::nullopt;
}

std::optional<int> checkCommandLine(int argc, char** argv, const ProgramUsage& usage)
{
    // Help goes first, so "--bogus --help" prints the usage and returns 0 rather than 2.
    if (const auto done = answerHelp(argc, argv, usage)) return done;
    return rejectUnknownArguments(argc, argv, usage);
}

} // namespace text
