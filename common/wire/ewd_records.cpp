/*
 * Writes four display records and reads the overhead one back. Each append function runs its
 * record's field list from the header with Writer, where the member's type selects the overload
 * and so the form of the field. readOverheadServerRecord runs the same list with Reader, which
 * keeps both ends in one order.
 */
#include "common/wire/ewd_records.h"

#include "common/wire/record_writer.h"
#include "platform/text/numbers.h"

namespace wire {

namespace {

struct Writer
{
    Record& record;
    void operator()(bool v) { record.b(v); }
    void operator()(std::int32_t v) { record.i(v); }
    // Takes the repeated reverse idle upper limit that ends "#EWD@"; the flag changes nothing in
    // what is written.
    void operator()(std::int32_t v, bool /*again*/) { record.i(v); }
    void operator()(long double v) { record.f(v); }
    void operator()(Rounded v) { record.r(v.value); }
    void operator()(std::string_view v) { record.t(v); }
};

// Holds the walk by reference, so each call consumes the next field. It covers just the two member
// types of the overhead record.
struct Reader
{
    FieldWalk& walk;
    void operator()(bool& v) { v = text::parseBool(walk.next()); }
    void operator()(std::int32_t& v) { v = text::parseInt(walk.next()); }
};

} // namespace

void appendEwdRecord(std::string& out, const EwdRecord& r)
{
    appendRecordFields<Writer>(out, kEwd, r, [](const auto& x, auto&& f) { ewdFields(x, f); });
}

void appendAthrRecord(std::string& out, const AthrRecordOut& r)
{
    appendRecordFields<Writer>(out, kAthr, r, [](const auto& x, auto&& f) { athrFields(x, f); });
}

void appendSdRecord(std::string& out, const SdRecordOut& r)
{
    appendRecordFields<Writer>(out, kSd, r, [](const auto& x, auto&& f) { sdFields(x, f); });
}

void appendOverheadServerRecord(std::string& out, const OverheadServerRecord& r)
{
    appendRecordFields<Writer>(out, kOvhdServer, r,
                               [](const auto& x, auto&& f) { overheadServerFields(x, f); });
}

std::optional<OverheadServerRecord> readOverheadServerRecord(std::string_view part, Cut cut)
{
    if (!part.starts_with(kOvhdServer)) return std::nullopt;
    FieldWalk walk(part, kOvhdServer.size(), cut);
    OverheadServerRecord r;
    overheadServerFields(r, Reader{walk});
    return r;
}

} // namespace wire
