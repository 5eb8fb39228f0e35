// What each MCDU key sends, and how the key number advances.

#include "clients/mcdu/mcdu_keypad.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace mcdu;

namespace {

// Stands in for the link to the server. The callback from send() captures this, so a Sent must
// outlive the keypad that holds it. The connected flag is read at each call, not when the callback
// is made, so a test can cut and restore the connection midway; a record offered while cut is
// dropped and answered with false.
struct Sent
{
    std::vector<std::string> records;
    bool connected = true;
    McduKeypad::Send send()
    {
        return [this](std::string_view r) {
            if (connected) records.emplace_back(r);
            return connected;
        };
    }
};

} // namespace

// Each key gets its own keypad starting at number 7, so both the number sent and the step after it
// show: FPLN gives "#MCDUkey@7@FPLN#" and leaves 8. A nullptr marks a key that must send nothing
// and leave the number at 7.
TEST(McduKeypad, EveryKeySendsItsRecordOrNothing)
{
    const std::pair<McduKey, const char*> cases[] = {
        {McduKey::LSK1, "LSK1"},         {McduKey::LSK2, "LSK2"},
        {McduKey::LSK3, "LSK3"},         {McduKey::LSK4, "LSK4"},
        {McduKey::LSK5, "LSK5"},         {McduKey::LSK6, "LSK6"},
        {McduKey::RSK1, "RSK1"},         {McduKey::RSK2, "RSK2"},
        {McduKey::RSK3, "RSK3"},         {McduKey::RSK4, "RSK4"},
        {McduKey::RSK5, "RSK5"},         {McduKey::RSK6, "RSK6"},
        {McduKey::DIRTO, "DIRTO"},       {McduKey::PROG, "PROG"},
        {McduKey::PERF, "PERF"},         {McduKey::INIT, "INIT"},
        {McduKey::DATA, nullptr},        {McduKey::BlankTop, nullptr},
        {McduKey::FPLN, "FPLN"},         {McduKey::RADNAV, "RADNAV"},
        {McduKey::FUELPRED, "FUELPRED"}, {McduKey::SECFPLN, "SECFPLN"},
        {McduKey::ATCCOMM, nullptr},     {McduKey::MCDUMENU, "MCDUMENU"},
        {McduKey::AIRPORT, nullptr},     {McduKey::BlankBottom, nullptr},
        {McduKey::LEFT, "LEFT"},         {McduKey::UP, "UP"},
        {McduKey::RIGHT, "RIGHT"},       {McduKey::DOWN, "DOWN"},
        {McduKey::DELTA, "DELTA"},
    };
    // Stops the test when the number of keys changes and this table has not followed.
    ASSERT_EQ(std::size(cases), std::size_t(kMcduKeyCount));
    for (const auto& [key, text] : cases) {
        Sent sent;
        McduKeypad keypad(sent.send());
        keypad.McduKeySeq = 7;
        keypad.pressMcduKey(key);
        if (text) {
            EXPECT_EQ(sent.records,
                      std::vector<std::string>{"#MCDUkey@7@" + std::string(text) + "#"});
            EXPECT_EQ(keypad.McduKeySeq, 8);
        } else {
            EXPECT_TRUE(sent.records.empty()) << mcduKeyDef(key).caption;
            EXPECT_EQ(keypad.McduKeySeq, 7) << "a key without action does not count";
        }
    }
}

// INIT takes 0 and the keyboard's 65 takes 1. DATA takes none. LSK1 and the first 8 use up 2 and 3
// although their records are lost, so the next 8 goes out as 4; code 0 takes none and DELTA gets
// 5.
TEST(McduKeypad, NumbersRunFromZeroAcrossKindsAndWhileDisconnected)
{
    Sent sent;
    McduKeypad keypad(sent.send());
    keypad.pressMcduKey(McduKey::INIT);
    keypad.pressKeyboardKey(65);
    keypad.pressMcduKey(McduKey::DATA);
    sent.connected = false;
    keypad.pressMcduKey(McduKey::LSK1);
    keypad.pressKeyboardKey(8);
    sent.connected = true;
    keypad.pressKeyboardKey(8);
    keypad.pressKeyboardKey(0); // a key with no code
    keypad.pressMcduKey(McduKey::DELTA);
    EXPECT_EQ(sent.records,
              (std::vector<std::string>{"#MCDUkey@0@INIT#", "#MCDUkey@1@KEY@65@fin#",
                                        "#MCDUkey@4@KEY@8@fin#", "#MCDUkey@5@DELTA#"}));
}

TEST(McduKeypad, KeysSitAroundTheScreenWithoutOverlapping)
{
    const int screenLeft = 84, screenTop = 21, screenRight = 84 + 483, screenBottom = 21 + 362;
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < kMcduKeyCount; ++i) {
        const McduKeyDef& k = kMcduKeys[i];
        EXPECT_EQ(static_cast<int>(k.key), i) << "table in enum order";
        // Being past one of the four edges is enough, and a key may touch the screen's edge.
        const bool clear = k.left + k.width <= screenLeft || k.left >= screenRight ||
                           k.top + k.height <= screenTop || k.top >= screenBottom;
        EXPECT_TRUE(clear) << k.caption;
        // insert reports false when an earlier key already has the same top-left corner.
        EXPECT_TRUE(places.insert({k.left, k.top}).second) << k.caption;
    }
}
