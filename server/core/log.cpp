/*
 * Defines the logging category that the core's messages go through.
 */
#include "server/core/log.h"

Q_LOGGING_CATEGORY(coreLog, "a320.core")
