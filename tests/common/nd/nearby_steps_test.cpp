#include "common/nd/map_run.h"
#include "common/nd/projection.h"
#include "tests/common/nd/nav_lines.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ndtest;

namespace {

std::vector<std::string> warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) warnings.push_back(message.toStdString());
}

struct StepRun : ::testing::Test
{
    nd::MapWorkerState state;
    nd::MapRun run{{}, state};
    QtMessageHandler previous = nullptr;

    StepRun()
    {
        state.MapAircraftLat = 44.9L;
        state.MapAircraftLon = 5.9L;
        run.fields.Range = 80;
        run.fields.NdMode = 3;
        run.files.navaids = placedFile(navaidLine("MTL", "VOR", 44.9L + 10 / 60.0L, 5.9L) + "\n" +
                                           navaidLine("AB", "NDB", 45, 6) + "\n" +
                                           "BROKEN                  BAD  VOR  4x.000000\n",
                                       navdata::navaidPosition);
        run.files.airports = placedFile(airportLine("LFLY", 45.72L, 5.08L) + "\n" +
                                            airportLine("LFLS", 45.36L, 5.33L) + "\n",
                                        navdata::airportPosition);
        warnings.clear();
        previous = qInstallMessageHandler(recordWarning);
    }
    ~StepRun() override { qInstallMessageHandler(previous); }

    void runNearby()
    {
        nd::clearNavaidPositions(run);
        nd::loadNearbySymbols(run);
        nd::projectNearbySymbols(run);
    }
};

} // namespace

TEST_F(StepRun, TheFilterChoosesTheListAndEachSymbolIsPlacedInListOrder)
{
    run.fields.Filter = 3;
    runNearby();
    ASSERT_EQ(state.NearbyNavaids.size(), 1u);
    EXPECT_EQ(state.NearbyNavaids[0].ident, "MTL ");
    ASSERT_EQ(state.MapNavaidX.size(), 1u);
    // 10 NM due north, heading north, range 80: a quarter of a half-unit scale.
    EXPECT_NEAR(static_cast<double>(state.MapNavaidX[0]), 0.5, 1e-3);
    EXPECT_NEAR(static_cast<double>(state.MapNavaidY[0]), 0, 1e-9);

    run.fields.Filter = 4;
    runNearby();
    EXPECT_EQ(state.NearbyNavaids.size(), 2u);
    EXPECT_EQ(state.MapNavaidX.size(), 2u);

    run.fields.Filter = 0;
    runNearby();
    EXPECT_TRUE(state.NearbyNavaids.empty());
    EXPECT_TRUE(state.MapNavaidX.empty());

    run.fields.Filter = 1;
    runNearby();
    EXPECT_TRUE(state.NearbyNavaids.empty()) << "no fix file";
}

// The plan draws its own points: with the WPT filter a fix of the plan (same
// ident, same place) is left out of the list, a namesake elsewhere is not.
TEST_F(StepRun, TheWaypointFilterLeavesOutThePlansOwnPoints)
{
    run.files.fixes =
        placedFile(fixLine("OKTET", 45, 6) + "\n" + fixLine("BODRU", 45.2L, 6.1L) + "\n" +
                       fixLine("PERUS", 44.8L, 5.7L) + "\n" + fixLine("AGEVU", 44.7L, 5.8L) + "\n",
                   navdata::fixPosition);
    const auto point = [](const char* ident, long double lat, long double lon) {
        plan::TFPLN e;
        e.Ident = ident;
        e.Lat = lat;
        e.Lon = lon;
        return e;
    };
    state.MapActivePlan = {point("OKTET", 45, 6), point("BODRU", 45.5L, 6.1L)};
    state.MapSecondaryPlan = {point("PERUS", 44.8L, 5.7L)};
    run.fields.Filter = 1;
    struct Case
    {
        bool editingSecondary;
        std::vector<std::string> shown;
    } const cases[] = {
        {false, {"BODRU", "PERUS", "AGEVU"}}, // BODRU of the plan lies elsewhere
        {true, {"BODRU", "AGEVU"}},           // the secondary plan is drawn too
    };
    for (const Case& c : cases) {
        run.fields.EditingSec = c.editingSecondary;
        runNearby();
        std::vector<std::string> shown;
        for (const nd::TlistNavaids& n : state.NearbyNavaids)
            shown.push_back(n.ident.substr(0, n.ident.find_last_not_of(' ') + 1));
        EXPECT_EQ(shown, c.shown) << c.editingSecondary;
        EXPECT_EQ(state.MapNavaidX.size(), shown.size());
    }
}

TEST_F(StepRun, ABadLineIsReportedOncePerFileVersionAndTheRunGoesOn)
{
    run.fields.Filter = 3;
    runNearby();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("wpNavAID.txt line 3"), std::string::npos) << warnings[0];
    runNearby();
    EXPECT_EQ(warnings.size(), 1u) << "the same version";
    run.fields.Filter = 2;
    runNearby();
    EXPECT_EQ(warnings.size(), 1u) << "the bad line is no NDB";

    run.files.navaids =
        placedFile("BROKEN                  BAD  VOR  4x.000000\n", navdata::navaidPosition);
    run.fields.Filter = 3;
    runNearby();
    EXPECT_EQ(warnings.size(), 2u) << "a new version";
    EXPECT_TRUE(state.NearbyNavaids.empty());
}

TEST_F(StepRun, TheNearestAirportIsSearchedOnTheSlowRunOnly)
{
    run.fields.RunCounter = 14;
    nd::findNearestAirportOnSlowRun(run);
    EXPECT_EQ(state.MapNearestApt.ident, "");
    run.fields.RunCounter = 15;
    nd::findNearestAirportOnSlowRun(run);
    EXPECT_EQ(state.MapNearestApt.ident, "LFLS");
    EXPECT_GT(state.MapNearestApt.distanceNm, 0);

    run.files.airports = nullptr;
    nd::findNearestAirportOnSlowRun(run);
    EXPECT_EQ(state.MapNearestApt.ident, "") << "a missing file: all zero";
    EXPECT_EQ(state.MapNearestApt.distanceNm, 0);
}
