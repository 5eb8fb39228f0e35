#include "world_navdata.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace navdb::bench {

namespace {

std::string randomIdent(std::mt19937& rng, int length)
{
    std::uniform_int_distribution<int> letter(0, 25);
    std::string s;
    for (int i = 0; i < length; ++i)
        s += static_cast<char>('A' + letter(rng));
    return s;
}

// Sign or blank, whole degrees of `degreeDigits` digits, ".", six decimals.
std::string coordinate(double v, int degreeDigits)
{
    const long millionths = static_cast<long>(std::abs(v) * 1000000 + 0.5);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%0*ld.%06ld", v < 0 ? '-' : ' ', degreeDigits,
                  millionths / 1000000, millionths % 1000000);
    return buf;
}

} // namespace

WorldNavdata writeWorldNavdata(const std::filesystem::path& folder, int navaids, int fixes)
{
    std::filesystem::create_directories(folder);
    std::mt19937 rng(2005);
    std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180);
    std::uniform_int_distribution<int> identLength(2, 4);
    WorldNavdata out;

    std::ofstream aid(folder / "wpNavAID.txt", std::ios::binary | std::ios::trunc);
    aid << "; generated world navaids\r\n";
    const char* types[] = {"VOR ", "VORD", "NDB ", "DME "};
    for (int i = 0; i < navaids; ++i) {
        std::string ident = randomIdent(rng, identLength(rng));
        std::string name = "NAVAID " + std::to_string(i);
        name.resize(24, ' ');
        std::string field = ident;
        field.resize(4, ' ');
        const bool ndb = i % 4 == 2;
        char freq[16];
        std::snprintf(freq, sizeof freq, ndb ? "%4d.000" : "%3d.%02d0",
                      ndb ? 190 + i % 1500 : 108 + i % 10, ndb ? 0 : i % 100);
        aid << name << field << ' ' << types[i % 4] << coordinate(lat(rng), 2)
            << coordinate(lon(rng), 3) << freq << "\r\n";
        out.navaidIdents.push_back(ident);
    }

    std::ofstream fix(folder / "wpNavFIX.txt", std::ios::binary | std::ios::trunc);
    fix << "; generated world fixes\r\n";
    for (int i = 0; i < fixes; ++i) {
        std::string ident = randomIdent(rng, 5);
        std::string head = ident;
        head.resize(24, ' ');
        fix << head << ident << coordinate(lat(rng), 2) << coordinate(lon(rng), 3) << "\r\n";
        out.fixIdents.push_back(ident);
    }
    return out;
}

} // namespace navdb::bench
