/*
 * Opens the navaid, airport and airway indexes on one folder and passes background indexing and
 * each new pass on to all of them.
 */
#include "server/navdb/database.h"

#include "platform/work/workers.h"

namespace navdb {

Database::Database(const std::filesystem::path& navdataFolder)
    : folder(navdataFolder), navaids(navdataFolder), airports(navdataFolder), airways(navdataFolder)
{
}

// Defined here, where workers.h is included, because unique_ptr needs the complete Workers type to
// delete it.
Database::~Database() = default;

void Database::indexInBackground()
{
    workers_ = std::make_unique<work::Workers>();
    navaids.indexInBackground(*workers_);
    airports.indexInBackground(*workers_);
    airways.indexInBackground(*workers_);
}

void Database::newPass()
{
    navaids.newPass();
    airports.newPass();
    airways.newPass();
}

} // namespace navdb
