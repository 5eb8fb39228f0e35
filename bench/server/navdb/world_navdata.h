#pragma once
// A generated navigation database of world size, in the server's file formats.

#include <filesystem>
#include <string>
#include <vector>

namespace navdb::bench {

struct WorldNavdata
{
    std::vector<std::string> navaidIdents; // in file order
    std::vector<std::string> fixIdents;
};

// Writes wpNavAID.txt and wpNavFIX.txt (CR LF) into `folder`, spread over the
// globe with a fixed seed, and says which idents it wrote.
WorldNavdata writeWorldNavdata(const std::filesystem::path& folder, int navaids = 12000,
                               int fixes = 120000);

} // namespace navdb::bench
