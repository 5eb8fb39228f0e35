#pragma once
// The keys of the server's MCDU window, the keys of the MCDU key records, and
// what the key logic asks of a line key.

#include "common/wire/mcdu_key_texts.h"

namespace fpln {

using McduKey = wire::McduKey;
using wire::McduKeyCount;

inline bool isLineKey(McduKey key)
{
    return key <= McduKey::RSK6;
}
inline bool isLeftLineKey(McduKey key)
{
    return key <= McduKey::LSK6;
}
// 1..6, top to bottom, for a line key.
inline int lineNumber(McduKey key)
{
    return static_cast<int>(key) % 6 + 1;
}

} // namespace fpln
