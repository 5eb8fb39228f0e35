#pragma once
// The conversion error that ends the event which was reading a bad number.

#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text's NUL bytes are written "\x00": the message is read as a C string.
// "'<text>' is not a valid floating point value"
[[noreturn]] void throwNotFloat(std::string_view text);
// "'<text>' is not a valid integer value"
[[noreturn]] void throwNotInteger(std::string_view text);
// "'<text>' is not a valid boolean value"
[[noreturn]] void throwNotBoolean(std::string_view text);

} // namespace text
