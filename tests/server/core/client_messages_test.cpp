// The client message parser directly, where only the text matters.

#include "server/core/client_key_texts.h"
#include "server/core/client_messages.h"
#include "tests/server/core/client_messages_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using core::McduKey;
using cycle::FcuKey;
using testsupport::Parser;

TEST(ClientMessages, McduKeyTextsAndKeyboardKeys)
{
    // A record fills one of the two lists: keys for a named MCDU key, codes for a keyboard key.
    // Both stay empty when the name is unknown.
    struct Case
    {
        const char* text;
        std::vector<McduKey> keys;
        std::vector<std::uint16_t> codes;
    };
    // Names are case-sensitive, so lsk1 presses nothing. A keyboard code keeps its low 16 bits:
    // 70001 - 65536 = 4465.
    const Case cases[] = {
        {"#MCDUkey@0@LSK1#", {McduKey::LSK1}, {}},
        {"#MCDUkey@0@RSK6#", {McduKey::RSK6}, {}},
        {"#MCDUkey@0@SECFPLN#", {McduKey::SECFPLN}, {}},
        {"#MCDUkey@0@DELTA#", {McduKey::DELTA}, {}},
        {"#MCDUkey@0@lsk1#", {}, {}},
        {"#MCDUkey@0@KEY@65@fin#", {}, {65}},
        {"#MCDUkey@0@KEY@70001@fin#", {}, {4465}},
        // Without "##" between them the two records are one part: only the first acts.
        {"#MCDUkey@12@KEY@65@fin#MCDUkey@13@LSK1#", {}, {65}},
    };
    for (const Case& c : cases) {
        // Most cases use message number 0 and the recorder keeps what it was given, so each case
        // gets a fresh parser.
        Parser p;
        p.messages.handleRead(1, c.text);
        EXPECT_EQ(p.pressed.mcdu, c.keys) << c.text;
        EXPECT_EQ(p.pressed.keyboard, c.codes) << c.text;
    }
}

TEST(ClientMessages, FcuKeyTextsMatchByTheirBeginningInTableOrder)
{
    using K = FcuKey;
    struct Case
    {
        const char* keyText;
        std::optional<K> key;
    };
    // ILS is the beginning of ILSmode, and VOR of VORmode, so the longer text has to be tried
    // first or its key would never be found. 2VOR contains VOR but does not begin with it.
    const Case cases[] = {
        {"ILSmode@fin#", K::ILSmode},      {"ILS@fin#", K::ILS},
        {"VORmode@fin#", K::VORmode},      {"VOR@fin#", K::VOR},
        {"NDscale10@fin#", K::NDscale10},  {"NDscale160@fin#", K::NDscale160},
        {"NDscale+@fin#", K::NDscalePlus}, {"NDmode-@fin#", K::NDmodeMinus},
        {"V/S+@fin#", K::VSplus},          {"2VOR@fin#", K::Sel2VOR},
        {"hdg+@fin#", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto action = core::findFcuKeyText(c.keyText);
        if (!c.key) {
            EXPECT_FALSE(action) << c.keyText;
            continue;
        }
        // Stops the test here on a missing action, since the next lines dereference it.
        ASSERT_TRUE(action) << c.keyText;
        EXPECT_EQ(action->kind, core::FcuKeyAction::Press) << c.keyText;
        EXPECT_EQ(action->key, *c.key) << c.keyText;
    }
}

TEST(ClientMessages, AFieldThatDoesNotConvertEndsTheRead)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<FcuKey> pressed;
    };
    // Each text puts a good record before the bad one and another after it. HDG+ alone being
    // pressed shows that the bad record ends the whole read and is not just skipped.
    const Case cases[] = {
        {"a bad boolean",
         "#FCUkey@0@HDG+@fin##EGPWS@0@x@-1@fin##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
        {"a missing field",
         "#FCUkey@0@HDG+@fin##EGPWS@0@-1@fin##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
        {"a keyboard key without its end",
         "#FCUkey@0@HDG+@fin##MCDUkey@0@KEY@65##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
        {"a keyboard key that is no number",
         "#FCUkey@0@HDG+@fin##MCDUkey@0@KEY@A@fin##FCUkey@1@HDG-@fin#",
         {FcuKey::HDGplus}},
    };
    for (const Case& c : cases) {
        Parser p;
        p.fmgs.core.TerrainWarning = true;
        p.fmgs.core.TerrainCaution = true;
        p.messages.handleRead(1, c.text);
        EXPECT_EQ(p.pressed.fcu, c.pressed) << c.what;
        // The code 65 is a valid number, yet without its closing fin it must not be pressed.
        EXPECT_TRUE(p.pressed.keyboard.empty()) << c.what;
        // The next read goes on where this one stopped: number 1 is unused.
        p.messages.handleRead(1, "#FCUkey@1@HDG-@fin#");
        // HDG+ is already in the list, so back() has an element, and it turns to HDG- only if the
        // second read acted.
        EXPECT_EQ(p.pressed.fcu.back(), FcuKey::HDGminus) << c.what;
    }

    // What a record stored before its bad field stays.
    Parser p;
    p.fmgs.core.TerrainCaution = true;
    // The first field, -1, sets TerrainWarning. The x does not convert, so TerrainCaution keeps
    // the true set above, and the -1 after it never reaches TooLowTerrain.
    p.messages.handleRead(1, "#EGPWS@-1@x@-1@fin#");
    EXPECT_TRUE(p.fmgs.core.TerrainWarning);
    EXPECT_TRUE(p.fmgs.core.TerrainCaution);
    EXPECT_FALSE(p.fmgs.core.TooLowTerrain);
}
