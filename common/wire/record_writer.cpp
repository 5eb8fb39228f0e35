/*
 * Turns single values into wire text at the end of the caller's string; the record classes add
 * keywords and separators around them.
 */
#include "common/wire/record_writer.h"

#include "platform/text/numbers.h"

#include <charconv>
#include <cmath>

namespace wire {

void appendBool(std::string& out, bool value)
{
    out += value ? "-1" : "0";
}

void appendInt(std::string& out, std::int64_t value)
{
    // The longest value, "-9223372036854775808", takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

void appendRounded(std::string& out, long double value)
{
    appendInt(out, text::roundHalfEven(value));
}

void appendReal(std::string& out, long double value)
{
    // "NAN" or "INF" would reach the clients' number readers as an error.
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    text::appendFloat(out, value, '.');
}

void appendText(std::string& out, std::string_view value)
{
    // Blanking starts at the old end, so separators already written stay intact.
    const std::size_t start = out.size();
    out += value;
    for (std::size_t k = start; k < out.size(); ++k)
        if (out[k] == '@' || out[k] == '#') out[k] = ' ';
}

} // namespace wire
