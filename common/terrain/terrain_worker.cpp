#include "common/terrain/terrain_worker.h"

#include "common/geo/geodesy.h"
#include "common/terrain/terrain_plane.h"
#include "platform/text/numbers.h"
#include "platform/work/workers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace terrain {

namespace {

constexpr long double FeetPerMetre = 3.2808399L;
// NM per radian.
constexpr long double NmPerRadian = 3437.7467707849L;
// Columns of the second narrow window.
constexpr int CentreColumn = 76;
// Rows of the wide windows.
constexpr int NearRowsEnd = 20;
constexpr int FarRowsBegin = 51;
constexpr int FarRowsEnd = 70;

void throwIfStopped(const work::Run* worker)
{
    if (worker && worker->stopRequested()) throw work::Stopped();
}

// The floor of a sample (metres) at `d` NM from the airport.
long double floorAt(long double elevationM, long double d);

// Tile rows of the whole scheme (north edge 90 - 2n) and tile columns (west
// edge -180 + 4m).
constexpr int SchemeRows = int(TerrainTileDims[1] * TerrainTileDims[3]);
constexpr int SchemeColumns = int(TerrainTileDims[0] * TerrainTileDims[2]);

// The lookup of every cell in the loaded tiles, as elevationAt() makes it
// (of the tiles covering the cell, edges included, the highest slot gives
// the sample, at sampleTile()'s row and column), with what depends only on
// the cell's row or column found once: the tile rows and columns that cover
// it, and the sample row or column for the grid size last met there.
class CellLookup
{
public:
    explicit CellLookup(const PictureCells& cells)
    {
        for (int i = 0; i < PictureSize; ++i) {
            rows_[std::size_t(i)] = along(cells.lat(i), true);
            columns_[std::size_t(i)] = along(cells.lon(i), false);
        }
    }

    // The sample of cell (x, y), nullopt where no loaded tile covers it.
    std::optional<std::int16_t> sample(const TerrainWorkerState& state, int x, int y,
                                       const PictureCells& cells)
    {
        Line& row = rows_[std::size_t(y)];
        Line& column = columns_[std::size_t(x)];
        std::size_t best = 0;
        int bestRow = -1, bestColumn = -1;
        for (int a = 0; a < row.count; ++a) {
            for (int b = 0; b < column.count; ++b) {
                const int n = row.at[a].index, m = column.at[b].index;
                const std::size_t slot = terrainTileIndex(
                    std::size_t(m) / TerrainTileDims[2], std::size_t(n) / TerrainTileDims[3],
                    std::size_t(m) % TerrainTileDims[2], std::size_t(n) % TerrainTileDims[3]);
                if (state.TerrainTileLoaded[slot] && (bestRow < 0 || slot > best)) {
                    best = slot;
                    bestRow = a;
                    bestColumn = b;
                }
            }
        }
        if (bestRow < 0) return std::nullopt;
        const TTileData& grid = state.TerrainTiles[best];
        if (grid.empty()) return 0;
        const std::int64_t r =
            row.at[bestRow].sampleIndex(std::int64_t(grid.size()), cells.lat(y), +1);
        const auto& samples = grid[std::size_t(r)];
        if (samples.empty()) return 0;
        const std::int64_t c =
            column.at[bestColumn].sampleIndex(std::int64_t(samples.size()), cells.lon(x), -1);
        return samples[std::size_t(c)];
    }

private:
    struct Candidate
    {
        int index = 0;          // tile row n or column m of the scheme
        long double edge = 0;   // its north or west edge, degrees
        long double span = 0;   // 2 or 4 degrees
        std::int64_t size = -1; // grid size of the cached sample index
        std::int64_t cached = 0;

