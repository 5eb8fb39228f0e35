// The number and entry parsers on any text: each throwing parser agrees with
// its trying twin; a number written in the general form reads back, and
// writes again the same; the MCDU's place entries over the sample navigation
// files and the host:port of the simulator link take any text.

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "platform/simlink/network_link.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "server/navdb/database.h"
#include "server/navdb/place_entry.h"
#include "server/navdb/position_text.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

template <typename T, typename Parse> std::optional<T> thrown(Parse parse)
{
    try {
        return parse();
    } catch (const text::ConversionError&) {
        return std::nullopt;
    }
}

void numbers(std::string_view t)
{
    for (char separator : {'.', ','}) {
        const auto f = thrown<long double>([&] { return text::parseFloat(t, separator); });
        const auto tf = text::tryParseFloat(t, separator);
        FUZZ_CHECK(f.has_value() == tf.has_value());
        if (!f || std::isnan(*f)) continue;
        FUZZ_CHECK(*f == *tf);
        const std::string written = text::formatFloat(*f, separator);
        if (!std::isfinite(*f)) continue;
        const auto again = text::tryParseFloat(written, separator);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(text::formatFloat(*again, separator) == written);
        (void)text::formatTruncated(*f, int(t.size() % 20) - 2, separator);
    }
    const auto i = thrown<std::int32_t>([&] { return text::parseInt(t); });
    const auto ti = text::tryParseInt(t);
    FUZZ_CHECK(i == ti);
    if (i) FUZZ_CHECK(text::parseInt(text::formatInt(*i)) == *i);
    const auto b = thrown<bool>([&] { return text::parseBool(t); });
    FUZZ_CHECK(b == text::tryParseBool(t));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    static navdb::Database database{A320_SOURCE_DIR "/data/sample/navdata"};
    const std::string_view t = fuzz::Input(data, std::min<std::size_t>(size, 256)).rest();
    numbers(t);

    const auto entry = navdb::ParseLatLonEntry(t);
    if (entry.found) (void)navdb::FormatPosition(entry.lat, entry.lon);
    const std::vector<plan::TFPLN> noPilotWaypoints;
    try {
        (void)navdb::ParsePbdEntry(t, database.navaids, 49, 2.5, noPilotWaypoints, -1);
        (void)navdb::ParsePbxEntry(t, database.navaids, 49, 2.5, noPilotWaypoints, -1);
    } catch (const text::ConversionError&) {
    }
    (void)simlink::parseHostPort(t, "localhost");
    return 0;
}
