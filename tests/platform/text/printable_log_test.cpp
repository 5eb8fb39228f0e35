// Log lines with what peers and files hold: one line each, no control bytes.

#include "platform/text/printable_log.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A message as it is logged and the line expected for it; what names the row when a check fails.
struct Case
{
    const char* what;
    QString message;
    QString logged;
};

QStringList gLines;

// Stands in for the final message handler and keeps the lines as they arrive, already escaped.
void recordLine(QtMsgType, const QMessageLogContext&, const QString& m)
{
    gLines << m;
}

} // namespace

TEST(PrintableLog, WhatIsNotPrintableIsEscaped)
{
    const Case cases[] = {
        {"plain text stays", "'x' is not a valid boolean value",
         "'x' is not a valid boolean value"},
        {"Latin-1 letters stay", QString::fromLatin1("LFPG \xc9vreux"),
         QString::fromLatin1("LFPG \xc9vreux")},
        {"a line break and a carriage return", "a\nb\rc", "a\\x0ab\\x0dc"},
        {"a terminal colour and a tab", "\x1b[31mred\tx", "\\x1b[31mred\\x09x"},
        {"delete and U+0085, a C1 control", QString("a") + QChar(0x7f) + QChar(0x85),
         "a\\x7f\\x85"},
        {"bytes that were no UTF-8", QString::fromUtf8("a\xff\xfe"), "a\\ufffd\\ufffd"},
        {"the line and paragraph separators", QString("a") + QChar(0x2028) + "b" + QChar(0x2029),
         "a\\u2028b\\u2029"},
        {"a right-to-left override", QString("a") + QChar(0x202e) + "b", "a\\u202eb"},
        {"a character beyond U+FFFF stays", QString::fromUtf8("\xf0\x9f\x9b\xab"),
         QString::fromUtf8("\xf0\x9f\x9b\xab")},
        {"half of such a pair is escaped", QString("a") + QChar(0xd83d), "a\\ud83d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::printableLogText(c.message), c.logged) << c.what;
}

TEST(PrintableLog, TheInstalledHandlerHandsOnEscapedLines)
{
    int argc = 1;
    // A writable array, since argv holds char*. It is declared before app because QCoreApplication
    // needs argc and argv for as long as it lives.
    char name[] = "printable_log_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // Goes in before installPrintableLog, which passes its escaped lines to the handler already in
    // place.
    const QtMessageHandler previous = qInstallMessageHandler(recordLine);
    text::installPrintableLog();
    qWarning("field '%s'", "\x01\n");
    // Puts back the handler from before both installations.
    qInstallMessageHandler(previous);
    EXPECT_EQ(gLines, QStringList{"field '\\x01\\x0a'"});
}
