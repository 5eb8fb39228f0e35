#pragma once
// The pass and the laws write each command in its own exchange.

#include "platform/simlink/exchange.h"

namespace core {

using simlink::writeNow;

} // namespace core
