#pragma once
// Where the terrain loader reports the tiles it skipped.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(terrainLog)
