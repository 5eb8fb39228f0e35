#pragma once
// The navigation files of one navdata folder, indexed once for the whole run.
// On its own, each index rereads its file at a lookup when the file changed;
// the running server has them indexed at start-up and again after a change
// on worker threads, and looks at the files once per pass.

#include "server/navdb/airports.h"
#include "server/navdb/airways.h"
#include "server/navdb/navdata_index.h"

#include <filesystem>
#include <memory>

namespace navdb {

// The folder of the navigation and procedure files, in the server's home.
inline constexpr const char* NavdataFolderName = "navdata";

struct Database
{
    explicit Database(const std::filesystem::path& navdataFolder);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Starts indexing every file off the window thread (on which this is
    // called); from now on a changed file is indexed there too.
    void indexInBackground();
    // Called at the start of each pass: the files are looked at again at the
    // next lookup, and no more often than once per pass.
    void newPass();

    // The procedure files are read from it anew at each choice.
    const std::filesystem::path folder;
    NavdataIndex navaids;  // wpNavAID.txt, wpNavFIX.txt
    AirportIndex airports; // airports.dat, wpNavAPT.txt
    AirwayIndex airways;   // wpNavRTE.txt

private:
    // Last, so the runs stop before the indexes they publish into go.
    std::unique_ptr<work::Workers> workers_;
};

} // namespace navdb
