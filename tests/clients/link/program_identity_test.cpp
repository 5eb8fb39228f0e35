/*
 * Checks how the name a program was started under decides its seat. The whole name is compared,
 * without regard to letter case, with the program's own name and with PROJECT1.EXE; a prefix, a
 * suffix, a missing extension or an empty name makes it the first officer's.
 */
#include "clients/link/program_identity.h"

#include <gtest/gtest.h>

using clientlink::isFirstOfficerProgram;

TEST(ProgramIdentity, OwnNameOrProject1IsTheCaptainAnyOtherTheFirstOfficer)
{
    struct Case
    {
        const char* invoked;
        bool firstOfficer;
    } const cases[] = {
        {"nd-display", false},   {"ND-DISPLAY", false},
        {"Nd-Display", false},   {"PROJECT1.EXE", false},
        {"project1.exe", false}, {"fo-nd-display", true},
        {"nd-display2", true},   {"nd-display.exe", true},
        {"project1", true},      {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isFirstOfficerProgram(c.invoked, "nd-display"), c.firstOfficer) << c.invoked;
}
