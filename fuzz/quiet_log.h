#pragma once
// Qt's own warnings left out of a run: the inputs are bad on purpose, and what
// a run prints is kept for its findings.

#include <QtGlobal>

namespace fuzz {

inline void quietLog(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace fuzz
