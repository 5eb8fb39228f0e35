#include "platform/text/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace text {

namespace {

bool isBlank(char c)
{
    return c == ' ';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Power of ten of the leading digit of a normalised "-ddd.ddde-dd" text.
long long decimalMagnitude(const std::string& norm)
{
    long long exponent = 0;
    auto e = norm.find('e');
    if (e != std::string::npos) {
        long long x = 0;
        bool neg = norm[e + 1] == '-';
        for (std::size_t i = e + 1; i < norm.size(); ++i)
            if (isDigit(norm[i])) x = std::min(x * 10 + (norm[i] - '0'), 1000000LL);
        exponent = neg ? -x : x;
    }
    std::string_view m(norm.data(), e == std::string::npos ? norm.size() : e);
    if (!m.empty() && m.front() == '-') m.remove_prefix(1);
    auto point = m.find('.');
    long long intDigits =
        static_cast<long long>(point == std::string_view::npos ? m.size() : point);
    long long pos = 0;
    for (char c : m) {
        if (c == '.') continue;
        if (c != '0') break;
        ++pos;
    }
    return exponent + intDigits - pos - 1;
}

// `t` in quotes. A NUL would end the message wherever it is read as a C string
// (what(), a log line's "%s") and lose the rest, so it is written as the log
// writes every other control byte.
std::string quoted(std::string_view t)
{
    std::string out = "'";
    for (char c : t) {
        if (c == '\0')
            out += "\\x00";
        else
            out += c;
    }
    return out + "'";
}

} // namespace

void throwNotFloat(std::string_view t)
{
    throw ConversionError(quoted(t) + " is not a valid floating point value");
}
void throwNotInteger(std::string_view t)
{
    throw ConversionError(quoted(t) + " is not a valid integer value");
}
void throwNotBoolean(std::string_view t)
{
    throw ConversionError(quoted(t) + " is not a valid boolean value");
}

// The 15 significant digits of a finite, non-zero value, correctly rounded,
// without trailing zeros; the value is 0.d1d2... x 10^(exponent + 1). Kept on
// the stack: the broadcast frame formats many reals every pass.
struct Digits
{
    bool negative = false;
    int exponent = 0;
    char buf[20];
    std::size_t count = 0;
    std::string_view view() const { return {buf, count}; }
};

namespace {

// 10^k for k in [-13, 47]: exact from 10^0 to 10^27, the rest near enough
// for roundedThroughDouble's margin.
long double powerOfTen(int k)
{
    static const auto table = [] {
        std::array<long double, 61> t{};
        long double p = 1;
        for (int i = 13; i < 61; ++i, p *= 10)
            t[static_cast<std::size_t>(i)] = p;
        p = 1;
        for (int i = 12; i >= 0; --i)
            t[static_cast<std::size_t>(i)] = (p /= 10);
        return t;
    }();
    return table[static_cast<std::size_t>(k + 13)];
}

// The 15 digits of `value` taken from its nearest double `asDouble`, when no
// rounding boundary of the 15th digit can lie between the two: the double's
// 18 digits say how far it stands from the nearest halfway point, in units
// of the 18th digit, and the gap to `value` must be clearly less. False when
// that cannot be told (the long-double conversion decides then).
bool roundedThroughDouble(long double value, double asDouble, Digits& d)
{
    if (asDouble == 0 || !std::isfinite(asDouble)) return false;
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific, 17);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    d.negative = sci.front() == '-';
    if (d.negative) sci.remove_prefix(1);
    const auto ePos = sci.find('e');
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    d.exponent);
    if (d.exponent < -30 || d.exponent > 30) return false;
    char all[18];
    std::size_t count = 0;
    for (char c : sci.substr(0, ePos))
        if (isDigit(c)) all[count++] = c;
    const int tail = (all[15] - '0') * 100 + (all[16] - '0') * 10 + (all[17] - '0');
    const long double gap =
        std::fabs(value - static_cast<long double>(asDouble)) * powerOfTen(17 - d.exponent);
    // Two units spare: the 18 digits are themselves rounded.
    if (!(gap + 2 < static_cast<long double>(std::abs(tail - 500)))) return false;
    std::copy(all, all + 15, d.buf);
    d.count = 15;
    if (tail > 500) {
        std::size_t k = 15;
        while (k > 0 && d.buf[k - 1] == '9')
            d.buf[--k] = '0';
        if (k == 0) {
            d.buf[0] = '1';
            ++d.exponent;
        } else {
            ++d.buf[k - 1];
        }
    }
    while (d.count > 1 && d.buf[d.count - 1] == '0')
        --d.count;
    return true;
}

} // namespace

