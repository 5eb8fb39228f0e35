#pragma once
// The procedures of the selected airport as the editor holds them, and which
// of its files may be written over: a list is saved only into the file it was
// read from, and not while that read stopped at a bad line or left one out,
// so that nothing after that line, nor that line, is lost. A later read that
// reaches the end whole lifts the lock. Nor is a file written over that
// changed on disk since the editor read or wrote it (another program, another
// editor): what would have been written instead is kept in the refusal, for
// the user to make again on the file as it is now.

#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/procedure_file.h"
#include "tools/procedures/model/reader.h"
#include "tools/procedures/model/records.h"
#include "tools/procedures/model/writer.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace procedures {

class AirportProcedures
{
public:
    // `folder` holds the procedure files (the navdata folder).
    explicit AirportProcedures(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    std::vector<TSIDroute> SidRoutes;
    std::vector<TSTARroute> StarRoutes;
    std::vector<TAPPR> ApprRoutes;

    // Replaces the kind's list with the airport's file; the failure, if any,
    // is also kept for readFailure().
    const std::optional<ReadFailure>& read(ProcedureKind kind, const Tapt& airport);
    const std::optional<ReadFailure>& readFailure(ProcedureKind kind) const;
    // The last read found the failure the read before it found, in the same
    // file with the same bytes: one the user has been told already.
    bool failureRepeated(ProcedureKind kind) const;

    // Writes the kind's list into the airport's file. Refused, with the reason,
    // when the list was not read from that airport's file or that read
    // failed, when the list holds what a file cannot carry, when the file is
    // no longer what was read or last written (ChangedOnDisk), or when the
    // write fails (a file whose mode lets no one write it among them). Every
    // refusal but the first names the file and ends with the lines the save
    // would have changed, as "-"/"+" lines: the user's change, to make again.
    SaveResult save(ProcedureKind kind, const Tapt& airport);

private:
    // Replaces the kind's list with what the content holds, up to a bad line.
    std::optional<ReadFailure> parse(ProcedureKind kind, const FileContent& content,
                                     const Tapt& airport);
    // The writer's text of the kind's list.
    FileText fileText(ProcedureKind kind) const;

    struct FileState
    {
        bool read = false;
        std::string icao; // the airport the list was read for
        std::optional<ReadFailure> failure;
        FileContent content; // the file as read, or as last written
        FileLines lines;     // the file's lines that belong to no procedure
        bool failureRepeated = false;
    };
    FileState& state(ProcedureKind kind) { return files_[static_cast<std::size_t>(kind)]; }
    const FileState& state(ProcedureKind kind) const
    {
        return files_[static_cast<std::size_t>(kind)];
    }

    std::filesystem::path folder_;
    std::array<FileState, 3> files_;
};

} // namespace procedures
