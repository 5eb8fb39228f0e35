/*
 * Writes the ND records and reads them back by handing small adaptors to the field lists, so one
 * list fixes the order for both directions. The writers append to the caller's string: a counted
 * list starts with its header, then each element record gets its index as field 1 before the field
 * list adds the rest. The readers fill the members in place by stepping a walk forward, so calls
 * must come in the order the fields were written.
 */
#include "common/wire/nd_records.h"

#include "common/wire/record_writer.h"
#include "platform/text/numbers.h"

namespace wire {

namespace {

struct PlainWriter
{
    Record& record;
    void b(bool v) { record.b(v); }
    void i(std::int32_t v) { record.i(v); }
    void r(long double v) { record.r(v); }
    void f(long double v) { record.f(v); }
    void t(std::string_view v) { record.t(v); }
    // The word goes out without blanking, so it must hold no "@" or "#".
    void word(std::string_view v) { record.word(v); }
};

struct GroupWriter
{
    Group& group;
    void b(std::string_view key, bool v) { group.b(key, v); }
    void i(std::string_view key, std::int32_t v) { group.i(key, v); }
    void r(std::string_view key, long double v) { group.r(key, v); }
    void t(std::string_view key, std::string_view v) { group.t(key, v); }
};

void appendCountHeader(std::string& out, const CountedList& list, std::size_t count)
{
    // A count of 2 gives "#HOLDlength@2#fin#" here and "#FPLN@2@fin#" in the other branch.
    if (list.headerEndsLikeGroup) {
        out += list.header;
        appendInt(out, static_cast<std::int64_t>(count));
        out += "#fin#";
    } else {
        Record(out, list.header).i(static_cast<std::int64_t>(count)).fin();
    }
}

} // namespace

void appendModeNdGroup(std::string& out, const ModeNdOut& r)
{
    Group group(out);
    GroupWriter writer{group};
    // No keyword is written first, because the list's first key, "#modeND@", opens the group.
    modeNdFields(r, writer);
    group.fin();
}

void appendPlanRecords(std::string& out, const CountedList& list,
                       std::span<const plan::TFPLN> elements)
{
    appendCountHeader(out, list, elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
        Record record(out, list.element);
        record.i(static_cast<std::int64_t>(k));
        PlainWriter writer{record};
        planPointFields(elements[k], writer);
        record.fin();
    }
}

void appendHoldRecords(std::string& out, const CountedList& list,
                       std::span<const plan::THold> holds)
{
    appendCountHeader(out, list, holds.size());
    for (std::size_t k = 0; k < holds.size(); ++k) {
        Record record(out, list.element);
        record.i(static_cast<std::int64_t>(k));
        PlainWriter writer{record};
        holdFields(holds[k], writer);
        record.fin();
    }
}

void appendTrafficRecord(std::string& out, const TrafficOut& r)
{
    Record record(out, kTcas);
    PlainWriter writer{record};
    trafficFields(r, writer);
    record.fin();
}

void appendNoTrafficRecord(std::string& out, std::int32_t slot)
{
    Record record(out, kNoTcas);
    PlainWriter writer{record};
    // The field list takes its record by lvalue reference, which a temporary cannot bind to, so
    // the slot needs a named object.
    const NoTrafficFields r{slot};
    noTrafficFields(r, writer);
    record.fin();
}

void appendTcasFlagRecord(std::string& out, const TcasFlagOut& r)
{
    Record record(out, kTcasFlagNd);
    PlainWriter writer{record};
    tcasFlagFields(r, writer);
    record.fin();
}

void FieldReader::b(bool& v)
{
    if (!walk.atFin()) v = text::parseBool(walk.next());
}

void FieldReader::i(std::int32_t& v)
{
    if (!walk.atFin()) v = text::parseInt(walk.next());
}

void FieldReader::r(long double& v)
{
    // The writer rounded this value, so 359.6 arrives as "360" and is parsed as an integer.
    if (!walk.atFin()) v = text::parseInt(walk.next());
}

void FieldReader::f(long double& v)
{
    if (!walk.atFin()) v = text::parseFloat(walk.next(), '.');
}

void FieldReader::t(std::string& v)
{
    if (!walk.atFin()) v = walk.next();
}

// The first call does not compare its key, so the field list must begin with the group's own
// value; starting with another field would store that value in the wrong member.
std::optional<std::string_view> GroupReader::value(std::string_view key)
{
    if (!started) {
        started = true;
        return walk.first();
    }
    return walk.item(key);
}

void GroupReader::b(std::string_view key, bool& v)
{
    if (auto s = value(key)) v = text::parseBool(*s);
}

void GroupReader::i(std::string_view key, std::int32_t& v)
{
    if (auto s = value(key)) v = text::parseInt(*s);
}

void GroupReader::r(std::string_view key, long double& v)
{
    if (auto s = value(key)) v = text::parseInt(*s);
}

void GroupReader::t(std::string_view key, std::string& v)
{
    if (auto s = value(key)) v = *s;
}

} // namespace wire