        // sampleTile()'s row (north edge, sign +1) or column (west edge, -1).
        std::int64_t sampleIndex(std::int64_t n, long double at, int sign)
        {
            if (n != size) {
                size = n;
                const long double offset = sign > 0 ? edge - at : at - edge;
                cached = std::min(std::max(text::roundHalfEven(n * offset / span), std::int64_t(0)),
                                  n - 1);
            }
            return cached;
        }
    };
    struct Line
    {
        Candidate at[3];
        int count = 0;
    };
    // The tile rows (by latitude) or tile columns covering `v`, edges included.
    static Line along(long double v, bool byLatitude)
    {
        Line line;
        const long double low = byLatitude ? -60 : -180, high = byLatitude ? 90 : 180;
        if (!(v >= low && v <= high)) return line;
        const long double span = byLatitude ? 2 : 4;
        const int count = byLatitude ? SchemeRows : SchemeColumns;
        const auto guess = std::int64_t(std::floor(byLatitude ? (90 - v) / 2 : (v + 180) / 4));
        for (auto k = guess - 1; k <= guess + 1; ++k) {
            if (k < 0 || k >= count) continue;
            // Tile row k spans 90 - 2k - 2 .. 90 - 2k, tile column k -180 + 4k .. -180 + 4k + 4.
            const long double from = byLatitude ? 90 - 2 * k - 2 : -180 + 4 * k;
            const long double to = from + span;
            if (from <= v && v <= to) {
                Candidate& c = line.at[line.count++];
                c.index = int(k);
                c.edge = byLatitude ? to : from;
                c.span = span;
            }
        }
        return line;
    }

    std::array<Line, PictureSize> rows_{}, columns_{};
};

} // namespace

bool isTerrainRange(std::int32_t rangeNm)
{
    return std::find(TerrainRanges.begin(), TerrainRanges.end(), rangeNm) != TerrainRanges.end();
}

std::uint32_t TerrainColor(std::int32_t elevationM, std::int32_t noData, long double altitudeFt)
{
    if (elevationM == noData) return TerrainNoData;
    const long double e = elevationM * FeetPerMetre;
    const long double a = altitudeFt;
    if (e >= a + 2000) return TerrainRed;
    if (e >= a + 1000) return TerrainAmber;
    if (e >= a - 500) return TerrainYellow;
    if (e >= a - 1000) return TerrainGreen;
    if (e >= a - 2000) return TerrainLightGreen;
    return TerrainBlack;
}

long double TerrainClearanceFloor(long double elevationM, long double lat, long double lon,
                                  long double aptLat, long double aptLon)
{
    return floorAt(elevationM, geo::GreatCircleDistance(lat, lon, aptLat, aptLon));
}

namespace {

long double floorAt(long double elevationM, long double d)
{
    const long double e = elevationM * FeetPerMetre;
    if (d <= 2) return NoFloor;
    if (d <= 5) return e + 80 * d;
    if (d <= 12) return e + 400;
    if (d <= 15) return e + 100 * d - 800;
    return e + 700;
}

} // namespace

AlertWindows alertWindows(std::int32_t rangeNm, long double gsKt, long double vsFtMin)
{
    const long double r = rangeNm;
    AlertWindows a;
    a.climb = vsFtMin * 30 * r / (50 * gsKt);
    a.w = text::roundHalfEven32(30 / r);
    a.nW = std::min(text::roundHalfEven32(50 * gsKt / (60 * r)), 50);
    a.nC = std::min(text::roundHalfEven32(50 * gsKt / (30 * r)), 50);
    a.mW = std::min(text::roundHalfEven32(75 * gsKt / (60 * r)), 75);
    a.mC = std::min(text::roundHalfEven32(75 * gsKt / (30 * r)), 75);
    return a;
}

TerrainAlerts EvaluateTerrainAlerts(const TerrainGrid<long double>& floors, long double altFt,
                                    std::int32_t rangeNm, const AlertWindows& windows)
{
    // Windows are held inside the picture whatever the inputs.
    const auto last = [](std::int64_t v) {
        return int(std::min<std::int64_t>(v, PictureSize - 1));
    };
    const auto reaches = [&](int x, int y, int step) {
        const long double floor = floors.at(x, y);
        return floor != NoFloor && floor >= altFt + step * windows.climb;
    };
    // Row windows: the step is the row.
    const auto byRow = [&](int x0, int x1, int y1) {
        for (int x = std::max(x0, 0); x <= last(x1); ++x)
            for (int y = 0; y <= last(y1); ++y)
                if (reaches(x, y, y)) return true;
        return false;
    };
    // Column windows: the step is the column.
    const auto byColumn = [&](int x1, int y0, int y1) {
        for (int x = 2; x <= last(x1); ++x)
            for (int y = y0; y <= last(y1); ++y)
                if (reaches(x, y, x)) return true;
        return false;
    };
    const std::int32_t w = std::max(windows.w, 0);
    TerrainAlerts a;
    a.warning = byRow(0, w, windows.nW);
    if (!a.warning) a.warning = byRow(CentreColumn, CentreColumn + std::int64_t(w), windows.nW);
    if (!a.warning) a.caution = byRow(0, w, windows.nC);
    if (!a.warning && !a.caution)
        a.caution = byRow(CentreColumn, CentreColumn + std::int64_t(w), windows.nC);
    if (rangeNm >= 20) {
        if (byColumn(windows.mW, 0, NearRowsEnd)) a.warning = true;
        if (!a.warning && byColumn(windows.mW, FarRowsBegin, FarRowsEnd)) a.warning = true;
        if (!a.warning && byColumn(windows.mC, 0, NearRowsEnd)) a.caution = true;
        if (!a.warning && !a.caution && byColumn(windows.mC, FarRowsBegin, FarRowsEnd))
            a.caution = true;
    }
    return a;
}

