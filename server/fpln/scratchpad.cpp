/*
 * Turns key presses into edits of the scratchpad string and mirrors that string in the scene. A
 * key first hides the overfly mark, then clears, flips a plus, appends a character or is ignored,
 * and the screen text is refreshed last. The string doubles as state: while it equals one of the
 * fixed texts, typing is locked until CLR empties it.
 */
#include "server/fpln/scratchpad.h"

#include "platform/scene/objects.h"
#include "server/fpln/mcdu_keys.h"
#include "server/fpln/mcdu_messages.h"
#include "server/model/mcdu_scratchpad_objects.h"

#include <array>

namespace fpln {

namespace {

constexpr std::uint16_t ClrKey = 8;

constexpr std::array LockedTexts{NotAllowedText,     ClrText,
                                 AwyWptMismatchText, NotInDatabaseText,
                                 NoNavInterceptText, AdjustDesiredHdgTrkText,
                                 FormatErrorText};

// Clears the message line when one is pending, else deletes the last
// character; on an empty scratchpad it arms the delete of a field.
void clearKey(fpln::State& s)
{
    if (s.McduMessagePending) {
        s.McduMessagePending = false;
        s.McduMessage.clear();
    } else if (!s.Scratchpad.empty()) {
        s.Scratchpad.pop_back();
    } else {
        // This text is itself locked, so the next CLR empties the scratchpad again and other keys
        // leave it alone.
        s.Scratchpad = ClrText;
    }
}

// The character a typing key appends, or 0.
char typedCharacter(std::uint16_t key)
{
    if (key >= 65 && key <= 90) return static_cast<char>(key);             // A..Z
    if (key >= 48 && key <= 57) return static_cast<char>(key);             // 0..9
    // Key 103 gives '0' + 7, the character '7'.
    if (key >= 96 && key <= 105) return static_cast<char>('0' + key - 96); // keypad 0..9
    switch (key) {
    case 32:
        return ' ';
    case 106:
        return '*';
    case 109:
        return '-';
    case 110:
        return '.';
    case 111:
        return '/';
    default:
        return 0;
    }
}

} // namespace

// Only an exact match of the whole text locks; a longer text that contains one stays editable.
bool isLockedText(std::string_view scratchpad)
{
    for (std::string_view t : LockedTexts)
        if (scratchpad == t) return true;
    return false;
}

void mcduKeyDown(model::Fmgs& fmgs, std::uint16_t virtualKey)
{
    fpln::State& f = fmgs.fpln;
    setOverflyShown(fmgs, false);
    // Tested before clearKey, so with a locked text CLR empties the scratchpad and a pending
    // message waits for the next CLR.
    if (isLockedText(f.Scratchpad)) {
        if (virtualKey == ClrKey) f.Scratchpad.clear();
    } else if (virtualKey == ClrKey) {
        clearKey(f);
    } else if (virtualKey == 107) {
        // Keypad plus turns the plus it just typed into a minus.
        if (!f.Scratchpad.empty() && f.Scratchpad.back() == '+')
            f.Scratchpad.back() = '-';
        else
            f.Scratchpad += '+';
    } else if (const char c = typedCharacter(virtualKey)) {
        f.Scratchpad += c;
    }
    showScratchpad(fmgs);
}

void showScratchpad(model::Fmgs& fmgs)
{
    if (auto* text = fmgs.scene.find<scene::Text>(model::ScratchTextName))
        text->text = fmgs.fpln.Scratchpad;
}

bool overflyShown(const model::Fmgs& fmgs)
{
    const scene::Node* mark = fmgs.scene.find(model::OverflyMarkName);
    return mark && mark->visible;
}

void setOverflyShown(model::Fmgs& fmgs, bool shown)
{
    if (scene::Node* mark = fmgs.scene.find(model::OverflyMarkName)) mark->visible = shown;
}

} // namespace fpln
