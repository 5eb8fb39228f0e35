// The PFD reading one whole frame recorded from fmgs-server on the parked
// scenario (the FCU and MCDU records it ignores included): split into parts,
// each part through the reader. "allocs" counts heap allocations per frame.

#include "bench/support/allocation_count.h"
#include "clients/pfd/pfd_reader.h"
#include "common/wire/split.h"
#include "tests/support/file_text.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>

namespace {

void ParkedServerFrame(benchmark::State& state)
{
    const std::string frame = testsupport::fileText(PARKED_FRAME);
    if (frame.empty()) {
        state.SkipWithError("no recorded frame");
        return;
    }
    pfd::PfdFrameValues values;
    std::vector<std::string_view> parts;
    const long before = benchsupport::allocationCount();
    long reads = 0;
    for (auto _ : state) {
        wire::SplitMessageParts(frame, wire::Incomplete::Blank, parts);
        for (std::string_view part : parts)
            pfd::readPfdPart(part, false, values);
        benchmark::DoNotOptimize(values.Vle);
        ++reads;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, reads);
    state.SetBytesProcessed(static_cast<std::int64_t>(frame.size()) * reads);
}
BENCHMARK(ParkedServerFrame);

} // namespace