void loadTilesInReach(const TEGPWS& fields, TerrainWorkerState& state)
{
    if (!state.loader || state.loader->programFolder() != std::filesystem::path(fields.AppFolder))
        state.loader = std::make_unique<TileLoader>(fields.AppFolder);
    const bool placed = std::isfinite(fields.Lat) && std::isfinite(fields.Lon);
    for (std::size_t slot = 0; slot < TerrainTileCount; ++slot) {
        const TileAddress at = tileAt(slot);
        const long double centreLat = at.northDeg() - 1;
        const long double centreLon = at.westDeg() + 2;
        // A tile whose latitude alone lies beyond the reach (with a margin for
        // rounding) is out of it without working out its distance. An
        // aircraft without a position has no tiles in reach.
        const bool out =
            !placed || std::abs(centreLat - fields.Lat) * 60 > TileReachNm + 1 ||
            geo::GreatCircleDistance(fields.Lat, fields.Lon, centreLat, centreLon) > TileReachNm;
        if (out || centreLat > NorthmostTileCentre) {
            if (state.TerrainTileLoaded[slot])
                unloadTile(state.TerrainTiles, state.TerrainTileLoaded, at);
        } else if (!state.TerrainTileLoaded[slot]) {
            state.loader->load(state.TerrainTiles, state.TerrainTileLoaded, at);
        }
    }
}

PictureCells::PictureCells(const PictureFrame& frame, const TEGPWS& f)
{
    constexpr int half = PictureSize / 2;
    const long double p2 = geo::degToRad(f.AptLat);
    const long double sinP2 = std::sin(p2), cosP2 = std::cos(p2);
    for (std::size_t i = 0; i < std::size_t(PictureSize); ++i) {
        lat_[i] = frame.top - (frame.top - f.Lat) * int(i) / half;
        lon_[i] = frame.left + (f.Lon - frame.left) * int(i) / half;
        const long double p1 = geo::degToRad(lat_[i]);
        rowSin_[i] = std::sin(p1) * sinP2;
        rowCos_[i] = std::cos(p1) * cosP2;
        columnCos_[i] = std::cos(geo::degToRad(lon_[i]) - geo::degToRad(f.AptLon));
    }
}

long double PictureCells::toAirportNm(int x, int y) const
{
    // GreatCircleDistance's own operations, in its order.
    const long double c =
        rowSin_[std::size_t(y)] + rowCos_[std::size_t(y)] * columnCos_[std::size_t(x)];
    const long double d = geo::EarthRadiusNm * std::atan2(std::sqrt(1 - c * c), c);
    return std::isnan(d) ? 0 : d;
}

PictureFrame pictureFrame(const TEGPWS& fields)
{
    PictureFrame f;
    if (fields.RoseMode) {
        const long double half = fields.RangeNm / 2.0L;
        f.top = geo::DestinationPoint(fields.Lat, fields.Lon, 0, half, fields.Variation).lat;
        f.left = geo::DestinationPoint(fields.Lat, fields.Lon, -90, half, fields.Variation).lon;
    } else {
        const long double d = geo::radToDeg(std::atan(fields.RangeNm / NmPerRadian));
        f.top = fields.Lat + d;
        f.left = fields.Lon - d / std::cos(geo::degToRad(fields.Lat));
    }
    return f;
}

