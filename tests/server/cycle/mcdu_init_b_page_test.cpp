// The INIT B pages as the main cycle draws them: the defaults they store, the
// amber boxes of the missing weights, and the fuel prediction.

#include "mcdu_cycle_fixture.h"

#include <string>

using fpln::McduKey;
namespace page = fpln::page;

namespace {

const std::string Blanks10(10, ' ');

// Writes values straight into the shared state s, runs a cycle pass and compares the texts,
// colours and boxes that result. State lives on between passes of a test, so defaults stored by
// one pass are read by the next.
class InitBScreen : public McduCycleFixture
{
protected:
    // In kg per hour, while the page shows tonnes: 30 minutes of final reserve take 2400 * 0.5 =
    // 1200 kg, shown as 1.2.
    InitBScreen() { fmgs.core.FuelRate = 2400; }

    // The example flight: 60.5 t without fuel, 8.0 t of fuel, a trip of 4.2 t
    // in 1 h 5 min from a known origin.
    void exampleFlight()
    {
        model::McduInitB& b = s.ActiveInitB;
        b.Zfw = 60.5L;
        b.Block = 8.0L;
        b.TripFuel = 4.2L;
        b.TripHours = 1;
        b.TripMinutes = 5;
        s.ActiveFromAirport.icao = "LFPG";
    }

    void show(std::string_view p)
    {
        s.McduPage = p;
        pass();
    }

