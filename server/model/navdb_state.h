#pragma once
// Lists the navigation-database readers fill for the MCDU pages (ident matches,
// procedure lists, airway rows). Members come with the features that need them.

#include "server/model/navdb_records.h"

#include <vector>

namespace navdb {

struct State
{
    // Points with the ident last looked up, nearest to the aircraft first;
    // replaced whole by every lookup.
    std::vector<model::TNAVAID> IdentMatches;
};

} // namespace navdb
