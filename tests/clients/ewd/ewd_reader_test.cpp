/*
 * Feeds server records to the E/WD reader as text and checks the state fields they fill. Engine
 * records also switch the dial layout in the picture as they are read, while overhead records
 * change the state and the picture follows at the next display cycle. A record that fails to
 * convert throws, and the values stored earlier must survive it.
 */
#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_reader.h"
#include "platform/text/numbers.h"
#include "tests/clients/ewd/ewd_fixture.h"

#include <string>

using namespace ewd;
using ewdtest::EwdFixture;

namespace {

// As the server writes them for the sample AIRCRAFT.cfg and throttle.cfg.
constexpr std::string_view kEwdN1 = "#EWD@-1@98.5@1.53@95@1.49@89.5@1.42@104@1.6@-16384@-9000@"
                                    "-7000@-4000@6000@10000@14000@16383@-7000@fin#";

// Builds an autothrust record around the two parts that vary. The memos argument must hold twelve
// fields joined by "@", or the fields behind it shift.
std::string athr(std::string_view memos, std::string_view takeoffFlaps)
{
    return "#ATHR@0@0@0@0@0@0@0@0@-1@0@0@CLB@-1@" + std::string(memos) + "@" +
           std::string(takeoffFlaps) + "@-1@0@fin#";
}

struct Reader : EwdFixture
{
    // Separate from the fixture's state, which already holds the sample calibration and limits;
    // values found here were put in by the reader.
    EwdState fresh;
    EwdReader reader{fresh, picture};
};

TEST_F(Reader, EngineRecordSwitchesTheLayoutAtOnceAndEveryPartKeepsIt)
{
    EXPECT_TRUE(picture.epr[kLeft].disk->visible); // design: EPR dials
    reader.readPart(kEwdN1);
    EXPECT_TRUE(fresh.EngineTypeN1);
    EXPECT_FALSE(picture.epr[kLeft].disk->visible);
    EXPECT_FLOAT_EQ(picture.n1[kLeft].disk->position.y, 4.0f);
    EXPECT_EQ(fresh.ThrustLimits, ewdtest::kSampleLimits);
    EXPECT_EQ(fresh.ThrottleCalibration, ewdtest::kSampleCalibration);
    // Neither part carries an engine type, so the layout must follow the one already stored.
    for (std::string_view part : {"#CONNECTED#fin#", "#UNKNOWN@1@fin#"}) {
        reader.readPart(part);
        EXPECT_FALSE(picture.epr[kLeft].disk->visible) << part;
    }
    // The last field is c2 again: it wins.
    std::string again(kEwdN1);
    // rfind picks the repeated c2 at the end, not the first one; the changed value shows which of
    // the two is kept.
    again.replace(again.rfind("-7000"), 5, "-6999");
    reader.readPart(again);
    EXPECT_EQ(fresh.calibration(Calibration::ReverseIdleUpper), -6999);

    reader.readPart("#EWD@0@98.5@1.53@95@1.49@89.5@1.42@104@1.6@0@0@0@0@0@0@0@0@0@fin#");
    EXPECT_TRUE(picture.epr[kLeft].disk->visible);
    EXPECT_FLOAT_EQ(picture.n1[kLeft].disk->position.y, -0.5f);
}

TEST_F(Reader, AutothrustRecordAndTakeoffFlaps)
{
    reader.readPart(athr("-1@0@0@0@0@0@-1@-1@0@0@0@-1", "2"));
    EXPECT_TRUE(fresh.LeverCl);
    EXPECT_TRUE(fresh.TogaForced);
    EXPECT_EQ(fresh.VerticalMode, "CLB");
    EXPECT_TRUE(fresh.MemoFlags[0]);
    // The indexes match the places of -1 in the memos argument, counted from 0.
    EXPECT_TRUE(fresh.MemoFlags[6] && fresh.MemoFlags[7] && fresh.MemoFlags[11]);
    EXPECT_FALSE(fresh.MemoFlags[1]);
    EXPECT_TRUE(fresh.GearDown);
    EXPECT_FALSE(fresh.TakeoffConfigTested);
    // Positive settings are stored one higher (2 becomes 3), while 0 and -1 stay as sent.
    for (auto [sent, stored] : {std::pair{"2", 3}, {"0", 0}, {"-1", -1}, {"3", 4}}) {
        reader.readPart(athr("0@0@0@0@0@0@0@0@0@0@0@0", sent));
        EXPECT_EQ(fresh.TakeoffFlaps, stored) << sent;
    }
}

TEST_F(Reader, FlapAndSlatPositionsFromTheSpeedsRecord)
{
    // Five fields come before the six flap positions, and three follow the six slat positions.
    reader.readPart("#SPEEDS@1@2@3@4@5@0@0@10@15@20@35.5@0@18@18@22@22@27@7@8@9@fin#");
    EXPECT_EQ(fresh.FlapPositions, (std::array<long double, 6>{0, 0, 10, 15, 20, 35.5L}));
    EXPECT_EQ(fresh.SlatPositions, (std::array<long double, 6>{0, 18, 18, 22, 22, 27}));
}

TEST_F(Reader, ABadNumberLosesOnlyItsRecordAndTheLayoutStillRuns)
{
    reader.readPart("#SPEEDS@1@2@3@4@5@0@0@10@15@20@35@0@18@18@22@22@27@7@8@9@fin#");
    EXPECT_THROW(reader.readPart("#SPEEDS@1@2@3@4@5@0@0@10@x@20@35@0@18@18@22@22@27@7@8@9@fin#"),
                 text::ConversionError);
    // The bad field was the fourth flap position; the 15 from the good record is still there.
    EXPECT_EQ(fresh.FlapPositions[3], 15);
    std::string bad(kEwdN1);
    bad.replace(bad.find("98.5"), 4, "9,x5");
    EXPECT_THROW(reader.readPart(bad), text::ConversionError);
    // The engine type stands before the bad number in the record, yet it is not stored either.
    EXPECT_FALSE(fresh.EngineTypeN1);
    EXPECT_TRUE(picture.epr[kLeft].disk->visible); // the layout rule ran: EPR
}

TEST_F(Reader, OverheadRecordPowersAndCoversAtTheNextCycle)
{
    DisplayCycle cycle(fresh, picture, link);
    reader.readPart("#OVHDewd@-1@-1@0@3@-1@fin#");
    EXPECT_TRUE(fresh.LdgFlap3);
    EXPECT_TRUE(fresh.MemoFlags[12]);
    EXPECT_FALSE(fresh.MemoFlags[13]);
    EXPECT_EQ(fresh.AutobrakeMode, 3);
    cycle.run();
    EXPECT_FALSE(picture.NOELEC->visible);
    reader.readPart("#OVHDewd@0@0@0@0@0@fin#");
    // Power is already off in the state, but the cover waits for the cycle.
    EXPECT_FALSE(picture.NOELEC->visible);
    cycle.run();
    EXPECT_TRUE(picture.NOELEC->visible);
}

} // namespace
