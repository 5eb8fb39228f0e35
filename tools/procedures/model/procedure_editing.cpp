/*
 * Maps rows of a point table to places in a procedure, edits points and transitions there, and
 * carries a point to and from the dialog's entries. The edit operations that take a row resolve it
 * through rowPlace and then change the vectors behind the RouteRef directly, so a row number holds
 * only until the next change. pointRows must lay out rows in the order rowCount, headerRow and
 * rowPlace assume. loadPoint and storePoint are a pair steered by the same TransferRules, and
 * entriesShowPoint reuses loadPoint to tell whether the entries differ from the point.
 */
#include "tools/procedures/model/procedure_editing.h"

#include "platform/text/numbers.h"
#include "tools/procedures/model/airport_text.h"

#include <utility>

namespace procedures {

namespace {

// Signed on purpose: `size(v) - 1` is then -1 for an empty list instead of a huge unsigned number,
// and it compares cleanly with row numbers.
int size(const std::vector<TSIDPoints>& v)
{
    return static_cast<int>(v.size());
}

// The index is not checked; callers pass the transition of a Header or TransPoint place.
std::vector<TSIDPoints>& pointsOf(RouteRef& route, int transition)
{
    return route.Trans[static_cast<std::size_t>(transition)].Points;
}

// Each set flag puts its word in front, so several pile up: 250 with both max and min reads "Max.
// Min. 250 knots", and with no flag plain "250 knots". A value of 0 reads "None" whatever the
// flags.
std::string constraintText(std::int32_t value, const char* unit, bool max, bool min, bool exact)
{
    if (value == 0) return "None";
    std::string t = std::to_string(value) + unit;
    if (exact) t = "At " + t;
    if (min) t = "Min. " + t;
    if (max) t = "Max. " + t;
    return t;
}

// Leaves `kind` and `text` alone when the value does not count, so the caller must reset them
// first. A value of -500 counts unless `aboveZero` is set. With several flags the last test wins
// (exact over min over max); with none the text is filled while the kind stays as it was.
void constraintToEntries(std::int32_t value, bool max, bool min, bool exact, bool aboveZero,
                         int& kind, std::string& text)
{
    if (aboveZero ? value <= 0 : value == 0) return;
    text = std::to_string(value);
    if (max) kind = ConstraintMax;
    if (min) kind = ConstraintMin;
    if (exact) kind = ConstraintAt;
}

// Writes at most one flag, so a point read with both max and min keeps only Min after loading and
// storing. "None" sets the value to 0 and does not read the text, which may then be anything.
void constraintToPoint(int kind, const std::string& text, std::int32_t& value, bool& max, bool& min,
                       bool& exact)
{
    value = kind == ConstraintNone ? 0 : entryWholeValue(text);
    max = kind == ConstraintMax;
    min = kind == ConstraintMin;
    exact = kind == ConstraintAt;
}

std::string real(long double v)
{
    return entryText(v);
}

// Drops the fraction, so a fractional radial or course comes back whole when the entries are
// stored.
std::string whole(long double v)
{
    return text::formatInt(text::roundHalfEven32(v));
}

// Serves the point's own position and the reference of the other kinds alike, as both live in
// Lat/Lon.
void coordinatesToEntries(const TSIDPoints& p, CoordinateText& c)
{
    c.lat = real(p.Lat);
    c.lon = real(p.Lon);
}

void coordinatesToPoint(const CoordinateText& c, TSIDPoints& p)
{
    p.Lat = entryDecimalValue(c.lat);
    p.Lon = entryDecimalValue(c.lon);
}

} // namespace

// Without transitions one row is added for "NO TRANS" or "NO VIA". Three main points and
// transitions of 2 and 0 points give 3 + (1 + 2) + (1 + 0) = 7 rows.
int rowCount(const RouteRef& route)
{
    int rows = size(route.Points);
    if (route.Trans.empty()) return rows + 1;
    for (const Ttrans& t : route.Trans)
        rows += 1 + size(t.Points);
    return rows;
}

// Sums the whole blocks before the transition: with three main points and a first transition of 2
// points, the headers lie at rows 3 and 6.
int headerRow(const RouteRef& route, int transition)
{
    int h = size(route.Points);
    for (int i = 0; i < transition; ++i)
        h += 1 + size(route.Trans[static_cast<std::size_t>(i)].Points);
    return h;
}

RowPlace rowPlace(const RouteRef& route, int r)
{
    const int n = size(route.Points);
    if (r < 0) return {};
    if (r < n) return {RowKind::MainPoint, -1, r};
    if (route.Trans.empty()) return r == n ? RowPlace{RowKind::NoTrans} : RowPlace{};
    // h is the header row of transition i. With three main points and transitions of 2 and 0
    // points, row 5 is within 3 + 2 and gives transition 0, point 5 - 3 - 1 = 1; row 6 passes on
    // to h = 6 and is the second header.
    int h = n;
    for (int i = 0; i < static_cast<int>(route.Trans.size()); ++i) {
        const int len = size(route.Trans[static_cast<std::size_t>(i)].Points);
        if (r == h) return {RowKind::Header, i, -1};
        if (r <= h + len) return {RowKind::TransPoint, i, r - h - 1};
        h += 1 + len;
    }
    return {};
}

TSIDPoints newPoint(const std::string& name)
{
    TSIDPoints p;
    p.Name = name;
    p.KindLatLon = true;
    return p;
}

bool addPoint(RouteRef route, int r)
{
    const TSIDPoints p = newPoint("NEW POINT");
    if (r < 0) {
        // More than n + 1 rows proves there is a transition, so back() is valid. A single
        // transition without points gives exactly n + 1, and the new point then goes to the main
        // route.
        if (rowCount(route) > size(route.Points) + 1)
            route.Trans.back().Points.push_back(p);
        else
            route.Points.push_back(p);
        return true;
    }
    const RowPlace at = rowPlace(route, r);
    // The row only picks the list; the point goes to its end, not next to the row.
    if (at.kind == RowKind::MainPoint) {
        route.Points.push_back(p);
        return true;
    }
    if (at.kind == RowKind::Header || at.kind == RowKind::TransPoint) {
        pointsOf(route, at.transition).push_back(p);
        return true;
    }
    return false;
}

// A transition that loses its last point stays, with its header row alone.
bool deletePoint(RouteRef route, int r)
{
    const RowPlace at = rowPlace(route, r);
    if (at.kind == RowKind::MainPoint) {
        route.Points.erase(route.Points.begin() + at.point);
        return true;
    }
    if (at.kind == RowKind::TransPoint) {
        auto& pts = pointsOf(route, at.transition);
        pts.erase(pts.begin() + at.point);
        return true;
    }
    return false;
}

void addTransition(RouteRef route, const std::string& name)
{
    route.Trans.push_back(Ttrans{name, {newPoint("NEW")}});
}

bool deleteTransition(RouteRef route, int r)
{
    const RowPlace at = rowPlace(route, r);
    if (at.kind != RowKind::Header && at.kind != RowKind::TransPoint) return false;
    route.Trans.erase(route.Trans.begin() + at.transition);
    return true;
}

// Swaps within a list; the first point of a transition goes to the end of the list above it.
bool moveUp(RouteRef route, int r)
{
    const RowPlace at = rowPlace(route, r);
    auto& main = route.Points;
    if (at.kind == RowKind::MainPoint) {
        if (at.point == 0) return false;
        std::swap(main[static_cast<std::size_t>(at.point)],
                  main[static_cast<std::size_t>(at.point - 1)]);
        return true;
    }
    if (at.kind == RowKind::Header && at.transition == 0) return false; // row n
    if (at.kind != RowKind::Header && at.kind != RowKind::TransPoint) return false;
    auto& pts = pointsOf(route, at.transition);
    // False for a transition's first point (0) and for its header (-1), so both go on to send the
    // first point up.
    if (at.point > 0) {
        std::swap(pts[static_cast<std::size_t>(at.point)],
                  pts[static_cast<std::size_t>(at.point - 1)]);
        return true;
    }
    if (pts.empty()) return false;
    // Taken out before the erase, which shifts the later points over its place.
    TSIDPoints moved = std::move(pts.front());
    pts.erase(pts.begin());
    if (at.transition > 0)
        pointsOf(route, at.transition - 1).push_back(std::move(moved));
    else
        main.push_back(std::move(moved));
    return true;
}

// The mirror of moveUp, except that headers do not move anything down.
bool moveDown(RouteRef route, int r)
{
    const RowPlace at = rowPlace(route, r);
    auto& main = route.Points;
    if (at.kind == RowKind::MainPoint) {
        if (at.point < size(main) - 1) {
            std::swap(main[static_cast<std::size_t>(at.point)],
                      main[static_cast<std::size_t>(at.point + 1)]);
            return true;
        }
        // A runway point moved into a VIA would be dropped by the next save.
        if (route.Trans.empty() || main.back().KindRwy) return false;
        auto& first = route.Trans.front().Points;
        // Inserting at the front keeps the order of points across the boundary. The source is
        // popped only after its point has been moved out.
        first.insert(first.begin(), std::move(main.back()));
        main.pop_back();
        return true;
    }
    if (at.kind != RowKind::TransPoint) return false;
    auto& pts = pointsOf(route, at.transition);
    if (at.point < size(pts) - 1) {
        std::swap(pts[static_cast<std::size_t>(at.point)],
                  pts[static_cast<std::size_t>(at.point + 1)]);
        return true;
    }
    // The last point of the last transition has nowhere further to go.
    if (at.transition + 1 >= static_cast<int>(route.Trans.size())) return false;
    auto& next = pointsOf(route, at.transition + 1);
    next.insert(next.begin(), std::move(pts.back()));
    pts.pop_back();
    return true;
}

// Here the first matching kind wins, whereas loadPoint lets the last one win. A point with no
// matching kind has an empty type, to which a hold is still added. For radial and DME kinds the
// coordinates shown are those of the reference, not the computed position.
std::array<std::string, 6> pointColumns(const TSIDPoints& p, bool runwayShown)
{
    std::string type;
    if (p.KindLatLon)
        type = "Normal";
    else if (p.KindRwyHdg)
        type = "RWY heading";
    else if (p.KindRwy && runwayShown)
        type = "RWY";
    else if (p.KindRdlDme)
        type = "Rdl/Distance";
    else if (p.KindIntcpt)
        type = "Rdl Intcpt";
    else if (p.KindDmeIntcpt)
        type = "DME intcpt";
    if (p.HasHold) type += " /HOLD";
    return {type,
            p.Overfly ? "Yes" : "No",
            FormatLatitudeDeg(p.Lat),
            FormatLongitudeDeg(p.Lon),
            constraintText(p.Speed, " knots", p.SpdMax, p.SpdMin, p.SpdExact),
            constraintText(p.Altitude, " ft", p.AltMax, p.AltMin, p.AltExact)};
}

std::vector<PointRow> pointRows(const RouteRef& route)
{
    std::vector<PointRow> rows;
    auto addPoints = [&rows](const std::vector<TSIDPoints>& pts, bool runwayShown) {
        for (const TSIDPoints& p : pts) {
            const auto c = pointColumns(p, runwayShown);
            rows.push_back({shownName(p.Name), {c.begin(), c.end()}});
        }
    };
    const bool vias = route.kind == ProcedureKind::Appr;
    addPoints(route.Points, vias);
    // This placeholder is the extra row rowCount adds and rowPlace calls NoTrans; the three must
    // agree or clicks land on the wrong row.
    if (route.Trans.empty()) rows.push_back({vias ? "NO VIA" : "NO TRANS", {}});
    for (const Ttrans& t : route.Trans) {
        rows.push_back({(vias ? "->VIA " : "->TRANS ") + t.Name, {}});
        addPoints(t.Points, false);
    }
    return rows;
}

TransferRules transferRules(ProcedureKind kind, bool mainRoute)
{
    const bool approachMain = kind == ProcedureKind::Appr && mainRoute;
    return {approachMain, approachMain};
}

// Counts are the highest offered type's number plus one, so they rely on the types being numbered
// from 0 with the runway heading and then the runway last. A STAR stops one short, which leaves
// out the runway heading.
int pointTypeCount(ProcedureKind kind, bool mainRoute)
{
    switch (kind) {
    case ProcedureKind::Sid:
        return PointTypeRunwayHeading + 1;
    case ProcedureKind::Star:
        return PointTypeRunwayHeading;
    case ProcedureKind::Appr:
        return mainRoute ? PointTypeRunway + 1 : PointTypeRunwayHeading + 1;
    }
    return 0;
}

const char* editPointCaption(ProcedureKind kind, bool mainRoute)
{
    switch (kind) {
    case ProcedureKind::Sid:
        return "Edit SID Point";
    case ProcedureKind::Star:
        return "Edit STAR Point";
    case ProcedureKind::Appr:
        return mainRoute ? "Edit APPR Point" : "Edit APPR VIA Point";
    }
    return "";
}

const Tpistes* approachRunway(const Tapt& airport, const std::string& ident)
{
    // Goes through the whole list so that a later runway of the same Ident replaces an earlier
    // one. The pointer leads into the airport's list and holds only while that list is unchanged.
    const Tpistes* found = nullptr;
    for (const Tpistes& r : airport.Runways)
        if (r.Ident == ident) found = &r;
    return found;
}

void loadPoint(const TSIDPoints& p, PointEntries& e, TransferRules rules)
{
    e.altitude.clear();
    e.speed.clear();
    e.name = shownName(p.Name);
    // The length of the full name is kept beside its cut form, since the entry itself no longer
    // tells it. Both are reset for a name that fits.
    const bool cut = e.name != p.Name;
    e.cutNameLength = cut ? p.Name.size() : 0;
    e.cutNameShown = cut ? e.name : std::string();
    e.speedKind = ConstraintNone;
    e.altitudeKind = ConstraintNone;
    e.hold = p.HasHold;
    if (p.HasHold) {
        // Anything but "L" counts as a right turn, an empty text included. Without a hold the two
        // ticks keep their earlier state and only the texts are emptied.
        e.holdRightTurns = p.HoldTurn != "L";
        e.holdLegIsTime = !p.HoldByDistance;
        e.holdLeg = real(p.HoldLeg);
        e.holdInbound = real(p.HoldInbound);
    } else {
        e.holdLeg.clear();
        e.holdInbound.clear();
    }
    e.overfly = p.Overfly;
    // A point of no kind shows no type, whatever the entries showed before.
    e.type = PointTypeNone;
    const bool aboveZero = rules.constraintsAboveZero;
    // The flag leaves out the altitude group for a runway heading, whose altitude has a box of its
    // own.
    auto constraints = [&](bool altitude) {
        constraintToEntries(p.Speed, p.SpdMax, p.SpdMin, p.SpdExact, aboveZero, e.speedKind,
                            e.speed);
        if (altitude)
            constraintToEntries(p.Altitude, p.AltMax, p.AltMin, p.AltExact, aboveZero,
                                e.altitudeKind, e.altitude);
    };
    // Flags tested in this order, a later one overriding.
    if (p.KindLatLon) {
        e.type = PointTypeLatLon;
        coordinatesToEntries(p, e.position);
        constraints(true);
    }
    if (p.KindRwy && rules.runwayType) e.type = PointTypeRunway; // no boxes, no constraints
    if (p.KindRwyHdg) {
        e.type = PointTypeRunwayHeading;
        e.runwayHeadingAltitude = std::to_string(p.Altitude);
        constraints(false);
    }
    if (p.KindRdlDme) {
        e.type = PointTypeRadialDistance;
        e.radialDistanceRadial = whole(p.Radial);
        e.radialDistanceDistance = real(p.Distance); // decimal distances survive an edit
        coordinatesToEntries(p, e.radialDistanceReference);
        constraints(true);
    }
    if (p.KindIntcpt) {
        e.type = PointTypeRadialIntercept;
        e.radialInterceptRadial = whole(p.Radial);
        e.radialInterceptHeading = whole(p.CourseBefore);
        coordinatesToEntries(p, e.radialInterceptReference);
        constraints(true);
    }
    if (p.KindDmeIntcpt) {
        e.type = PointTypeDmeIntercept;
        e.dmeInterceptDistance = real(p.Distance);
        e.dmeInterceptCourse = whole(p.CourseBefore);
        coordinatesToEntries(p, e.dmeInterceptReference);
        constraints(true);
    }
}

bool entriesShowPoint(const PointEntries& e, const TSIDPoints& p, TransferRules rules)
{
    // loadPoint overwrites a copy, so boxes it does not touch equal themselves and only what it
    // writes can make a difference.
    PointEntries loaded = e;
    loadPoint(p, loaded, rules);
    return loaded == e;
}

// Fields are written one after another, so the entries must have been accepted before: a text that
// throws midway leaves the fields before it already changed.
void storePoint(const PointEntries& e, TSIDPoints& p, TransferRules rules, const Tpistes* runway)
{
    p.Name = e.name;
    if (e.hold) {
        p.HasHold = true;
        p.HoldTurn = e.holdRightTurns ? "R" : "L";
        p.HoldByDistance = !e.holdLegIsTime;
        p.HoldLeg = entryDecimalValue(e.holdLeg);
        p.HoldInbound = entryWholeValue(e.holdInbound);
    } else {
        // The other hold fields keep their old values; HasHold alone says whether they count.
        p.HasHold = false;
    }
    p.Overfly = e.overfly;
    if (e.type == PointTypeRunway && rules.runwayType) {
        p.KindRwy = true;
        // Exactly one kind may remain set, as loadPoint and pointColumns settle several flags
        // differently.
        p.KindLatLon = p.KindRdlDme = p.KindIntcpt = p.KindDmeIntcpt = p.KindRwyHdg = false;
        if (runway) {
            p.Lat = runway->Lat;
            p.Lon = runway->Lon;
        }
        return;
    }
    // Also catches the runway type where the rules do not allow it. Name, hold and overfly are
    // stored by now; the rest of the point stays.
    if (e.type < PointTypeLatLon || e.type > PointTypeRunwayHeading) return;
    if (rules.runwayType) p.KindRwy = false;
    p.KindLatLon = e.type == PointTypeLatLon;
    p.KindRdlDme = e.type == PointTypeRadialDistance;
    p.KindIntcpt = e.type == PointTypeRadialIntercept;
    p.KindDmeIntcpt = e.type == PointTypeDmeIntercept;
    p.KindRwyHdg = e.type == PointTypeRunwayHeading;
    switch (e.type) {
    case PointTypeLatLon:
        coordinatesToPoint(e.position, p);
        break;
    case PointTypeRadialDistance:
        p.Radial = entryWholeValue(e.radialDistanceRadial);
        p.Distance = entryDecimalValue(e.radialDistanceDistance);
        coordinatesToPoint(e.radialDistanceReference, p);
        break;
    case PointTypeRadialIntercept:
        p.Radial = entryWholeValue(e.radialInterceptRadial);
        p.CourseBefore = entryWholeValue(e.radialInterceptHeading);
        coordinatesToPoint(e.radialInterceptReference, p);
        break;
    case PointTypeDmeIntercept:
        p.Distance = entryDecimalValue(e.dmeInterceptDistance);
        p.CourseBefore = entryWholeValue(e.dmeInterceptCourse);
        coordinatesToPoint(e.dmeInterceptReference, p);
        break;
    // A runway heading has no coordinate texts, so Lat/Lon stay; its altitude is stored below.
    default:
        break;
    }
    constraintToPoint(e.speedKind, e.speed, p.Speed, p.SpdMax, p.SpdMin, p.SpdExact);
    if (e.type == PointTypeRunwayHeading)
        p.Altitude = entryWholeValue(e.runwayHeadingAltitude);
    else
        constraintToPoint(e.altitudeKind, e.altitude, p.Altitude, p.AltMax, p.AltMin, p.AltExact);
}

} // namespace procedures
