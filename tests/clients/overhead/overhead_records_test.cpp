// The displays read back what the panel builds.

#include "clients/overhead/overhead_frame.h"
#include "common/wire/overhead_records.h"

#include <gtest/gtest.h>

using namespace overhead;
using namespace wire;

// Passes one state through both builders and readers. AcEssPowered travels in both records, and
// PtuState 2 comes back as the boolean PtuRunning.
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
    // A reader's result can be empty, so ASSERT ends the test before the arrows below dereference
    // it.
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
