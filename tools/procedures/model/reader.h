#pragma once
// Reading an airport's SID, STAR and approach files into the editor's lists,
// with the positions of the points the files give only indirectly.
//
// Lines are classed in this order: a ";" comment and an empty line are
// skipped; the kind's header ("SID|", "STAR|", "APPR|") starts a procedure;
// inside a procedure a "TRANS|" line starts a transition (a VIA of an
// approach) and any other line is a point of the current block; lines before
// the first header are ignored. A point line with a kind word the reader does
// not know keeps its name alone; a "HOLD" line attaches its hold to the point
// before it in its block, and is ignored when there is none. Every record
// keeps the bytes of its line and of the lines passed over before it
// (SourceLines), and the file those of none (FileLines), so that a save writes
// unedited lines back as they were.

#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/procedure_file.h"
#include "tools/procedures/model/records.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// A bad line: a number that does not convert, where the read stopped, or a
// line longer than a reader reads, left out by a read that went on.
struct ReadFailure
{
    std::size_t lineNumber = 0; // 1-based; 0 when the file could not be opened at all
    std::string message;        // "'270.5' is not a valid integer value"
    bool readOn = false;        // the read went on past the line

    bool operator==(const ReadFailure&) const = default;
};

// From the lines of a file (line ends removed). Each replaces the list; on a
// failure the list holds what was read before the failing line, that line's
// point partly filled, and the failure is returned. A line longer than a
// reader reads (longerThanRead) is left out with what belongs to it (a
// header's procedure, a transition's points, a point's hold lines), its bytes
// kept as a passed-over line's, and the read goes on; the first such line is
// the failure returned when no bad number stops the read, its message going
// on to name the next few ("\nline 9: a line of ...") and count the rest. A
// file without a header that holds lines other than comments and empty ones
// is no procedure file a reader takes: the first such line is the failure
// ("'...' is not a line of a SID file, which holds no SID header: no reader
// takes it, nor the 3 more lines like it"), and the read goes on.
std::optional<ReadFailure> parseSidLines(const std::vector<std::string>& lines, const Tapt& airport,
                                         std::vector<TSIDroute>& SidRoutes);
std::optional<ReadFailure> parseStarLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TSTARroute>& StarRoutes);
std::optional<ReadFailure> parseApprLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TAPPR>& ApprRoutes);

// The airport's file as found in `folder` (airport.Icao + ".SID.txt",
// ".STAR.txt" or ".APPR.txt", matched without regard to case): none, one that
// cannot be read (a folder under that name among them), or its bytes. Two
// contents are equal when the file is in the same state with the same bytes.
struct FileContent
{
    enum State { Missing, Unreadable, Read };
    State state = Missing;
    std::string bytes;  // as read, line ends included
    std::string source; // the file's path (the file system's bytes), or its name when missing

    bool sameFile(const FileContent& o) const { return state == o.state && bytes == o.bytes; }
};
FileContent readProcedureFile(const std::filesystem::path& folder, const Tapt& airport,
                              ProcedureKind kind);

// False for a file that exists but cannot be read: no ordinary file (a folder
// under its name), or one that does not open.
bool canReadFile(const std::filesystem::path& file);
// The failure of a file that cannot be read, `source` its path as the file
// system's bytes; the message names it as the file system does.
ReadFailure cannotBeRead(const std::string& source);
// A read failure as the editor says it, after the file's name:
// "LFMN.SID.txt: /navdata/LFMN.SID.txt cannot be read",
// "LFMN.SID.txt, line 4: '270.5' is not a valid integer value".
std::string readFailureText(std::string_view name, const ReadFailure& failure);

// From a file's content; a missing file gives an empty list, one that cannot
// be read a failure at line 0. The file's own lines go into `fileLines`;
// without it (and in the functions above) they go with the first and the last
// procedure, and are lost when there is none.
std::optional<ReadFailure> parseSidFile(const FileContent& content, const Tapt& airport,
                                        std::vector<TSIDroute>& SidRoutes,
                                        FileLines* fileLines = nullptr);
std::optional<ReadFailure> parseStarFile(const FileContent& content, const Tapt& airport,
                                         std::vector<TSTARroute>& StarRoutes,
                                         FileLines* fileLines = nullptr);
std::optional<ReadFailure> parseApprFile(const FileContent& content, const Tapt& airport,
                                         std::vector<TAPPR>& ApprRoutes,
                                         FileLines* fileLines = nullptr);

// From the airport's file in `folder` (airport.Icao + ".SID.txt", ".STAR.txt"
// or ".APPR.txt", matched without regard to case). A missing file gives an
// empty list; a file that exists but cannot be read is a failure at line 0.
std::optional<ReadFailure> ReadSidFile(const std::filesystem::path& folder, const Tapt& airport,
                                       std::vector<TSIDroute>& SidRoutes);
std::optional<ReadFailure> ReadStarFile(const std::filesystem::path& folder, const Tapt& airport,
                                        std::vector<TSTARroute>& StarRoutes);
std::optional<ReadFailure> ReadApprFile(const std::filesystem::path& folder, const Tapt& airport,
                                        std::vector<TAPPR>& ApprRoutes);

} // namespace procedures
