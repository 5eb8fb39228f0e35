// The navigation files as the server reads them: the input cut at zero bytes
// into airports.dat, wpNavAPT.txt, wpNavAID.txt, wpNavFIX.txt, wpNavRTE.txt
// and the SID, STAR and approach files of one airport, then looked up by the
// words the files themselves hold. A bad number is the readers' own error;
// nothing else may go wrong.

#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "fuzz/scratch.h"
#include "platform/text/errors.h"
#include "server/navdb/database.h"
#include "server/navdb/ident_lookup.h"
#include "server/navdb/procedure_files.h"

#include <string>
#include <vector>

namespace {

// The three procedure files are named from this, and their loaders are passed the same value.
constexpr const char* kIcao = "XXXX";

// The first few blank-separated words of the first few lines.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    int lines = 0;
    for (std::string_view line : fuzz::pieces(text, '\n')) {
        if (++lines > 6) break;
        int n = 0;
        std::string word;
        for (char c : line.substr(0, 80))
            if (c == ' ' || c == '|' || c == '\r') {
                // `n` counts only non-empty words, as runs of separators stop at the first test.
                // "A||B C D" gives A, B and C; D finds `n` at 3 and is dropped.
                if (!word.empty() && n++ < 3) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        // A line's last word has no separator after it, so it is added here, under the same limit
        // of three.
        if (!word.empty() && n < 3) words.push_back(word);
    }
    // Text without words still gives one empty word, so the lookups also run with an empty name.
    if (words.empty()) words.emplace_back();
    return words;
}

// Each lookup gets its own call, so a number that does not convert ends that lookup alone and the
// next still runs. Other exceptions escape and stop the target.
template <typename F> void reading(F&& f)
{
    try {
        f();
    } catch (const text::ConversionError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    const auto folder = fuzz::scratchFolder() / "navdata";
    // One process may run many inputs; without this, a short input would read files left by an
    // earlier one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string names[] = {navdb::AirportFileName,
                                 navdb::RunwayFileName,
                                 navdb::NavaidFileName,
                                 navdb::FixFileName,
                                 navdb::AirwayFileName,
                                 std::string(kIcao) + ".SID.txt",
                                 std::string(kIcao) + ".STAR.txt",
                                 std::string(kIcao) + ".APPR.txt"};
    // A piece's position decides its file: the first becomes `names[0]`, and pieces past the
    // eighth are ignored. With fewer pieces the remaining files do not exist.
    const auto files = fuzz::pieces(fuzz::Input(data, size).rest(), '\0');
    std::vector<std::string> words;
    for (std::size_t i = 0; i < files.size() && i < std::size(names); ++i) {
        fuzz::writeFile(folder / names[i], files[i]);
        for (auto& w : wordsOf(files[i]))
            words.push_back(std::move(w));
    }
    // Bounds the lookups per input. Words of earlier files come first, so a first file with three
    // lines of three words already fills all eight places.
    if (words.size() > 8) words.resize(8);

    navdb::Database db(folder);
    const std::vector<plan::TFPLN> noPilotWaypoints;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The following words wrap round: with A, B, C and `i` at 2, `w` is C, `v` is A and the
        // airway is expanded with C, A, B. A single word serves as all three.
        const std::string& v = words[(i + 1) % words.size()];
        reading([&] {
            model::Tapt from, to;
            navdb::LoadFromToAirports(db.airports, w, v, from, to);
        });
        reading([&] {
            model::TProgBRDdist reference;
            navdb::FindBrgDistRef(db.airports, w + v, reference);
        });
        reading([&] { navdb::LookupIdent(db.navaids, w, 45, 5, noPilotWaypoints); });
        reading([&] { navdb::CheckAirwayFix(db.airways, v, w); });
        reading([&] { navdb::FindAirwayIntersection(db.airways, w, v); });
        reading([&] {
            std::vector<plan::TFPLN> route;
            navdb::ExpandAirway(db.airways, w, v, words[(i + 2) % words.size()], route);
        });
        reading([&] {
            std::vector<model::TSIDroute> sids;
            navdb::LoadSidFile(folder, kIcao, w, sids);
        });
    }
    // The STAR and approach loaders take no word from the input, so one call each is enough,
    // unlike the SID loader above.
    reading([&] {
        std::vector<model::TSTARroute> stars;
        navdb::LoadStarFile(folder, kIcao, stars);
    });
    reading([&] {
        std::vector<model::TAPPR> approaches;
        navdb::LoadApprFile(folder, kIcao, approaches);
    });
    return 0;
}
