#pragma once
// A display's frame target: the display's own clock and simulator link, Qt
// kept quiet, and the input's first byte as its mode (bit 0 for the target's
// own choice, bit 1 to read the text in two halves); then the rest of the
// input read as frames come, each piece cut into parts and drawn by three
// display cycles.

#include "fuzz/input.h"
#include "fuzz/parts.h"
#include "fuzz/quiet_log.h"
#include "platform/simlink/memory_link.h"
#include "platform/text/errors.h"
#include "platform/timing/manual_clock.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

struct DisplayInput
{
    DisplayInput(const std::uint8_t* data, std::size_t size) : in(data, size), mode(in.byte())
    {
        qInstallMessageHandler(quietLog);
    }

    // After each piece three runs of `cycle`, a value that does not convert
    // being the cycle's own error, each followed by `step` (the clock moved
    // on).
    template <typename Read, typename Cycle, typename Step = void (*)()>
    void readFrames(
        Read&& read, Cycle&& cycle, Step&& step = [] {})
    {
        const std::string_view text = in.rest();
        const std::size_t cut = (mode & 2) ? text.size() / 2 : text.size();
        for (const std::string_view t : {text.substr(0, cut), text.substr(cut)}) {
            readParts(t, read);
            for (int i = 0; i < 3; ++i) {
                try {
                    cycle();
                } catch (const text::ConversionError&) {
                }
                step();
            }
        }
    }

    Input in;
    std::uint8_t mode;
    timing::ManualClock clock;
    simlink::MemoryLink link;
};

} // namespace fuzz
