#pragma once
// The navigation files a map run reads, as the program's caches held them at
// the launch: shared read-only copies, every line placed once, so the worker
// never reads a file nor a structure another thread rebuilds. A null file is
// a missing one.

#include "common/navdata/keyed_lines.h"

#include <memory>

namespace nd {

using NavFile = std::shared_ptr<const navdata::KeyedLines>;

struct MapNavFiles
{
    NavFile navaids;  // wpNavAID.txt, placed with navdata::navaidPosition
    NavFile fixes;    // wpNavFIX.txt, navdata::fixPosition
    NavFile airports; // airports.dat, navdata::airportPosition
};

// The file version whose bad lines each reader has reported, so that each is
// reported once per version.
struct MapFilesReported
{
    NavFile fixes;
    NavFile ndbs;
    NavFile vors;
    NavFile airports;
};

} // namespace nd
