#pragma once
// The navaid and fix files of the navigation database, indexed by ident,
// each line read once when indexed and keeping its own conversion error.
// When and where a changed file is read again: navdata::IndexedFile.

#include "common/navdata/indexed_file.h"
#include "server/model/navdb_records.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace navdb {

inline constexpr const char* NavaidFileName = "wpNavAID.txt";
inline constexpr const char* FixFileName = "wpNavFIX.txt";

class NavdataIndex
{
public:
    // `navdataFolder` holds wpNavAID.txt and wpNavFIX.txt (names matched
    // without regard to case); either may be missing.
    explicit NavdataIndex(std::filesystem::path navdataFolder);

    // Lines of the navaid file whose columns 25-28 hold the ident padded with
    // blanks to four characters, in file order, each with the conversion
    // error of its decode. Idents of other lengths than 2 to 4 find none. The
    // views live until the next call.
    std::vector<navdata::KeyedLines::Match> navaidMatches(std::string_view ident);
    // Lines of the fix file whose columns 1-5 equal the ident, in file order,
    // as above.
    std::vector<navdata::KeyedLines::Match> fixMatches(std::string_view ident);

    // The two files as they are indexed now, each line placed, for a worker
    // to keep (see navdata::IndexedFile::snapshot).
    std::shared_ptr<const navdata::KeyedLines> navaidSnapshot() { return navaids_.snapshot(); }
    std::shared_ptr<const navdata::KeyedLines> fixSnapshot() { return fixes_.snapshot(); }

    void indexInBackground(work::Workers& workers);
    void newPass();

private:
    navdata::IndexedFile navaids_;
    navdata::IndexedFile fixes_;
};

// A navaid line: name, ident, type as written ("VOR ", "NDB "), position,
// frequency as written (MHz or kHz). A fix line: ident (as name too), type
// "FIX", position. Throw text::ConversionError for a field that does not
// convert.
model::TNAVAID decodeNavaid(std::string_view line);
model::TNAVAID decodeFix(std::string_view line);

} // namespace navdb
