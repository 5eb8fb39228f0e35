/*
 * Sorts each finished pass by its duration and returns text only for a late pass or when a summary
 * falls due; record() itself writes no log, and its caller must pass times from one clock.
 */
#include "server/cycle/pass_log.h"

namespace cycle {

std::optional<std::string> PassLog::record(std::chrono::microseconds took,
                                           std::chrono::microseconds now)
{
    if (took <= Budget) return std::nullopt;
    ++slowPasses_;
    if (took > Period)
        return "main cycle pass took " + std::to_string(took.count()) + " us, late for its " +
               std::to_string(Period.count() / 1000) + " ms period";
    ++unreported_;
    if (took > worst_) worst_ = took;
    if (!windowStart_) windowStart_ = now;
    // With no timer here, a due summary waits for the next slow pass that is not late.
    if (now - *windowStart_ < SummaryInterval) return std::nullopt;
    std::string line = "main cycle: " + std::to_string(unreported_) + " passes over " +
                       std::to_string(Budget.count()) + " us in the last minute, the slowest " +
                       std::to_string(worst_.count()) + " us";
    unreported_ = 0;
    worst_ = std::chrono::microseconds{0};
    windowStart_ = now;
    return line;
}

} // namespace cycle
