// The OK checks of the dialogs that name new procedures.

#include "tools/procedures/model/naming_checks.h"

#include <gtest/gtest.h>

using namespace procedures;

TEST(NamingChecks, NewSidNeedsANameAndARunway)
{
    // Index 0 is a valid choice of runway; -1 stands for no selection.
    EXPECT_EQ(newSidRefusal("SID name", 0), std::nullopt);
    EXPECT_EQ(newSidRefusal(" ", 2), std::nullopt); // taken as typed
    EXPECT_EQ(newSidRefusal("NIZA5B", -1), "Select a runway first.");
    EXPECT_EQ(newSidRefusal("", 0), "Enter a name first.");
}

TEST(NamingChecks, NamesThatCouldNotBeSavedAreRefused)
{
    const std::string bar =
        "A name cannot hold \"|\" or a line break: procedure files could not carry it.";
    // Either line break character is enough for a refusal, inside the name or at its end.
    for (const char* bad : {"AB|C", "|", "AB\nC", "AB\r"})
        EXPECT_EQ(nameRefusal(bad), bar) << bad;
    EXPECT_EQ(nameRefusal(""), "Enter a name first.");
    EXPECT_EQ(nameRefusal("STAR name"), std::nullopt);
    // The name is checked before the runway: no runway is selected here either, yet the bar is
    // what gets reported.
    EXPECT_EQ(newSidRefusal("A|B", -1), bar);
    EXPECT_EQ(newApproachRefusal("ILS|04", 0, 0, "", ""), bar);
    // "ΩMEGA" typed reaches the check with text::NotLatin1 for the omega.
    const std::string omega =
        "'?MEGA' holds a character procedure files cannot carry: use letters, digits and "
        "signs of Latin-1.";
    // The hex escape ends before M, which is no hexadecimal digit, so the string is the one
    // character 0x1A followed by MEGA. The message shows that character as a question mark.
    EXPECT_EQ(nameRefusal("\x1AMEGA"), omega);
    EXPECT_EQ(newSidRefusal("\x1AMEGA", 0), omega);
    EXPECT_EQ(nameRefusal("\xC9TANG 1A"), std::nullopt); // Latin-1 letters are carried
}

TEST(NamingChecks, ApproachKindsOfferIlsOnlyForARunwayWithOne)
{
    // Order counts in this comparison. ILS goes in front and shifts the rest by one, so index 0 is
    // LOC in the short list and ILS in the long one.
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
        std::optional<std::string> refusal;
    };
    for (const Case& c : {
             // An empty frequency or course is accepted; once filled in, it has to be a number
             // with a point as its decimal separator.
             Case{"ILS04L", 0, 0, "", "", std::nullopt},
             Case{"ILS04L", 1, 3, "110.30", "044", std::nullopt},
             Case{"", 0, 0, "", "", "Enter a name first."},
             Case{"ILS04L", -1, 0, "", "", "Select a runway first."},
             Case{"ILS04L", 0, -1, "", "", "Select an approach type first."},
             Case{"ILS04L", 0, 0, "110,30", "",
                  "Frequency: '110,30' is not a number. Use '.' as decimal separator."},
             Case{"ILS04L", 0, 0, "", "44x",
                  "Course: '44x' is not a number. Use '.' as decimal separator."},
         })
        EXPECT_EQ(newApproachRefusal(c.name, c.runway, c.kind, c.frequency, c.course), c.refusal)
            << c.name << " " << c.runway << " " << c.kind << " " << c.frequency << " " << c.course;
}
