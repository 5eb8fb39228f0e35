#pragma once
// The editor's model of one airport's procedures: its SIDs, STARs and
// approaches with their points, as the procedure files hold them plus the
// positions the reader computes for display. Texts are Latin-1 bytes;
// positions in degrees, north and east positive; distances in NM, altitudes
// in feet, speeds in knots; courses and radials in degrees magnetic.

#include <cstdint>
#include <string>
#include <vector>

namespace procedures {

// A flag for display only: left out of the records' comparison, so that a
// record read again equals the one written.
struct DisplayOnlyFlag
{
    bool value = false;
    explicit operator bool() const { return value; }
    DisplayOnlyFlag& operator=(bool v)
    {
        value = v;
        return *this;
    }
    bool operator==(const DisplayOnlyFlag&) const { return true; }
};

struct TSIDPoints;

// A number of a point or hold line whose text holds more digits than the
// editor shows and writes (15 significant): `field` of the point, its value
// as read and its text.
struct UnshownNumber
{
    long double TSIDPoints::*field;
    const char* name; // "latitude", "distance", ...
    long double value;
    std::string text;
};

// Where a record's line came from. A save writes `before` and `line` back as
// read while the writer's own text of the record is still `readAs`, so lines
// nobody edited keep their bytes, whatever form they were written in.
// Left out of the records' comparison.
struct SourceLines
{
    std::string before; // lines passed over just before (empty lines, comments, lines left out)
    std::string line;   // the line, its line end included; empty for a record made here
    std::string readAs; // the writer's text of the record as read
    std::string after;  // of the last procedure: lines passed over after its last record, but
                        // the file's own (FileLines)
    // Of a point or hold line, what the editor neither shows nor writes: the
    // text after the last field it reads (fields it does not know; a line
    // longer than the LineWindow is not read at all), and numbers with more
    // digits than it keeps. A change that writes the line anew would lose them.
    std::string unread;
    std::vector<UnshownNumber> numbers;

    bool operator==(const SourceLines&) const { return true; }
};

// One point or leg of any procedure. Its kind is told by the Kind* flags: a
// point read from a file has exactly one set, or none for a kind word the
// reader did not know (such a point is not written back).
struct TSIDPoints
{
    std::string Name;
    std::string HoldTurn; // "L" or "R"; meaningful while HasHold
    bool Overfly = false;
    bool KindRwyHdg = false;    // climb on the runway heading until Altitude
    bool KindLatLon = false;    // a position (shown as "Normal")
    bool KindRdlDme = false;    // on Radial of the reference at Distance
    bool KindIntcpt = false;    // heading CourseBefore until Radial of the reference
    bool KindDmeIntcpt = false; // course CourseBefore until Distance from the reference
    bool HasHold = false;
    bool HoldByDistance = false; // outbound leg: 1 = NM, 0 = minutes
    std::int32_t Altitude = 0;   // constraint, or the end altitude of a runway-heading leg
    bool AltMin = false;
    bool AltMax = false;
    bool AltExact = false;
    std::int32_t Speed = 0;
    bool SpdMin = false;
    bool SpdMax = false;
    bool SpdExact = false;
    // The point itself (position and runway points, the computed end of a
    // runway-heading leg), or the reference of the radial, intercept and DME
    // kinds.
    long double Lat = 0;
    long double Lon = 0;
    // Where a radial/distance, radial-intercept or DME-intercept point lies;
    // computed by the reader, never written. 0 when not computed, not a number
    // when the geometry has no answer.
    long double CalcLat = 0;
    long double CalcLon = 0;
    // Set by the reader when a position it places (the fields above, or the
    // end of a runway-heading leg) could not be computed and stays 0, so that
    // the preview does not draw it at 0N 0E.
    DisplayOnlyFlag NotComputed;
    long double Radial = 0;
    long double CourseBefore = 0; // heading before INTCPT, course before DMEINTCPT
    long double Distance = 0;     // RDLDME distance, or the DME distance
    long double HoldLeg = 0;
    long double HoldInbound = 0;
    bool KindRwy = false; // runway threshold; main route of an approach only
    SourceLines Source{};
    SourceLines HoldSource{};

    bool operator==(const TSIDPoints&) const = default;
};

// A transition of a SID or STAR, or a VIA of an approach.
struct Ttrans
{
    std::string Name;
    std::vector<TSIDPoints> Points;
    SourceLines Source{};

    bool operator==(const Ttrans&) const = default;
};

struct TSIDroute
{
    std::string Name;
    std::string Runway; // as written in the file
    std::vector<TSIDPoints> Points;
    std::vector<Ttrans> Trans;
    bool Preview = false; // drawn in the preview; 0 after every read
    SourceLines Source{}; // of the header

    bool operator==(const TSIDroute&) const = default;
};

struct TSTARroute
{
    std::string Name;
    std::vector<TSIDPoints> Points;
    bool Preview = false;
    std::vector<Ttrans> Trans;
    SourceLines Source{};

    bool operator==(const TSTARroute&) const = default;
};

// The lines of a file that belong to none of its procedures, as read: those
// before its first header (the one empty line right before it aside, which
// goes with the header), every line of a file without one, and the comment and
// empty lines after its last record. They are the file's, whatever becomes of
// its procedures: a save writes them first and last, also when no procedure
// was read or none remains.
struct FileLines
{
    std::string head;
    std::string tail;
    // The file's last line has no line end: the last line written gets none
    // either, so that a procedure added after it and deleted again gives the
    // file back as it was.
    bool lastLineUnended = false;
};

struct TAPPR
{
    std::string Name;
    std::string Runway;
    // Kind, Course and Frequency pass from the file to memory and back
    // unchanged; nothing converts or checks them.
    std::string Kind;
    std::string Course;
    std::string Frequency;
    std::vector<TSIDPoints> Points;
    bool Preview = false;
    std::vector<Ttrans> Vias;
    SourceLines Source{};

    bool operator==(const TAPPR&) const = default;
};

} // namespace procedures
