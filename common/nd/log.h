#pragma once
// Where the ND map worker reports the navigation-file lines it skipped and
// the publish the symbols beyond its pools.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(ndLog)
