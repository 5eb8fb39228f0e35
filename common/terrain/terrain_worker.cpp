#include "common/terrain/terrain_worker.h"

#include "common/geo/geodesy.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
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
    const long double d = geo::GreatCircleDistance(lat, lon, aptLat, aptLon);
    const long double e = elevationM * FeetPerMetre;
    if (d <= 2) return NoFloor;
    if (d <= 5) return e + 80 * d;
    if (d <= 12) return e + 400;
    if (d <= 15) return e + 100 * d - 800;
    return e + 700;
}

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
    for (std::size_t slot = 0; slot < TerrainTileCount; ++slot) {
        const TileAddress at = tileAt(slot);
        const long double centreLat = at.northDeg() - 1;
        const long double centreLon = at.westDeg() + 2;
        const long double d =
            geo::GreatCircleDistance(fields.Lat, fields.Lon, centreLat, centreLon);
        if (d > TileReachNm || centreLat > NorthmostTileCentre) {
            if (state.TerrainTileLoaded[slot])
                unloadTile(state.TerrainTiles, state.TerrainTileLoaded, at);
        } else if (!state.TerrainTileLoaded[slot]) {
            state.loader->load(state.TerrainTiles, state.TerrainTileLoaded, at);
        }
    }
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
    constexpr int half = PictureSize / 2;
    for (int x = 0; x < PictureSize; ++x) {
        const long double lon = frame.left + (fields.Lon - frame.left) * x / half;
        for (int y = 0; y < PictureSize; ++y) {
            const long double lat = frame.top - (frame.top - fields.Lat) * y / half;
            const auto sample = elevationAt(state.TerrainTiles, state.TerrainTileLoaded, lat, lon);
            if (!sample) continue;
            colours.at(x, y) = TerrainColor(*sample, NoElevation, fields.Alt);
            if (*sample != NoElevation)
                floors.at(x, y) =
                    TerrainClearanceFloor(*sample, lat, lon, fields.AptLat, fields.AptLon);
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

void PublishTerrain(const TEGPWS& fields, const TerrainPicture& picture,
                    const TerrainTarget& target)
{
    if (fields.ShowTerrain && target.TerrainBitmap) {
        *target.TerrainBitmap = picture.TerrainWorkBitmap;
        if (scene::Plane* plane = target.GLPlane11) {
            // A new image each time: the texture is shared with the renderer,
            // which redraws when it changes.
            plane->material.texture = std::make_shared<const scene::Image>(*target.TerrainBitmap);
            plane->material.textureEnabled = true;
            plane->setRollAngle(static_cast<float>(fields.PicHeading));
            const bool arc = target.NdMode == NdModeArc;
            plane->position.y = arc ? -2.0f : 0.0f;
            plane->width = plane->height = arc ? 8.0f : 4.0f;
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
