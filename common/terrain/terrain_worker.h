#pragma once
// The terrain worker: one run loads the tiles within 400 NM of the aircraft,
// colours a 150 x 150 picture by terrain height relative to the aircraft,
// gives every picture cell a clearance floor from its distance to the nearest
// airport, and checks a straight-line prediction of the aircraft's altitude
// against those floors for the terrain-ahead caution and warning.
//
// fmgs-server and nd-display run the same worker: each fills a TEGPWS from
// its own state, keeps its own TerrainWorkerState, and says where a run
// publishes (TerrainTarget). ExecuteTerrainRun and PublishTerrain are plain
// functions, so a run can also be made synchronously.

#include "common/terrain/tile_store.h"
#include "platform/scene/image.h"
#include "platform/scene/objects.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The worker threads (platform/work workers.h), not included here: that
// header brings in Qt's object macros, which this header must not spread.
namespace work {
class Run;
class Workers;
} // namespace work

namespace terrain {

// Picture cells on a side; the aircraft is at cell (75, 75).
inline constexpr int PictureSize = 150;
// The floor (ft) of a cell that can never raise an alert: within 2 NM of the
// nearest airport, no data, or no loaded tile.
inline constexpr long double NoFloor = -9999;
// Tiles whose centre lies farther (NM) are freed, nearer ones loaded.
inline constexpr long double TileReachNm = 400;
// Tiles centred farther north than this (degrees) are never loaded.
inline constexpr long double NorthmostTileCentre = 85;
// ND modes the worker tells apart.
inline constexpr std::int32_t NdModeArc = 4;
inline constexpr std::int32_t NdModePlan = 5;
// The ND ranges (NM) a run is started for; at any other range (0 before the
// first selection) the alert windows would divide by zero.
inline constexpr std::array<std::int32_t, 6> TerrainRanges{10, 20, 40, 80, 160, 320};
bool isTerrainRange(std::int32_t rangeNm);

// The inputs of one run, copied from the program's state when it starts.
struct TEGPWS
{
    long double Lat = 0;        // aircraft latitude, degrees north
    long double Lon = 0;        // aircraft longitude, degrees east
    long double Alt = 0;        // aircraft altitude, ft
    long double PicHeading = 0; // degrees the picture is turned: the heading, 0 in PLAN
    long double Variation = 0;  // magnetic variation, degrees east
    bool RoseMode = true;       // false in ARC (PLAN counts as rose)
    bool ShowTerrain = false;   // the picture is handed over only when set
    std::int32_t RangeNm = 0;   // ND range, NM
    std::string AppFolder;      // program folder, ending with the separator
    long double Vs = 0;         // vertical speed, ft/min
    long double Gs = 0;         // ground speed, kt
    long double AptLon = 0;     // nearest airport, degrees
    long double AptLat = 0;
    long double Hdg = 0; // aircraft heading, degrees, in every mode
};

// Picture colours, opaque 0xAARRGGBB.
inline constexpr std::uint32_t TerrainNoData = scene::Image::opaque(0, 0, 255);
inline constexpr std::uint32_t TerrainRed = scene::Image::opaque(255, 0, 0);
inline constexpr std::uint32_t TerrainAmber = scene::Image::opaque(218, 165, 32);
inline constexpr std::uint32_t TerrainYellow = scene::Image::opaque(255, 215, 0);
inline constexpr std::uint32_t TerrainGreen = scene::Image::opaque(0, 128, 0);
inline constexpr std::uint32_t TerrainLightGreen = scene::Image::opaque(124, 252, 0);
inline constexpr std::uint32_t TerrainBlack = scene::Image::opaque(0, 0, 0);

// The colour of a sample (metres) seen from `altitudeFt`: blue for `noData`,
// else by the height in ft above or below the aircraft (red from 2000 ft
// above, amber from 1000, yellow from 500 below, green from 1000 below,
// light green from 2000 below, black lower).
std::uint32_t TerrainColor(std::int32_t elevationM, std::int32_t noData, long double altitudeFt);

// The clearance floor (ft) of a sample (metres) at (lat, lon), by the
// distance d (NM) to the airport: NoFloor within 2 NM, then the elevation
// plus 80 d up to 5 NM, 400 up to 12 NM, 100 d - 800 up to 15 NM, 700 beyond.
long double TerrainClearanceFloor(long double elevationM, long double lat, long double lon,
                                  long double aptLat, long double aptLon);

// Per-cell values of the picture, indexed [x][y]: x the column from the
// left (west), y the row from the top (north).
template <class T> class TerrainGrid
{
public:
    explicit TerrainGrid(T fill = T{})
        : cells_(std::size_t(PictureSize) * std::size_t(PictureSize), fill)
    {
    }
    T& at(int x, int y) { return cells_[index(x, y)]; }
    const T& at(int x, int y) const { return cells_[index(x, y)]; }

private:
    static std::size_t index(int x, int y) { return std::size_t(x) * PictureSize + std::size_t(y); }
    std::vector<T> cells_;
};

// The alert windows at a range (NM) and ground speed (kt): columns 0..w and
// 76..76+w, rows 0..nW (warning) and 0..nC (caution) looked at row by row;
// from 20 NM up also columns 2..mW and 2..mC, rows 0..20 and 51..70, looked
// at column by column. `climb` is the altitude change per step (ft).
struct AlertWindows
{
    std::int32_t w = 0, nW = 0, nC = 0, mW = 0, mC = 0;
    long double climb = 0;
};
AlertWindows alertWindows(std::int32_t rangeNm, long double gsKt, long double vsFtMin);

struct TerrainAlerts
{
    bool warning = false;
    bool caution = false;
};
// The caution and warning from the floors: a cell raises one when its floor
// reaches the predicted altitude `altFt` + step x climb of its step (its row,
// or its column in the wide windows). Both can be set.
TerrainAlerts EvaluateTerrainAlerts(const TerrainGrid<long double>& floors, long double altFt,
                                    std::int32_t rangeNm, const AlertWindows& windows);

// What a program keeps for its terrain worker from one run to the next;
// only the run in progress touches it.
struct TerrainWorkerState
{
    // Every grid empty and every flag false at start (tile_store.h).
    TerrainTileSlots TerrainTiles = TerrainTileSlots(TerrainTileCount);
    TerrainTileFlags TerrainTileLoaded = TerrainTileFlags(TerrainTileCount, false);
    // Reads the tiles of the runs' program folder; made by the first run.
    std::unique_ptr<TileLoader> loader;
};

// The tile pass: frees the tiles centred more than 400 NM from the aircraft
// (or north of 85 degrees) and loads the others that are not loaded yet. A
// tile that cannot be read stays unloaded; the pass goes on.
void loadTilesInReach(const TEGPWS& fields, TerrainWorkerState& state);

// What a run hands over.
struct TerrainPicture
{
    scene::Image TerrainWorkBitmap{PictureSize, PictureSize, TerrainBlack};
    bool EgpwsWarning = false;
    bool EgpwsCaution = false;
    bool EgpwsTooLow = false; // never set
};

// The picture's cell positions. Rose: a north-up square of RangeNm on a side
// centred on the aircraft. ARC: the same pass on a frame of 2 x RangeNm.
struct PictureFrame
{
    long double top = 0;  // latitude of row 0
    long double left = 0; // longitude of column 0
};
PictureFrame pictureFrame(const TEGPWS& fields);

// The cells' positions (row y at latitude top - (top - Lat) x y / 75, column
// x at longitude left + (Lon - left) x x / 75) and their distances to the
// airport. A latitude depends only on the row and a longitude only on the
// column, so the sines and cosines are worked out once per row and column;
// each distance is still GreatCircleDistance's, bit for bit.
class PictureCells
{
public:
    PictureCells(const PictureFrame& frame, const TEGPWS& fields);
    long double lat(int y) const { return lat_[std::size_t(y)]; }
    long double lon(int x) const { return lon_[std::size_t(x)]; }
    long double toAirportNm(int x, int y) const;

private:
    std::array<long double, PictureSize> lat_{}, lon_{}, rowSin_{}, rowCos_{}, columnCos_{};
};

// One run: the tile pass, the cells (each starts black without a floor, so a
// cell that no loaded tile covers never alerts), the picture and the alerts
// (only at one of the ND ranges, in rose geometry, above 100 kt and with the
// picture turned by the heading). Between its parts it ends with work::Stopped when `worker` is
// asked to stop.
TerrainPicture ExecuteTerrainRun(const TEGPWS& fields, TerrainWorkerState& state,
                                 const work::Run* worker = nullptr);

// Where a run's results go, found on the window thread when it publishes.
struct TerrainTarget
{
    scene::Image* TerrainBitmap = nullptr; // null: no picture handed over
    scene::Plane* GLPlane11 = nullptr;     // null: no picture shown
    std::int32_t NdMode = 0;               // the ND mode now, not the run's
    bool* TerrainWarning = nullptr;
    bool* TerrainCaution = nullptr;
    bool* TooLowTerrain = nullptr;
    // The PLAN aircraft symbol (`AvionPlan`, placed in the display plane: x
    // right, y up); in PLAN the picture lies under it. Null: at the centre.
    const scene::Node* PlanAircraft = nullptr;
};

// The publish, on the window thread: with ShowTerrain the picture is copied
// into TerrainBitmap and becomes the plane's texture, turned by PicHeading,
// 8 x 8 units 2 below the centre in ARC, 4 x 4 under the PLAN aircraft
// symbol in PLAN and 4 x 4 at the centre otherwise, there clipped to the
// compass ring (the cells outside the inscribed circle black); then the
// three flags are written.
void PublishTerrain(const TEGPWS& fields, const TerrainPicture& picture,
                    const TerrainTarget& target);

// Starts a run on `workers` unless `done` is clear (a run is under way) or
// the range is not an ND range; returns whether it started. The run clears
// `done`, publishes into `target()` through the window thread and sets
// `done` again. `state` and `done` must outlive the runs (the owner stops
// `workers` before freeing them).
bool StartTerrainRun(work::Workers& workers, std::atomic<bool>& done, const TEGPWS& fields,
                     TerrainWorkerState& state, std::function<TerrainTarget()> target);

} // namespace terrain
