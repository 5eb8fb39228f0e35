#pragma once
// Which seat a display serves, told by the name the program was started
// under: its own name (or "PROJECT1.EXE") is the captain's copy, any other
// name, such as a renamed or linked copy, the first officer's.

#include <string_view>

namespace clientlink {

// The suffix executables carry on this platform ("" here, ".exe" on Windows).
std::string_view executableSuffix();

// `invokedName` is the program's file name as started, without its folder;
// `ownName` the program's own name without suffix ("nd-display"). Names are
// compared upper-cased.
bool isFirstOfficerProgram(std::string_view invokedName, std::string_view ownName);

} // namespace clientlink
