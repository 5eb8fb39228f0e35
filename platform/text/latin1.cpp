/*
 * Recodes text between Latin-1, UTF-8 and file system bytes, with QString as the step between.
 */
#include "platform/text/latin1.h"

#include <QByteArray>
#include <QFile>

namespace text {

std::string toLatin1(const QString& s, char replacement)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    // Walks UTF-16 units, so a character above U+FFFF, stored as two surrogates, becomes two
    // replacements.
    for (QChar c : s)
        out += c.unicode() < 256 ? static_cast<char>(c.unicode()) : replacement;
    return out;
}

std::string logText(std::string_view latin1)
{
    return fromLatin1(latin1).toStdString();
}

std::string pathText(std::string_view fileSystemBytes)
{
    // With UTF-8 names, the bytes C3 A9 become the single byte E9.
    return toLatin1(QFile::decodeName(
        QByteArray(fileSystemBytes.data(), static_cast<qsizetype>(fileSystemBytes.size()))));
}

} // namespace text
