#pragma once
// The navaid and fix search of the point dialogs and the calculation tools:
// the entries of wpNavAID.txt and wpNavFIX.txt (in the navdata folder) whose
// identifier begins with, or is, the searched text, nearest first. The files
// are indexed once and again when one changes on disk, so a search per
// keystroke costs a few index lookups, with the results of reading both
// files in full.

#include "common/navdata/indexed_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

inline constexpr const char* NavaidFileName = "wpNavAID.txt";
inline constexpr const char* FixFileName = "wpNavFIX.txt";

// One search hit.
struct TNAVAID
{
    std::string Ident;         // a navaid's cut at its first blank; a fix's 5 columns as they stand
    std::string NavType;       // a navaid's 4-column type, "FIX" for a fix
    long double Lat = 0;       // degrees, north positive
    long double Lon = 0;       // degrees, east positive
    std::string Name;          // a navaid's 24-column name, a fix's ident
    long double Frequency = 0; // a navaid's as read, 0 for a fix
    long double Distance = 0;  // NM from the reference point of the search
};

// The hits of one caller's searches; each search replaces its content.
using NavaidList = std::vector<TNAVAID>;

class NavaidDatabase
{
public:
    explicit NavaidDatabase(const std::filesystem::path& folder);

    // Fills `list` with the navaids whose identifier begins with `text` (2 to
    // 4 characters, letter case included), then the fixes whose identifier
    // begins with it or whose first five columns are it, each file in file
    // order; then sorts them by distance from the reference with an exchange
    // sort (equal distances may change places) and sets every Distance.
    // A missing file has no entries. A matching line with a bad number throws
    // text::ConversionError; `list` then keeps the entries before it and the
    // failing one as far as it was read, unsorted and without distances.
    void SearchNavaidDatabase(std::string_view text, long double refLat, long double refLon,
                              NavaidList& list);

private:
    navdata::IndexedFile navaids_;
    navdata::IndexedFile fixesByPrefix_; // key: the identifier columns from 25
    navdata::IndexedFile fixesByIdent_;  // key: columns 1-5
};

} // namespace procedures
