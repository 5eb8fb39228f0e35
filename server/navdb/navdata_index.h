#pragma once
// The navaid and fix files of the navigation database, indexed by ident.
// Each lookup looks at the files again (a stat each) and rereads one that
// changed, so results are those of a full read of the current files.

#include "server/navdb/keyed_lines.h"

#include <filesystem>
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
    // blanks to four characters, in file order. Idents of other lengths than
    // 2 to 4 find none. The views live until the next call.
    std::vector<std::string_view> navaidLines(std::string_view ident);
    // Lines of the fix file whose columns 1-5 equal the ident, in file order.
    // The views live until the next call.
    std::vector<std::string_view> fixLines(std::string_view ident);

private:
    KeyedLines navaids_;
    KeyedLines fixes_;
};

} // namespace navdb
