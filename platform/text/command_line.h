#pragma once
// A program's command line: "--home DIR" and "-h" or "--help" are its own,
// and Qt's options (-platform, -qwindowgeometry, ...) are Qt's, taken out of
// argv when the application is made. The line is checked before that, since making the
// application needs a display. Usage text is printed by one helper, so every
// program answers alike.

#include <optional>
#include <string>
#include <string_view>

namespace text {

struct ProgramUsage
{
    std::string_view program;     // its name: "nd-display"
    std::string_view description; // what it is, one or more lines
    std::string_view network;     // the home's file for the peers, lines; may be empty
    std::string_view home;        // what else the home folder holds, lines
    std::string_view environment; // "NAME  meaning" lines; may be empty
};

// The whole usage text: synopsis, options, environment, home folder.
std::string usageText(const ProgramUsage& usage);

// 0 when "-h" or "--help" is among the arguments, after printing the usage on
// standard output; else nullopt.
std::optional<int> answerHelp(int argc, char** argv, const ProgramUsage& usage);

// 2 when an argument is neither "--home DIR", "--home=DIR" nor one of Qt's
// options with its value (one dash or two, as Qt takes them), after naming it
// (or the value it lacks) and printing the usage on standard error; else
// nullopt.
std::optional<int> rejectUnknownArguments(int argc, char** argv, const ProgramUsage& usage);

// The name of the option `argument` as Qt reads it, without its dash or two
// ("-platform" and "--platform" are "platform"); empty when it is no option.
std::string_view qtOptionName(std::string_view argument);

// The home folder (text::homeFolder) made when it is missing, with the
// folders above it, so that what the program writes there at close is kept;
// 2 when it cannot be made or is not a folder, after saying why on standard
// error; else nullopt.
std::optional<int> makeHome(int argc, char** argv, const ProgramUsage& usage);

// Both, before the application is made: the exit status when the program
// ends here (help or a bad argument), else nullopt.
std::optional<int> checkCommandLine(int argc, char** argv, const ProgramUsage& usage);

} // namespace text