Digits significantDigits(long double value)
{
    // "d.ddddddddddddddde+XX". A value that a double holds exactly rounds to
    // the same digits through the much faster double conversion (scene
    // floats, whole numbers); most others round alike through their nearest
    // double.
    Digits d;
    char sciBuf[64];
    const double asDouble = static_cast<double>(value);
    const bool exact = static_cast<long double>(asDouble) == value;
    if (!exact && roundedThroughDouble(value, asDouble, d)) return d;
    d = Digits{};
    const auto res = exact ? std::to_chars(sciBuf, sciBuf + sizeof sciBuf, asDouble,
                                           std::chars_format::scientific, 14)
                           : std::to_chars(sciBuf, sciBuf + sizeof sciBuf, value,
                                           std::chars_format::scientific, 14);
    std::string_view sci(sciBuf, static_cast<std::size_t>(res.ptr - sciBuf));
    d.negative = sci.front() == '-';
    if (d.negative) sci.remove_prefix(1);
    auto ePos = sci.find('e');
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    d.exponent);
    for (char c : sci.substr(0, ePos))
        if (isDigit(c)) d.buf[d.count++] = c;
    while (d.count > 1 && d.buf[d.count - 1] == '0')
        --d.count;
    return d;
}

namespace {

// The general form's digits; `plain` keeps them in fixed notation at any
// magnitude.
void appendDigits(std::string& out, long double value, char separator, bool plain)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }

    const Digits d = significantDigits(value);
    const std::string_view digits = d.view();
    const int exponent = d.exponent;
    const bool negative = d.negative;
    if (negative) out += '-';
    if (plain || (exponent >= -5 && exponent < 15)) {
        if (exponent < 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += separator;
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out += digits.substr(1);
        }
        out += 'E';
        char expBuf[8];
        auto e = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent);
        out.append(expBuf, e.ptr);
    }
}

} // namespace

void appendFloat(std::string& out, long double value, char separator)
{
    appendDigits(out, value, separator, false);
}

std::string formatPlain(long double value, char separator)
{
    std::string out;
    appendDigits(out, value, separator, true);
    return out;
}

std::string formatFloat(long double value, char separator)
{
    std::string out;
    appendFloat(out, value, separator);
    return out;
}

std::string formatTruncated(long double value, int decimals, char separator)
{
    if (!std::isfinite(value)) return formatFloat(value, separator);
    decimals = std::max(decimals, 0);
    std::string out;
    if (value == 0) {
        out += '0';
    } else {
        const Digits d = significantDigits(value);
        const std::string_view digits = d.view();
        // Digit k (from 0) of the significant digits stands at 10^(exponent - k).
        const auto digitAt = [&](int power) {
            const int k = d.exponent - power;
            return k >= 0 && k < static_cast<int>(digits.size()) ? digits[k] : '0';
        };
        bool anyNonZero = false;
        for (int power = std::max(d.exponent, 0); power >= -decimals; --power)
            anyNonZero = anyNonZero || digitAt(power) != '0';
        // A value cut to nothing reads as zero, without a sign.
        if (d.negative && anyNonZero) out += '-';
        for (int power = std::max(d.exponent, 0); power >= 0; --power)
            out += digitAt(power);
        if (decimals > 0) {
            out += separator;
            for (int power = -1; power >= -decimals; --power)
                out += digitAt(power);
        }
        return out;
    }
    if (decimals > 0) {
        out += separator;
        out.append(static_cast<std::size_t>(decimals), '0');
    }
    return out;
}

namespace {

// A well-formed text of at most 19 significant digits whose power of ten
// stays within 10^27: the digits and the power are exact long doubles, so one
// multiply or divide rounds once, to the value from_chars gives. False for
// anything else (tryParseFloat's full reading decides then).
bool parseShortDecimal(std::string_view t, char separator, long double& out)
{
    std::size_t i = 0, n = t.size();
    while (i < n && isBlank(t[i]))
        ++i;
    while (n > i && isBlank(t[n - 1]))
        --n;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::uint64_t mantissa = 0;
    int significant = 0, power = 0, digits = 0;
    const auto digit = [&](char c, bool fraction) {
        ++digits;
        if (mantissa == 0 && c == '0') {
            if (fraction) --power;
            return true;
        }
        if (++significant > 19) return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (fraction) --power;
        return true;
    };
    for (; i < n && isDigit(t[i]); ++i)
        if (!digit(t[i], false)) return false;
    if (i < n && t[i] == separator)
        for (++i; i < n && isDigit(t[i]); ++i)
            if (!digit(t[i], true)) return false;
    if (digits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negativePower = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) negativePower = t[i++] == '-';
        int e = 0, expDigits = 0;
        for (; i < n && isDigit(t[i]); ++i, ++expDigits)
            e = std::min(e * 10 + (t[i] - '0'), 100000);
        if (expDigits == 0) return false;
        power += negativePower ? -e : e;
    }
    if (i != n || power < -27 || power > 27) return false;
    if (mantissa == 0) {
        out = negative ? -0.0L : 0.0L;
        return true;
    }
    const long double scale = powerOfTen(power < 0 ? -power : power);
    const auto m = static_cast<long double>(mantissa);
    const long double v = power < 0 ? m / scale : m * scale;
    out = negative ? -v : v;
    return true;
}

} // namespace

