#include "platform/text/printable_log.h"

#include <QtGlobal>

namespace text {

namespace {

// Qt counts the line and paragraph separators as printable, but a reader that
// splits on every Unicode line break would start a new line at each.
bool printable(QChar c)
{
    return c.isPrint() && c != QChar::ReplacementCharacter && c != QChar::LineSeparator &&
           c != QChar::ParagraphSeparator;
}

QtMessageHandler gNext = nullptr;

void writePrintable(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    gNext(type, context, printableLogText(message));
}

} // namespace

QString printableLogText(const QString& message)
{
    qsizetype first = 0;
    while (first < message.size() && printable(message[first]))
        ++first;
    if (first == message.size()) return message;
    QString out = message.first(first);
    for (qsizetype i = first; i < message.size(); ++i) {
        const QChar c = message[i];
        if (printable(c)) {
            out += c;
            continue;
        }
        // A character beyond U+FFFF comes as a pair of halves.
        if (c.isHighSurrogate() && i + 1 < message.size() && message[i + 1].isLowSurrogate() &&
            QChar::isPrint(QChar::surrogateToUcs4(c, message[i + 1]))) {
            out += c;
            out += message[++i];
            continue;
        }
        const ushort u = c.unicode();
        out += u < 0x100 ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                         : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

void installPrintableLog()
{
    if (gNext) return;
    gNext = qInstallMessageHandler(writePrintable);
}

} // namespace text
