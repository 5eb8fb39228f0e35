#pragma once
// Where the procedure files' reader and writer report what they skipped or
// could not do.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(proceduresLog)
