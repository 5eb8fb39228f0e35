/*
 * Writes and reads two overhead records by passing a callable over one field list per record. The
 * writer and the reader overload on the member's type, so a boolean or an integer member picks its
 * own conversion. Reading checks the keyword, then converts field by field into a fresh struct.
 */
#include "common/wire/overhead_records.h"

#include "common/wire/record_writer.h"
#include "platform/text/numbers.h"

namespace wire {

namespace {

// The field lists, in record order: `field` is called with each member.
constexpr auto kElecFields = [](auto& r, auto&& field) {
    field(r.AcEssPowered);
    field(r.AcEssSource);
    field(r.AcBus2Powered);
};

constexpr auto kEwdFields = [](auto& r, auto&& field) {
    field(r.LdgFlap3On);
    field(r.RatDeployed);
    field(r.PtuRunning);
    field(r.AutoBrakeMode);
    field(r.AcEssPowered);
};

struct Writer
{
    Record& record;
    void operator()(bool v) { record.b(v); }
    void operator()(std::int32_t v) { record.i(v); }
};

struct Reader
{
    FieldWalk& walk;
    bool convertIntegers = true;
    void operator()(bool& v) { v = text::parseBool(walk.next()); }
    void operator()(std::int32_t& v)
    {
        // The field is consumed even when it is not converted, so the walk stays in step:
        // "#OVHDelec@-1@x@0@fin#" read without integers gives true, 0, false.
        const std::string_view field = walk.next();
        if (convertIntegers) v = text::parseInt(field);
    }
};

template <class R, class Fields>
std::optional<R> read(std::string_view part, std::string_view keyword, Cut cut, Fields fields,
                      bool convertIntegers = true)
{
    if (!part.starts_with(keyword)) return std::nullopt;
    // The walk starts just after the keyword's own "@", at field 1.
    FieldWalk walk(part, keyword.size(), cut);
    R r;
    // A conversion that throws leaves before the return, so no half-filled struct gets out.
    fields(r, Reader{walk, convertIntegers});
    return r;
}

} // namespace

void appendOverheadElec(std::string& out, const OverheadElec& r)
{
    appendRecordFields<Writer>(out, kOvhdElec, r, kElecFields);
}

void appendOverheadEwd(std::string& out, const OverheadEwd& r)
{
    appendRecordFields<Writer>(out, kOvhdEwd, r, kEwdFields);
}

std::optional<OverheadElec> readOverheadElec(std::string_view part, Cut cut)
{
    return read<OverheadElec>(part, kOvhdElec, cut, kElecFields);
}

std::optional<OverheadElec> readOverheadElecSides(std::string_view part, Cut cut)
{
    return read<OverheadElec>(part, kOvhdElec, cut, kElecFields, false);
}

std::optional<OverheadEwd> readOverheadEwd(std::string_view part, Cut cut)
{
    return read<OverheadEwd>(part, kOvhdEwd, cut, kEwdFields);
}

} // namespace wire
