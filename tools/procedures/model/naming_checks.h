#pragma once
// The checks behind the OK buttons of the dialogs that name a new SID, STAR,
// approach, transition or VIA, and the names no point may have. A name
// holding the procedure files' field separator, a line break or a character
// outside their Latin-1 text (a control character, or text::NotLatin1 for
// what the user typed outside Latin-1) could not be saved, so it is refused
// as an empty one is.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// Why a dialog's OK does not close it, or nullopt when it may: each refusal
// says what to mend.
using Refusal = std::optional<std::string>;

// Not empty, no "|", CR or LF, no control character, and no longer than its
// header line leaves it: `besideName` characters of that line after its first
// "|" are not the name's (1 for "STAR|<name>|" and "TRANS|<name>|").
Refusal nameRefusal(std::string_view name, std::size_t besideName = 1);

// Why `name` cannot name a point, or nullopt when it can. A point's name is
// the first field of its line and of its hold line, so a name beginning with
// ";", or one that is exactly "SID", "STAR", "APPR" or "TRANS", would make
// every reader take those lines for a comment, a header or a transition; "|"
// or a line break would split them, and a control character would not be
// text. A name longer than navdata::ProcedureLineWindow is no name a reader
// should have to carry. An empty name is left to the caller.
std::optional<std::string> pointNameRefusal(std::string_view name);
// pointNameRefusal of a name longer than a line carries, of `length`
// characters, beginning with `start`.
std::string longPointNameRefusal(std::string_view start, std::size_t length);

// A typed text as a message can show it: '?' for each control character
// (and so for each character typed outside Latin-1), cut after
// navdata::ProcedureLineWindow characters with its length.
std::string shown(std::string_view text);

// The end of every refusal of a box that must hold a number.
inline constexpr const char* NotANumberText = " is not a number. Use '.' as decimal separator.";
inline constexpr const char* SelectRunwayFirstMessage = "Select a runway first.";

// "Add SID": a name and a chosen runway (row -1 is none), `runway` its ident.
Refusal newSidRefusal(std::string_view name, int runwayRow, std::string_view runway = {});

// The approach kinds offered for a runway: "ILS" first only with an ILS.
std::vector<std::string> approachKinds(bool runwayHasIls);

// "Add APPR": a name, a chosen runway and kind, and the frequency and course
// each empty or a number; `runway` is the chosen runway's ident.
Refusal newApproachRefusal(std::string_view name, int runwayRow, int kindRow,
                           std::string_view frequency, std::string_view course,
                           std::string_view runway = {});

} // namespace procedures
