/*
 * Writes and reads the FCU record by running its one field list with Writer or Reader.
 */
#include "common/wire/fcu_record.h"

#include "common/wire/record_writer.h"
#include "platform/text/numbers.h"

namespace wire {

namespace {

struct Writer
{
    Record& record;
    void operator()(std::string_view v) { record.t(v); }
    void operator()(std::int64_t v) { record.i(v); }
    void operator()(bool v) { record.b(v); }
    // LOC is written even while APPR is true; passing over it is left to the reader.
    void operator()(bool v, bool) { record.b(v); }
};

struct Reader
{
    FieldWalk& walk;
    void operator()(std::string& v) { v.assign(walk.next()); }
    void operator()(bool& v) { v = text::parseBool(walk.next()); }
    void operator()(bool& v, bool passOver)
    {
        // Taken from the walk even when passed over, or NdMode would read the LOC text and the
        // later fields would shift by one.
        const std::string_view field = walk.next();
        if (!passOver) v = text::parseBool(field);
    }
};

} // namespace

void appendFcuRecord(std::string& out, const FcuRecordOut& r)
{
    appendRecordFields<Writer>(out, kFcu, r, [](const auto& x, auto&& f) { fcuFields(x, f); });
}

bool readFcuRecord(std::string_view part, FcuRecord& r, Cut cut)
{
    if (!part.starts_with(kFcu)) return false;
    FieldWalk walk(part, kFcu.size(), cut);
    FcuRecord next = r;
    fcuFields(next, Reader{walk});
    r = std::move(next);
    return true;
}

} // namespace wire
