#include "tools/procedures/model/naming_checks.h"

#include "common/text/number_text.h"

namespace procedures {

Refusal nameRefusal(std::string_view name)
{
    if (name.empty()) return "Enter a name first.";
    if (name.find_first_of("|\r\n") != std::string_view::npos)
        return "A name cannot hold \"|\" or a line break: procedure files could not carry it.";
    return std::nullopt;
}

std::optional<std::string> pointNameRefusal(std::string_view name)
{
    const std::string quoted = "'" + std::string(name) + "' cannot name a point: ";
    if (name.find_first_of("|\r\n") != std::string_view::npos)
        return quoted + "procedure files cannot carry \"|\" or a line break in a name.";
    if ((!name.empty() && name.front() == ';') || name == "SID" || name == "STAR" ||
        name == "APPR" || name == "TRANS")
        return quoted + "procedure files would read its line as a header or a comment.";
    return std::nullopt;
}

Refusal newSidRefusal(std::string_view name, int runwayRow)
{
    if (auto why = nameRefusal(name)) return why;
    if (runwayRow < 0) return SelectRunwayFirstMessage;
    return std::nullopt;
}

std::vector<std::string> approachKinds(bool runwayHasIls)
{
    std::vector<std::string> kinds;
    if (runwayHasIls) kinds.emplace_back("ILS");
    for (const char* k : {"LOC", "VOR", "NDB", "GPS", "RNAV"})
        kinds.emplace_back(k);
    return kinds;
}

Refusal newApproachRefusal(std::string_view name, int runwayRow, int kindRow,
                           std::string_view frequency, std::string_view course)
{
    const auto numberOrEmpty = [](const char* field, std::string_view t) -> Refusal {
        if (t.empty() || text::IsNumber(t)) return std::nullopt;
        return std::string(field) + ": '" + std::string(t) + "'" + NotANumberText;
    };
    if (auto why = nameRefusal(name)) return why;
    if (runwayRow < 0) return SelectRunwayFirstMessage;
    if (kindRow < 0) return "Select an approach type first.";
    if (auto why = numberOrEmpty("Frequency", frequency)) return why;
    return numberOrEmpty("Course", course);
}

} // namespace procedures
