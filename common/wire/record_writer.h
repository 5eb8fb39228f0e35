#pragma once
// Writing records: the server's broadcast frame and every client's records.
// Every value is plain 8-bit text with no length and no escaping, so the
// encoders keep a value from breaking the record apart: a text's "@" and "#" become blanks, and a
// real that is not a number (or is infinite) is written "0". Everything appends to one string the
// caller reuses from pass to pass.

#include <cstdint>
#include <string>
#include <string_view>

namespace wire {

// Boolean: "-1" true, "0" false.
void appendBool(std::string& out, bool value);
// Integer: decimal digits, "-" before negative values.
void appendInt(std::string& out, std::int64_t value);
// Rounded to the nearest integer (halves to even, NaN 0), then as an integer.
void appendRounded(std::string& out, long double value);
// Real: at most 15 significant digits, "." whatever the display separator,
// no trailing zeros ("250", "12.5"), exponent form below 0.00001 ("1E-6").
// A 32-bit value is widened first, so it keeps its binary fraction
// ("0.100000001490116").
void appendReal(std::string& out, long double value);
// Text as held, "@" and "#" blanked; may be empty.
void appendText(std::string& out, std::string_view value);

// A plain record: the keyword literal ("#FCU@"), each field followed by "@",
// then "fin#". Kinds: b Boolean, i integer, r rounded, f real, t text, c colour name.
class Record
{
public:
    Record(std::string& out, std::string_view keyword) : out_(out) { out_ += keyword; }
    Record& b(bool v) { return field(appendBool, v); }
    Record& i(std::int64_t v) { return field(appendInt, v); }
    Record& r(long double v) { return field(appendRounded, v); }
    Record& f(long double v) { return field(appendReal, v); }
    Record& t(std::string_view v) { return field(appendText, v); }
    Record& c(std::string_view colourName) { return field(appendText, colourName); }
    // A literal field, such as a traffic class word.
    Record& word(std::string_view v)
    {
        out_ += v;
        out_ += '@';
        return *this;
    }
    void fin() { out_ += "fin#"; }

private:
    template <class F, class V> Record& field(F append, V v)
    {
        append(out_, v);
        out_ += '@';
        return *this;
    }
    std::string& out_;
};

// A whole plain record from a field list: `fields(r, writer)` calls the
// writer, a `Writer{record}`, with each field of `r` in order.
template <class Writer, class R, class Fields>
void appendRecordFields(std::string& out, std::string_view keyword, const R& r, Fields fields)
{
    Record record(out, keyword);
    fields(r, Writer{record});
    record.fin();
}

// A group record: pairs of a key literal ("#APHDG@") directly followed by its
// value, closed by "#fin#". Also the counted header that ends "#fin#".
class Group
{
public:
    explicit Group(std::string& out) : out_(out) {}
    Group& b(std::string_view key, bool v) { return pair(key, appendBool, v); }
    Group& i(std::string_view key, std::int64_t v) { return pair(key, appendInt, v); }
    Group& r(std::string_view key, long double v) { return pair(key, appendRounded, v); }
    Group& f(std::string_view key, long double v) { return pair(key, appendReal, v); }
    Group& t(std::string_view key, std::string_view v) { return pair(key, appendText, v); }
    void fin() { out_ += "#fin#"; }

private:
    template <class F, class V> Group& pair(std::string_view key, F append, V v)
    {
        out_ += key;
        append(out_, v);
        return *this;
    }
    std::string& out_;
};

} // namespace wire
