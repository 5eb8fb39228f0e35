/*
 * Decides whether a typed name, and the choices made beside it, can go into a procedure file, and
 * words the message when they cannot. A check returns at its first failure, so the order of its
 * tests decides which message the user sees, and nullopt means that all of them passed. The SID
 * and approach checks start with nameRefusal, telling it how many characters their header line
 * needs besides the name, and then look at the selected rows.
 */
#include "tools/procedures/model/naming_checks.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"

namespace procedures {

namespace {

bool hasUncarried(std::string_view name)
{
    return navdata::holdsControlCharacter(name);
}

constexpr const char* UseLatin1 = "use letters, digits and signs of Latin-1.";

} // namespace

std::string shown(std::string_view text)
{
    // A pasted megabyte would make a box wider than any screen.
    return navdata::printable(text, navdata::ProcedureLineWindow, '?');
}

Refusal nameRefusal(std::string_view name, std::size_t besideName)
{
    if (name.empty()) return "Enter a name first.";
    if (name.find_first_of("|\r\n") != std::string_view::npos)
        return "A name cannot hold \"|\" or a line break: procedure files could not carry it.";
    if (hasUncarried(name))
        return "'" + shown(name) + "' holds a character procedure files cannot carry: " + UseLatin1;
    // With the default besideName of 1, the name may fill the line window up to its closing "|".
    const std::size_t room = navdata::ProcedureLineWindow - besideName;
    if (name.size() > room)
        return "'" + shown(name.substr(0, 20)) + "...' has " + std::to_string(name.size()) +
               " characters: a name may have at most " + std::to_string(room) +
               " here, as a procedure file line holds " +
               std::to_string(navdata::ProcedureLineWindow) + " after its first \"|\".";
    return std::nullopt;
}

// The length is passed apart from the text, so a caller need only hold the beginning of the name.
std::string longPointNameRefusal(std::string_view start, std::size_t length)
{
    return "'" + shown(start.substr(0, 20)) + "...' (" + std::to_string(length) +
           " characters) cannot name a point: a procedure file line holds at most " +
           std::to_string(navdata::ProcedureLineWindow) + " characters before its first \"|\".";
}

std::optional<std::string> pointNameRefusal(std::string_view name)
{
    // Tested first, so that an overlong name is quoted by its first 20 characters only.
    if (name.size() > navdata::ProcedureLineWindow) return longPointNameRefusal(name, name.size());
    const std::string quoted = "'" + shown(name) + "' cannot name a point: ";
    if (name.find_first_of("|\r\n") != std::string_view::npos)
        return quoted + "procedure files cannot carry \"|\" or a line break in a name.";
    if (hasUncarried(name))
        return quoted + "procedure files cannot carry one of its characters; " + UseLatin1;
    // A leading ";" is enough for a refusal, but the keywords must match whole: SID is refused
    // while SID1 passes.
    if ((!name.empty() && name.front() == ';') || name == "SID" || name == "STAR" ||
        name == "APPR" || name == "TRANS")
        return quoted + "procedure files would read its line as a header or a comment.";
    return std::nullopt;
}

// For runway 04L nameRefusal gets 5: the 3 characters of the ident and the 2 separators that
// follow the first "|".
Refusal newSidRefusal(std::string_view name, int runwayRow, std::string_view runway)
{
    // "SID|<runway>|<name>|"
    if (auto why = nameRefusal(name, runway.size() + 2)) return why;
    if (runwayRow < 0) return SelectRunwayFirstMessage;
    return std::nullopt;
}

// The ILS entry shifts the rows of the others: row 0 is ILS on a runway that has one, and LOC on a
// runway without.
std::vector<std::string> approachKinds(bool runwayHasIls)
{
    std::vector<std::string> kinds;
    if (runwayHasIls) kinds.emplace_back("ILS");
    for (const char* k : {"LOC", "VOR", "NDB", "GPS", "RNAV"})
        kinds.emplace_back(k);
    return kinds;
}

// For runway 04L nameRefusal gets 8: the 3 characters of the ident and the 5 separators after the
// name.
Refusal newApproachRefusal(std::string_view name, int runwayRow, int kindRow,
                           std::string_view frequency, std::string_view course,
                           std::string_view runway)
{
    const auto numberOrEmpty = [](const char* field, std::string_view t) -> Refusal {
        if (t.empty() || text::IsNumber(t)) return std::nullopt;
        return std::string(field) + ": '" + shown(t) + "'" + NotANumberText;
    };
    // "APPR|<name>|<runway>||||": the kind, course and frequency are not kept.
    if (auto why = nameRefusal(name, runway.size() + 5)) return why;
    if (runwayRow < 0) return SelectRunwayFirstMessage;
    if (kindRow < 0) return "Select an approach type first.";
    if (auto why = numberOrEmpty("Frequency", frequency)) return why;
    return numberOrEmpty("Course", course);
}

} // namespace procedures
