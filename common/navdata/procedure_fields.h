#pragma once
// The small field readers of the procedure files' grammar ("|"-separated
// lines), shared by the server's reader and the procedure editor's. Each
// reader keeps its own rules for where a field is looked for; where the two
// read a line differently (the editor's runway-heading leg looks for the
// altitude group at the speed's kind word), those rules stay in the reader.

#include "platform/text/numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace navdata {

// "1" sets the overfly flag, "0" clears it, any other text leaves it.
inline void readOverflyFlag(std::string_view field, bool& overfly)
{
    if (field == "1") overfly = true;
    if (field == "0") overfly = false;
}

// A constraint's kind word: "MIN", "MAX" or "EXACT" sets its flag; any other
// word leaves all three.
inline void readConstraintKind(std::string_view word, bool& min, bool& max, bool& exact)
{
    if (word == "MIN") min = true;
    if (word == "MAX") max = true;
    if (word == "EXACT") exact = true;
}

// The constraints a plan point takes, from the pilot's entry and from the
// procedure files alike (knots, feet).
inline constexpr std::int32_t MinSpeedConstraintKt = 141;
inline constexpr std::int32_t MaxSpeedConstraintKt = 339;
inline constexpr std::int32_t MinAltitudeConstraintFt = 1;
inline constexpr std::int32_t MaxAltitudeConstraintFt = 39999;
// The longest distance a procedure line may give (a radial/distance or DME
// distance, a hold's outbound leg), NM or minutes: anything longer is a typing
// fault, and would place a point off the earth.
inline constexpr long double MaxProcedureDistanceNm = 999;

// Every reader sees a line as its first field, one "|" and the next
// ProcedureLineWindow characters. The editor writes no line longer than that
// on either side of its first "|", and the server leaves out a procedure with
// one: an ident of a megabyte would otherwise reach every client.
inline constexpr std::size_t ProcedureLineWindow = 100;

inline bool exceedsLineWindow(std::string_view line)
{
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return line.size() > ProcedureLineWindow;
    return bar > ProcedureLineWindow || line.size() - (bar + 1) > ProcedureLineWindow;
}

// Control characters (C0, DEL and C1): the files hold Latin-1 text, so no
// name or ident of theirs has one.
inline bool isControlCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

inline bool holdsControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

// A text of a procedure file as a message or a log line quotes it: each
// control character as \xNN (as `standIn` when one is given), and past
// `shown` characters cut, with "..." and its length ("... (1048576
// characters)"), so that a line of a megabyte costs a message or a log line
// no more than a short one.
std::string printable(std::string_view text, std::size_t shown = 40, char standIn = '\0');

// Number fields, "." the separator. Throw text::ConversionError.
inline long double decimalField(std::string_view field)
{
    return text::parseFloat(field, '.');
}
inline std::int32_t integerField(std::string_view field)
{
    return text::parseInt(field);
}

} // namespace navdata
