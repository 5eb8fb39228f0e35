// The server's MCDU screen rendered offscreen on RAD NAV, TCAS OPTIONS and
// CLIMB WIND, as the MCDU window's viewer draws it. With A320_MCDU_PICTURES
// set to a folder, the pictures are written there (radnav.png, tcas.png,
// climbwind.png).

#include "mcdu_pictures_fixture.h"

using fpln::McduKey;

namespace {

using SmallPagePictures = McduPicturesFixture;

TEST_F(SmallPagePictures, RadNavWithTheReceivers)
{
    core::State& c = fmgs.core;
    c.Nav1Ident = "LGL";
    c.Nav1Frequency = 113.05L;
    c.Nav1Course = 245;
    c.Nav2Ident = "ABB";
    c.Nav2Frequency = 108.45L;
    c.Nav2Course = 359.6L;
    c.Adf1Ident = "AB";
    c.Adf1Frequency = 323;
    c.Adf2Ident = "ABN";
    c.Adf2Frequency = 379.5L;
    press({McduKey::RADNAV});
    pass();
    ASSERT_EQ(text("DATA1L").text, "LGL/113.05");
    EXPECT_GT(colours(picture("radnav.png")).turq, 50);
}

TEST_F(SmallPagePictures, TcasOptionsWithTheChoices)
{
    fmgs.cycle.NdOptionFlags = {true, false, false, true, true, false, false, false};
    press({McduKey::MCDUMENU, McduKey::LSK1});
    pass();
    ASSERT_EQ(text("TitleLine").text, "TCAS OPTIONS");
    ASSERT_EQ(colour("DATA2R"), "turq");
    EXPECT_GT(colours(picture("tcas.png")).turq, 50);
}

TEST_F(SmallPagePictures, ClimbWindWithTwoRows)
{
    s.ClimbWindEdit[0] = {270, 25, 50, true};
    s.ClimbWindEdit[1] = {300, 40, 180, true};
    press({McduKey::INIT, McduKey::RSK5});
    pass();
    ASSERT_EQ(text("TitleLine").text, "CLIMB WIND");
    ASSERT_EQ(text("DATA6R").text, "INSERT*");
    EXPECT_GT(colours(picture("climbwind.png")).turq, 50);
}

} // namespace
