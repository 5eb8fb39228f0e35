#pragma once
// The navigation files of one navdata folder, indexed once for the whole run.
// Each index rereads its file when it changes on disk.

#include "server/navdb/airports.h"
#include "server/navdb/airways.h"
#include "server/navdb/navdata_index.h"

#include <filesystem>

namespace navdb {

// The folder of the navigation and procedure files, in the server's home.
inline constexpr const char* NavdataFolderName = "navdata";

struct Database
{
    explicit Database(const std::filesystem::path& navdataFolder)
        : folder(navdataFolder), navaids(navdataFolder), airports(navdataFolder),
          airways(navdataFolder)
    {
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The procedure files are read from it anew at each choice.
    const std::filesystem::path folder;
    NavdataIndex navaids;  // wpNavAID.txt, wpNavFIX.txt
    AirportIndex airports; // airports.dat, wpNavAPT.txt
    AirwayIndex airways;   // wpNavRTE.txt
};

} // namespace navdb
