#pragma once
// A navigation file of a folder (its name matched without regard to case),
// kept indexed for the whole run and indexed again when its size or
// modification time changes.
//
// Two ways to run:
// - On its own, a lookup looks at the file and reads a changed one at once,
//   so every lookup sees the current file (tools, tests).
// - indexInBackground(): the file is read by a worker from then on. The
//   window thread keeps using the index it has until the worker hands over
//   the new one, which is swapped in on the window thread between two events
//   (so between two passes); a lookup that comes before any index exists
//   waits for the first one. Once the passes call newPass(), the file is
//   looked at no more than once per pass, at the first lookup of the pass.

#include "common/navdata/keyed_lines.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace work {
class Workers;
}

namespace navdata {

class IndexedFile
{
public:
    IndexedFile(std::filesystem::path folder, std::string fileName, KeyedLines::KeyOf keyOf,
                KeyedLines::Check check = {}, KeyedLines::PlaceOf placeOf = {});
    // The workers must have stopped (or never run for this file) before.
    ~IndexedFile();
    IndexedFile(const IndexedFile&) = delete;
    IndexedFile& operator=(const IndexedFile&) = delete;

    // The index to look up now; a missing file holds no lines. What it gives
    // lives until the next call.
    const KeyedLines& index();
    // The same index as a shared read-only copy, for another thread to keep
    // while this one moves on to a newer index. Never waits: while the first
    // index is still being made it holds no lines.
    std::shared_ptr<const KeyedLines> snapshot();

    // Starts indexing the file on `workers` (which must outlive the runs it
    // starts for this file: stop them first) and reads it there from now on.
    void indexInBackground(work::Workers& workers);
    // A new pass has begun: the next lookup looks at the file again, and no
    // other lookup before the next pass does.
    void newPass();

    // Times the file was looked at (name, size and time), for tests.
    std::uint64_t fileChecks() const { return fileChecks_; }
    // A worker is indexing the file.
    bool indexing() const { return pending_ != nullptr; }

private:
    // Which file, of what size and time, an index is made from.
    struct Stamp
    {
        std::optional<std::filesystem::path> path;
        std::uintmax_t size = 0;
        std::int64_t seconds = 0, nanoseconds = 0; // last written
        bool operator==(const Stamp&) const = default;
    };
    using Built = std::shared_ptr<const KeyedLines>;
    struct Pending
    {
        Stamp stamp;
        std::uint64_t generation;
        std::shared_future<Built> result;
    };

    Stamp look();
    static Built build(const Stamp& stamp, const KeyedLines::KeyOf& keyOf,
                       const KeyedLines::Check& check, const KeyedLines::PlaceOf& placeOf);
    void refresh();
    void startBuild(const Stamp& stamp);
    void adopt();

    std::filesystem::path folder_;
    std::string fileName_;
    KeyedLines::KeyOf keyOf_;
    KeyedLines::Check check_;
    KeyedLines::PlaceOf placeOf_;

    Built index_;
    Stamp indexed_;
    Stamp seen_; // at the last look
    bool checkEveryCall_ = true;
    bool checkDue_ = true;
    std::uint64_t fileChecks_ = 0;

    work::Workers* workers_ = nullptr;
    std::unique_ptr<Pending> pending_;
    std::uint64_t generation_ = 0;
    // The done flags of runs that may not have ended yet (a run that handed
    // its index over through the future may still be on its way out).
    std::vector<std::unique_ptr<std::atomic<bool>>> runsDone_;
};

} // namespace navdata
