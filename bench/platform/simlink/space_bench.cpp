// One exchange of the size the 50 ms input/output pass makes: forty reads of
// mixed widths through the shared space, lock included.

#include "platform/simlink/shared_space.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

using simlink::SharedSpace;

static void SharedSpaceExchangeOfFortyReads(benchmark::State& state)
{
    const std::string file = "/tmp/a320-bench-space." + std::to_string(::getpid());
    std::string error;
    if (!SharedSpace::create(file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SharedSpace link(file);
    if (!link.open()) {
        state.SkipWithError("cannot open the space");
        SharedSpace::remove(file, error);
        return;
    }
    constexpr std::array<std::uint32_t, 4> kSizes{1, 2, 4, 8};
    std::array<std::uint8_t, 40 * 8> scratch{};
    for (auto _ : state) {
        bool ok = true;
        for (std::uint32_t i = 0; i < 40; ++i)
            ok = ok && link.read(0x0200 + i * 0x40, kSizes[i % 4], scratch.data() + i * 8);
        ok = ok && link.process();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(scratch.data());
    }
    link.close();
    SharedSpace::remove(file, error);
}
BENCHMARK(SharedSpaceExchangeOfFortyReads);
