#pragma once
// The state of one point dialog between events: its entries, the items of its
// type list, and its four navaid and fix searches (the name search and, in the
// SID/STAR dialog, one per reference-point panel). Each search keeps its own
// hits, so a pick only reads the list its items came from. The dialog is made
// once and keeps all of this from one use to the next; the window mirrors it.

#include "common/geo/geodesy.h"
#include "tools/procedures/model/navaid_search.h"
#include "tools/procedures/model/point_entries.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// Fills the list with the hits for an upper-case text, nearest first; may
// throw text::ConversionError for a bad line of the navaid files.
using NavaidSearch = std::function<void(std::string_view text, NavaidList& hits)>;

// The searches of a dialog. The three reference searches share the index of
// the type whose panel holds them.
enum class PointSearch : int {
    Name = 0,
    RadialDistance = PointTypeRadialDistance,
    RadialIntercept = PointTypeRadialIntercept,
    DmeIntercept = PointTypeDmeIntercept,
};

inline constexpr const char* SearchResultText = "Navaid Database.";

// One search box: its key, its hits and the combo listing them.
struct SearchResults
{
    std::string key;                // the reference edits' text (the name search uses the name)
    NavaidList hits;                // the last search's hits
    std::vector<std::string> items; // "IDENT  12.3NM", one per hit
    std::string comboText;          // shown while no item is chosen
    int chosen = -1;                // the picked item, -1 for none
    bool visible = true;            // the name combo hides when nothing matched
};

// "IDENT  12.3NM": the distance rounded to a tenth, in the general form with
// `separator`.
std::string searchItem(const TNAVAID& hit, char separator);

class PointEditor
{
public:
    // `referenceTools`: the reference searches, their picks and "Paste
    // coords" work (SID/STAR dialog); otherwise their boxes keep what is
    // typed and do nothing. `maxTypes`: the longest type list the dialog
    // offers (5, or 6 with "RWY").
    PointEditor(bool referenceTools, int maxTypes, NavaidSearch search);

    // The decimal separator of the distances in later search items (the
    // user's; "." at start).
    void setSeparator(char separator) { separator_ = separator; }

    const PointEntries& entries() const { return entries_; }
    // The texts and choices that run nothing when they change; the name and
    // the type go through setName and setType.
    PointEntries& entries() { return entries_; }

    // Puts every entry at once, as a loading transfer does: a new name runs
    // the name search; a type past the list is none.
    void setEntries(PointEntries entries);

    // The name changed: an empty one does nothing more; otherwise the name
    // search runs with it in upper case and its combo lists the hits, or
    // hides when there are none.
    void setName(std::string name);
    // A type index; out of the list's range is none.
    void setType(int type);

    // The type list holds the first `count` types (clamped to 0 and the
    // dialog's maximum). Removing the chosen type leaves none chosen.
    void setTypeCount(int count);
    int typeCount() const { return typeCount_; }
    int maxTypes() const { return maxTypes_; }
    // The panel shown: the type for types 0 to 4, none (-1) otherwise.
    int panel() const;
    // "ALT CSTR" is disabled for "RWY HDG", whose altitude has its own box.
    bool altitudeEnabled() const { return entries_.type != PointTypeRunwayHeading; }

    bool referenceTools() const { return referenceTools_; }
    const SearchResults& search(PointSearch which) const;

    // A reference search box changed: like the name search, but its combo
    // never hides and keeps its text when nothing matched.
    void setSearchKey(PointSearch which, std::string key);

    // An item of a result combo chosen (out of range does nothing). The name
    // combo: the type becomes "Lat/Lon", the hit's position fills its boxes
    // and its ident the name, which searches again. A reference combo: the
    // hit's position fills its panel's reference boxes, nothing else.
    void pick(PointSearch which, int row);

    // "Paste coords" into the coordinate boxes of type 0 to 3.
    void paste(int type, geo::TLatLon copySlot);

    // Why OK cannot close the dialog, or nullopt when it can.
    std::optional<std::string> refusal() const { return pointEntriesRefusal(entries_); }

private:
    void runSearch(PointSearch which, std::string_view key);

    PointEntries entries_;
    bool referenceTools_;
    int maxTypes_;
    int typeCount_;
    NavaidSearch search_;
    char separator_ = '.';
    std::array<SearchResults, 4> searches_;
};

} // namespace procedures
