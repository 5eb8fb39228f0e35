// Reading the relayed overhead records as the displays do.

#include "clients/overhead/overhead_frame.h"
#include "clients/overhead/overhead_records.h"
#include "platform/text/errors.h"

#include <gtest/gtest.h>

using namespace overhead;

TEST(OverheadRecords, ReadBackWhatThePanelBuilds)
{
    OverheadState s;
    s.AcEssPowered = true;
    s.AcEssSource = 3;
    s.AcBus2Powered = false;
    s.LdgFlap3On = true;
    s.PtuState = 2;
    s.AutoBrakeMode = 2;
    std::string elec, ewd;
    buildOvhdElec(s, elec);
    buildOvhdEwd(s, ewd);

    const auto e = readOverheadElec(elec);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->AcEssPowered);
    EXPECT_EQ(e->AcEssSource, 3);
    EXPECT_FALSE(e->AcBus2Powered);

    const auto w = readOverheadEwd(ewd);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->LdgFlap3On);
    EXPECT_FALSE(w->RatDeployed);
    EXPECT_TRUE(w->PtuRunning);
    EXPECT_EQ(w->AutoBrakeMode, 2);
    EXPECT_TRUE(w->AcEssPowered);
}

TEST(OverheadRecords, OtherPartsAreNotTheirs)
{
    EXPECT_FALSE(readOverheadElec("#OVHDewd@0@0@0@0@0@fin#"));
    EXPECT_FALSE(readOverheadElecSides("#OVHDel"));
    EXPECT_FALSE(readOverheadEwd("#OVHDelec@-1@1@-1@fin#"));
}

TEST(OverheadRecords, FieldsConvertAsTheDisplaysConvertThem)
{
    // Any number is a boolean, and so are the words.
    const auto e = readOverheadElec("#OVHDelec@True@1@5@fin#");
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->AcEssPowered);
    EXPECT_TRUE(e->AcBus2Powered);

    // A source that is no integer loses the record, unless it is walked over.
    EXPECT_THROW(readOverheadElec("#OVHDelec@-1@x@-1@fin#"), text::ConversionError);
    const auto sides = readOverheadElecSides("#OVHDelec@0@x@-1@fin#");
    ASSERT_TRUE(sides);
    EXPECT_FALSE(sides->AcEssPowered);
    EXPECT_EQ(sides->AcEssSource, 0);
    EXPECT_TRUE(sides->AcBus2Powered);

    // A missing field reads as empty, which is no boolean.
    EXPECT_THROW(readOverheadEwd("#OVHDewd@0@0@0@1@fin#"), text::ConversionError);
}
