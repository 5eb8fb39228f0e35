/*
 * Defines the logging category that is filtered by the name a320.procedures.
 */
#include "tools/procedures/model/log.h"

Q_LOGGING_CATEGORY(proceduresLog, "a320.procedures")
