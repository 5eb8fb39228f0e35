#pragma once
// Files beside the programs: Windows text files (CR LF) and names matched
// without regard to case, as the data sets were made on a case-blind system.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Lines of a text file, a CR at each line end stripped; nullopt when the file
// cannot be opened.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& file);

// The system's words for an errno value ("Read-only file system").
std::string systemError(int code);
// Replaces `file` by `bytes` whole or not at all (written beside it, then
// renamed over it): a failed or cut write leaves the old file as it was. The
// new file keeps the old one's mode, and its owner and group as far as the
// user may give them; a link is followed. A file whose mode lets no one write
// it is not replaced, even by root. False, with the reason in `error` when
// given (the file and the system's words: "... is not writable", "No space
// left on device"), when the file was not replaced.
bool saveFile(const std::filesystem::path& file, std::string_view bytes,
              std::string* error = nullptr);
// Writes the lines, each ended by CR LF (or LF alone when crlf is false),
// through saveFile.
bool writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    bool crlf = true);

// The entry of `folder` whose name equals `name` without regard to ASCII case.
// An exact match wins; among several spellings the first in sorted order is
// taken and a warning logged. nullopt when none exists.
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);
// Where a file of that name lives or is to be written: the spelling already on
// disk when there is one, else `name` as given.
std::filesystem::path resolveFileNoCase(const std::filesystem::path& folder,
                                        const std::string& name);

// The program's home folder: the value of "--home DIR" (or "--home=DIR"),
// else the folder of argv[0] as invoked (a symlinked copy keeps its own folder).
std::filesystem::path homeFolder(int argc, char** argv);
// The program's name as invoked (file name of argv[0]).
std::string programName(int argc, char** argv);

} // namespace text
