#include "common/wire/ewd_records.h"

#include "common/wire/record_writer.h"

namespace wire {

namespace {

struct Writer
{
    Record& record;
    void operator()(bool v) { record.b(v); }
    void operator()(std::int32_t v) { record.i(v); }
    void operator()(std::int32_t v, bool /*again*/) { record.i(v); }
    void operator()(long double v) { record.f(v); }
    void operator()(Rounded v) { record.r(v.value); }
    void operator()(std::string_view v) { record.t(v); }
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

} // namespace wire
