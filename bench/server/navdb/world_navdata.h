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

struct WorldAirports
{
    std::vector<std::string> icaos; // in file order
    std::vector<std::string> airways;
};

// Writes airports.dat, wpNavAPT.txt (two runway ends an airport, four for
// about one in four) and wpNavRTE.txt (airways of ten points along fixes of
// `fixIdents`) into `folder`, with a fixed seed.
WorldAirports writeWorldAirports(const std::filesystem::path& folder,
                                 const std::vector<std::string>& fixIdents, int airports = 23000,
                                 int airwayPoints = 73000);

} // namespace navdb::bench
