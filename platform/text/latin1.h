#pragma once
// The system's texts are Latin-1 bytes in std::string; widgets take QString.

#include <QString>
#include <string>
#include <string_view>

namespace text {

inline QString fromLatin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
// Characters outside Latin-1 become `replacement`.
std::string toLatin1(const QString& s, char replacement = '?');

// A text for a log line's "%s", which Qt reads as UTF-8: the line carries
// what a box shows of the same text.
std::string logText(std::string_view latin1);

// A path, or a text made of paths and the system's words (saveFile's error),
// as a text: the file system's bytes decoded as it names its files (UTF-8
// here), not as Latin-1. A character outside Latin-1 becomes '?'.
std::string pathText(std::string_view fileSystemBytes);

// A replacement for texts that are checked before they are used: the ASCII
// substitute character, a control character no check takes for text, so the
// check can refuse what the user typed instead of a changed copy.
inline constexpr char NotLatin1 = '\x1A';

} // namespace text
