/*
 * Sorts each part of the server's frame by its keyword and stores its fields in the display state.
 * The fields are walked in the order of the record's field list and gathered in a local record,
 * which is copied to the state only once everything has converted. A part that throws therefore
 * leaves the stored values as they were. Parts with other keywords change nothing in the state.
 */
#include "clients/ewd/ewd_reader.h"

#include "common/wire/ewd_records.h"
#include "common/wire/overhead_records.h"
#include "common/wire/walk.h"
#include "platform/text/numbers.h"

#include <string>

namespace ewd {

namespace {

// Converts each field the record's field list names, "." as decimal point.
struct Reader
{
    wire::FieldWalk walk;
    void operator()(bool& v) { v = text::parseBool(walk.next()); }
    void operator()(long double& v) { v = text::parseFloat(walk.next(), '.'); }
    void operator()(std::int32_t& v) { v = text::parseInt(walk.next()); }
    // The flag only selects this overload; the value is still taken from the next field of the
    // walk.
    void operator()(std::int32_t& v, bool /*again*/) { v = text::parseInt(walk.next()); }
    void operator()(std::string& v) { v = walk.next(); }
};

Reader readerAfter(std::string_view part, std::string_view keyword)
{
    // The walk starts just past the keyword, so the first call to next yields the first field.
    return Reader{wire::FieldWalk(part, keyword.size(), wire::kClientCut)};
}

void storeEwd(EwdState& s, const wire::EwdRecord& r)
{
    s.EngineTypeN1 = r.ThrustRefN1;
    s.ThrustLimits = r.ThrustLimits;
    s.ThrottleCalibration = r.ThrottleCalibration;
}

void storeAthr(EwdState& s, const wire::AthrFields<std::string>& r)
{
    // The cycle recomputes the lever flags at its next successful exchange, but between IDLE and
    // CL and in CL it keeps the AthrArmed stored here. A frame can thus arm autothrust in those
    // regions.
    s.AthrArmed = r.AthrArmed;
    s.LeverFlxMct = r.ThrLeverFlxMct;
    s.LeverToga = r.ThrLeverToga;
    s.LeverMrev = r.ThrLeverReverse;
    s.LeverIdleToCl = r.ThrLeverIdleToCl;
    s.AthrActive = r.AthrActive;
    s.IdlePath = r.IdlePath;
    s.Ap1Engaged = r.Ap1Engaged;
    s.LeverCl = r.ThrLeverCl;
    s.HdgManaged = r.HdgManaged;
    s.LeverIdle = r.ThrLeverIdleRange;
    s.VerticalMode = r.FmaVerticalActive;
    s.TogaForced = r.AlphaFloorOrTogaLock;
    // Flags 12 and 13 are stored from the overhead record in readFields.
    for (std::size_t i = 0; i < r.EwdMemoFlags.size(); ++i)
        s.MemoFlags[i] = r.EwdMemoFlags[i];
    // The server counts from 0 without the position 1+F; -1 is "not entered".
    s.TakeoffFlaps = r.TakeoffFlaps > 0 ? r.TakeoffFlaps + 1 : r.TakeoffFlaps;
    s.GearDown = r.GearDownLocked;
    s.TakeoffConfigTested = r.TakeoffConfigNormal;
}

// Fields 6 to 17 of "#SPEEDS@": the flap, then the slat angles of the six
// configurations.
void readSpeeds(EwdState& s, std::string_view part)
{
    Reader read = readerAfter(part, kSpeeds);
    // Each call drops one field. After five, the next six are the flap angles (fields 6 to 11) and
    // the six after them the slat angles (12 to 17).
    for (int i = 0; i < 5; ++i)
        read.walk.next();
    std::array<long double, 6> flaps{}, slats{};
    for (auto& v : flaps)
        read(v);
    for (auto& v : slats)
        read(v);
    // Both tables are replaced together, after all twelve values have converted, so flap and slat
    // angles never come from different records.
    s.FlapPositions = flaps;
    s.SlatPositions = slats;
}

} // namespace

EwdReader::EwdReader(EwdState& state, EwdPicture& picture) : state_(state), picture_(picture) {}

void EwdReader::applyLayout()
{
    applyEngineLayout(picture_, state_.EngineTypeN1 ? EngineLayout::N1 : EngineLayout::Epr);
}

bool EwdReader::readPart(std::string_view part)
{
    try {
        readFields(part);
    } catch (...) {
        // The layout is applied before the exception goes on to the caller, so the dials match the
        // stored engine type even after a failed record.
        applyLayout();
        throw;
    }
    applyLayout();
    return false;
}

void EwdReader::readFields(std::string_view part)
{
    EwdState& s = state_;
    if (part.starts_with(wire::kEwd)) {
        wire::EwdRecord r;
        wire::ewdFields(r, readerAfter(part, wire::kEwd));
        storeEwd(s, r);
    } else if (part.starts_with(wire::kAthr)) {
        wire::AthrFields<std::string> r;
        wire::athrFields(r, readerAfter(part, wire::kAthr));
        storeAthr(s, r);
    } else if (part.starts_with(kSpeeds)) {
        readSpeeds(s, part);
    } else if (const auto ovhd = wire::readOverheadEwd(part)) {
        s.LdgFlap3 = ovhd->LdgFlap3On;
        s.MemoFlags[12] = ovhd->RatDeployed;
        s.MemoFlags[13] = ovhd->PtuRunning;
        s.AutobrakeMode = ovhd->AutoBrakeMode;
        s.DisplayPowered = ovhd->AcEssPowered;
    }
}

} // namespace ewd
