#pragma once
// The checks behind the OK buttons of the dialogs that name a new SID, STAR,
// approach, transition or VIA, and the names no point may have. A name
// holding the procedure files' field separator or a line break could not be
// saved, so it is refused as an empty one is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// Why a dialog's OK does not close it, or nullopt when it may: each refusal
// says what to mend.
using Refusal = std::optional<std::string>;

// Not empty, and no "|", CR or LF.
Refusal nameRefusal(std::string_view name);

// Why `name` cannot name a point, or nullopt when it can. A point's name is
// the first field of its line and of its hold line, so a name beginning with
// ";", or one that is exactly "SID", "STAR", "APPR" or "TRANS", would make
// every reader take those lines for a comment, a header or a transition; "|"
// or a line break would split them. An empty name is left to the caller.
std::optional<std::string> pointNameRefusal(std::string_view name);

// The end of every refusal of a box that must hold a number.
inline constexpr const char* NotANumberText = " is not a number. Use '.' as decimal separator.";
inline constexpr const char* SelectRunwayFirstMessage = "Select a runway first.";

// "Add SID": a name and a chosen runway (row -1 is none).
Refusal newSidRefusal(std::string_view name, int runwayRow);

// The approach kinds offered for a runway: "ILS" first only with an ILS.
std::vector<std::string> approachKinds(bool runwayHasIls);

// "Add APPR": a name, a chosen runway and kind, and the frequency and course
// each empty or a number.
Refusal newApproachRefusal(std::string_view name, int runwayRow, int kindRow,
                           std::string_view frequency, std::string_view course);

} // namespace procedures
