#pragma once
// Cutting a received text into message parts. Records are "#KEYWORD..." texts
// ending with "#"; two records written back to back meet in "##", which no
// record contains, so "##" is where one part ends and the next begins.

#include <string_view>
#include <vector>

namespace wire {

// What to do with a part that does not end with "fin#" (compared without
// regard to case): the clients blank it (a record cut at the end of a read,
// or anything shorter than four characters); the server keeps it.
enum class Incomplete { Keep, Blank };

// The text is cut while the last part contains "##": at its first "##" the
// first "#" stays at the end of that part and the next part begins with the
// second. Every part but the last therefore ends with "#", every part but the
// first begins with "#". An empty text gives one empty part. Blanked parts
// stay in the list as empty views. The parts view `text`.
std::vector<std::string_view> SplitMessageParts(std::string_view text,
                                                Incomplete incomplete = Incomplete::Keep);
// The same into a list the caller reuses (cleared first).
void SplitMessageParts(std::string_view text, Incomplete incomplete,
                       std::vector<std::string_view>& parts);

// Whether the last four characters, upper-cased, are "FIN#".
bool EndsWithFin(std::string_view part);

} // namespace wire
