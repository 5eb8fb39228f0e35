#pragma once
// Writing the editor's lists back as procedure files: one empty line before
// every header, each procedure's main-route points, then its transitions (or
// VIAs), every line ended as the file's first line read with an end (LF or
// CR LF), CR LF in a file made here; a file whose last line had no line end
// ends without one again. The file's own lines (FileLines) come first and
// last; a list without procedures writes them alone, so a file that never
// held any other line is empty.
// A record read from a file keeps the bytes of its line, and of the lines
// read before it, while the writer's text of it is the one it had when read:
// a save changes only the lines of what was edited.
// A point is written by the first of its kind flags set, in the order
// position, runway (approach main route only), runway heading,
// radial/distance, radial intercept, DME intercept; a point with none is left
// out together with its hold. Numbers are written as plain decimals with "."
// as the point, the general form's digits without an exponent; fields every
// reader takes as integers (radials, courses, hold inbound courses) are
// written rounded half to even.

#include "tools/procedures/model/procedure_file.h"
#include "tools/procedures/model/records.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// The bytes of a file, or why the list cannot be written: a text holding
// "|" or a line break, a point name that readers would take for a comment or
// a header (pointNameRefusal), a line longer than every reader sees
// (lineLengthRefusal), or an edited line that would lose what the editor does
// not show (unshownLoss), any of which would lose data.
struct FileText
{
    std::string bytes;   // also, when refused, what would have been written
    std::string refusal; // empty when the bytes can be written

    bool ok() const { return refusal.empty(); }
};

// Why a line of the writer's cannot be written, or nullopt: more than
// LineWindow characters after its first "|" (a reader would not see the end),
// or before it (a name no reader should have to carry).
std::optional<std::string> lineLengthRefusal(std::string_view line);

FileText sidFileText(const std::vector<TSIDroute>& SidRoutes);
FileText starFileText(const std::vector<TSTARroute>& StarRoutes);
FileText apprFileText(const std::vector<TAPPR>& ApprRoutes);
// The same with the file's own lines, as the reader kept them.
FileText procedureFileText(const std::vector<TSIDroute>& SidRoutes, const FileLines& file);
FileText procedureFileText(const std::vector<TSTARroute>& StarRoutes, const FileLines& file);
FileText procedureFileText(const std::vector<TAPPR>& ApprRoutes, const FileLines& file);

// What writing a point's line (`hold`: its hold line) anew as `line` would
// lose of the line as read, which the editor neither shows nor writes
// (SourceLines::unread, and a number of more digits than it keeps while the
// point's kind and that number are unchanged): "the line of NIZ holds
// 'XXX|TAIL|' after the fields the editor reads". nullopt when nothing would
// be lost, the line is written as read, or no longer written.
std::optional<std::string> unshownLoss(const TSIDPoints& p, std::string_view line, bool hold);

// The writer's text of a line (each field followed by "|", no line end), as
// the reader keeps it for a record it reads: empty for a point of no kind and
// for the hold line of a point without a hold. `runwayKind`: the point lies in
// an approach's main route, where a runway point is written.
std::string pointLineText(const TSIDPoints& p, bool runwayKind);
std::string holdLineText(const TSIDPoints& p);
std::string headerLineText(const TSIDroute& r);
std::string headerLineText(const TSTARroute& r);
std::string headerLineText(const TAPPR& r);
std::string transitionLineText(const Ttrans& t);

struct SaveResult
{
    bool saved = false;
    std::string message; // why nothing was written, when saved is false
    // The file changed on disk since it was read: the list in memory is no
    // longer the file's.
    bool changedOnDisk = false;
};

// Replaces the airport's file in `folder` (the spelling already on disk, else
// icao + ".SID.txt", ".STAR.txt" or ".APPR.txt") with the text at once: it is
// written beside the file and renamed over it, so a reader meets the old file
// or the new one, never a part, and a failed write leaves the old one.
SaveResult saveFileText(const std::filesystem::path& folder, const std::string& icao,
                        ProcedureKind kind, const FileText& text);

} // namespace procedures
