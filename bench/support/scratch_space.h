#pragma once
// A private offset space for one benchmark: made under /tmp, opened, handed
// to `run`, then closed and removed. A space that cannot be had skips the
// benchmark with the reason.

#include "platform/simlink/shared_space.h"

#include <benchmark/benchmark.h>
#include <string>
#include <unistd.h>

namespace benchsupport {

template <typename Run>
void withScratchSpace(benchmark::State& state, const std::string& name, Run run)
{
    const std::string file = "/tmp/a320-bench-" + name + "." + std::to_string(::getpid());
    std::string error;
    if (!simlink::SharedSpace::create(file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        simlink::SharedSpace link(file);
        if (!link.open()) {
            state.SkipWithError("cannot open the space");
        } else {
            run(link);
            link.close();
        }
    }
    simlink::SharedSpace::remove(file, error);
}

} // namespace benchsupport
