#include "platform/text/guard.h"

#include "platform/text/errors.h"

#include <QtGlobal>

namespace text {

bool guarded(const char* where, const std::function<void()>& f) noexcept
{
    try {
        f();
        return true;
    } catch (const ConversionError& e) {
        qWarning("%s: %s", where, e.what());
    } catch (const std::exception& e) {
        qWarning("%s: unexpected error: %s", where, e.what());
    } catch (...) {
        qWarning("%s: unexpected error", where);
    }
    return false;
}

} // namespace text
