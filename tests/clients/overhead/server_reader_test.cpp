// The server's "#OVHDserver@" record as the overhead panel reads it.

#include "clients/overhead/server_reader.h"
#include "common/wire/ewd_records.h"
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

using namespace overhead;

// Feeds record texts to readServerPart and checks the landing elevation and spoiler flag it stores
// in the state. Both -1 and True read as set, 0 as not set. A malformed field throws and leaves
// the state as it was, and other records are skipped.
TEST(OverheadServerRecord, SetsTheLandingElevationAndGroundSpoilers)
{
    struct Case
    {
        std::string_view part;
        double ldgElev;
        bool spoilers;
    };
    const Case cases[] = {
        {"#OVHDserver@1200@-1@fin#", 1200.0, true},
        {"#OVHDserver@0@0@fin#", 0.0, false},
        {"#OVHDserver@-15@True@fin#", -15.0, true},
    };
    for (const Case& c : cases) {
        OverheadState s;
        // Both fields start at values the row does not expect, so a reader that stores nothing
        // fails.
        s.LdgElev = 77;
        s.GroundSpoilersOut = !c.spoilers;
        EXPECT_FALSE(readServerPart(s, c.part));
        EXPECT_EQ(s.LdgElev, c.ldgElev) << c.part;
        EXPECT_EQ(s.GroundSpoilersOut, c.spoilers) << c.part;
    }
}

TEST(OverheadServerRecord, ReadsWhatTheServerWrites)
{
    std::string text;
    // Builds the text with the server's own writer, which ties both ends to one format.
    wire::appendOverheadServerRecord(text, {1234, true});
    OverheadState s;
    readServerPart(s, text);
    EXPECT_EQ(s.LdgElev, 1234.0);
    EXPECT_TRUE(s.GroundSpoilersOut);
}

TEST(OverheadServerRecord, ABadFieldLosesTheRecordAndOtherPartsAreIgnored)
{
    OverheadState s;
    s.LdgElev = 500;
    EXPECT_THROW(readServerPart(s, "#OVHDserver@12x@-1@fin#"), text::ConversionError);
    EXPECT_THROW(readServerPart(s, "#OVHDserver@100@maybe@fin#"), text::ConversionError);
    // The second record had a valid elevation of 100, yet 500 stays: nothing is stored until both
    // fields have converted.
    EXPECT_EQ(s.LdgElev, 500.0);
    EXPECT_FALSE(s.GroundSpoilersOut);
    readServerPart(s, "#OVHDelec@-1@1@-1@fin#");
    // The record name must match in full, not just as a prefix.
    readServerPart(s, "#OVHDserverX@1@1@fin#");
    EXPECT_EQ(s.LdgElev, 500.0);
}
