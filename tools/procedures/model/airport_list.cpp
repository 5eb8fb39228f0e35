/*
 * Turns the SID file names of a folder into the list of airports, and creates or deletes an
 * airport's three procedure files. A build lists the folder once, looks up the position for the
 * first four characters of each SID file name, then adds the runways in a second pass. Problems
 * come back as text for the user, and one file that cannot be created or deleted does not stop the
 * others. No state is kept between calls, so the folder is looked at afresh each time.
 */
#include "tools/procedures/model/airport_list.h"

#include "common/navdata/procedure_fields.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/latin1.h"
#include "tools/procedures/model/log.h"
#include "tools/procedures/model/procedure_file.h"
#include "tools/procedures/model/reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace procedures {

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return upper(x) == upper(y); });
}

bool lessNoCase(const std::string& a, const std::string& b)
{
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Compared as unsigned, bytes above 127 sort after ASCII whether or not `char` is
            // signed.
            return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
        });
    if (less || !sameNoCase(a, b)) return less;
    // "LFMN.SID.txt" and "lfmn.sid.txt" are equal once folded; the byte comparison puts the
    // upper-case one first, so the order does not depend on how the system lists them.
    return a < b;
}

constexpr ProcedureKind Kinds[] = {ProcedureKind::Sid, ProcedureKind::Star, ProcedureKind::Appr};

} // namespace

bool isSidFileName(std::string_view name)
{
    // The length test comes first because `substr(4, 8)` throws on a name shorter than four
    // characters.
    return name.size() >= 12 && sameNoCase(name.substr(4, 8), ".SID.TXT");
}

namespace {

// An airport's own SID file ("LFMN.SID.txt" in any letter case, not a copy
// such as "LFMN.SID.txt.bak").
bool isOwnSidFileName(std::string_view name)
{
    return name.size() == 12 && isSidFileName(name);
}

struct FolderListing
{
    std::vector<std::string> fileNames;
    // The airports' own SID files that cannot be read; a folder under such a
    // name is no entry of the list, and would else go unsaid.
    std::vector<std::string> unreadableSidFiles;
};

// One pass over the folder; each list sorted as folderFileNames sorts.
FolderListing listFolder(const fs::path& folder, bool findUnreadableSidFiles)
{
    FolderListing listing;
    std::error_code ec;
    // The `error_code` forms do not throw: a folder that cannot be opened gives an empty listing,
    // and an error midway ends the loop with the names found so far kept.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Tested ahead of the file type, so that a folder under such a name is reported too, and
        // before `name` is moved from below.
        if (findUnreadableSidFiles && isOwnSidFileName(name) && !canReadFile(it->path()))
            listing.unreadableSidFiles.push_back(name);
        std::error_code typeError;
        if (it->is_regular_file(typeError)) listing.fileNames.push_back(std::move(name));
    }
    if (ec) qCWarning(proceduresLog, "cannot list %s: %s", folder.c_str(), ec.message().c_str());
    std::sort(listing.fileNames.begin(), listing.fileNames.end(), lessNoCase);
    std::sort(listing.unreadableSidFiles.begin(), listing.unreadableSidFiles.end(), lessNoCase);
    return listing;
}

} // namespace

std::vector<std::string> folderFileNames(const fs::path& folder)
{
    return listFolder(folder, false).fileNames;
}

