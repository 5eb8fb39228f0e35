#pragma once
// Where the server core reports what it skipped: bad client messages,
// configuration files it could not use.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(coreLog)
