#pragma once
// The line grammar shared by the SID, STAR and approach files: fields ended by
// "|", point lines decoded by their kind word. Used by the three readers only.

#include "common/navdata/procedure_fields.h"
#include "platform/text/errors.h"
#include "server/model/procedures.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace navdb {

// Fields of one procedure line. A field is the text before the next "|"; after
// each field only the next 100 characters of the rest are kept, so nothing
// standing more than 100 characters after the first "|" is ever seen. A field
// without its closing "|" (or past the end of the line) reads as empty.
class FieldCursor
{
public:
    explicit FieldCursor(std::string_view line) : rest_(line) {}

    std::string_view next();
    // The field next() would return, without consuming it.
    std::string_view peek() const { return FieldCursor(*this).next(); }

private:
    std::string_view rest_;
};

// Point kinds a block understands beyond "OVFY", "RDLDME", "INTCPT" and "HOLD";
// any other kind word leaves the point with its ident alone.
struct PointKinds
{
    bool runwayHeading = false; // "RWYHDG"
    bool dmeIntercept = false;  // "DMEINTCPT"
    bool runway = false;        // "RWY"
};

inline constexpr PointKinds SidKinds{true, true, false};
inline constexpr PointKinds StarKinds{false, false, false};
inline constexpr PointKinds ApproachKinds{true, true, true};
inline constexpr PointKinds ViaKinds{true, true, false};

// A line that leaves its procedure out of the list: the reading goes on at
// the next procedure header.
class LeftOutLine : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A number a procedure line cannot hold: a latitude beyond 90 degrees either
// way, a longitude beyond 180, a distance or hold leg below 0 or beyond
// navdata::MaxProcedureDistanceNm.
class ImpossibleValue : public LeftOutLine
{
public:
    using LeftOutLine::LeftOutLine;
};

// Throws LeftOutLine for a line longer than the editor writes
// (navdata::exceedsLineWindow).
void checkLineLength(std::string_view line);
// The field as a name or ident to keep (`what` names it in the log); throws
// LeftOutLine when it holds a control character.
std::string keptText(std::string_view field, const char* what);
// A text as a log line may show it: control characters as \xNN, cut after
// 40 characters with its length.
using navdata::printable;

// Decodes a point line into `points`: a new point is appended, or a "HOLD" line
// attaches its hold to the last point (and is ignored when there is none).
// The line is decoded whole before `points` changes, so a number that does not
// convert throws text::ConversionError, one that cannot be throws
// ImpossibleValue, and a line too long or an ident with a control character
// throws LeftOutLine, leaving `points` as it was.
void readPointLine(std::string_view line, const PointKinds& kinds,
                   std::vector<model::TSIDPoints>& points);

// Line classes.
bool isSkippedLine(std::string_view line); // empty, or a ";" comment
bool startsWith(std::string_view line, std::string_view head);

// The procedure file of an airport: the ICAO ident followed by `suffix`
// (".SID.txt", ".STAR.txt", ".APPR.txt"), matched without regard to case.
// nullopt when there is no such file, or when the ident is empty or holds
// anything but ASCII letters and digits (it would name no file of the folder).
std::optional<std::filesystem::path> procedureFile(const std::filesystem::path& navdataFolder,
                                                   std::string_view icao, std::string_view suffix);

void logProcedureLineError(const std::filesystem::path& file, std::size_t lineNumber,
                           const char* what);

// Calls onLine for each line of a procedure file but empty and comment lines.
// A line that leaves its procedure out (LeftOutLine, or a number that does
// not convert) is logged with the file and line number, then leaveOut() drops
// the procedure being read and returns its name for the log; the lines up to
// the next procedure header are the caller's to ignore. onLine throws only for
// a line of the procedure being read.
template <typename OnLine, typename LeaveOut>
void forEachProcedureLine(const std::filesystem::path& file, const std::vector<std::string>& lines,
                          OnLine onLine, LeaveOut leaveOut)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (isSkippedLine(line)) continue;
        const auto leftOut = [&](const char* why) {
            const std::string name = leaveOut();
            logProcedureLineError(file, i + 1,
                                  (std::string(why) + "; " + name + " left out").c_str());
        };
        try {
            onLine(line);
        } catch (const LeftOutLine& e) {
            leftOut(e.what());
        } catch (const text::ConversionError& e) {
            leftOut(e.what());
        }
    }
}

} // namespace navdb
