// The OK checks of the dialogs that name new procedures.

#include "tools/procedures/model/naming_checks.h"

#include <gtest/gtest.h>

using namespace procedures;

TEST(NamingChecks, NewSidNeedsANameAndARunway)
{
    EXPECT_TRUE(newSidAccepted("SID name", 0));
    EXPECT_TRUE(newSidAccepted(" ", 2)); // taken as typed
    EXPECT_FALSE(newSidAccepted("NIZA5B", -1));
    EXPECT_FALSE(newSidAccepted("", 0));
}

TEST(NamingChecks, NamesThatCouldNotBeSavedAreRefused)
{
    for (const char* bad : {"", "AB|C", "|", "AB\nC", "AB\r"})
        EXPECT_FALSE(nameAccepted(bad)) << bad;
    EXPECT_TRUE(nameAccepted("STAR name"));
    EXPECT_FALSE(newSidAccepted("A|B", 0));
    EXPECT_FALSE(newApproachAccepted("ILS|04", 0, 0, "", ""));
}

TEST(NamingChecks, ApproachKindsOfferIlsOnlyForARunwayWithOne)
{
    EXPECT_EQ(approachKinds(false), (std::vector<std::string>{"LOC", "VOR", "NDB", "GPS", "RNAV"}));
    EXPECT_EQ(approachKinds(true),
              (std::vector<std::string>{"ILS", "LOC", "VOR", "NDB", "GPS", "RNAV"}));
}

TEST(NamingChecks, NewApproach)
{
    struct Case
    {
        const char* name;
        int runway, kind;
        const char* frequency;
        const char* course;
        bool accepted;
    };
    for (const Case& c : {
             Case{"ILS04L", 0, 0, "", "", true},
             Case{"ILS04L", 1, 3, "110.30", "044", true},
             Case{"", 0, 0, "", "", false},
             Case{"ILS04L", -1, 0, "", "", false},
             Case{"ILS04L", 0, -1, "", "", false},
             Case{"ILS04L", 0, 0, "110,30", "", false},
             Case{"ILS04L", 0, 0, "", "44x", false},
         })
        EXPECT_EQ(newApproachAccepted(c.name, c.runway, c.kind, c.frequency, c.course), c.accepted)
            << c.name << " " << c.runway << " " << c.kind << " " << c.frequency << " " << c.course;
}
