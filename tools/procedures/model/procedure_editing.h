#pragma once
// The editing operations the SID, STAR and approach tabs share: where a row
// of a point table lies in a procedure, adding, deleting and moving points and
// transitions (VIAs for approaches), the texts of a point row, and the copy
// of a point into the point dialog's entries and back. They work on a
// procedure's main route and its transitions alone, whatever its kind.
//
// Row map of a point table, n main-route points, T transitions:
//   0 .. n-1          main-route points
//   n                 "NO TRANS" when T = 0
//   H(i) = n+S(i)+i   the header of transition i (S(i): points of 0 .. i-1)
//   H(i)+1 ..         its points

#include "tools/procedures/model/point_entries.h"
#include "tools/procedures/model/records.h"

#include <array>
#include <string>
#include <vector>

namespace procedures {

// A procedure's points and its transitions (an approach's VIAs).
struct RouteRef
{
    std::vector<TSIDPoints>& Points;
    std::vector<Ttrans>& Trans;
};
inline RouteRef routeOf(TSIDroute& r)
{
    return {r.Points, r.Trans};
}
inline RouteRef routeOf(TSTARroute& r)
{
    return {r.Points, r.Trans};
}
inline RouteRef routeOf(TAPPR& r)
{
    return {r.Points, r.Vias};
}

enum class RowKind { None, MainPoint, NoTrans, Header, TransPoint };

struct RowPlace
{
    RowKind kind = RowKind::None;
    int transition = -1; // for Header and TransPoint
    int point = -1;      // main-route or transition point; -1 on a header
};

int rowCount(const RouteRef& route);
int headerRow(const RouteRef& route, int transition);
// What row r shows; None for -1 and rows past the end.
RowPlace rowPlace(const RouteRef& route, int r);

// A new point: the name, a position kind, everything else zero or empty.
TSIDPoints newPoint(const std::string& name);

// Each returns whether the route changed; an unchanged route is not saved.
// "NEW POINT" at the end of the main route (r below n) or of the transition
// whose block holds r; with no row (-1), at the end of the last transition when
// the table has more than n + 1 rows, else of the main route.
bool addPoint(RouteRef route, int r);
// The point of row r (none on a header or "NO TRANS").
bool deletePoint(RouteRef route, int r);
// A transition holding one point "NEW".
void addTransition(RouteRef route, const std::string& name);
// The transition whose block (header or points) holds r.
bool deleteTransition(RouteRef route, int r);
// One place up or down, crossing from the main route into transition 0 and
// from one transition into the next; the header of transition i >= 1 moves
// its first point up into transition i-1.
bool moveUp(RouteRef route, int r);
bool moveDown(RouteRef route, int r);

// The columns of a point row: Type, OVFY, Lat, Lon, SPD CSTR, ALT CSTR.
std::array<std::string, 6> pointColumns(const TSIDPoints& p);

// A table row: its caption and the columns (none for "NO TRANS" and headers).
struct PointRow
{
    std::string caption;
    std::vector<std::string> columns;
    bool operator==(const PointRow&) const = default;
};
std::vector<PointRow> pointRows(const RouteRef& route);

// Copies a SID or STAR point into the dialog's entries: the name, the hold,
// the overfly tick, the kind's type and texts and its constraints. Both
// constraint texts are emptied and their groups set to "None" first; the
// boxes of the other kinds keep what they held.
void loadSidPoint(const TSIDPoints& point, PointEntries& entries);
// Copies the accepted entries back. With no type chosen the kind, its fields
// and the constraints stay as they were; "RWY HDG" leaves the altitude flags.
// Throws text::ConversionError for a text the dialog's OK would refuse.
void storeSidPoint(const PointEntries& entries, TSIDPoints& point);

// The Preview flags of a list read again: all set while `allPending`, else
// copied by position from `before`, the rest left as read.
template <class Route>
void carryPreview(const std::vector<bool>& before, bool allPending, std::vector<Route>& routes)
{
    for (std::size_t k = 0; k < routes.size(); ++k) {
        if (allPending)
            routes[k].Preview = true;
        else if (k < before.size())
            routes[k].Preview = before[k];
    }
}

} // namespace procedures
