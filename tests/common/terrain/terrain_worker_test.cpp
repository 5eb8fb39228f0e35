// The terrain worker run synchronously: the colour and floor bands, the
// alert windows, the tile pass over small fixture folders, the picture in
// both geometries and the publish onto a plane.

#include "common/geo/geodesy.h"
#include "common/terrain/terrain_worker.h"
#include "platform/scene/scene.h"
#include "tests/support/scratch_path.h"
#include "tests/support/terrain_tiles.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using namespace terrain;
using testsupport::writeFlatTile;

namespace {

constexpr long double Ft = 3.2808399L; // ft per metre

class Home
{
public:
    explicit Home(const std::string& name) : path(testsupport::scratchPath(name))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Home() { fs::remove_all(path); }
    std::string folder() const { return (path / "").string(); }
    fs::path path;
};

// Over the Alps' latitude, in NAV at 20 NM, heading north, fast and level.
TEGPWS cruise(const Home& home)
{
    TEGPWS f;
    f.Lat = 45;
    f.Lon = 6;
    f.Alt = 5000;
    f.RangeNm = 20;
    f.Gs = 240;
    f.AppFolder = home.folder();
    f.AptLat = -30; // far away: every cell has a floor
    f.AptLon = 100;
    return f;
}

TEST(TerrainBands, ColoursChangeAtTheirBoundaries)
{
    // 1,870 m is 6,135.17 ft; each altitude puts it right on a boundary or
    // just below it (all five boundaries in one binade, so exactly).
    const long double e = 1870 * Ft;
    struct Case
    {
        long double altitude;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {e - 2000, TerrainRed},        {e - 2000 + 1e-9L, TerrainAmber},
        {e - 1000, TerrainAmber},      {e - 1000 + 1e-9L, TerrainYellow},
        {e + 500, TerrainYellow},      {e + 500 + 1e-9L, TerrainGreen},
        {e + 1000, TerrainGreen},      {e + 1000 + 1e-9L, TerrainLightGreen},
        {e + 2000, TerrainLightGreen}, {e + 2000 + 1e-9L, TerrainBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainColor(1870, NoElevation, c.altitude), c.colour)
            << static_cast<double>(c.altitude - e);
    EXPECT_EQ(TerrainColor(-9999, -9999, 100000), TerrainNoData);
    EXPECT_EQ(TerrainColor(-9999, -9999, -100000), TerrainNoData);
}

TEST(TerrainBands, FloorsFollowTheDistanceToTheAirport)
{
    const long double e = 100 * Ft;
    struct Case
    {
        long double distanceNm;
        long double floor; // ft
    };
    const Case cases[] = {
        {0, NoFloor},          {1.999L, NoFloor}, {2.001L, e + 160.08L}, {3.5L, e + 280},
        {4.999L, e + 399.92L}, {5.001L, e + 400}, {8, e + 400},          {11.999L, e + 400},
        {12.001L, e + 400.1L}, {13.5L, e + 550},  {14.999L, e + 699.9L}, {15.001L, e + 700},
        {300, e + 700},
    };
    for (const Case& c : cases) {
        // Due north of the airport on the equator: 60 NM per degree.
        const long double lat = c.distanceNm / 60;
        ASSERT_NEAR(static_cast<double>(geo::GreatCircleDistance(lat, 10, 0, 10)),
                    static_cast<double>(c.distanceNm), 1e-9);
        EXPECT_NEAR(static_cast<double>(TerrainClearanceFloor(100, lat, 10, 0, 10)),
                    static_cast<double>(c.floor), 1e-6)
            << static_cast<double>(c.distanceNm);
    }
}

TEST(TerrainBands, CellDistancesAreTheGreatCircleDistances)
{
    struct Case
    {
        long double lat, lon, aptLat, aptLon;
        std::int32_t range;
        bool rose;
    };
    const Case cases[] = {{45.5L, 6, 45.36L, 5.33L, 40, true},
                          {-33.9L, 151.2L, -33.95L, 151.18L, 10, true},
                          {64, -22, 64.13L, -21.94L, 320, false},
                          {0, 179.9L, 0.5L, -179.9L, 80, true},
                          {12, 30, 12, 30, 20, true}};
    for (const Case& c : cases) {
        TEGPWS f;
        f.Lat = c.lat;
        f.Lon = c.lon;
        f.AptLat = c.aptLat;
        f.AptLon = c.aptLon;
        f.RangeNm = c.range;
        f.RoseMode = c.rose;
        const PictureCells cells(pictureFrame(f), f);
        for (int x = 0; x < PictureSize; x += 7)
            for (int y = 0; y < PictureSize; y += 3)
                ASSERT_EQ(cells.toAirportNm(x, y),
                          geo::GreatCircleDistance(cells.lat(y), cells.lon(x), c.aptLat, c.aptLon))
                    << static_cast<double>(c.lat) << " " << x << " " << y;
        EXPECT_EQ(cells.lat(75), f.Lat);
    }
}

TEST(TerrainAlertWindows, SizesFollowRangeAndGroundSpeed)
{
    struct Case
    {
        std::int32_t range;
        long double gs;
        AlertWindows expected;
    };
    const Case cases[] = {
        {20, 240, {2, 10, 20, 15, 30}}, {10, 120, {3, 10, 20, 15, 30}},
        {40, 240, {1, 5, 10, 8, 15}},   {80, 480, {0, 5, 10, 8, 15}},
        {320, 240, {0, 1, 1, 1, 2}},    {10, 900, {3, 50, 50, 75, 75}}, // held at 50 and 75
    };
    for (const Case& c : cases) {
        const AlertWindows a = alertWindows(c.range, c.gs, 0);
        EXPECT_EQ(a.w, c.expected.w) << c.range << " NM " << static_cast<double>(c.gs) << " kt";
        EXPECT_EQ(a.nW, c.expected.nW) << c.range;
        EXPECT_EQ(a.nC, c.expected.nC) << c.range;
        EXPECT_EQ(a.mW, c.expected.mW) << c.range;
        EXPECT_EQ(a.mC, c.expected.mC) << c.range;
        EXPECT_EQ(a.climb, 0);
    }
    // 1,000 ft/min at 20 NM and 240 kt: 30 x 20 / (50 x 240) of it per step.
    EXPECT_NEAR(static_cast<double>(alertWindows(20, 240, 1000).climb), 50, 1e-12);
}

// Floors on a grid where no cell has one, but for the cells given.
TerrainGrid<long double> floorsAt(std::vector<std::pair<int, int>> cells, long double floor)
{
    TerrainGrid<long double> g(NoFloor);
    for (const auto& [x, y] : cells)
        g.at(x, y) = floor;
    return g;
}

TEST(TerrainAlertWindows, EachWindowLooksAtItsOwnCellsAndSteps)
{
    const AlertWindows at20 = alertWindows(20, 240, 0); // w 2, nW 10, nC 20, mW 15, mC 30
    const AlertWindows at10 = alertWindows(10, 120, 0); // w 3, the wide windows skipped
    struct Case
    {
        const char* name;
        int x, y;
        std::int32_t range;
        AlertWindows windows;
        bool warning, caution;
    };
    const Case cases[] = {
        {"west column, row 10", 2, 10, 20, at20, true, false},
        {"centre column, row 10", 78, 10, 20, at20, true, false},
        {"west column, row 20: caution", 0, 20, 20, at20, false, true},
        {"centre column, row 20: caution", 76, 20, 20, at20, false, true},
        {"west column, row 21: nothing", 0, 21, 20, at20, false, false},
        {"one column past the centre ones", 79, 5, 20, at20, false, false},
        {"wide, near rows", 15, 20, 20, at20, true, false},
        {"wide, far rows", 9, 51, 20, at20, true, false},
        {"wide caution", 30, 70, 20, at20, false, true},
        {"wide, past mC", 31, 0, 20, at20, false, false},
        {"wide, between its rows", 9, 40, 20, at20, false, false},
        {"wide, column 1", 1, 60, 20, at20, false, false},
        {"10 NM: w is 3", 3, 10, 10, at10, true, false},
        {"10 NM: one column past w", 4, 5, 10, at10, false, false},
        {"10 NM: one column past the centre ones", 80, 5, 10, at10, false, false},
        {"10 NM: no wide windows", 9, 60, 10, at10, false, false},
    };
    for (const Case& c : cases) {
        const TerrainAlerts a =
            EvaluateTerrainAlerts(floorsAt({{c.x, c.y}}, 5000), 5000, c.range, c.windows);
        EXPECT_EQ(a.warning, c.warning) << c.name;
        EXPECT_EQ(a.caution, c.caution) << c.name;
    }
}

TEST(TerrainAlertWindows, StepsPredictTheAltitudeAndNoFloorNeverAlerts)
{
    // Level: every step predicts the altitude itself, so a floor just below
    // it never alerts and one on it always does, near or far.
    const AlertWindows level = alertWindows(20, 240, 0);
    for (int y : {0, 10}) {
        EXPECT_TRUE(EvaluateTerrainAlerts(floorsAt({{0, y}}, 5000), 5000, 20, level).warning) << y;
        EXPECT_FALSE(EvaluateTerrainAlerts(floorsAt({{0, y}}, 4999.999L), 5000, 20, level).warning)
            << y;
    }
    // Climbing 1,000 ft/min: 50 ft per step, so row 10 is looked at 500 ft up.
    const AlertWindows climbing = alertWindows(20, 240, 1000);
    EXPECT_TRUE(EvaluateTerrainAlerts(floorsAt({{0, 10}}, 5500), 5000, 20, climbing).warning);
    EXPECT_FALSE(EvaluateTerrainAlerts(floorsAt({{0, 10}}, 5499), 5000, 20, climbing).warning);

    // A steep dive from far below the floors: only cells with a floor count.
    const AlertWindows diving = alertWindows(320, 101, -6000);
    const TerrainAlerts none =
        EvaluateTerrainAlerts(TerrainGrid<long double>(NoFloor), -100000, 320, diving);
    EXPECT_FALSE(none.warning || none.caution);
    EXPECT_TRUE(
        EvaluateTerrainAlerts(TerrainGrid<long double>(NoFloor + 1), -100000, 320, diving).warning);
}

TEST(TerrainAlertWindows, ACautionOfTheNarrowWindowsStaysWhenTheWideOnesWarn)
{
    const AlertWindows w = alertWindows(20, 240, 0);
    const TerrainAlerts a = EvaluateTerrainAlerts(floorsAt({{0, 15}, {10, 5}}, 5000), 5000, 20, w);
    EXPECT_TRUE(a.caution);
    EXPECT_TRUE(a.warning);
    // A warning of the narrow windows leaves the cautions unlooked at.
    const TerrainAlerts b = EvaluateTerrainAlerts(floorsAt({{0, 5}, {0, 15}}, 5000), 5000, 20, w);
    EXPECT_TRUE(b.warning);
    EXPECT_FALSE(b.caution);
}

TEST(TerrainTilePass, LoadsTheTilesWithin400NmAndNeverTheFarNorth)
{
    Home home("terrain-reach");
    // Tiles centred at 85, 87 and 89 degrees north, and one far south.
    writeFlatTile(home.path, 86, 4, 100);
    writeFlatTile(home.path, 88, 4, 100);
    writeFlatTile(home.path, 90, 4, 100);
    writeFlatTile(home.path, 46, 4, 100); // centre 45 N 6 E
    TerrainWorkerState state;
    TEGPWS f = cruise(home);
    f.Lat = 86;
    loadTilesInReach(f, state);
    const auto loaded = [&](int north, int west) {
        return bool(state.TerrainTileLoaded[testsupport::tileAtCorner(north, west).index()]);
    };
    EXPECT_TRUE(loaded(86, 4));
    EXPECT_FALSE(loaded(88, 4));
    EXPECT_FALSE(loaded(90, 4));
    EXPECT_FALSE(loaded(46, 4));

    // Due north of the tile centre 45 N 6 E, the last latitude at 400 NM or
    // less and the first beyond. (400 itself is not among the distances the
    // function gives there: they step by about 2e-15 NM.)
    const auto distance = [](long double lat) { return geo::GreatCircleDistance(lat, 6, 45, 6); };
    long double lat = 45 + 400 / 60.0L;
    while (distance(lat) > 400)
        lat = std::nextafter(lat, 0.0L);
    while (distance(std::nextafter(lat, 90.0L)) <= 400)
        lat = std::nextafter(lat, 90.0L);
    ASSERT_NEAR(static_cast<double>(distance(lat)), 400, 1e-12);
    f.Lat = lat;
    loadTilesInReach(f, state);
    EXPECT_TRUE(loaded(46, 4));
    EXPECT_FALSE(loaded(86, 4)) << "freed once out of reach";
    EXPECT_TRUE(state.TerrainTiles[testsupport::tileAtCorner(86, 4).index()].empty());
    f.Lat = std::nextafter(lat, 90.0L);
    ASSERT_GT(distance(f.Lat), 400);
    loadTilesInReach(f, state);
    EXPECT_FALSE(loaded(46, 4));

    // Without a position nothing is in reach.
    f.Lat = lat;
    loadTilesInReach(f, state);
    ASSERT_TRUE(loaded(46, 4));
    f.Lat = std::numeric_limits<long double>::quiet_NaN();
    loadTilesInReach(f, state);
    EXPECT_FALSE(loaded(46, 4));
}

TEST(TerrainRun, CellsTakeTheirTileColourAndUncoveredCellsStayBlack)
{
    Home home("terrain-cells");
    // The aircraft's tile (44..46 N, 4..8 E) at 1,000 m; the one north of it
    // (46..48 N) at 2,000 m; nothing to the south.
    writeFlatTile(home.path, 46, 4, 1000);
    writeFlatTile(home.path, 48, 4, 2000);
    TerrainWorkerState state;
    TEGPWS f = cruise(home);
    f.Lat = 45.5L; // the tile edge at 46 N is 30 NM north
    f.Alt = 3000;  // 1,000 m is yellow, 2,000 m red

    struct Case
    {
        const char* name;
        std::int32_t range;
        bool rose;
    };
    // 80 NM rose and 40 NM ARC both draw cells of 80 / 150 NM: the edge
    // falls between rows 18 and 19.
    for (const Case c : {Case{"rose 80", 80, true}, Case{"arc 40", 40, false}}) {
        f.RangeNm = c.range;
        f.RoseMode = c.rose;
        const TerrainPicture p = ExecuteTerrainRun(f, state);
        const scene::Image& image = p.TerrainWorkBitmap;
        for (int x : {0, 75, 149}) {
            EXPECT_EQ(image.pixel(x, 18), TerrainRed) << c.name << " x " << x;
            EXPECT_EQ(image.pixel(x, 19), TerrainYellow) << c.name << " x " << x;
        }
        // 44 N is 90 NM south: past the rose's bottom row, which is yellow.
        EXPECT_EQ(image.pixel(75, 149), TerrainYellow) << c.name;
    }
    f.Lat = 44.2L; // 12 NM north of the edge at 44 N: the bottom rows have no tile
    f.RangeNm = 40;
    f.RoseMode = true;
    const scene::Image image = ExecuteTerrainRun(f, state).TerrainWorkBitmap;
    EXPECT_EQ(image.pixel(75, 75), TerrainYellow);
    EXPECT_EQ(image.pixel(75, 149), TerrainBlack);
}

TEST(TerrainRun, EveryCellTakesTheSampleOfTheStoreLookup)
{
    Home home("terrain-lookup");
    // Tiles of 7 x 5 samples west of 20 E and of 3 x 4 east of it (another
    // band folder), so that cells fall on rows, columns and edges of grids of
    // two sizes.
    const auto grid = [](int columns, int rows, int base) {
        std::vector<std::int16_t> v;
        for (int i = 0; i < columns * rows; ++i)
            v.push_back(std::int16_t(base + 37 * i % 1500));
        return v;
    };
    for (int north : {44, 46, 48}) {
        const auto at = testsupport::tileAtCorner(north, 16);
        testsupport::writeTerrainHeader(home.path, at, 7, 5);
        testsupport::writeTerrainTile(home.path, at, grid(7, 5, north * 10));
        const auto east = testsupport::tileAtCorner(north, 20);
        testsupport::writeTerrainHeader(home.path, east, 3, 4);
        testsupport::writeTerrainTile(home.path, east, grid(3, 4, north * 20));
    }
    TerrainWorkerState state;
    TEGPWS f = cruise(home);
    f.Alt = 4000;
    for (const auto& [lat, lon, range, rose] :
         {std::tuple{46.0L, 20.0L, 160, true}, std::tuple{45.3L, 19.2L, 40, true},
          std::tuple{44.0L, 19.5L, 320, false}}) {
        f.Lat = lat;
        f.Lon = lon;
        f.RangeNm = range;
        f.RoseMode = rose;
        const scene::Image image = ExecuteTerrainRun(f, state).TerrainWorkBitmap;
        ASSERT_TRUE(state.TerrainTileLoaded[testsupport::tileAtCorner(46, 16).index()]);
        ASSERT_TRUE(state.TerrainTileLoaded[testsupport::tileAtCorner(46, 20).index()]);
        const PictureCells cells(pictureFrame(f), f);
        for (int x = 0; x < PictureSize; ++x)
            for (int y = 0; y < PictureSize; ++y) {
                const auto e = elevationAt(state.TerrainTiles, state.TerrainTileLoaded,
                                           cells.lat(y), cells.lon(x));
                ASSERT_EQ(image.pixel(x, y),
                          e ? TerrainColor(*e, NoElevation, f.Alt) : TerrainBlack)
                    << static_cast<double>(lat) << " " << x << " " << y;
            }
    }
}

TEST(TerrainRun, APositionOnASharedEdgeTakesTheLaterTilesSample)
{
    Home home("terrain-edge");
    // 46..48 N (earlier slot) high, 44..46 N (later slot) low; the aircraft on 46 N.
    writeFlatTile(home.path, 48, 4, 2000);
    writeFlatTile(home.path, 46, 4, 0);
    TerrainWorkerState state;
    TEGPWS f = cruise(home);
    f.Lat = 46;
    f.Alt = 3000;
    const scene::Image image = ExecuteTerrainRun(f, state).TerrainWorkBitmap;
    ASSERT_EQ(pictureFrame(f).top - (pictureFrame(f).top - f.Lat) * 75 / 75, 46)
        << "the aircraft's row lies on the edge";
    EXPECT_EQ(image.pixel(75, 74), TerrainRed);
    EXPECT_EQ(image.pixel(75, 75), TerrainBlack);
}

TEST(TerrainRun, AlertsOnlyAbove100KtInRoseWithThePictureTurnedByTheHeading)
{
    Home home("terrain-alerts");
    writeFlatTile(home.path, 46, 4, 3000); // about 9,800 ft everywhere
    writeFlatTile(home.path, 48, 4, 3000);
    writeFlatTile(home.path, 44, 4, -9999); // no data south of 44 N
    TerrainWorkerState state;
    struct Case
    {
        const char* name;
        long double gs;
        bool rose;
        long double picHeading, hdg;
        bool warning;
    };
    const Case cases[] = {
        {"rose, fast", 100.001L, true, 90, 90, true},
        {"exactly 100 kt", 100, true, 90, 90, false},
        {"ARC", 240, false, 90, 90, false},
        {"PLAN, heading 0.99", 240, true, 0, 0.99L, true},
        {"PLAN, heading -0.99", 240, true, 0, -0.99L, true},
        {"PLAN, heading 1", 240, true, 0, 1, false},
    };
    for (const Case& c : cases) {
        TEGPWS f = cruise(home);
        f.Gs = c.gs;
        f.RoseMode = c.rose;
        f.PicHeading = c.picHeading;
        f.Hdg = c.hdg;
        const TerrainPicture p = ExecuteTerrainRun(f, state);
        EXPECT_EQ(p.EgpwsWarning, c.warning) << c.name;
        EXPECT_FALSE(p.EgpwsCaution) << c.name;
        EXPECT_FALSE(p.EgpwsTooLow) << c.name;
        EXPECT_EQ(p.TerrainWorkBitmap.pixel(75, 75), TerrainRed) << c.name;
    }

    // Over no data the picture is blue and nothing alerts, even far below it.
    TEGPWS f = cruise(home);
    f.Lat = 43;
    f.Alt = -50000;
    f.Vs = -6000;
    const TerrainPicture p = ExecuteTerrainRun(f, state);
    EXPECT_EQ(p.TerrainWorkBitmap.pixel(75, 75), TerrainNoData);
    EXPECT_EQ(p.TerrainWorkBitmap.pixel(0, 0), TerrainNoData);
    EXPECT_FALSE(p.EgpwsWarning || p.EgpwsCaution);
}

TEST(TerrainRun, ARunWithAnUnreadableTileStillMakesItsPicture)
{
    Home home("terrain-skipped");
    writeFlatTile(home.path, 46, 16, 1000);
    // East of 20 E the next band folder, whose header is missing.
    testsupport::writeTerrainTile(home.path, testsupport::tileAtCorner(46, 20), {1000});
    TerrainWorkerState state;
    TEGPWS f = cruise(home);
    f.Lon = 19.9L;
    f.Alt = 3000;
    const TerrainPicture p = ExecuteTerrainRun(f, state);
    EXPECT_TRUE(state.TerrainTileLoaded[testsupport::tileAtCorner(46, 16).index()]);
    EXPECT_FALSE(state.TerrainTileLoaded[testsupport::tileAtCorner(46, 20).index()]);
    EXPECT_EQ(p.TerrainWorkBitmap.pixel(0, 75), TerrainYellow);
    EXPECT_EQ(p.TerrainWorkBitmap.pixel(149, 75), TerrainBlack);
}

TEST(TerrainPublish, ThePictureGoesOnThePlaneSizedByTheModeNow)
{
    scene::Scene s;
    auto& plane = s.root().addChild<scene::Plane>("GLPlane11");
    plane.width = plane.height = 4;
    plane.visible = false; // as built: nothing to draw before a picture
    scene::Image bitmap(PictureSize, PictureSize);
    bool warning = false, caution = true, tooLow = true;
    TerrainPicture p;
    p.TerrainWorkBitmap.setPixel(3, 4, TerrainAmber);
    p.EgpwsWarning = true;
    TEGPWS f;
    f.PicHeading = 30;

    TerrainTarget target{&bitmap, &plane, 3, &warning, &caution, &tooLow};
    PublishTerrain(f, p, target); // terrain not shown: the flags only
    EXPECT_EQ(bitmap.pixel(3, 4), scene::Image::opaque(0, 0, 0));
    EXPECT_FALSE(plane.material.textureEnabled);
    EXPECT_FALSE(plane.visible);
    EXPECT_TRUE(warning);
    EXPECT_FALSE(caution);
    EXPECT_FALSE(tooLow);

    f.ShowTerrain = true;
    target.NdMode = NdModeArc;
    PublishTerrain(f, p, target);
    EXPECT_EQ(bitmap.pixel(3, 4), TerrainAmber);
    ASSERT_TRUE(plane.material.textureEnabled);
    ASSERT_NE(plane.material.texture.get(), nullptr);
    EXPECT_EQ(plane.material.texture.get()->pixel(3, 4), TerrainAmber);
    EXPECT_TRUE(plane.visible);
    EXPECT_EQ(plane.rollAngle(), 30);
    EXPECT_EQ(plane.width, 8);
    EXPECT_EQ(plane.height, 8);
    EXPECT_EQ(plane.position.y, -2);

    const auto first = plane.material.texture;
    f.PicHeading = 0; // PLAN
    target.NdMode = NdModePlan;
    PublishTerrain(f, p, target);
    EXPECT_NE(plane.material.texture, first) << "a new picture for the renderer";
    EXPECT_EQ(plane.rollAngle(), 0);
    EXPECT_EQ(plane.width, 4);
    EXPECT_EQ(plane.position.y, 0);
}

// In PLAN the map is centred on the plan point and the picture on the
// aircraft: the picture goes under the PLAN aircraft symbol (right is -Z),
// north up. The other modes keep it at their centre.
TEST(TerrainPublish, InPlanThePictureLiesUnderTheAircraftSymbol)
{
    scene::Scene s;
    auto& plane = s.root().addChild<scene::Plane>("GLPlane11");
    auto& aircraft = s.root().addChild<scene::Node>("AvionPlan");
    aircraft.position = {1.5f, -0.75f, 0}; // right, up
    scene::Image bitmap(PictureSize, PictureSize);
    TerrainPicture p;
    TEGPWS f;
    f.ShowTerrain = true;
    TerrainTarget target{&bitmap, &plane, NdModePlan};
    target.PlanAircraft = &aircraft;
    PublishTerrain(f, p, target);
    EXPECT_EQ(plane.position.y, -0.75f);
    EXPECT_EQ(plane.position.z, -1.5f);
    EXPECT_EQ(plane.width, 4);
    EXPECT_EQ(plane.rollAngle(), 0);

    for (const std::int32_t mode : {3, NdModeArc}) {
        target.NdMode = mode;
        PublishTerrain(f, p, target);
        EXPECT_EQ(plane.position.y, mode == NdModeArc ? -2 : 0) << mode;
        EXPECT_EQ(plane.position.z, 0) << mode;
    }
}

// The rose's picture is the square around the compass ring: the cells outside
// the ring are blackened, the picture the worker made is left as it was.
TEST(TerrainPublish, TheRosePictureIsClippedToTheCompassRing)
{
    scene::Scene s;
    auto& plane = s.root().addChild<scene::Plane>("GLPlane11");
    scene::Image bitmap(PictureSize, PictureSize);
    TerrainPicture p;
    p.TerrainWorkBitmap = scene::Image(PictureSize, PictureSize, TerrainAmber);
    TEGPWS f;
    f.ShowTerrain = true;
    struct Case
    {
        int x, y;
        bool insideRing;
    } const cells[] = {
        {0, 0, false},  {149, 149, false}, {10, 10, false}, {21, 21, false}, // corners
        {75, 0, true},  {0, 75, true},     {149, 75, true}, {75, 75, true},  // edge middles
        {24, 24, true},
    };
    for (const std::int32_t mode : {1, 2, 3, NdModeArc, NdModePlan}) {
        TerrainTarget target{&bitmap, &plane, mode};
        PublishTerrain(f, p, target);
        const bool clipped = mode != NdModeArc && mode != NdModePlan;
        for (const Case& c : cells) {
            const std::uint32_t want = c.insideRing || !clipped ? TerrainAmber : TerrainBlack;
            EXPECT_EQ(plane.material.texture.get()->pixel(c.x, c.y), want) << mode << " " << c.x;
            EXPECT_EQ(bitmap.pixel(c.x, c.y), want) << mode << " " << c.x;
        }
    }
    EXPECT_EQ(p.TerrainWorkBitmap.pixel(0, 0), TerrainAmber);
}

} // namespace
