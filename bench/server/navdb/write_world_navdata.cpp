// Writes a world-size navdata folder and prints a few of its idents, one kind
// a line ("airports A B ...", "fixes ...", "navaids ..."), for tools that
// drive a server over it (bench/server/navdb/frame_gaps.py).

#include "world_navdata.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void print(const char* kind, const std::vector<std::string>& idents)
{
    std::printf("%s", kind);
    for (std::size_t i = 0; i < idents.size() && i < 40; ++i)
        std::printf(" %s", idents[i * 97 % idents.size()].c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s NAVDATA_FOLDER\n", argv[0]);
        return 2;
    }
    const auto idents = navdb::bench::writeWorldNavdata(argv[1], 11000, 120000);
    const auto airports = navdb::bench::writeWorldAirports(argv[1], idents.fixIdents);
    print("airports", airports.icaos);
    print("fixes", idents.fixIdents);
    print("navaids", idents.navaidIdents);
    return 0;
}
