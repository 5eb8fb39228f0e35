#include "server/navdb/procedure_files.h"

#include "platform/text/files.h"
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
    return text::readTextLines(file);
}

// The second field of a header or transition line.
std::string secondField(std::string_view line)
{
    FieldCursor f(line);
    f.next();
    return std::string(f.next());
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
    std::string name = std::string(kind) + " " + list.back().Name;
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
                    sid.Name = std::string(f.next());
                    sid.Runway = std::string(runway);
                    sid.Transitions.push_back(Ttrans{std::string(NoTransition), {}});
                    SidList.push_back(std::move(sid));
                }
                return;
            }
            if (!inSid) return;
            if (startsWith(line, "TRANS|")) {
                SidList.back().Transitions.push_back(Ttrans{secondField(line), {}});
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
                TSTARroute star;
                star.Name = secondField(line);
                star.Transitions.push_back(Ttrans{std::string(NoTransition), {}});
                StarList.push_back(std::move(star));
                inTransition = false;
                leftOut = false;
                return;
            }
            if (StarList.empty() || leftOut) return; // before the first header, or left out
            if (startsWith(line, "TRANS|")) {
                StarList.back().Transitions.push_back(Ttrans{secondField(line), {}});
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
    try {
        forEachProcedureLine(
            file, *lines,
            [&](std::string_view line) {
                if (startsWith(line, "APPR|")) {
                    ApprList.push_back(approachHeader(line));
                    inVia = false;
                    leftOut = false;
                    return;
                }
                if (ApprList.empty() || leftOut) return; // before the first header, or left out
                TAPPR& a = ApprList.back();
                if (startsWith(line, "TRANS|")) {
                    a.Vias.push_back(Ttrans{secondField(line), {}});
                    inVia = true;
                    return;
                }
                if (inVia)
                    readPointLine(line, ViaKinds, a.Vias.back().Points);
                else
                    readPointLine(line, ApproachKinds, a.Points);
            },
            leaveOut);
    } catch (...) {
        // The arrival pages index VIAs from "NO VIA"; the approaches read so
        // far keep that shape.
        putNoViaFirst(ApprList);
        throw;
    }
    putNoViaFirst(ApprList);
}

} // namespace navdb
