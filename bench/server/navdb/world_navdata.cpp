/*
 * Generates synthetic navigation files of any requested size for benchmarks, as fixed-width text
 * lines built from pseudo-random idents and positions. Each of the two writers seeds its own
 * generator with a constant, so the output follows from the arguments and from the order of the
 * draws; an added or moved draw changes all that come after it. The fix idents returned by
 * writeWorldNavdata are meant to be passed to writeWorldAirports, which strings airways along
 * them. The streams close on return, so the files can be read from then on.
 */
#include "world_navdata.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace navdb::bench {

namespace {

// Draws one letter per position and checks nothing for uniqueness, so idents can repeat, most of
// all the two-letter ones with just 676 combinations.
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
    // Rounds the whole value before splitting it, so a carry reaches the degrees: 9.9999999
    // becomes 10000000 millionths and prints as " 10.000000" with two degree digits, never as a
    // seven-digit fraction.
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

    // Binary mode keeps the written CR LF as it is on platforms whose text mode would expand the
    // LF.
    std::ofstream aid(folder / "wpNavAID.txt", std::ios::binary | std::ios::trunc);
    aid << "; generated world navaids\r\n";
    const char* types[] = {"VOR ", "VORD", "NDB ", "DME "};
    for (int i = 0; i < navaids; ++i) {
        std::string ident = randomIdent(rng, identLength(rng));
        std::string name = "NAVAID " + std::to_string(i);
        name.resize(24, ' ');
        std::string field = ident;
        // Pads a copy, because the list returned to the caller holds the ident without blanks.
        field.resize(4, ' ');
        const bool ndb = i % 4 == 2;
        char freq[16];
        // The NDB format has one conversion and ignores the second argument. Navaid 5 gets
        // "113.050", navaid 6 gets " 196.000".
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

WorldAirports writeWorldAirports(const std::filesystem::path& folder,
                                 const std::vector<std::string>& fixIdents, int airports,
                                 int airwayPoints)
{
    std::filesystem::create_directories(folder);
    std::mt19937 rng(2013);
    std::uniform_real_distribution<double> lat(-60, 70), lon(-180, 180);
    WorldAirports out;
    char buf[128];

    std::ofstream apt(folder / "airports.dat", std::ios::binary | std::ios::trunc);
    std::ofstream rwy(folder / "wpNavAPT.txt", std::ios::binary | std::ios::trunc);
    apt << "; generated world airports\r\n";
    rwy << "; generated world runways\r\n";
    for (int i = 0; i < airports; ++i) {
        std::string icao = randomIdent(rng, 4);
        const double la = lat(rng), lo = lon(rng);
        std::snprintf(buf, sizeof buf, "%s%10.6f%11.6f\r\n", icao.c_str(), la, lo);
        apt << buf;
        const int ends = i % 4 == 0 ? 4 : 2;
        for (int r = 0; r < ends; ++r) {
            // Ends 0 and 1 are opposite each other, and so are 2 and 3, turned by 40 degrees:
            // airport 0 gets headings 0, 180, 40 and 220.
            const int heading = (r * 180 + (r / 2) * 40 + i) % 360;
            std::snprintf(buf, sizeof buf, "%-24.24s%s%02d%c%05d%03d%s%s%s%05d\r\n",
                          ("AIRPORT " + std::to_string(i)).c_str(), icao.c_str(),
                          (heading + 5) / 10 % 36 + 1, r < 2 ? ' ' : 'L', 6000 + i % 7000, heading,
                          coordinate(la, 2).c_str(), coordinate(lo, 3).c_str(),
                          r == 0 ? "110.30045" : "000.00000", i % 3000);
            rwy << buf;
        }
        // The move has to stay below the runway loop, which still reads icao.
        out.icaos.push_back(std::move(icao));
    }

    std::ofstream rte(folder / "wpNavRTE.txt", std::ios::binary | std::ios::trunc);
    // For an empty list size() - 1 would wrap round to a huge bound; 0 stands in, and the loop
    // below then draws random idents instead.
    std::uniform_int_distribution<std::size_t> pick(0,
                                                    fixIdents.empty() ? 0 : fixIdents.size() - 1);
    // Rounds up to whole airways: 25 points give 3 airways with 30 points, 0 give none.
    for (int a = 0; a * 10 < airwayPoints; ++a) {
        const std::string name =
            std::string(1, static_cast<char>('A' + a % 26)) + std::to_string(a);
        for (int p = 0; p < 10; ++p) {
            // Picks with replacement, so a fix can recur on an airway. The position written with
            // it is a fresh draw, unrelated to the one in wpNavFIX.txt.
            const std::string fix = fixIdents.empty() ? randomIdent(rng, 5) : fixIdents[pick(rng)];
            std::snprintf(buf, sizeof buf, "%s %03d %s %.6f %.6f\r\n", name.c_str(), p + 1,
                          fix.c_str(), lat(rng), lon(rng));
            rte << buf;
        }
        out.airways.push_back(name);
    }
    return out;
}

} // namespace navdb::bench
