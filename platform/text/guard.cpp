#include "platform/text/guard.h"

#include "platform/text/errors.h"
#include "platform/text/latin1.h"

#include <QtGlobal>

namespace text {

bool guarded(const char* where, const std::function<void()>& f) noexcept
{
    try {
        f();
        return true;
    } catch (const ConversionError& e) {
        // Its message quotes the text read, Latin-1 like every text of the files.
        qWarning("%s: %s", where, logText(e.what()).c_str());
    } catch (const std::exception& e) {
        qWarning("%s: unexpected error: %s", where, e.what());
    } catch (...) {
        qWarning("%s: unexpected error", where);
    }
    return false;
}

} // namespace text
