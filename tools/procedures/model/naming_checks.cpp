#include "tools/procedures/model/naming_checks.h"

#include "common/text/number_text.h"

namespace procedures {

bool nameAccepted(std::string_view name)
{
    return !name.empty() && name.find_first_of("|\r\n") == std::string_view::npos;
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

bool newSidAccepted(std::string_view name, int runwayRow)
{
    return nameAccepted(name) && runwayRow >= 0;
}

std::vector<std::string> approachKinds(bool runwayHasIls)
{
    std::vector<std::string> kinds;
    if (runwayHasIls) kinds.emplace_back("ILS");
    for (const char* k : {"LOC", "VOR", "NDB", "GPS", "RNAV"})
        kinds.emplace_back(k);
    return kinds;
}

bool newApproachAccepted(std::string_view name, int runwayRow, int kindRow,
                         std::string_view frequency, std::string_view course)
{
    const auto numberOrEmpty = [](std::string_view t) { return t.empty() || text::IsNumber(t); };
    return nameAccepted(name) && runwayRow >= 0 && kindRow >= 0 && numberOrEmpty(frequency) &&
           numberOrEmpty(course);
}

} // namespace procedures
