#pragma once
// Where the procedure files' reader and writer report what they skipped or
// could not do.

#include <QLoggingCategory>
#include <string>
#include <string_view>

Q_DECLARE_LOGGING_CATEGORY(proceduresLog)

namespace procedures {

// A text of the files (Latin-1 bytes) for a log line's "%s", which Qt reads
// as UTF-8: the line carries what a box shows of the same text.
std::string logText(std::string_view latin1);

} // namespace procedures
