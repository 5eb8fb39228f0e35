#include "tools/procedures/model/log.h"

#include "platform/text/latin1.h"

Q_LOGGING_CATEGORY(proceduresLog, "a320.procedures")

namespace procedures {

std::string logText(std::string_view latin1)
{
    return text::fromLatin1(latin1).toStdString();
}

} // namespace procedures
