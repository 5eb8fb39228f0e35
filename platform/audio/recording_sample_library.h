#pragma once
// A sample library that plays nothing and records what was played and when,
// on the given clock.

#include "platform/audio/sample_library.h"
#include "platform/timing/timer.h"

#include <cstdint>
#include <vector>

namespace audio {

class RecordingSampleLibrary : public SampleLibrary
{
public:
    struct Played
    {
        std::uint32_t tickMs;
        int index;
        bool operator==(const Played&) const = default;
    };

    explicit RecordingSampleLibrary(const timing::Clock& clock) : clock_(clock) {}

    // A sample without a file.
    void addSample(std::string name, double lengthSeconds)
    {
        addEntry(std::move(name), lengthSeconds);
    }

    // Records even an index out of range, as the caller asked for it.
    void play(int index) override { played_.push_back({clock_.tickCount(), index}); }

    const std::vector<Played>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

private:
    const timing::Clock& clock_;
    std::vector<Played> played_;
};

} // namespace audio
