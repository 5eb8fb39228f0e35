/*
 * Defines the logging category ndLog under the name a320.nd.
 */
#include "common/nd/log.h"

Q_LOGGING_CATEGORY(ndLog, "a320.nd")
