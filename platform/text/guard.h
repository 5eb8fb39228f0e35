#pragma once
// Every event handler, timer tick and message handler runs inside this guard:
// a bad number ends that event with a warning, never the program.

#include <functional>

namespace text {

// Runs f; a ConversionError or any other exception is caught and logged with
// qWarning, prefixed by `where`. Returns false when f threw.
bool guarded(const char* where, const std::function<void()>& f) noexcept;

} // namespace text
