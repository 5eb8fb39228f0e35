/*
 * Defines the Qt logging category that the terrain code reports to.
 */
#include "common/terrain/log.h"

Q_LOGGING_CATEGORY(terrainLog, "a320.terrain")
