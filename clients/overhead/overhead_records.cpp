/*
 * Reads two kinds of prefixed text record into structs. Each reader returns nullopt when the part
 * lacks its prefix, and otherwise takes the fields behind it one by one from a FieldWalk, so the
 * order of the next() calls is the record's layout.
 */
#include "clients/overhead/overhead_records.h"

#include "platform/text/numbers.h"

namespace overhead {

std::optional<OverheadElec> readOverheadElec(std::string_view part, wire::Cut cut)
{
    if (!part.starts_with(kOvhdElec)) return std::nullopt;
    wire::FieldWalk walk(part, kOvhdElec.size(), cut);
    OverheadElec r;
    r.AcEssPowered = text::parseBool(walk.next());
    r.AcEssSource = text::parseInt(walk.next());
    r.AcBus2Powered = text::parseBool(walk.next());
    return r;
}

std::optional<OverheadElec> readOverheadElecSides(std::string_view part, wire::Cut cut)
{
    if (!part.starts_with(kOvhdElec)) return std::nullopt;
    wire::FieldWalk walk(part, kOvhdElec.size(), cut);
    OverheadElec r;
    r.AcEssPowered = text::parseBool(walk.next());
    // Steps over the source field; without this call AcBus2Powered would be read from it.
    // AcEssSource keeps its default.
    walk.next();
    r.AcBus2Powered = text::parseBool(walk.next());
    return r;
}

std::optional<OverheadEwd> readOverheadEwd(std::string_view part, wire::Cut cut)
{
    if (!part.starts_with(kOvhdEwd)) return std::nullopt;
    wire::FieldWalk walk(part, kOvhdEwd.size(), cut);
    OverheadEwd r;
    r.LdgFlap3On = text::parseBool(walk.next());
    r.RatDeployed = text::parseBool(walk.next());
    r.PtuRunning = text::parseBool(walk.next());
    r.AutoBrakeMode = text::parseInt(walk.next());
    r.AcEssPowered = text::parseBool(walk.next());
    return r;
}

} // namespace overhead
