// The MCDU terminal's handling of one server frame, recorded from the real
// server parked at the gate and powered (the INIT page, 1.3 kB): through the
// reader alone, part by part, and through the shared client dispatch that
// splits the text, guards each record and decides the redraw. "Same" reads
// the frame that repeats while nothing moves (no redraw); "changing"
// alternates it with a frame whose page differs (one redraw each). A frame
// must cost well under 0.5 ms. "allocs" counts heap allocations per frame.

#include "bench/support/allocation_count.h"
#include "clients/link/server_connection.h"
#include "clients/mcdu/mcdu_reader.h"
#include "clients/mcdu/mcdu_screen.h"
#include "common/wire/split.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/file_text.h"

#include <QByteArray>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string recordedFrame()
{
    return testsupport::fileText(A320_SOURCE_DIR "/bench/clients/mcdu/init_page_frame.txt");
}

// The same frame with another page: the title and two data lines changed.
std::string otherPage(std::string frame)
{
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"INIT", "PERF"},
                                   {"4900.5N", "4901.5N"},
                                   {"FL0/0", "FL1/0"}}) {
        const auto at = frame.find(from);
        if (at != std::string::npos) frame.replace(at, from.size(), to);
    }
    return frame;
}

struct Frames
{
    std::string same = recordedFrame();
    std::string other = otherPage(same);
};

void ThroughReader(benchmark::State& state, bool changing)
{
    const Frames f;
    if (f.same.empty()) return state.SkipWithError("no recorded frame");
    scene::Scene scene;
    mcdu::McduScreen screen = mcdu::buildMcduScreen(scene.root());
    mcdu::McduReader reader(screen);
    std::vector<std::string_view> same, other;
    wire::SplitMessageParts(f.same, wire::Incomplete::Blank, same);
    wire::SplitMessageParts(f.other, wire::Incomplete::Blank, other);
    long frames = 0, redraws = 0;
    for (std::string_view part : same)
        reader.readPart(part);
    const long before = benchsupport::allocationCount();
    for (auto _ : state) {
        bool changed = false;
        for (std::string_view part : (changing && frames % 2 == 0) ? other : same)
            changed = reader.readPart(part) || changed;
        redraws += changed;
        ++frames;
    }
    state.counters["redraws"] = benchmark::Counter(double(redraws) / double(frames));
    state.counters["allocs"] = benchsupport::allocationsPer(before, frames);
}
BENCHMARK_CAPTURE(ThroughReader, same, false);
BENCHMARK_CAPTURE(ThroughReader, changing, true);

void ThroughDispatch(benchmark::State& state, bool changing)
{
    static int argc = 1;
    static char name[] = "mcdu_frame_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    const Frames f;
    if (f.same.empty()) return state.SkipWithError("no recorded frame");
    const QByteArray same = QByteArray::fromStdString(f.same);
    const QByteArray other = QByteArray::fromStdString(f.other);
    scene::Scene scene;
    mcdu::McduScreen screen = mcdu::buildMcduScreen(scene.root());
    mcdu::McduReader reader(screen);
    timing::ManualClock clock;
    clientlink::ServerConnection link(clock,
                                      clientlink::clientLinkParams(clientlink::ClientProgram::Mcdu),
                                      clientlink::LinkSettings{"127.0.0.1", 9, false});
    link.setPartReader([&](std::string_view part) { return reader.readPart(part); });
    long frames = 0, redraws = 0;
    link.setOnRedraw([&] { ++redraws; });
    link.takeRecords(same);
    redraws = 0;
    const long before = benchsupport::allocationCount();
    for (auto _ : state) {
        link.takeRecords((changing && frames % 2 == 0) ? other : same);
        ++frames;
    }
    state.counters["redraws"] = benchmark::Counter(double(redraws) / double(frames));
    state.counters["allocs"] = benchsupport::allocationsPer(before, frames);
}
BENCHMARK_CAPTURE(ThroughDispatch, same, false);
BENCHMARK_CAPTURE(ThroughDispatch, changing, true);

} // namespace
