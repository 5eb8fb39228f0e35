/*
 * Compares the started name with the program's own name plus suffix, both upper-cased.
 */
#include "clients/link/program_identity.h"

#include <string>

namespace clientlink {

namespace {

std::string upper(std::string_view s)
{
    std::string u(s);
    // Changes ASCII letters only, so the result does not depend on the locale.
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

} // namespace

std::string_view executableSuffix()
{
#ifdef _WIN32
    return ".exe";
#else
    return "";
#endif
}

bool isFirstOfficerProgram(std::string_view invokedName, std::string_view ownName)
{
    const std::string name = upper(invokedName);
    // On Windows, "Nd-Display.exe" for "nd-display" gives false and "nd-display-fo.exe" gives
    // true.
    return name != upper(std::string(ownName) + std::string(executableSuffix())) &&
           name != "PROJECT1.EXE";
}

} // namespace clientlink
