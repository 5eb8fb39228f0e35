// One exchange of the size the 50 ms input/output pass makes: forty reads of
// mixed widths through the shared space, lock included, and the same over
// loopback from a host serving the space. Then a whole pass as the server
// makes it, its calls of the link counted beside the network's round trips
// and requests.

#include "bench/support/scratch_space.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Forty writes of mixed widths, each a new value, in one exchange.
void exchangesOfFortyWrites(benchmark::State& state, Link& link, simlink::NetworkLink* network)
{
    constexpr std::array<std::uint32_t, 4> kSizes{1, 2, 4, 8};
    std::array<std::uint8_t, 8> value{};
    std::uint8_t n = 0;
    const auto before = network ? network->counts() : simlink::NetworkLink::Counts{};
    std::int64_t failed = 0, sent = 0;
    for (auto _ : state) {
        value.fill(++n);
        bool ok = true;
        for (std::uint32_t i = 0; i < 40; ++i)
            ok = ok && link.write(0x0200 + i * 0x40, kSizes[i % 4], value.data());
        ok = ok && link.process();
        failed += ok ? 0 : 1;
        // The host's answers taken now and then, untimed: a link faster than
        // its host would otherwise meet its bound on writes in flight.
        if (network && ++sent % 32 == 0) {
            state.PauseTiming();
            network->drain(std::chrono::seconds(5));
            state.ResumeTiming();
        }
    }
    state.counters["failed_per_call"] = double(failed) / double(state.iterations());
    if (network) {
        const double calls = double(state.iterations());
        state.counters["round_trips_per_call"] =
            double(network->counts().waits - before.waits) / calls;
        state.counters["requests_per_call"] =
            double(network->counts().requests - before.requests) / calls;
    }
}

// A pass of the server's shape: the panel's exchange (eight bytes read, four
// values written), the main read of sixty values, fifteen one-value writes
// and two one-value reads, its writes held. The calls of process() it makes.
int serverPass(Link& link, std::uint32_t n)
{
    std::array<std::uint8_t, 60 * 8> main{};
    std::uint8_t panel[8]{}, lamps = std::uint8_t(n);
    const simlink::HeldWrites held(link);
    bool ok = true;
    for (std::uint32_t i = 0; i < 8; ++i)
        ok = link.read(0x0400 + i, 1, panel + i) && ok;
    for (std::uint32_t i = 0; i < 4; ++i)
        ok = link.write(0x0500 + 4 * i, 1, &lamps) && ok;
    ok = link.process() && ok;
    for (std::uint32_t i = 0; i < 60; ++i)
        ok = link.read(0x0200 + i * 0x20, 1 + i % 8, main.data() + i * 8) && ok;
    ok = link.process() && ok;
    for (std::uint32_t i = 0; i < 15; ++i)
        ok = simlink::writeNow(link, 0x0600 + 4 * i, n) && ok;
    std::uint32_t v = 0;
    ok = simlink::readNow(link, 0x0700, v) && simlink::readNow(link, 0x0704, v) && ok;
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(main.data());
    return 2 + 15 + 2;
}

void serverPasses(benchmark::State& state, Link& link, const simlink::NetworkLink* network)
{
    std::uint32_t n = 0;
    serverPass(link, n); // learns what the pass reads
    const auto before = network ? network->counts() : simlink::NetworkLink::Counts{};
    std::int64_t calls = 0;
    for (auto _ : state)
        calls += serverPass(link, ++n);
    const double passes = double(state.iterations());
    state.counters["calls_per_pass"] = double(calls) / passes;
    if (network) {
        state.counters["round_trips_per_pass"] =
            double(network->counts().waits - before.waits) / passes;
        state.counters["requests_per_pass"] =
            double(network->counts().requests - before.requests) / passes;
    }
}

// One exchange as a host applies a peer's request of the largest size: `count`
// one-byte writes, `step` bytes apart, judged by the peer's view, after each
// write a read of the byte before it when `reads` (the bound on a request
// then holds half as many writes). The whole exchange holds the space's lock.
void exchangesOfOneByteWrites(benchmark::State& state, SharedSpace& space, std::uint32_t count,
                              std::uint32_t step, bool reads)
{
    const auto peer = std::make_shared<simlink::SpaceView>();
    std::vector<std::uint8_t> got(count);
    std::uint8_t value = 0;
    space.setOwesNothing(true);
    for (auto _ : state) {
        ++value;
        space.judgeBy(peer);
        bool ok = true;
        for (std::uint32_t i = 0; i < count; ++i) {
            ok = space.write(1 + i * step, 1, &value) && ok;
            if (reads) ok = space.read(i * step, 1, got.data() + i) && ok;
        }
        ok = space.process() && ok;
        if (!ok) {
            state.SkipWithError("the exchange failed");
            return;
        }
    }
    state.counters["writes"] = count;
}

// A host serving a fresh space on loopback, reached by a network link.
template <typename Run> void withServedSpace(benchmark::State& state, Run run)
{
    std::string error;
    const auto file = benchsupport::scratchFile("served", error);
    if (file.empty() || !SharedSpace::create(file, error)) {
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
                run(link);
            else
                state.SkipWithError("cannot reach the host");
            link.close();
            host.stop();
            serving.join();
        }
    }
    SharedSpace::remove(file, error);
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
    withServedSpace(state, [&state](Link& link) { exchangesOfFortyReads(state, link); });
}
BENCHMARK(NetworkLinkExchangeOfFortyReads);

// Target: no round trip, and about what forty reads cost.
static void NetworkLinkExchangeOfFortyWrites(benchmark::State& state)
{
    withServedSpace(state, [&state](simlink::NetworkLink& link) {
        exchangesOfFortyWrites(state, link, &link);
    });
}
BENCHMARK(NetworkLinkExchangeOfFortyWrites);

// Target: a few milliseconds at most for any request a host accepts,
// however its writes lie: about as long as the same number side by side.
static void SharedSpaceLargestRequest(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const auto step = static_cast<std::uint32_t>(state.range(1));
    const bool reads = state.range(2) != 0;
    benchsupport::withScratchSpace(state, "largest", [&](Link& link) {
        exchangesOfOneByteWrites(state, static_cast<SharedSpace&>(link), count, step, reads);
    });
}
// The largest request of one-byte writes (19659 of 10 bytes each in 196608)
// side by side and at every third byte; fewer at every third byte; and
// half as many, each with a read of the byte before it.
BENCHMARK(SharedSpaceLargestRequest)
    ->Args({19659, 1, 0})
    ->Args({19659, 3, 0})
    ->Args({10000, 3, 0})
    ->Args({9700, 3, 1})
    ->Unit(benchmark::kMillisecond);

static void SharedSpaceServerPass(benchmark::State& state)
{
    benchsupport::withScratchSpace(state, "pass",
                                   [&state](Link& link) { serverPasses(state, link, nullptr); });
}
BENCHMARK(SharedSpaceServerPass);

// Target: one round trip a pass at most, however many calls it makes.
static void NetworkLinkServerPass(benchmark::State& state)
{
    withServedSpace(state,
                    [&state](simlink::NetworkLink& link) { serverPasses(state, link, &link); });
}
BENCHMARK(NetworkLinkServerPass);
