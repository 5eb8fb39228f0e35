// The procedure editor's read, write and read again of any SID, STAR and
// approach file. A written file reads back to records that write the same
// bytes, and those bytes read back to the same records. A position that cannot be worked out is
// NaN, so NaN counts as equal to NaN here.

#include "fuzz/check.h"
#include "fuzz/procedure_texts.h"
#include "fuzz/quiet_log.h"

#include <cmath>
#include <limits>

namespace {

void markNaN(std::vector<procedures::TSIDPoints>& points)
{
    for (auto& p : points)
        for (long double* v : {&p.Lat, &p.Lon, &p.CalcLat, &p.CalcLon, &p.Radial, &p.CourseBefore,
                               &p.Distance, &p.HoldLeg, &p.HoldInbound})
            if (std::isnan(*v)) *v = std::numeric_limits<long double>::lowest();
}

template <typename Route> void markNaN(std::vector<Route>& routes)
{
    for (Route& r : routes) {
        markNaN(r.Points);
        if constexpr (requires { r.Trans; }) {
            for (auto& t : r.Trans)
                markNaN(t.Points);
        } else {
            for (auto& v : r.Vias)
                markNaN(v.Points);
        }
    }
}

template <typename Route, typename Parse, typename Write>
void roundTrip(const std::vector<std::string>& lines, Parse parse, Write write)
{
    std::vector<Route> first;
    const auto written = fuzz::readAndWrite(lines, parse, write, first);
    if (!written) return;
    std::vector<Route> second;
    FUZZ_CHECK(!parse(fuzz::linesOf(*written), fuzz::sampleAirport(), second));
    const procedures::FileText again = write(second);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.bytes == *written);
    std::vector<Route> third;
    FUZZ_CHECK(!parse(fuzz::linesOf(again.bytes), fuzz::sampleAirport(), third));
    markNaN(second);
    markNaN(third);
    FUZZ_CHECK(second == third);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    const auto lines = fuzz::linesOf(fuzz::Input(data, size).rest());
    using namespace procedures;
    roundTrip<TSIDroute>(lines, parseSidLines, sidFileText);
    roundTrip<TSTARroute>(lines, parseStarLines, starFileText);
    roundTrip<TAPPR>(lines, parseApprLines, apprFileText);
    return 0;
}