    // The six data lines' predictions, left and right.
    void expectNoPredictions()
    {
        // The 5.0 and 0030 are stored defaults that stay readable beside the dashes, so this holds
        // only while a test leaves the reserve percentage and the final time alone.
        expectScreen({{"TitleLine", "INIT", "white"},
                      {"DATA2L", "---.-/----", "white"},
                      {"DATA3L", "---.-/5.0", "white"},
                      {"DATA4L", "---.-/----", "white"},
                      {"DATA4R", "---.-", "white"},
                      {"DATA5L", "---.-/0030", "white"},
                      {"DATA5R", "---.-", "white"},
                      {"DATA6L", "---.-/----", "white"}});
    }
};

TEST_F(InitBScreen, AFreshBlockStoresItsDefaultsAndBoxesTheWeights)
{
    press({McduKey::INIT, McduKey::LEFT});
    ASSERT_EQ(s.McduPage, page::InitB);
    pass();
    expectNoPredictions();
    expectScreen({{"Label1L", "TAXI", "white"},
                  {"Label1R", "ZFWCG/ZFW", "white"},
                  {"Label2L", "TRIP/TIME", "white"},
                  {"LABEL2R", "BLOCK", "white"},
                  {"Label3L", "RTE RSV/%", "white"},
                  {"Label3R", "FUEL DATA", "white"},
                  {"Label4L", "ALTN/TIME", "white"},
                  {"Label4R", "TOW", "white"},
                  {"Label5L", "FINAL/TIME", "white"},
                  {"Label5R", "LW", "white"},
                  {"Label6L", "EXTRA/TIME", "white"},
                  {"Label6R", "", "white"},
                  {"DATA1L", "0.2", "turq"},
                  {"DATA1R", "25.0/" + Blanks10, "turq"},
                  {"DATA2R", "", "turq"},
                  {"DATA3R", "UPLINK>", "white"}});
    // Boxes 13 to 15 go with the missing ZFW and 16 to 18 with the missing block fuel, as the next
    // test separates them.
    EXPECT_EQ(shownBoxes(), boxRange(13, 18));
    EXPECT_TRUE(visible("carreZFW") && visible("carreBLOCK"));
    EXPECT_TRUE(visible("flechegauche") && visible("flechedroite"));
    // Drawing the page writes the defaults back into the block. The L suffix matters where long
    // double is wider than double: a plain 0.2 would not compare equal.
    EXPECT_EQ(s.ActiveInitB.Taxi, 0.2L);
    EXPECT_EQ(s.ActiveInitB.RteRsvPercent, 5.0L);
    EXPECT_EQ(s.ActiveInitB.FinalHours, 0);
    EXPECT_EQ(s.ActiveInitB.FinalMinutes, 30);
}

TEST_F(InitBScreen, TheWeightLineByWhichOfCgAndZfwAreEntered)
{
    struct Case
    {
        long double cg;
        long double zfw;
        std::string text;
        bool boxed;
    };
    // Zero stands for not entered in both fields. A missing CG is shown as 25.0 and gets no box,
    // whereas a missing ZFW leaves ten blanks and its boxes.
    const Case cases[] = {{0, 60.5L, "25.0/60.5", false},
                          {31.2L, 60.5L, "31.2/60.5", false},
                          {31.2L, 0, "31.2/" + Blanks10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.ActiveInitB.ZfwCg = c.cg;
        s.ActiveInitB.Zfw = c.zfw;
        show(page::InitB);
        expectScreen({{"DATA1R", c.text, "turq"}});
        EXPECT_EQ(visible("carreZFW"), c.boxed);
        // The block fuel is still missing, and nothing is predicted.
        EXPECT_EQ(shownBoxes(), c.boxed ? boxRange(13, 18) : boxRange(16, 18));
        EXPECT_TRUE(visible("carreBLOCK"));
        expectNoPredictions();
    }
}

TEST_F(InitBScreen, TheFullPredictionOfTheExampleFlight)
{
    exampleFlight();
    show(page::InitB);
    // TOW is 60.5 + 8.0 - 0.2 = 68.3, and LW takes off the trip: 68.3 - 4.2 = 64.1. Extra is 8.0 -
    // 0.2 - 4.2 - 0.21 - 1.2 = 2.19, shown as 2.2; at 2.4 t per hour it lasts 54.75 minutes,
    // rounded to 0055.
    expectScreen({{"TitleLine", "INIT FUEL PREDICTION      ", "white"},
                  {"DATA1L", "0.2", "turq"},
                  {"DATA1R", "25.0/60.5", "turq"},
                  {"DATA2L", "4.2/0105", "green"},
                  {"DATA2R", "8.0", "turq"},
                  {"DATA3L", "0.2/5.0", "turq"},
                  {"DATA4L", "---.-/----", "white"},
                  {"DATA4R", "68.3", "green"},
                  {"DATA5L", "1.2/0030", "turq"},
                  {"DATA5R", "64.1", "green"},
                  {"DATA6L", "2.2/0055", "green"}});
    // The block keeps the unrounded 5 % of 4.2, not the 0.2 on the screen; the computed product
    // needs a tolerance.
    EXPECT_NEAR(static_cast<double>(s.ActiveInitB.RteRsvFuel), 0.21, 1e-12);
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_FALSE(visible("carreZFW") || visible("carreBLOCK"));

    // The route reserve follows the trip while predicted.
    s.ActiveInitB.TripFuel = 5.0L;
    pass();
    EXPECT_NEAR(static_cast<double>(s.ActiveInitB.RteRsvFuel), 0.25, 1e-12);
}

TEST_F(InitBScreen, TimesCarrySixtyMinutesIntoTheHours)
{
    struct Case
    {
        std::int32_t hours;
        std::int32_t minutes;
        const char* trip;
    };
    // 12 h 75 min becomes 13 h 15 min. This last case also leaves the 75 minutes that the final
    // check expects to find unchanged.
    const Case cases[] = {{1, 60, "4.2/0200"}, {0, 5, "4.2/0005"}, {12, 75, "4.2/1315"}};
    exampleFlight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trip);
        s.ActiveInitB.TripHours = c.hours;
        s.ActiveInitB.TripMinutes = c.minutes;
        show(page::InitB);
        EXPECT_EQ(text("DATA2L").text, c.trip);
    }
    // Minutes typed beyond 59 carry too; the stored values stay.
    s.ActiveInitB.FinalMinutes = 90;
    // 0 h 90 min counts as 1.5 h for the fuel too: 1.5 * 2.4 = 3.6.
    pass();
    EXPECT_EQ(text("DATA5L").text, "3.6/0130");
    EXPECT_EQ(s.ActiveInitB.FinalMinutes, 90);
    EXPECT_EQ(s.ActiveInitB.TripMinutes, 75);
}

