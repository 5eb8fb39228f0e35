/*
 * Copies the record's two fields into the state; a part that yields no record leaves the state
 * untouched.
 */
#include "clients/overhead/server_reader.h"

#include "common/wire/ewd_records.h"

namespace overhead {

bool readServerPart(OverheadState& s, std::string_view part)
{
    if (const auto r = wire::readOverheadServerRecord(part)) {
        s.LdgElev = r->LandingElevationFt;
        s.GroundSpoilersOut = r->GroundSpoilersExtended;
    }
    return false;
}

} // namespace overhead