std::optional<long double> tryParseFloatUnbounded(std::string_view t, char separator)
{
    if (long double v; parseShortDecimal(t, separator, v)) return v;
    std::size_t i = 0, n = t.size();
    while (i < n && isBlank(t[i]))
        ++i;
    while (n > i && isBlank(t[n - 1]))
        --n;
    // Rebuilt in the one form from_chars reads, whatever the separator.
    std::string norm;
    norm.reserve(n - i + 2);
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') norm += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && isDigit(t[i])) {
        norm += t[i++];
        ++mantissaDigits;
    }
    if (i < n && t[i] == separator) {
        norm += '.';
        ++i;
        while (i < n && isDigit(t[i])) {
            norm += t[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) norm += t[i++];
        int expDigits = 0;
        while (i < n && isDigit(t[i])) {
            norm += t[i++];
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    long double v = 0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (res.ptr != norm.data() + norm.size()) return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is an infinity.
        const bool negative = norm.front() == '-';
        if (decimalMagnitude(norm) > 0) {
            const long double huge = std::numeric_limits<long double>::infinity();
            return negative ? -huge : huge;
        }
        return negative ? -0.0L : 0.0L;
    }
    if (res.ec != std::errc()) return std::nullopt;
    return v;
}

std::optional<long double> tryParseFloat(std::string_view t, char separator)
{
    // A text read in range is finite: an infinity is only one too large.
    const std::optional<long double> v = tryParseFloatUnbounded(t, separator);
    if (v && std::isinf(*v)) return std::nullopt;
    return v;
}

long double parseFloat(std::string_view t, char separator)
{
    if (auto v = tryParseFloat(t, separator)) return *v;
    throwNotFloat(t);
}

std::optional<std::int32_t> tryParseInt(std::string_view t)
{
    std::size_t i = 0, n = t.size();
    while (i < n && isBlank(t[i]))
        ++i;
    if (i == n) return std::nullopt;

    auto hexPrefix = [&]() -> std::size_t {
        if (t[i] == '$' || t[i] == 'x' || t[i] == 'X') return 1;
        if (t[i] == '0' && i + 1 < n && (t[i + 1] == 'x' || t[i + 1] == 'X')) return 2;
        return 0;
    };
    if (std::size_t p = hexPrefix()) {
        i += p;
        std::size_t count = n - i;
        if (count == 0 || count > 8) return std::nullopt;
        std::uint32_t v = 0;
        for (; i < n; ++i) {
            int h = hexValue(t[i]);
            if (h < 0) return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(h);
        }
        return static_cast<std::int32_t>(v);
    }
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') {
        negative = t[i] == '-';
        ++i;
    }
    if (i == n) return std::nullopt;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        if (!isDigit(t[i])) return std::nullopt;
        v = v * 10 + (t[i] - '0');
        if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::int32_t parseInt(std::string_view t)
{
    if (auto v = tryParseInt(t)) return *v;
    throwNotInteger(t);
}

namespace {
bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}
} // namespace

std::optional<bool> tryParseBool(std::string_view t)
{
    if (auto v = tryParseFloat(t, '.')) return *v != 0;
    if (equalsNoCase(t, "True")) return true;
    if (equalsNoCase(t, "False")) return false;
    return std::nullopt;
}

bool parseBool(std::string_view t)
{
    if (auto v = tryParseBool(t)) return *v;
    throwNotBoolean(t);
}

namespace {
template <class Int> Int saturating(long double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<long double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (v <= static_cast<long double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}
} // namespace

std::int64_t roundHalfEven(long double value)
{
    return saturating<std::int64_t>(std::nearbyint(value));
}
std::int32_t roundHalfEven32(long double value)
{
    return saturating<std::int32_t>(std::nearbyint(value));
}
std::int64_t truncToInt(long double value)
{
    return saturating<std::int64_t>(std::trunc(value));
}
std::int32_t truncToInt32(long double value)
{
    return saturating<std::int32_t>(std::trunc(value));
}
std::int32_t saturate32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace text
