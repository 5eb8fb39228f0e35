#pragma once
// What the point dialogs hold: the texts and choices of their controls, one
// field per control, and the check behind their OK button. The editing tabs
// copy a point into these entries and back; which field of a point goes where
// is theirs to say. Texts are Latin-1 bytes as typed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// Indexes of the type list. The runway entry exists only in the approach
// dialog, while a main-route point is edited.
enum PointType : int {
    PointTypeNone = -1,
    PointTypeLatLon = 0,          // "Lat/Lon": a position
    PointTypeRadialDistance = 1,  // "RDL distance"
    PointTypeRadialIntercept = 2, // "RDL intercept"
    PointTypeDmeIntercept = 3,    // "DME intercept"
    PointTypeRunwayHeading = 4,   // "RWY HDG"
    PointTypeRunway = 5,          // "RWY"
};
inline constexpr int PointTypeCount = 6;
// The type list's text of each index.
const char* pointTypeName(int type);

// The items of the "SPD CSTR" and "ALT CSTR" groups.
enum ConstraintKind : int { ConstraintNone = 0, ConstraintMax, ConstraintMin, ConstraintAt };

// A latitude and a longitude box, degrees, north and east positive.
struct CoordinateText
{
    std::string lat;
    std::string lon;
    bool operator==(const CoordinateText&) const = default;
};

struct PointEntries
{
    std::string name; // also the key of the name search
    int type = PointTypeNone;
    bool overfly = false;
    int speedKind = ConstraintNone;
    std::string speed; // knots
    int altitudeKind = ConstraintNone;
    std::string altitude; // feet

    // "Lat/Lon": the point itself.
    CoordinateText position;
    // "RDL distance": on `radial` of the reference, `distance` NM out.
    std::string radialDistanceRadial;
    std::string radialDistanceDistance;
    CoordinateText radialDistanceReference;
    // "RDL intercept": `heading` flown until `radial` of the reference.
    std::string radialInterceptHeading;
    std::string radialInterceptRadial;
    CoordinateText radialInterceptReference;
    // "DME intercept": `course` flown until `distance` NM from the station.
    std::string dmeInterceptCourse;
    std::string dmeInterceptDistance;
    CoordinateText dmeInterceptReference;
    // "RWY HDG": the altitude (feet) where the runway-heading leg ends.
    std::string runwayHeadingAltitude;

    // "Hold at this point".
    bool hold = false;
    std::string holdInbound;     // degrees
    bool holdRightTurns = false; // "Left turns" when false
    bool holdLegIsTime = false;  // "Distance:" when false
    std::string holdLeg;         // NM, or minutes when holdLegIsTime

    // Shown in no box: the length of a name loaded cut (shownName) and the text
    // it was shown as, so that while the name box still holds that text a
    // refusal gives the name's own length. 0 for a name shown whole.
    std::size_t cutNameLength = 0;
    std::string cutNameShown;

    // The coordinate boxes of types 0 to 3 (position or reference), nullptr
    // for the others.
    CoordinateText* coordinatesOf(int type);
    const CoordinateText* coordinatesOf(int type) const;

    bool operator==(const PointEntries&) const = default;
};

// The first refusal among a dialog's number boxes, by the name of its field:
// "Radial: '400' is not between 0 and 360 degrees.", "Distance: enter a
// value.". With `anySeparator` a text holding "," is read with "," as its
// decimal separator (the calculation tools), else "." is the only one.
class EntryCheck
{
public:
    explicit EntryCheck(bool anySeparator = false) : anySeparator_(anySeparator) {}

    std::optional<std::string> result() && { return std::move(why_); }

    // A plain decimal within [low, high] `unit`.
    void number(const char* field, std::string_view t, long double low, long double high,
                const char* unit);
    // A plain whole number within [low, high] `unit`.
    void whole(const char* field, std::string_view t, std::int32_t low, std::int32_t high,
               const char* unit);
    // A radial, heading or course: whole degrees.
    void bearing(const char* field, std::string_view t) { whole(field, t, 0, 360, "degrees"); }
    // A plain decimal above 0 and at most the longest distance a file takes.
    void distance(const char* field, std::string_view t, const char* unit = "NM");
    void coordinates(const char* lat, const char* lon, const CoordinateText& c);
    void refuse(std::string why);

private:
    char separatorOf(std::string_view t) const;
    static std::string between(long double low, long double high, const char* unit);
    void refuse(const char* field, std::string_view t, const std::string& what);

    bool anySeparator_;
    std::optional<std::string> why_;
};

// nullopt when OK may close the dialog, else the message to show, naming the
// first field in the dialog's order that is missing or wrong: the name (empty,
// then pointNameRefusal, by the name's own length while it shows cut), the
// type, then the type's own boxes, the constraints and the hold's two
// numbers. Every number is a plain decimal (entryDecimal, entryWhole) within
// its range: coordinates within -90..90 and -180..180; radials, headings and
// courses whole, within 0..360; distances above 0 and at most
// MaxProcedureDistanceNm; altitudes and speeds whole, within what a plan
// point takes; the hold's inbound track whole, within 0..360, and its leg
// above 0 and at most MaxProcedureDistanceNm. A number out of its range is
// refused for its range, even one written with an exponent or beyond 32 bits.
// A constraint is looked at only when its group is not "None", the altitude
// group never for "RWY HDG"; the runway type needs only a name.
std::optional<std::string> pointEntriesRefusal(const PointEntries& entries);

// A box by the name a refusal gives it, with its text.
struct EntryBox
{
    const char* field;
    std::string text;
};
// The boxes of the chosen type whose texts the point's line carries after its
// first "|", constraints included when their group is not "None".
std::vector<EntryBox> lineBoxes(const PointEntries& entries);

// The number in an entry: blanks at either end, an optional sign, then digits
// with at most one `separator` among them. No exponent and no hexadecimal:
// what the box shows is the value. nullopt for any other text.
std::optional<long double> entryDecimal(std::string_view text, char separator = '.');
// The same without a ".", within the 32-bit range.
std::optional<std::int32_t> entryWhole(std::string_view text);
// The value, or text::ConversionError as the file readers give it.
long double entryDecimalValue(std::string_view text);
std::int32_t entryWholeValue(std::string_view text);
// A value as the dialogs write it into a box: a plain decimal with "."
// (text::formatPlain), which the entry reads back as the writer wrote it.
std::string entryText(long double value);

} // namespace procedures
