/*
 * Turns number texts into values and tests them by trying the conversion. numberValue checks the
 * grammar itself, rebuilds the text for from_chars and uses leadingPower to tell overflow from
 * underflow. The other conversions hand over to the platform's parsers, once the separator or the
 * hexadecimal prefix is settled.
 */
#include "common/text/number_text.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace text {

std::string_view trimmedBlanks(std::string_view t)
{
    // The view shrinks without a copy, so the result lives no longer than the caller's characters.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return t;
}

namespace {

// Power of ten of the first significant digit of "digits[.digits]" times
// 10^exponent; only called for values out of range, so never all zeros.
long long leadingPower(const std::string& body, const std::string& exponent)
{
    long long e = 0;
    bool negative = !exponent.empty() && exponent.front() == '-';
    // The cap at a million keeps an exponent of any length from overflowing e; the caller needs
    // just the sign of the result.
    for (char c : exponent)
        if (c >= '0' && c <= '9') e = std::min(e * 10 + (c - '0'), 1000000LL);
    if (negative) e = -e;
    auto point = body.find('.');
    long long whole = static_cast<long long>(point == std::string::npos ? body.size() : point);
    long long pos = 0; // index of the first significant digit among all digits
    for (char c : body) {
        if (c == '.') continue;
        if (c != '0') break;
        ++pos;
    }
    // For "0.001" with exponent "5000": e is 5000, whole 1 and pos 3, giving 4997, the power of
    // ten of the digit 1.
    return e + whole - pos - 1;
}

} // namespace

bool IsInteger(std::string_view t)
{
    return tryParseInt(t).has_value();
}

std::optional<long double> numberValue(std::string_view t)
{
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    if (i == n) return std::nullopt;

    // Rebuilt in the form from_chars reads; a bare "." or missing mantissa is 0.
    std::string norm;
    norm.reserve(n - i + 3);
    if (t[i] == '+' || t[i] == '-') {
        // from_chars accepts no leading "+", so a minus alone is carried over.
        if (t[i] == '-') norm += '-';
        ++i;
    }
    bool mantissa = false; // any digit or the point
    int digits = 0;
    std::string body;
    while (i < n && t[i] >= '0' && t[i] <= '9') {
        body += t[i++];
        ++digits;
        mantissa = true;
    }
    if (i < n && t[i] == '.') {
        mantissa = true;
        body += '.';
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            body += t[i++];
            ++digits;
        }
    }
    bool exponent = false;
    std::string exp;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) exp += t[i++];
        int expDigits = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            exp += t[i++];
            ++expDigits;
        }
        // An "e" must be followed by a digit: "1e" and "1e+" are refused.
        if (expDigits == 0) return std::nullopt;
        exponent = true;
    }
    if (i != n) return std::nullopt;
    if (!mantissa && !exponent) return std::nullopt; // "" after a sign
    // Without a mantissa digit the value is zero whatever the exponent (".", "e5"). norm holds at
    // most the sign here, so "-." gives negative zero.
    if (digits == 0) return norm == "-" ? -0.0L : 0.0L;

    norm += body;
    if (exponent) {
        norm += 'e';
        norm += exp;
    }
    long double v = 0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    // On a range error from_chars still sets ptr past the whole number, so this test can stand
    // before the one of ec.
    if (res.ptr != norm.data() + norm.size()) return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number.
        if (leadingPower(body, exp) > 0) return std::nullopt;
        return norm.front() == '-' ? -0.0L : 0.0L;
    }
    if (res.ec != std::errc()) return std::nullopt;
    return v;
}

bool IsNumber(std::string_view t)
{
    return numberValue(t).has_value();
}

long double StrToFloatAnySep(std::string_view t)
{
    return parseFloat(t, t.find(',') != std::string_view::npos ? ',' : '.');
}

std::int32_t HexToInt(std::string_view t)
{
    if (t.empty() || t.front() == '$') return parseInt(t);
    return parseInt("$" + std::string(t));
}

} // namespace text
