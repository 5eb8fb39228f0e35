#pragma once
// Log lines carry what peers and files hold (a bad field, a line of a
// navigation file): every character that is not printable is written as an
// escape, so a line stays one line and sends no control to a terminal.

#include <QString>

namespace text {

// `message` with each character that is not printable (controls, line
// breaks, Unicode's line and paragraph separators too, format and unassigned
// characters, the replacement character that stands for bytes that were no
// text) written as "\xNN" below U+0100 and as "\uNNNN" above.
QString printableLogText(const QString& message);

// Puts a handler in front of the one in place that hands it every message as
// printableLogText. Every program installs it at start.
void installPrintableLog();

} // namespace text
