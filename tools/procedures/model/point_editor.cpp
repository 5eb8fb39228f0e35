/*
 * Holds what a point dialog knows between events and reacts to changes in it. A new name or
 * reference key goes to runSearch, which refills that search's hits and combo items; pick later
 * reads a row of those stored hits and writes its position as text into entries_. A pick in the
 * name combo goes back through setName, so the name search runs again with the hit's ident. Type
 * changes pass through setType, which holds them to the current length of the type list.
 */
#include "tools/procedures/model/point_editor.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>

namespace procedures {

namespace {

// Coordinates go into the boxes with "." whatever the user's locale, so that
// OK takes them as they stand.
std::string coordinate(long double degrees)
{
    return entryText(degrees);
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

std::string searchItem(const TNAVAID& hit, char separator)
{
    return hit.Ident + "  " + text::formatFloat(std::nearbyint(hit.Distance * 10) / 10, separator) +
           "NM";
}

// The type list starts without the runway entry: with maxTypes 6, typeCount_ is min(6, 5) = 5, so
// type 5 becomes none until setTypeCount(6).
PointEditor::PointEditor(bool referenceTools, int maxTypes, NavaidSearch search)
    : referenceTools_(referenceTools), maxTypes_(std::clamp(maxTypes, 0, PointTypeCount)),
      typeCount_(std::min(maxTypes_, static_cast<int>(PointTypeRunway))), search_(std::move(search))
{
    searches_[static_cast<int>(PointSearch::Name)].visible = false;
}

const SearchResults& PointEditor::search(PointSearch which) const
{
    return searches_[static_cast<std::size_t>(which)];
}

void PointEditor::setEntries(PointEntries entries)
{
    // Compared before the move below overwrites the old name.
    const bool renamed = entries.name != entries_.name;
    entries_ = std::move(entries);
    setType(entries_.type);
    if (renamed) setName(entries_.name);
}

void PointEditor::setName(std::string name)
{
    entries_.name = std::move(name);
    // With an empty name the earlier hits and combo items stay as they were.
    if (entries_.name.empty()) return;
    runSearch(PointSearch::Name, entries_.name);
}

void PointEditor::setType(int type)
{
    entries_.type = type >= 0 && type < typeCount_ ? type : PointTypeNone;
}

void PointEditor::setTypeCount(int count)
{
    typeCount_ = std::clamp(count, 0, maxTypes_);
    // Holds the chosen type to the new length: when the count goes from 6 to 5, type 5 becomes
    // none.
    setType(entries_.type);
}

int PointEditor::panel() const
{
    return entries_.type >= PointTypeLatLon && entries_.type <= PointTypeRunwayHeading
               ? entries_.type
               : PointTypeNone;
}

void PointEditor::setSearchKey(PointSearch which, std::string key)
{
    if (which == PointSearch::Name) return setName(std::move(key));
    SearchResults& s = searches_[static_cast<std::size_t>(which)];
    s.key = std::move(key);
    if (!referenceTools_ || s.key.empty()) return;
    runSearch(which, s.key);
}

void PointEditor::runSearch(PointSearch which, std::string_view key)
{
    SearchResults& s = searches_[static_cast<std::size_t>(which)];
    // Emptied before search_ because that call may throw: pick then finds no rows, whatever the
    // hit list holds.
    s.items.clear();
    s.chosen = -1;
    // A bad navaid line ends the search here, with no items to pick from.
    search_(upper(key), s.hits);
    if (which == PointSearch::Name) s.visible = !s.hits.empty();
    if (s.hits.empty()) return;
    s.comboText = SearchResultText;
    for (const TNAVAID& hit : s.hits)
        s.items.push_back(searchItem(hit, separator_));
}

void PointEditor::pick(PointSearch which, int row)
{
    SearchResults& s = searches_[static_cast<std::size_t>(which)];
    if (which != PointSearch::Name && !referenceTools_) return;
    if (row < 0 || static_cast<std::size_t>(row) >= s.items.size() ||
        static_cast<std::size_t>(row) >= s.hits.size())
        return;
    // A copy, so it stays valid when setName below refills s.hits.
    const TNAVAID hit = s.hits[static_cast<std::size_t>(row)];
    if (which == PointSearch::Name) {
        setType(PointTypeLatLon);
        entries_.position = {coordinate(hit.Lat), coordinate(hit.Lon)};
        setName(hit.Ident);
        return;
    }
    // The reference searches have the values 1 to 3, for which coordinatesOf returns a pair of
    // boxes, so the pointer below is not null.
    s.chosen = row;
    *entries_.coordinatesOf(static_cast<int>(which)) = {coordinate(hit.Lat), coordinate(hit.Lon)};
}

void PointEditor::paste(int type, geo::TLatLon copySlot)
{
    if (!referenceTools_) return;
    if (CoordinateText* boxes = entries_.coordinatesOf(type))
        *boxes = {coordinate(copySlot.lat), coordinate(copySlot.lon)};
}

} // namespace procedures