TerrainPicture ExecuteTerrainRun(const TEGPWS& fields, TerrainWorkerState& state,
                                 const work::Run* worker)
{
    TerrainPicture picture;
    loadTilesInReach(fields, state);
    throwIfStopped(worker);

    // Every cell starts black without a floor; the covered ones get theirs.
    TerrainGrid<std::uint32_t> colours(TerrainBlack);
    TerrainGrid<long double> floors(NoFloor);
    const PictureFrame frame = pictureFrame(fields);
    const PictureCells cells(frame, fields);
    auto lookup = std::make_unique<CellLookup>(cells);
    for (int x = 0; x < PictureSize; ++x) {
        for (int y = 0; y < PictureSize; ++y) {
            const auto sample = lookup->sample(state, x, y, cells);
            if (!sample) continue;
            colours.at(x, y) = TerrainColor(*sample, NoElevation, fields.Alt);
            if (*sample != NoElevation) floors.at(x, y) = floorAt(*sample, cells.toAirportNm(x, y));
        }
    }
    throwIfStopped(worker);

    for (int x = 0; x < PictureSize; ++x)
        for (int y = 0; y < PictureSize; ++y)
            picture.TerrainWorkBitmap.setPixel(x, y, colours.at(x, y));

    if (std::abs(fields.PicHeading - fields.Hdg) < 1 && fields.Gs > 100 && fields.RoseMode &&
        isTerrainRange(fields.RangeNm)) {
        const TerrainAlerts alerts = EvaluateTerrainAlerts(
            floors, fields.Alt, fields.RangeNm, alertWindows(fields.RangeNm, fields.Gs, fields.Vs));
        picture.EgpwsWarning = alerts.warning;
        picture.EgpwsCaution = alerts.caution;
    }
    return picture;
}

namespace {

// Blackens the cells outside the circle the picture's square is drawn around:
// on the rose that circle is the compass ring.
void clipToRing(scene::Image& image)
{
    constexpr long double centre = (PictureSize - 1) / 2.0L;
    constexpr long double radius = PictureSize / 2.0L;
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x)
            if (std::hypot(x - centre, y - centre) > radius) image.setPixel(x, y, TerrainBlack);
}

} // namespace

void placeTerrainPlane(scene::Plane& plane, std::int32_t ndMode, const scene::Node* planAircraft)
{
    const bool arc = ndMode == NdModeArc;
    // The map is centred on the plan point in PLAN, the picture on the
    // aircraft: it goes where the aircraft symbol stands, in the display
    // plane (x right, y up; the plane's parent has z to the viewer's left).
    const scene::Vec3f under =
        ndMode == NdModePlan && planAircraft ? planAircraft->position.get() : scene::Vec3f{0, 0, 0};
    plane.position.y = arc ? -2.0f : under.y;
    plane.position.z = -under.x;
    plane.width = plane.height = arc ? 8.0f : 4.0f;
}

void PublishTerrain(const TEGPWS& fields, const TerrainPicture& picture,
                    const TerrainTarget& target)
{
    if (fields.ShowTerrain && target.TerrainBitmap) {
        *target.TerrainBitmap = picture.TerrainWorkBitmap;
        const bool arc = target.NdMode == NdModeArc;
        const bool plan = target.NdMode == NdModePlan;
        if (!arc && !plan) clipToRing(*target.TerrainBitmap);
        if (scene::Plane* plane = target.GLPlane11) {
            // A new image each time: the texture is shared with the renderer,
            // which redraws when it changes.
            plane->material.texture = std::make_shared<const scene::Image>(*target.TerrainBitmap);
            plane->material.textureEnabled = true;
            plane->setRollAngle(static_cast<float>(fields.PicHeading));
            placeTerrainPlane(*plane, target.NdMode, target.PlanAircraft);
            plane->visible = true;
        }
    }
    if (target.TerrainWarning) *target.TerrainWarning = picture.EgpwsWarning;
    if (target.TerrainCaution) *target.TerrainCaution = picture.EgpwsCaution;
    if (target.TooLowTerrain) *target.TooLowTerrain = picture.EgpwsTooLow;
}

bool StartTerrainRun(work::Workers& workers, std::atomic<bool>& done, const TEGPWS& fields,
                     TerrainWorkerState& state, std::function<TerrainTarget()> target)
{
    if (!done || !isTerrainRange(fields.RangeNm)) return false;
    TerrainWorkerState* s = &state;
    workers.start(
        [fields, s, target = std::move(target)](work::Run& run) {
            const TerrainPicture picture = ExecuteTerrainRun(fields, *s, &run);
            run.synchronize([&] { PublishTerrain(fields, picture, target()); });
        },
        done);
    return true;
}

} // namespace terrain
