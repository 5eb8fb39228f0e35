#include "platform/text/latin1.h"

namespace text {

std::string toLatin1(const QString& s, char replacement)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (QChar c : s)
        out += c.unicode() < 256 ? static_cast<char>(c.unicode()) : replacement;
    return out;
}

} // namespace text
