/*
 * Reads single lines of the terminal procedure files into route points. readPointLine checks the
 * line's length, takes ident and kind with a FieldCursor and passes the cursor to the reader for
 * that kind. The readers consume fields strictly in file order, so their statements cannot be
 * reordered. Values are checked as they are read, and a failure is thrown before the point joins
 * the list. The caller supplies the list to append to and, through PointKinds, the kinds its
 * procedure allows.
 */
#include "server/navdb/procedure_lines.h"

#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/files.h"
#include "platform/text/latin1.h"
#include "platform/text/numbers.h"
#include "server/navdb/log.h"

#include <algorithm>
#include <cstdint>

namespace navdb {

// Returns the text up to the next "|" and moves past it. Text without a closing "|" is not
// returned: after "A" in "A|B", next gives an empty view and "B" stays in the rest. Reading past
// the last field therefore yields empty fields, not an error. The views point into the line, which
// must outlive them.
std::string_view FieldCursor::next()
{
    constexpr std::size_t keep = navdata::ProcedureLineWindow;
    const std::size_t bar = rest_.find('|');
    if (bar == std::string_view::npos) {
        rest_ = rest_.substr(0, keep);
        return {};
    }
    const std::string_view field = rest_.substr(0, bar);
    rest_ = rest_.substr(bar + 1, keep);
    return field;
}

bool isSkippedLine(std::string_view line)
{
    // empty is tested first, since front on an empty view is undefined.
    return line.empty() || line.front() == ';';
}

// Callers that look for headers pass the head with its "|", so "SID|" matches a whole first field
// and not a point ident such as "SIDRA".
bool startsWith(std::string_view line, std::string_view head)
{
    return line.substr(0, head.size()) == head;
}

void checkLineLength(std::string_view line)
{
    // FieldCursor cuts what remains to the same window, so a longer line could lose its tail
    // unnoticed if it were not refused here.
    if (!navdata::exceedsLineWindow(line)) return;
    const std::string window = std::to_string(navdata::ProcedureLineWindow);
    throw LeftOutLine("a line of " + std::to_string(line.size()) +
                      " characters is longer than a procedure file line may be (" + window +
                      " characters before its first \"|\" and " + window + " after it)");
}

std::string keptText(std::string_view field, const char* what)
{
    if (navdata::holdsControlCharacter(field))
        throw LeftOutLine(std::string(what) + " '" + printable(field) +
                          "' holds a control character");
    return std::string(field);
}

namespace {

using model::TSIDPoints;
using navdata::decimalField;
using navdata::integerField;
using navdata::readConstraintKind;
using navdata::readOverflyFlag;

std::string quoted(std::string_view field)
{
    return "'" + std::string(field) + "'";
}

long double latitudeField(std::string_view field)
{
    const long double v = decimalField(field);
    // The negated range also refuses NaN, which fails both comparisons; the longitude and distance
    // checks below are written the same way.
    if (!(v >= -90 && v <= 90))
        throw ImpossibleValue("latitude " + quoted(field) + " is not between -90 and 90 degrees");
    return v;
}

long double longitudeField(std::string_view field)
{
    const long double v = decimalField(field);
    if (!(v >= -180 && v <= 180))
        throw ImpossibleValue("longitude " + quoted(field) +
                              " is not between -180 and 180 degrees");
    return v;
}

// A distance, or a hold leg (`what`, in `unit`), converted from `field`.
long double checkedDistance(const char* what, std::string_view field, long double v,
                            const char* unit = "NM")
{
    if (!(v >= 0 && v <= navdata::MaxProcedureDistanceNm))
        throw ImpossibleValue(std::string(what) + " " + quoted(field) + " is not between 0 and " +
                              text::formatFloat(navdata::MaxProcedureDistanceNm) + " " + unit);
    return v;
}

long double distanceField(std::string_view field)
{
    return checkedDistance("distance", field, decimalField(field));
}

// The optional "OVFY" pair after a leg's fields.
void readOverflyPart(FieldCursor& f, bool& overfly)
{
    // Peeking leaves a "CSTR" in place for readConstraintPart, and overfly keeps the caller's
    // value when the pair is absent.
    if (f.peek() != "OVFY") return;
    f.next();
    readOverflyFlag(f.next(), overfly);
}

// "CSTR", then optionally "SPD" speed kind, then optionally "ALT" altitude kind.
void readConstraintPart(FieldCursor& f, TSIDPoints& p, bool altitudeAllowed)
{
    if (f.next() != "CSTR") return;
    std::string_view field = f.next();
    if (field == "SPD") {
        p.SpeedCstr = integerField(f.next());
        readConstraintKind(f.next(), p.SpeedMin, p.SpeedMax, p.SpeedExact);
        // Moves on to what may be "ALT". Without "SPD" the field already read is tested instead,
        // and a speed written after the altitude is not read.
        field = f.next();
    }
    if (altitudeAllowed && field == "ALT") {
        p.AltCstr = integerField(f.next());
        readConstraintKind(f.next(), p.AltMin, p.AltMax, p.AltExact);
    }
}

void readLatLonPoint(FieldCursor& f, TSIDPoints& p)
{
    p.IsLatLon = true;
    readOverflyFlag(f.next(), p.Overfly);
    p.Lat = latitudeField(f.next());
    p.Lon = longitudeField(f.next());
    readConstraintPart(f, p, true);
}

void readRunwayHeading(FieldCursor& f, TSIDPoints& p)
{
    p.IsRwyHdg = true;
    // Set before readOverflyPart, so the leg is overflown unless the line says otherwise.
    p.Overfly = true;
    p.AltCstr = integerField(f.next());
    p.AltMin = true;
    readOverflyPart(f, p.Overfly);
    // Passes false because the altitude was already read above as a minimum, and an "ALT" part
    // must not replace it.
    readConstraintPart(f, p, false);
}

void readRadialDistance(FieldCursor& f, TSIDPoints& p)
{
    p.IsRdlDme = true;
    // The fields go into locals first, because C++ does not fix the order in which call arguments
    // are evaluated.
    const std::int32_t radial = integerField(f.next());
    const long double distance = distanceField(f.next());
    const long double refLat = latitudeField(f.next());
    const long double refLon = longitudeField(f.next());
    // The radial is magnetic at the reference.
    const geo::TLatLon at = geo::DestinationPoint(refLat, refLon, radial, distance,
                                                  geo::MagneticVariation(refLat, refLon));
    p.Lat = at.lat;
    p.Lon = at.lon;
    readOverflyPart(f, p.Overfly);
    readConstraintPart(f, p, true);
}

// Keeps radial, course and position as written; unlike readRadialDistance it computes no point.
void readIntercept(FieldCursor& f, TSIDPoints& p)
{
    p.IsIntcpt = true;
    p.Radial = integerField(f.next());
    p.CourseBefore = integerField(f.next());
    p.Lat = latitudeField(f.next());
    p.Lon = longitudeField(f.next());
    readOverflyPart(f, p.Overfly);
    readConstraintPart(f, p, true);
}

void readDmeIntercept(FieldCursor& f, TSIDPoints& p)
{
    p.IsDmeIntcpt = true;
    p.DmeDistance = distanceField(f.next());
    p.CourseBefore = integerField(f.next());
    p.Lat = latitudeField(f.next());
    p.Lon = longitudeField(f.next());
    readOverflyPart(f, p.Overfly);
    readConstraintPart(f, p, true);
}

void readRunwayPoint(FieldCursor& f, TSIDPoints& p)
{
    p.IsRwy = true;
    f.next(); // holds "OVFY"; not read
    readOverflyFlag(f.next(), p.Overfly);
    p.Lat = latitudeField(f.next());
    p.Lon = longitudeField(f.next());
}

struct HoldFields
{
    std::string turn;
    std::int32_t inbound = 0;
    bool legIsDistance = false;
    long double leg = 0;
};

HoldFields readHold(FieldCursor& f)
{
    HoldFields h;
    h.turn = keptText(f.next(), "hold turn");
    h.inbound = integerField(f.next());
    const std::string_view unit = f.next();
    h.legIsDistance = unit.size() == 1 && (unit[0] == 'D' || unit[0] == 'd');
    const std::string_view leg = f.next();
    h.leg = checkedDistance("hold leg", leg, text::StrToFloatAnySep(leg),
                            h.legIsDistance ? "NM" : "min");
    return h;
}

} // namespace

void readPointLine(std::string_view line, const PointKinds& kinds,
                   std::vector<model::TSIDPoints>& points)
{
    checkLineLength(line);
    FieldCursor f(line);
    TSIDPoints p;
    p.Ident = keptText(f.next(), "point ident");
    const std::string_view kind = f.next();

    if (kind == "HOLD") {
        // Each transition has its own list, so a hold written straight after a transition header
        // is ignored rather than put on the last point of the previous list.
        if (points.empty()) return; // no point to hold at
        // Read whole before the point is touched, so a field that throws leaves the point
        // unchanged.
        const HoldFields h = readHold(f);
        TSIDPoints& at = points.back();
        at.HasHold = true;
        at.HoldTurn = h.turn;
        at.HoldInbound = h.inbound;
        at.HoldLegIsDistance = h.legIsDistance;
        at.HoldLeg = h.leg;
        return;
    }

    if (kind == "OVFY")
        readLatLonPoint(f, p);
    else if (kind == "RDLDME")
        readRadialDistance(f, p);
    else if (kind == "INTCPT")
        readIntercept(f, p);
    else if (kind == "RWYHDG" && kinds.runwayHeading)
        readRunwayHeading(f, p);
    else if (kind == "DMEINTCPT" && kinds.dmeIntercept)
        readDmeIntercept(f, p);
    else if (kind == "RWY" && kinds.runway)
        readRunwayPoint(f, p);
    // A kind that is unknown, or not allowed by kinds, still adds a point with its ident and
    // otherwise default values.
    points.push_back(std::move(p));
}

std::optional<std::filesystem::path> procedureFile(const std::filesystem::path& navdataFolder,
                                                   std::string_view icao, std::string_view suffix)
{
    // all_of is true for an empty range, hence the separate empty test. The explicit ranges keep
    // dots and path separators in icao out of the file name and do not depend on the locale.
    const bool plain = !icao.empty() && std::all_of(icao.begin(), icao.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (!plain) return std::nullopt;
    return text::findFileNoCase(navdataFolder, std::string(icao) + std::string(suffix));
}

void logProcedureLineError(const std::filesystem::path& file, std::size_t lineNumber,
                           const char* what)
{
    qCWarning(navdbLog, "%s:%zu: %s", file.string().c_str(), lineNumber,
              text::logText(what).c_str());
}

} // namespace navdb
