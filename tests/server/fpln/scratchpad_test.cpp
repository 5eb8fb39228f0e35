/*
 * Feeds key codes to the scratchpad and compares the stored text with the text object in the
 * scene. CLR does different things depending on what is there: it removes a pending message first,
 * empties a locked message whole, deletes the last character of an entry, or arms itself on an
 * empty pad. The overfly mark hangs on the same input, as the next typed key takes it away.
 */
#include "mcdu_fixture.h"
#include "platform/scene/objects.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/scratchpad.h"
#include "server/model/mcdu_scratchpad_objects.h"

#include <string>
#include <vector>

using fpln::McduKey;

namespace {

constexpr int Clr = 8;
// The only key tested whose effect depends on the text before it: it turns a plus at the end into
// a minus, and otherwise appends a plus.
constexpr int PadPlus = 107;

class Scratchpad : public McduFixture
{
protected:
    // The result of the lookup is used unchecked, so the fixture's scene must hold this text
    // object.
    std::string shown() const { return fmgs.scene.find<scene::Text>(model::ScratchTextName)->text; }
};

struct TypingCase
{
    const char* name;
    std::vector<int> codes;
    const char* text;
};

TEST_F(Scratchpad, TypingAppendsWhatEachKeyMeans)
{
    // An armed CLR shows as the word with four trailing spaces, which belong to the comparison. In
    // the last row the 65 and 49 typed after it are dropped and the second CLR empties the pad.
    const std::vector<TypingCase> cases{
        {"letters", {76, 70, 80, 71}, "LFPG"},
        {"main-row digits", {48, 49, 53, 57}, "0159"},
        {"keypad digits", {96, 97, 101, 105}, "0159"},
        {"signs", {111, 32, 110, 106, 109}, "/ .*-"},
        {"keypad plus toggles its own sign", {49, PadPlus, PadPlus}, "1-"},
        {"a third plus follows the minus", {49, PadPlus, PadPlus, PadPlus}, "1-+"},
        {"plus after a typed minus appends", {109, PadPlus}, "-+"},
        {"keys without a character", {13, 16, 37, 46, 112, 0, 65535}, ""},
        {"CLR deletes the last character", {65, 66, Clr}, "A"},
        {"CLR alone arms the delete", {Clr}, "CLR    "},
        {"a second CLR empties", {Clr, Clr}, ""},
        {"typing after the armed delete is ignored", {Clr, 65, 49, Clr}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Scratchpad.clear();
        for (int code : c.codes)
            type({code});
        EXPECT_EQ(s.Scratchpad, c.text);
        EXPECT_EQ(shown(), c.text);
    }
}

TEST_F(Scratchpad, MessagesLockTypingUntilClrEmptiesThem)
{
    for (std::string_view message :
         {fpln::NotAllowedText, fpln::NotInDatabaseText, fpln::FormatErrorText,
          fpln::AwyWptMismatchText, fpln::NoNavInterceptText, fpln::AdjustDesiredHdgTrkText}) {
        SCOPED_TRACE(std::string(message));
        s.Scratchpad = message;
        type({65, 49, 32, PadPlus});
        EXPECT_EQ(s.Scratchpad, message);
        type({Clr});
        EXPECT_EQ(s.Scratchpad, "");
        EXPECT_EQ(shown(), "");
    }
    // A message that only begins the text does not lock it.
    s.Scratchpad = "NOT ALLOWEDX";
    // The added X breaks the exact match, so CLR takes off one character and does not empty the
    // pad.
    type({Clr});
    EXPECT_EQ(s.Scratchpad, "NOT ALLOWED");
}

TEST_F(Scratchpad, ClrRemovesAPendingMessageAndKeepsTheEntry)
{
    s.Scratchpad = "LFXX";
    s.McduMessagePending = true;
    s.McduMessage = std::string(fpln::NotInDatabaseText);
    // The pending message uses up this press; only the next CLR reaches the entry and shortens
    // LFXX to LFX.
    type({Clr});
    EXPECT_FALSE(s.McduMessagePending);
    EXPECT_EQ(s.McduMessage, "");
    EXPECT_EQ(s.Scratchpad, "LFXX");
    type({Clr});
    EXPECT_EQ(s.Scratchpad, "LFX");
}

TEST_F(Scratchpad, OverflyKeyClearsTheScratchpadAndShowsTheMarkUntilTheNextTypedKey)
{
    type({65, 66});
    press({McduKey::DELTA});
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(fpln::overflyShown(fmgs));
    // Opening a page does not remove the mark; only typing does.
    press({McduKey::FPLN});
    EXPECT_TRUE(fpln::overflyShown(fmgs));
    type({16}); // even a key that types nothing
    EXPECT_FALSE(fpln::overflyShown(fmgs));
}

TEST_F(Scratchpad, PageKeysShowTheScratchpadAHandlerLeft)
{
    // Set directly in the state, so the scene still shows the old text until the page key redraws
    // it.
    s.Scratchpad = std::string(fpln::NotAllowedText);
    press({McduKey::PROG});
    EXPECT_EQ(shown(), "NOT ALLOWED");
}

} // namespace
