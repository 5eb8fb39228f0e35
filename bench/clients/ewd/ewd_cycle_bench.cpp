// One 50 ms E/WD display cycle against the shared offset space, lock and
// all, with the aircraft in cruise and the autothrust active in climb (arcs
// and markers drawn every cycle): the engine half alone, and the whole cycle
// with the flaps, slats and a full memo list. Then the reader on one frame
// recorded from the real server in cruise, with the overhead's power record.
// The budget is the 50 ms period; "allocs" counts heap allocations per cycle
// (or frame) once it has run once.

#include "bench/support/allocation_count.h"
#include "bench/support/scratch_space.h"
#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_reader.h"
#include "clients/ewd/flaps_memos.h"
#include "common/wire/split.h"
#include "platform/simlink/exchange.h"
#include "tests/support/file_text.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void setCruise(simlink::Link& link)
{
    using simlink::writeNow;
    for (std::uint32_t base : {0x2000u, 0x2100u}) {
        writeNow<double>(link, base + 0x10, 85.3);
        writeNow<double>(link, base + 0x18, 92.1);
        writeNow<double>(link, base + 0x30, 1.35);
    }
    writeNow<double>(link, 0x0918, 2646);
    writeNow<double>(link, 0x09B0, 2650);
    writeNow<std::uint16_t>(link, 0x08BE, 11812);
    writeNow<std::uint16_t>(link, 0x0956, 11800);
    writeNow<std::int32_t>(link, 0x126C, 26455);
    writeNow<std::int32_t>(link, 0x02BC, 270 * 128);
    writeNow<std::int16_t>(link, 0x332E, 8000);
}

ewd::EwdState cruiseState()
{
    ewd::EwdState s;
    s.ThrottleCalibration = {-16384, -9000, -7000, -4000, 6000, 10000, 14000, 16383};
    s.ThrustLimits = {98.5L, 1.53L, 95.0L, 1.49L, 89.5L, 1.42L, 104, 1.60L};
    s.AthrArmed = true;
    s.VerticalMode = "CLB";
    s.DisplayPowered = true;
    return s;
}

void Cycles(benchmark::State& state, bool whole)
{
    benchsupport::withScratchSpace(state, "ewd", [&](simlink::SharedSpace& link) {
        setCruise(link);
        scene::Scene scene;
        ewd::ClientPicture picture = ewd::buildClientPicture(scene.root());
        ewd::applyEngineLayout(picture, ewd::EngineLayout::N1);
        ewd::EwdState ewdState = cruiseState();
        ewdState.FlapPositions = {0, 0, 10, 15, 20, 35};
        ewdState.SlatPositions = {0, 18, 18, 22, 22, 27};
        for (std::size_t i : {1, 4, 6, 7, 8, 9, 12})
            ewdState.MemoFlags[i] = true; // seven items: the arrow too
        ewd::DisplayCycle cycle(ewdState, picture, link,
                                whole ? ewd::flapsAndMemosHooks(picture) : ewd::SecondHalfHooks{});
        cycle.run();
        const long before = benchsupport::allocationCount();
        long cycles = 0;
        for (auto _ : state) {
            cycle.run();
            benchmark::DoNotOptimize(picture.n1[0].value->text.data());
            ++cycles;
        }
        state.counters["allocs"] = benchsupport::allocationsPer(before, cycles);
    });
}
BENCHMARK_CAPTURE(Cycles, engineHalf, false);
BENCHMARK_CAPTURE(Cycles, whole, true);

std::string recordedFrame()
{
    return testsupport::fileText(A320_SOURCE_DIR "/bench/clients/ewd/cruise_frame.txt");
}

void ReaderOnOneFrame(benchmark::State& state)
{
    const std::string frame = recordedFrame();
    if (frame.empty()) return state.SkipWithError("no recorded frame");
    scene::Scene scene;
    ewd::ClientPicture picture = ewd::buildClientPicture(scene.root());
    ewd::EwdState ewdState;
    ewd::EwdReader reader(ewdState, picture);
    std::vector<std::string_view> parts;
    wire::SplitMessageParts(frame, wire::Incomplete::Blank, parts);
    for (std::string_view part : parts)
        reader.readPart(part);
    const long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        for (std::string_view part : parts)
            reader.readPart(part);
        benchmark::DoNotOptimize(ewdState.ThrustLimits.data());
        ++frames;
    }
    state.counters["allocs"] = benchsupport::allocationsPer(before, frames);
}
BENCHMARK(ReaderOnOneFrame);

} // namespace
