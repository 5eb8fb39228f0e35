#pragma once
// The keys do nothing here: every press becomes one "#MCDUkey@" record for
// the server, numbered by McduKeySeq, which the server uses to ignore stale
// keys. The number advances after every record, sent or lost (a key pressed
// while the link is down is lost).

#include "clients/mcdu/mcdu_keys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mcdu {

// "#MCDUkey@" + seq + "@" + key text + "#"; the key must have a key text.
std::string keyRecord(std::int32_t seq, std::string_view keyText);
// "#MCDUkey@" + seq + "@KEY@" + virtual-key code + "@fin#".
std::string keyboardRecord(std::int32_t seq, int virtualKey);

class McduKeypad
{
public:
    // Hands a record to the link; its result does not matter to the count.
    using Send = std::function<bool(std::string_view record)>;

    explicit McduKeypad(Send send = {}) : send_(std::move(send)) {}
    void setSend(Send send) { send_ = std::move(send); }

    // A keypad key: keys without a key text send nothing and do not count.
    void pressMcduKey(McduKey key);
    // A key of the computer keyboard, as its virtual-key code; 0 (a key with
    // no code) sends nothing.
    void pressKeyboardKey(int virtualKey);

    // The number the next record carries; 0 at start, never reset.
    std::int32_t McduKeySeq = 0;

private:
    void sendAndCount(const std::string& record);

    Send send_;
};

} // namespace mcdu
