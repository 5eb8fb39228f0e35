// The configuration and layout files, each made of the whole input: a client's
// network.cfg read, rewritten and read again keeps host and port (and so does
// the server's port); throttle.cfg's record and the window layout files come
// back byte for byte; AIRCRAFT.cfg's lines take any text.

#include "clients/link/network_config.h"
#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "fuzz/scratch.h"
#include "platform/text/errors.h"
#include "platform/ui/window_layout.h"
#include "server/core/server_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    const std::string_view bytes = fuzz::Input(data, std::min<std::size_t>(size, 4096)).rest();
    const auto home = fuzz::scratchFolder() / "home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);

    fuzz::writeFile(home / "network.cfg", bytes);
    const clientlink::LinkSettings first = clientlink::readNetworkConfig(home);
    const clientlink::LinkSettings second = clientlink::readNetworkConfig(home);
    FUZZ_CHECK(first.host == second.host);
    FUZZ_CHECK(first.port == second.port);

    fuzz::writeFile(home / "network.cfg", bytes);
    const std::uint16_t port = core::readServerPort(home);
    FUZZ_CHECK(core::readServerPort(home) == port);

    if (bytes.size() >= core::ThrottleRecordSize) {
        std::array<std::uint8_t, core::ThrottleRecordSize> record{};
        std::copy_n(bytes.begin(), record.size(), record.begin());
        FUZZ_CHECK(core::encodeThrottleCalibration(core::decodeThrottleCalibration(record)) ==
                   record);
    }

    core::State state;
    std::vector<std::string> lines;
    for (std::string_view line : fuzz::pieces(bytes, '\n'))
        lines.emplace_back(line);
    core::readAircraftLines(lines, state, [](const std::string&) {});

    // A layout table of up to eight records; what was read is written back.
    const auto layout = home / "config.cfg";
    fuzz::writeFile(layout, bytes);
    std::vector<ui::WindowLayout> table(1 + bytes.size() % 8);
    const std::size_t read = ui::readLayoutFile(layout, table);
    ui::writeLayoutFile(layout, std::span(table).first(read));
    FUZZ_CHECK(readAll(layout) == bytes.substr(0, read * ui::kWindowLayoutSize));
    return 0;
}
