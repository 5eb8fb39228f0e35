#pragma once
// A private offset space for one benchmark: made in the temp folder (TMPDIR
// when set), opened, handed to `run`, then closed and removed. A space that
// cannot be had skips the benchmark with the reason.

#include "platform/simlink/shared_space.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace benchsupport {

// A file named for `name` and this process in the temp folder; empty, with
// `error` saying why, when there is no such folder.
inline std::filesystem::path scratchFile(const std::string& name, std::string& error)
{
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temp folder: " + ec.message();
        return {};
    }
    return folder / ("a320-bench-" + name + "." + std::to_string(::getpid()));
}

template <typename Run>
void withScratchSpace(benchmark::State& state, const std::string& name, Run run)
{
    std::string error;
    const auto file = scratchFile(name, error);
    if (file.empty() || !simlink::SharedSpace::create(file, error)) {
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
