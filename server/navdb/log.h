#pragma once
// Where the navigation-database readers report what they could not read.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(navdbLog)
