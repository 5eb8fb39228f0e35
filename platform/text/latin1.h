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

// A replacement for texts that are checked before they are used: the ASCII
// substitute character, a control character no check takes for text, so the
// check can refuse what the user typed instead of a changed copy.
inline constexpr char NotLatin1 = '\x1A';

} // namespace text
