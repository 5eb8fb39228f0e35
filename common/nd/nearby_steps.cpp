// Steps 3 to 6 of a map run: the nearest airport on the slow run, the
// symbols of the EFIS filter and their places on the ND.
#include "common/nd/log.h"
#include "common/nd/map_run.h"
#include "common/nd/nearby_symbols.h"
#include "common/nd/run_projection.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace nd {

namespace {

// Each run fills NearbyNavaids with the symbols of the selected filter, and projection then turns
// that list into ND coordinates, so loading has to come before projecting. Both steps keep their
// last result in the state's Nearby record and reuse it while their inputs compare equal. The
// nearest airport is a separate search, made on slow runs only.
enum EfisFilter : std::int32_t {
    FilterWaypoints = 1,
    FilterNdbs = 2,
    FilterVors = 3,
    FilterAirports = 4,
};

// Logs the lines a reader skipped the first time it reads a version of the
// file; later runs over the same version stay quiet.
void reportSkipped(const NavFile& file, NavFile& reported, const char* fileName,
                   const SkippedLines& skipped)
{
    if (file == reported) return;
    reported = file;
    for (const SkippedLine& s : skipped)
        qCWarning(ndLog, "%s line %u skipped: %.*s", fileName, s.number + 1,
                  static_cast<int>(s.reason.size()), s.reason.data());
}

using ListReader = void (*)(const navdata::KeyedLines*, long double, long double,
                            std::vector<TlistNavaids>&, SkippedLines*);

void readList(MapRun& run, ListReader read, const NavFile& file, NavFile& reported,
              const char* fileName)
{
    MapWorkerState& s = run.state;
    MapWorkerState::NearbyKept& kept = s.Nearby;
    // The reader's address is part of the key because VORs and NDBs come from the same file: file
    // and position alone would hand one filter the other's list.
    const void* reader = reinterpret_cast<const void*>(read);
    // Positions are compared exactly, so any movement of the aircraft causes a new read.
    if (kept.reader == reader && kept.file == file && kept.lat == s.MapAircraftLat &&
        kept.lon == s.MapAircraftLon) {
        s.NearbyNavaids = kept.read;
        return;
    }
    SkippedLines skipped;
    read(file.get(), s.MapAircraftLat, s.MapAircraftLon, s.NearbyNavaids, &skipped);
    reportSkipped(file, reported, fileName, skipped);
    kept.reader = reader;
    kept.file = file;
    kept.lat = s.MapAircraftLat;
    kept.lon = s.MapAircraftLon;
    // Copied before the caller removes plan points, so a later hit starts from the full list and a
    // waypoint deleted from the plan gets its symbol back.
    kept.read = s.NearbyNavaids;
}

std::string_view withoutTrailingBlanks(std::string_view s)
{
    // For "AB  " the last non-blank is at 1, giving "AB"; an empty or all-blank ident gives an
    // empty view.
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// The same point to well under a tenth of a mile.
constexpr long double SamePlaceDeg = 0.001L;

bool isPlanPoint(const TlistNavaids& n, const std::vector<plan::TFPLN>& plan)
{
    const std::string_view ident = withoutTrailingBlanks(n.ident);
    return std::any_of(plan.begin(), plan.end(), [&](const plan::TFPLN& e) {
        // Both tests must hold: latitudes 48.1234 and 48.1238 differ by 0.0004 and match, while
        // 48.1250 is 0.0016 off and stays a separate point even under the same ident.
        return withoutTrailingBlanks(e.Ident) == ident && std::fabs(e.Lat - n.lat) < SamePlaceDeg &&
               std::fabs(e.Lon - n.lon) < SamePlaceDeg;
    });
}

// The plan draws its own points: the filter's symbol and label would draw
// them a second time.
void leaveOutPlanPoints(MapRun& run)
{
    MapWorkerState& s = run.state;
    std::erase_if(s.NearbyNavaids, [&](const TlistNavaids& n) {
        // The secondary plan counts only while it is being edited.
        return isPlanPoint(n, s.MapActivePlan) ||
               (run.fields.EditingSec && isPlanPoint(n, s.MapSecondaryPlan));
    });
}

} // namespace

void findNearestAirportOnSlowRun(MapRun& run)
{
    // Other runs leave MapNearestApt at the last slow run's result.
    if (run.fields.RunCounter != SlowRun) return;
    SkippedLines skipped;
    run.state.MapNearestApt = FindNearestAirport(run.files.airports.get(), run.state.MapAircraftLat,
                                                 run.state.MapAircraftLon, &skipped);
    reportSkipped(run.files.airports, run.state.FilesReported.airports, "airports.dat", skipped);
}

void loadNearbySymbols(MapRun& run)
{
    MapFilesReported& reported = run.state.FilesReported;
    switch (run.fields.Filter) {
    case FilterWaypoints:
        readList(run, LoadNearbyFixes, run.files.fixes, reported.fixes, "wpNavFIX.txt");
        leaveOutPlanPoints(run);
        break;
    case FilterNdbs:
        readList(run, LoadNearbyNdbs, run.files.navaids, reported.ndbs, "wpNavAID.txt");
        break;
    case FilterVors:
        readList(run, LoadNearbyVors, run.files.navaids, reported.vors, "wpNavAID.txt");
        break;
    case FilterAirports:
        readList(run, LoadNearbyAirports, run.files.airports, reported.airports, "airports.dat");
        break;
    default: // CSTR shows no symbols of its own
        run.state.NearbyNavaids.clear();
        break;
    }
}

void projectNearbySymbols(MapRun& run)
{
    MapWorkerState& s = run.state;
    MapWorkerState::NearbyKept& kept = s.Nearby;
    const NdProjector project = runProjector(run.fields, s);
    // The list is compared after plan points were removed, so a plan edit that changes it forces
    // new places even when the read was reused.
    if (!(kept.projector == project && kept.placed == s.NearbyNavaids)) {
        kept.x.clear();
        kept.y.clear();
        for (const TlistNavaids& n : s.NearbyNavaids) {
            const NdXY p = project({n.lat, n.lon});
            kept.x.push_back(p.x);
            kept.y.push_back(p.y);
        }
        kept.projector = project;
        kept.placed = s.NearbyNavaids;
    }
    // Appended in NearbyNavaids order without clearing, so an index fits both only if the arrays
    // were empty before.
    s.MapNavaidX.insert(s.MapNavaidX.end(), kept.x.begin(), kept.x.end());
    s.MapNavaidY.insert(s.MapNavaidY.end(), kept.y.begin(), kept.y.end());
}

} // namespace nd
