// Reading the relayed overhead records as the displays do, and each record's
// one field list carrying every field from writer to reader.

#include "common/wire/overhead_records.h"
#include "platform/text/errors.h"

#include <gtest/gtest.h>
#include <string>

using namespace wire;

TEST(OverheadRecords, EveryFieldGoesFromWriterToReader)
{
    // Each field set apart from its neighbours, so a shifted field shows.
    const OverheadElec elec{true, 3, false};
    std::string text;
    appendOverheadElec(text, elec);
    EXPECT_EQ(text, "#OVHDelec@-1@3@0@fin#");
    const auto e = readOverheadElec(text);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->AcEssPowered);
    EXPECT_EQ(e->AcEssSource, 3);
    EXPECT_FALSE(e->AcBus2Powered);
    const auto sides = readOverheadElecSides(text);
    ASSERT_TRUE(sides);
    EXPECT_TRUE(sides->AcEssPowered);
    EXPECT_EQ(sides->AcEssSource, 0);
    EXPECT_FALSE(sides->AcBus2Powered);

    const OverheadEwd ewd{false, true, false, 2, true};
    text.clear();
    appendOverheadEwd(text, ewd);
    EXPECT_EQ(text, "#OVHDewd@0@-1@0@2@-1@fin#");
    const auto w = readOverheadEwd(text);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->LdgFlap3On);
    EXPECT_TRUE(w->RatDeployed);
    EXPECT_FALSE(w->PtuRunning);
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
