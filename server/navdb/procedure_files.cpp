#include "server/navdb/procedure_files.h"

#include "common/navdata/procedure_fields.h"
#include "platform/text/files.h"
#include "server/navdb/log.h"
#include "server/navdb/procedure_lines.h"

#include <optional>
#include <string>

namespace navdb {

namespace {

using model::TAPPR;
using model::TSIDPoints;
using model::TSIDroute;
using model::TSTARroute;
using model::Ttrans;

constexpr std::string_view NoTransition = model::NoTransitionName;
constexpr std::string_view NoVia = model::NoViaName;

std::optional<std::vector<std::string>> procedureLines(const std::filesystem::path& folder,
                                                       std::string_view icao,
                                                       std::string_view suffix,
                                                       std::filesystem::path& file)
{
    const auto found = procedureFile(folder, icao, suffix);
    if (!found) return std::nullopt;
    file = *found;
    // A folder or a file that cannot be opened under the name: one line says so.
    std::error_code ec;
    std::optional<std::vector<std::string>> lines;
    if (std::filesystem::is_regular_file(file, ec)) lines = text::readTextLines(file);
    if (!lines)
        qCWarning(navdbLog, "%s cannot be read; no procedure of it is offered",
                  file.string().c_str());
    return lines;
}

// Throws LeftOutLine for a header line too long to read; the procedure's
// name, field `nameField` of the line, is first taken whole for the log.
void checkHeaderLength(std::string_view line, std::size_t nameField, std::string& name)
{
    if (!navdata::exceedsLineWindow(line)) return;
    std::string_view rest = line;
    for (std::size_t i = 0; i < nameField && rest.find('|') != std::string_view::npos; ++i)
        rest.remove_prefix(rest.find('|') + 1);
    name = std::string(rest.substr(0, rest.find('|')));
    checkLineLength(line);
}

// The name of a transition line, checked before its procedure takes it.
Ttrans transitionOf(std::string_view line)
{
    checkLineLength(line);
    FieldCursor f(line);
    f.next();
    return Ttrans{keptText(f.next(), "transition name"), {}};
}

// A SID or a STAR being filled: its own points, then those of its current
// transition once a transition line was read.
template <typename Route> std::vector<TSIDPoints>& currentPoints(Route& route, bool inTransition)
{
    return inTransition ? route.Transitions.back().Points : route.Points;
}

// Drops the procedure being read; its kind and name, for the log.
template <typename List> std::string dropLast(List& list, const char* kind)
{
    std::string name = std::string(kind) + " " + printable(list.back().Name);
    list.pop_back();
    return name;
}

} // namespace

void LoadSidFile(const std::filesystem::path& navdataFolder, std::string_view icao,
                 std::string_view runway, std::vector<TSIDroute>& SidList)
{
    SidList.clear();
    std::filesystem::path file;
    const auto lines = procedureLines(navdataFolder, icao, ".SID.txt", file);
    if (!lines) return;

    bool inSid = false; // inside a SID of the requested runway
    bool inTransition = false;
    const auto leaveOut = [&] {
        inSid = false; // its lines up to the next header are ignored as another runway's
        return dropLast(SidList, "SID");
    };
    forEachProcedureLine(
        file, *lines,
        [&](std::string_view line) {
            if (startsWith(line, "SID|")) {
                FieldCursor f(line);
                f.next();
                inSid = f.next() == runway;
                inTransition = false;
                if (inSid) {
                    TSIDroute sid;
                    const std::string_view name = f.next();
                    sid.Name = std::string(name);
                    sid.Runway = std::string(runway);
                    sid.Transitions.push_back(Ttrans{std::string(NoTransition), {}});
                    SidList.push_back(std::move(sid));
                    // Pushed first, so that leaving it out drops this SID.
                    checkHeaderLength(line, 2, SidList.back().Name);
                    keptText(name, "SID name");
                }
                return;
            }
            if (!inSid) return;
            if (startsWith(line, "TRANS|")) {
                SidList.back().Transitions.push_back(transitionOf(line));
                inTransition = true;
                return;
            }
            readPointLine(line, SidKinds, currentPoints(SidList.back(), inTransition));
        },
        leaveOut);
}

void LoadStarFile(const std::filesystem::path& navdataFolder, std::string_view icao,
                  std::vector<TSTARroute>& StarList)
{
    StarList.clear();
    std::filesystem::path file;
    const auto lines = procedureLines(navdataFolder, icao, ".STAR.txt", file);
    if (!lines) return;

    bool inTransition = false;
    bool leftOut = false; // the lines up to the next header belong to a STAR left out
    const auto leaveOut = [&] {
        leftOut = true;
        return dropLast(StarList, "STAR");
    };
    forEachProcedureLine(
        file, *lines,
        [&](std::string_view line) {
            if (startsWith(line, "STAR|")) {
                FieldCursor f(line);
                f.next();
                TSTARroute star;
                star.Name = std::string(f.next());
                star.Transitions.push_back(Ttrans{std::string(NoTransition), {}});
                StarList.push_back(std::move(star));
                inTransition = false;
                leftOut = false;
                // Pushed first, so that leaving it out drops this STAR.
                checkHeaderLength(line, 1, StarList.back().Name);
                keptText(StarList.back().Name, "STAR name");
                return;
            }
            if (StarList.empty() || leftOut) return; // before the first header, or left out
            if (startsWith(line, "TRANS|")) {
                StarList.back().Transitions.push_back(transitionOf(line));
                inTransition = true;
                return;
            }
            readPointLine(line, StarKinds, currentPoints(StarList.back(), inTransition));
        },
        leaveOut);
}

namespace {

TAPPR approachHeader(std::string_view line)
{
    FieldCursor f(line);
    f.next();
    TAPPR a;
    a.Name = std::string(f.next());
    a.Runway = std::string(f.next());
    const std::string_view kind = f.next();
    const bool withNavaid = kind == "ILS" || kind == "VOR" || kind == "LOC" || kind == "NDB";
    if (withNavaid || kind == "GPS" || kind == "RNAV") a.Kind = std::string(kind);
    a.IsIls = kind == "ILS";
    if (withNavaid) {
        a.Course = std::string(f.next());
        a.Frequency = std::string(f.next());
    }
    return a;
}

// Throws LeftOutLine for a header line too long or a text of it kept with a
// control character.
void checkApproachHeader(std::string_view line, TAPPR& a)
{
    checkHeaderLength(line, 1, a.Name);
    keptText(a.Name, "approach name");
    keptText(a.Runway, "approach runway");
    keptText(a.Course, "approach course");
    keptText(a.Frequency, "approach frequency");
}

// Every approach gets "NO VIA" first, with no points.
void putNoViaFirst(std::vector<TAPPR>& approaches)
{
    for (TAPPR& a : approaches)
        a.Vias.insert(a.Vias.begin(), Ttrans{std::string(NoVia), {}});
}

} // namespace

void LoadApprFile(const std::filesystem::path& navdataFolder, std::string_view icao,
                  std::vector<TAPPR>& ApprList)
{
    ApprList.clear();
    std::filesystem::path file;
    const auto lines = procedureLines(navdataFolder, icao, ".APPR.txt", file);
    if (!lines) return;

    bool inVia = false;
    bool leftOut = false; // the lines up to the next header belong to an approach left out
    const auto leaveOut = [&] {
        leftOut = true;
        return dropLast(ApprList, "approach");
    };
    forEachProcedureLine(
        file, *lines,
        [&](std::string_view line) {
            if (startsWith(line, "APPR|")) {
                ApprList.push_back(approachHeader(line));
                inVia = false;
                leftOut = false;
                // Pushed first, so that leaving it out drops this approach.
                checkApproachHeader(line, ApprList.back());
                return;
            }
            if (ApprList.empty() || leftOut) return; // before the first header, or left out
            TAPPR& a = ApprList.back();
            if (startsWith(line, "TRANS|")) {
                a.Vias.push_back(transitionOf(line));
                inVia = true;
                return;
            }
            if (inVia)
                readPointLine(line, ViaKinds, a.Vias.back().Points);
            else
                readPointLine(line, ApproachKinds, a.Points);
        },
        leaveOut);
    putNoViaFirst(ApprList);
}

} // namespace navdb
