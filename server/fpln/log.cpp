/*
 * Defines the logging category the insertion warnings go to.
 */
#include "server/fpln/log.h"

// Qt filter rules match this string, not the identifier.
Q_LOGGING_CATEGORY(fplnLog, "a320.fpln")
