#pragma once
// What the log says of the main cycle's pass times. A pass that misses the
// 50 ms period is late and logged at once; a pass merely slower than the
// benchmark's 1 ms is counted, and the count with the worst pass goes out in
// one summary line a minute at most, so a busy machine does not flood the log.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace cycle {

class PassLog
{
public:
    static constexpr std::chrono::microseconds Period{50'000};
    static constexpr std::chrono::microseconds Budget{1'000};
    static constexpr std::chrono::microseconds SummaryInterval{60'000'000};

    // A pass that took `took`, ended at `now` (the cycle's clock): the line
    // to log, if any.
    std::optional<std::string> record(std::chrono::microseconds took,
                                      std::chrono::microseconds now);
    // Passes over the budget since the start (late ones included).
    std::uint64_t slowPasses() const { return slowPasses_; }

private:
    std::uint64_t slowPasses_ = 0;
    std::uint64_t unreported_ = 0;
    std::chrono::microseconds worst_{0};
    std::optional<std::chrono::microseconds> windowStart_;
};

} // namespace cycle
