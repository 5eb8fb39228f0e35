/*
 * Makes text from a file fit to quote in a message, by replacing control characters and limiting
 * its length.
 */
#include "common/navdata/procedure_fields.h"

namespace navdata {

std::string printable(std::string_view text, std::size_t shown, char standIn)
{
    std::string out;
    for (const char c : text.substr(0, shown)) {
        if (!isControlCharacter(c)) {
            out += c;
        } else if (standIn != '\0') {
            out += standIn;
        } else {
            constexpr const char* hex = "0123456789ABCDEF";
            // Unsigned, so that bytes from 0x80 up also give table indexes of 0 to 15.
            const auto u = static_cast<unsigned char>(c);
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    if (text.size() > shown) out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

} // namespace navdata
