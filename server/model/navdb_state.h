#pragma once
// Lists the navigation-database readers fill for the MCDU pages (ident matches,
// procedure lists, airway rows). Members come with the features that need them.

namespace navdb {

struct State
{
};

} // namespace navdb
