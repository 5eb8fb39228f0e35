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
// Characters outside Latin-1 become '?'.
std::string toLatin1(const QString& s);

} // namespace text