TEST_F(InitBScreen, AnOriginOutsideTheDatabasePredictsNothing)
{
    exampleFlight();
    s.ActiveFromAirport.icao.clear();
    show(page::InitB);
    expectNoPredictions();
    expectScreen({{"DATA1R", "25.0/60.5", "turq"}, {"DATA2R", "8.0", "turq"}});
}

TEST_F(InitBScreen, NoEnduranceFromANegativeExtraOrWithoutFuelFlow)
{
    exampleFlight();
    s.ActiveInitB.Block = 5.0L; // 5.0 - 0.2 - 4.2 - 0.21 - 1.2
    show(page::InitB);
    expectScreen({{"DATA6L", "-0.8/----", "green"}});

    s.ActiveInitB.Block = 8.0L;
    // Without flow the final reserve is 0 t, so the extra is 3.39, shown as 3.4. Block is back at
    // 8.0, which leaves the zero rate as the one reason for the dashes: a time would need a
    // division by it.
    fmgs.core.FuelRate = 0; // 8.0 - 0.2 - 4.2 - 0.21
    pass();
    expectScreen({{"DATA5L", "0.0/0030", "turq"}, {"DATA6L", "3.4/----", "green"}});
}

TEST_F(InitBScreen, OneDecimalValuesRoundHalvesToEvenWithAPoint)
{
    struct Case
    {
        long double taxi;
        const char* text;
    };
    // 60.25 lies halfway and goes to the even 60.2, while 1.96 keeps the zero of 2.0. A taxi fuel
    // of 0 is absent because the page would replace it with 0.2.
    const Case cases[] = {
        {0.2L, "0.2"}, {60.25L, "60.2"}, {60.35L, "60.4"}, {1.96L, "2.0"}, {-1.3L, "-1.3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.ActiveInitB.Taxi = c.taxi;
        show(page::InitB);
        EXPECT_EQ(text("DATA1L").text, c.text);
    }
}

TEST_F(InitBScreen, TheSecondaryPageShowsBracketsInsteadOfBoxes)
{
    s.EditingSecondary = true;
    show(page::SecInitB);
    expectScreen(
        {{"TitleLine", "SEC" + std::string(18, ' ') + "INIT" + std::string(28, ' '), "white"},
         {"DATA1R", "25.0/[   .]", "turq"},
         {"DATA2R", "[   .]", "turq"},
         {"DATA5L", "---.-/0030", "white"}});
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_FALSE(visible("carreZFW") || visible("carreBLOCK"));
    EXPECT_EQ(s.SecondaryInitB.Taxi, 0.2L);
    EXPECT_EQ(s.ActiveInitB.Taxi, 0); // not the page's block

    s.SecondaryInitB.ZfwCg = 30;
    pass();
    EXPECT_EQ(text("DATA1R").text, "30.0/[   .]");

    // The figures of exampleFlight() with the secondary origin must give the same extra; the CG of
    // 30 set above plays no part in it.
    model::McduInitB& b = s.SecondaryInitB;
    b.Zfw = 60.5L;
    b.Block = 8.0L;
    b.TripFuel = 4.2L;
    b.TripHours = 1;
    b.TripMinutes = 5;
    s.SecondaryFromAirport.icao = "LFPG";
    pass();
    expectScreen({{"TitleLine", "SEC INIT FUEL PREDICTION      ", "white"},
                  {"DATA6L", "2.2/0055", "green"}});
}

} // namespace
