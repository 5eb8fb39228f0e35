#pragma once
// The editing operations the SID, STAR and approach tabs share: where a row
// of a point table lies in a procedure, adding, deleting and moving points and
// transitions (VIAs for approaches), the texts of a point row, and the copy
// of a point into the point dialog's entries and back. They work on a
// procedure's main route and its transitions alone, whatever its kind.
//
// Row map of a point table, n main-route points, T transitions:
//   0 .. n-1          main-route points
//   n                 "NO TRANS" ("NO VIA") when T = 0
//   H(i) = n+S(i)+i   the header of transition i (S(i): points of 0 .. i-1)
//   H(i)+1 ..         its points

#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/point_entries.h"
#include "tools/procedures/model/procedure_file.h"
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
    ProcedureKind kind;
};
inline RouteRef routeOf(TSIDroute& r)
{
    return {r.Points, r.Trans, ProcedureKind::Sid};
}
inline RouteRef routeOf(TSTARroute& r)
{
    return {r.Points, r.Trans, ProcedureKind::Star};
}
inline RouteRef routeOf(TAPPR& r)
{
    return {r.Points, r.Vias, ProcedureKind::Appr};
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
// its first point up into transition i-1. A runway point stays in the main
// route: no file keeps one in a transition.
bool moveUp(RouteRef route, int r);
bool moveDown(RouteRef route, int r);

// The columns of a point row: Type, OVFY, Lat, Lon, SPD CSTR, ALT CSTR.
// `runwayShown`: a runway point is typed "RWY" (an approach's main route).
std::array<std::string, 6> pointColumns(const TSIDPoints& p, bool runwayShown = false);

// A table row: its caption and the columns (none for "NO TRANS" and headers).
// A point's caption is its name as shown (shownName).
struct PointRow
{
    std::string caption;
    std::vector<std::string> columns;
    bool operator==(const PointRow&) const = default;
};
std::vector<PointRow> pointRows(const RouteRef& route);

// What differs in the transfer of a point by where it lies: an approach's
// main route also knows the runway type "RWY", and there a constraint counts
// only when above 0 (elsewhere when not 0).
struct TransferRules
{
    bool runwayType = false;
    bool constraintsAboveZero = false;
};
TransferRules transferRules(ProcedureKind kind, bool mainRoute);

// How many types the point dialog offers for a point: "RWY HDG" is no STAR
// type, "RWY" only an approach's main-route type.
int pointTypeCount(ProcedureKind kind, bool mainRoute);
// The point dialog's caption.
const char* editPointCaption(ProcedureKind kind, bool mainRoute);

// Copies a point into the dialog's entries: the name as shown (shownName: one
// too long for any file line is no name OK takes either, and is refused with
// its own length), the hold, the overfly
// tick, the kind's type and texts and its constraints. Both constraint texts
// are emptied and their groups set to "None" first, and a point of no kind
// has no type; the boxes of the other kinds keep what they held.
void loadPoint(const TSIDPoints& point, PointEntries& entries, TransferRules rules = {});
// Whether the entries hold the point as loadPoint puts it in, whatever the
// boxes of other kinds hold: an OK with them is no change of the point, even
// where storePoint would write its line anew (a runway point's position that
// differs from its runway's, a name too long to be written).
bool entriesShowPoint(const PointEntries& entries, const TSIDPoints& point,
                      TransferRules rules = {});
// Copies the accepted entries back. With no type chosen the kind, its fields
// and the constraints stay as they were; "RWY HDG" leaves the altitude flags.
// "RWY" takes the threshold of `runway` (none: the position stays) and
// leaves the constraints. Throws text::ConversionError for a text the
// dialog's OK would refuse.
void storePoint(const PointEntries& entries, TSIDPoints& point, TransferRules rules = {},
                const Tpistes* runway = nullptr);

// The runway an approach's "RWY" point lies at: the airport's last runway
// whose Ident is `ident`, letter case included; nullptr when none is.
const Tpistes* approachRunway(const Tapt& airport, const std::string& ident);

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