AirportListBuild BuildAirportList(const fs::path& folder)
{
    AirportListBuild build;
    const FolderListing listing = listFolder(folder, true);
    for (const std::string& name : listing.unreadableSidFiles)
        build.messages.push_back(readFailureText(name, cannotBeRead((folder / name).string())));
    const std::vector<std::string>& names = listing.fileNames;
    const AirportFiles files(folder);
    try {
        for (const std::string& name : names) {
            if (!isSidFileName(name)) continue;
            if (!files.hasAirportFile()) {
                build.messages.emplace_back(MissingAirportFileMessage);
                continue;
            }
            // Each SID file name adds its own entry: "LFMN.SID.txt" beside "LFMN.SID.txt.bak"
            // lists LFMN twice.
            if (auto apt = files.findAirportPosition(std::string_view(name).substr(0, 4)))
                build.Airports.push_back(std::move(*apt));
        }
        // Runways wait until all positions are found, so a bad runway number cannot cost a later
        // airport its place in the list. A bad position number skips this pass, leaving the
        // airports listed so far without runways.
        for (Tapt& apt : build.Airports)
            files.addRunways(apt);
    } catch (const text::ConversionError& e) {
        qCWarning(proceduresLog, "airport list of %s: %s", folder.c_str(),
                  text::logText(e.what()).c_str());
        build.messages.emplace_back(e.what());
    }
    return build;
}

std::optional<std::vector<std::string>> readAirportLines(const fs::path& folder)
{
    const auto file = text::findFileNoCase(folder, AirportFileName);
    if (!file) return std::nullopt;
    return text::readTextLines(*file);
}

std::vector<std::string> SearchAirportsByPrefix(const std::vector<std::string>& airportLines,
                                                std::string_view text)
{
    std::vector<std::string> codes;
    for (const std::string& line : airportLines) {
        if (!line.empty() && line.front() == ';') continue;
        if (line.size() >= text.size() &&
            sameNoCase(std::string_view(line).substr(0, text.size()), text))
            codes.push_back(line.substr(0, 4));
    }
    return codes;
}

std::vector<std::string> createAirportFiles(const fs::path& folder, std::string_view icao)
{
    // Checked before the code becomes part of a path, so a refused code touches no file.
    if (!isPlainIcao(icao))
        return {"'" + navdata::printable(icao, LineWindow) +
                "' cannot name procedure files: letters and digits only."};
    std::vector<std::string> messages;
    for (ProcedureKind kind : Kinds) {
        const std::string name = std::string(icao) + std::string(fileSuffix(kind));
        if (const auto found = findProcedureFile(folder, icao, kind)) {
            // Kept as it is, and said: the airport's tab could not show it. The
            // list's build, which the reload runs next, says an own SID file.
            const std::string foundName = found->filename().string();
            if (!isOwnSidFileName(foundName) && !canReadFile(*found))
                messages.push_back(readFailureText(foundName, cannotBeRead(found->string())));
            continue;
        }
        // `O_EXCL` makes the call fail if the file has appeared since the lookup above, so an
        // existing file is never opened or emptied here.
        const int fd =
            ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // `errno` is turned into text first, since the logging call may change it.
            const std::string cause = text::systemError(errno);
            qCWarning(proceduresLog, "cannot create %s in %s: %s", name.c_str(), folder.c_str(),
                      cause.c_str());
            messages.push_back("Cannot create " + name + ": " + cause + ".");
            continue;
        }
        ::close(fd);
    }
    return messages;
}

std::vector<std::string> deleteAirportFiles(const fs::path& folder, std::string_view icao)
{
    std::vector<std::string> messages;
    // Listed once, before anything is removed. The listing holds ordinary files, so a folder under
    // one of the names is left alone.
    const std::vector<std::string> entries = folderFileNames(folder);
    for (ProcedureKind kind : Kinds) {
        const std::string name = std::string(icao) + std::string(fileSuffix(kind));
        for (const std::string& entry : entries) {
            // The whole name must match, so deleting LFMN leaves a copy such as "LFMN.SID.txt.bak"
            // in place.
            if (!sameNoCase(entry, name)) continue;
            std::error_code ec;
            // `remove` also returns false, with no error set, when the file is already gone; that
            // counts as deleted and gives no message.
            if (!fs::remove(folder / entry, ec) && ec) {
                qCWarning(proceduresLog, "cannot delete %s: %s", entry.c_str(),
                          ec.message().c_str());
                messages.push_back("Cannot delete " + entry + ": " + ec.message() + ".");
            }
        }
    }
    return messages;
}

} // namespace procedures
