/*
 * Turns key presses into text records and numbers them. Both kinds of press build their record
 * with the current McduKeySeq and meet in sendAndCount, which sends first and then advances the
 * number.
 */
#include "clients/mcdu/mcdu_keypad.h"

namespace mcdu {

namespace {

constexpr std::string_view kKeyword = "#MCDUkey@";

} // namespace

std::string keyRecord(std::int32_t seq, std::string_view keyText)
{
    std::string r(kKeyword);
    r += std::to_string(seq);
    r += '@';
    r += keyText;
    r += '#';
    return r;
}

std::string keyboardRecord(std::int32_t seq, int virtualKey)
{
    // Number 7 and code 65 give "#MCDUkey@7@KEY@65@fin#".
    std::string r(kKeyword);
    r += std::to_string(seq);
    r += '@';
    r += wire::McduKeyboardText;
    r += '@';
    r += std::to_string(virtualKey);
    r += "@fin#";
    return r;
}

void McduKeypad::pressMcduKey(McduKey key)
{
    const std::string_view text = wire::mcduKeyText(key);
    // Returns before the count, so a key without text leaves no gap in the numbers.
    if (text.empty()) return;
    sendAndCount(keyRecord(McduKeySeq, text));
}

void McduKeypad::pressKeyboardKey(int virtualKey)
{
    if (virtualKey == 0) return;
    sendAndCount(keyboardRecord(McduKeySeq, virtualKey));
}

void McduKeypad::sendAndCount(const std::string& record)
{
    // Without a send function the record is dropped, but its number is still used up.
    if (send_) send_(record);
    // Wraps instead of overflowing after 2^31 keys.
    McduKeySeq = static_cast<std::int32_t>(static_cast<std::uint32_t>(McduKeySeq) + 1u);
}

} // namespace mcdu
