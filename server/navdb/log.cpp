/*
 * Defines the logging category that the navigation file readers write to.
 */
#include "server/navdb/log.h"

Q_LOGGING_CATEGORY(navdbLog, "a320.navdb")
