#pragma once
// Where the flight-plan editing reports what an insertion left out.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(fplnLog)
