#pragma once
// The keys that press the server's FCU window: the wire's FCU keys.

#include "common/wire/fcu_key_texts.h"

namespace cycle {

using FcuKey = wire::FcuKey;

} // namespace cycle
