#pragma once
// Where the ND map worker reports the navigation-file lines it skipped.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(ndLog)
