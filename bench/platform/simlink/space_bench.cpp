// One exchange of the size the 50 ms input/output pass makes: forty reads of
// mixed widths through the shared space, lock included, and the same over
// loopback from a host serving the space.

#include "bench/support/scratch_space.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

using simlink::Link;
using simlink::SharedSpace;

namespace {

void exchangesOfFortyReads(benchmark::State& state, Link& link)
{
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
}

} // namespace

static void SharedSpaceExchangeOfFortyReads(benchmark::State& state)
{
    benchsupport::withScratchSpace(state, "space",
                                   [&state](Link& link) { exchangesOfFortyReads(state, link); });
}
BENCHMARK(SharedSpaceExchangeOfFortyReads);

// Target: well under 0.5 ms, 1 % of a 50 ms pass.
static void NetworkLinkExchangeOfFortyReads(benchmark::State& state)
{
    const std::string file = "/tmp/a320-bench-served." + std::to_string(::getpid());
    std::string error;
    if (!SharedSpace::create(file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        simlink::SpaceHost host(file, [](const std::string&) {});
        if (!host.listen("127.0.0.1", 0, error)) {
            state.SkipWithError(error.c_str());
        } else {
            std::thread serving([&host] { host.run(); });
            simlink::NetworkLink link("127.0.0.1", host.port());
            if (link.open())
                exchangesOfFortyReads(state, link);
            else
                state.SkipWithError("cannot reach the host");
            link.close();
            host.stop();
            serving.join();
        }
    }
    SharedSpace::remove(file, error);
}
BENCHMARK(NetworkLinkExchangeOfFortyReads);
