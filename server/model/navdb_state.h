#pragma once
// Lists the navigation-database readers fill for the MCDU pages (ident matches,
// procedure lists, airway rows). Members come with the features that need them.

#include "server/model/navdb_records.h"
#include "server/model/procedures.h"

#include <vector>

namespace navdb {

struct State
{
    // Points with the ident last looked up, nearest to the aircraft first;
    // replaced whole by every lookup.
    std::vector<model::TNAVAID> IdentMatches;
    // SIDs of one origin runway, shared by both plans' departure pages.
    std::vector<model::TSIDroute> SidList;
    // STARs and approaches of one destination, for the arrival pages.
    std::vector<model::TSTARroute> StarList;
    std::vector<model::TAPPR> ApprList;
    // Rows of the AIRWAYS page, 0 to 5.
    std::vector<model::TAWY> AirwayRows;
};

} // namespace navdb
