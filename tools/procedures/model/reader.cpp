#include "tools/procedures/model/reader.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/files.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/log.h"
#include "tools/procedures/model/positions.h"
#include "tools/procedures/model/procedure_file.h"

#include <string_view>

namespace procedures {

namespace {

using navdata::decimalField;
using navdata::integerField;
using navdata::readConstraintKind;
using navdata::readOverflyFlag;

// The optional "OVFY" pair after a leg's own fields.
void readOverflyPair(LineFields& f, bool& overfly)
{
    if (f.take() != "OVFY") return;
    f.drop();
    readOverflyFlag(f.next(), overfly);
}

// "CSTR", an optional speed group, then an optional altitude group. The field
// after a speed group's type word is where the altitude group is looked for;
// a runway-heading leg looks at the type word itself, so an altitude group
// after its speed group is never read (one right after "CSTR" is).
void readConstraints(LineFields& f, TSIDPoints& p, bool runwayHeading)
{
    if (f.take() != "CSTR") return;
    f.drop();
    if (f.take() == "SPD") {
        f.drop();
        p.Speed = integerField(f.next());
        readConstraintKind(f.take(), p.SpdMin, p.SpdMax, p.SpdExact);
        if (!runwayHeading) f.drop();
    }
    if (f.take() == "ALT") {
        f.drop();
        p.Altitude = integerField(f.next());
        readConstraintKind(f.take(), p.AltMin, p.AltMax, p.AltExact);
    }
}

void readRunwayPoint(LineFields& f, TSIDPoints& p)
{
    p.KindRwy = true;
    f.drop(); // "OVFY", not looked at
    readOverflyFlag(f.next(), p.Overfly);
    p.Lat = decimalField(f.next());
    p.Lon = decimalField(f.next());
}

void readHold(LineFields& f, TSIDPoints& p)
{
    p.HasHold = true;
    p.HoldTurn = std::string(f.next());
    p.HoldInbound = integerField(f.next());
    const std::string_view unit = f.next();
    p.HoldByDistance = unit == "D" || unit == "d";
    p.HoldLeg = text::StrToFloatAnySep(f.next());
}

void readRunwayHeading(LineFields& f, TSIDPoints& p)
{
    p.KindRwyHdg = true;
    p.Overfly = true;
    p.AltMin = true;
    p.Altitude = integerField(f.next());
    readOverflyPair(f, p.Overfly);
    readConstraints(f, p, true);
}

// The reference and the two leg fields common to the DME intercept, the
// radial/distance and the radial intercept.
void readReferenceTail(LineFields& f, TSIDPoints& p)
{
    p.Lat = decimalField(f.next());
    p.Lon = decimalField(f.next());
    readOverflyPair(f, p.Overfly);
    readConstraints(f, p, false);
}

void readDmeIntercept(LineFields& f, TSIDPoints& p)
{
    p.KindDmeIntcpt = true;
    p.Distance = decimalField(f.next());
    p.CourseBefore = integerField(f.next());
    readReferenceTail(f, p);
}

void readLatLon(LineFields& f, TSIDPoints& p)
{
    p.KindLatLon = true;
    readOverflyFlag(f.next(), p.Overfly);
    p.Lat = decimalField(f.next());
    p.Lon = decimalField(f.next());
    readConstraints(f, p, false);
}

void readRadialDistance(LineFields& f, TSIDPoints& p)
{
    p.KindRdlDme = true;
    p.Radial = integerField(f.next());
    p.Distance = decimalField(f.next());
    readReferenceTail(f, p);
}

void readRadialIntercept(LineFields& f, TSIDPoints& p)
{
    p.KindIntcpt = true;
    p.Radial = integerField(f.next());
    p.CourseBefore = integerField(f.next());
    readReferenceTail(f, p);
}

enum class PointLine { Point, Hold, UnknownKind, HoldWithoutPoint };

// Appends the line's point to the block (or attaches its hold to the last
// point), then places the block's last point.
PointLine readPointLine(std::string_view line, std::vector<TSIDPoints>& block, const Block& where,
                        std::string& kindWord)
{
    LineFields f(line);
    block.emplace_back();
    TSIDPoints& p = block.back();
    p.Name = std::string(f.next());
    const std::string_view kind = f.next();
    kindWord = std::string(kind);
    PointLine result = PointLine::Point;
    if (kind == "RWY" && where.kind == BlockKind::ApprMain)
        readRunwayPoint(f, p);
    else if (kind == "HOLD") {
        block.pop_back();
        if (block.empty()) return PointLine::HoldWithoutPoint;
        readHold(f, block.back());
        result = PointLine::Hold;
    } else if (kind == "RWYHDG")
        readRunwayHeading(f, p);
    else if (kind == "DMEINTCPT")
        readDmeIntercept(f, p);
    else if (kind == "OVFY")
        readLatLon(f, p);
    else if (kind == "RDLDME")
        readRadialDistance(f, p);
    else if (kind == "INTCPT")
        readRadialIntercept(f, p);
    else
        result = PointLine::UnknownKind;
    placeLastPoint(block, where);
    return result;
}

void readSidHeader(LineFields& f, TSIDroute& r)
{
    r.Runway = std::string(f.next());
    r.Name = std::string(f.next());
}
void readStarHeader(LineFields& f, TSTARroute& r)
{
    r.Name = std::string(f.next());
}
void readApprHeader(LineFields& f, TAPPR& r)
{
    r.Name = std::string(f.next());
    r.Runway = std::string(f.next());
    r.Kind = std::string(f.next());
    r.Course = std::string(f.next());
    r.Frequency = std::string(f.next());
}

std::string_view runwayOf(const TSIDroute& r)
{
    return r.Runway;
}
std::string_view runwayOf(const TSTARroute&)
{
    return {};
}
std::string_view runwayOf(const TAPPR& r)
{
    return r.Runway;
}

std::vector<Ttrans>& transitionsOf(TSIDroute& r)
{
    return r.Trans;
}
std::vector<Ttrans>& transitionsOf(TSTARroute& r)
{
    return r.Trans;
}
std::vector<Ttrans>& transitionsOf(TAPPR& r)
{
    return r.Vias;
}

struct Grammar
{
    std::string_view header;
    BlockKind main;
    BlockKind transition;
};

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> parseLines(const std::vector<std::string>& lines, const Tapt& airport,
                                      std::vector<Route>& routes, const Grammar& grammar,
                                      ReadHeader readHeader, const std::string& source)
{
    routes.clear();
    bool inTransition = false;
    std::string kindWord;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.front() == ';') continue;
        try {
            if (startsWith(line, grammar.header)) {
                LineFields f(line);
                f.drop();
                routes.emplace_back();
                readHeader(f, routes.back());
                inTransition = false;
                continue;
            }
            if (routes.empty()) continue; // before the first header
            Route& route = routes.back();
            const bool transitionLine = startsWith(line, "TRANS|");
            if (transitionLine) {
                LineFields f(line);
                f.drop();
                transitionsOf(route).push_back(Ttrans{std::string(f.take()), {}});
                inTransition = true;
                continue;
            }
            std::vector<TSIDPoints>& block =
                inTransition ? transitionsOf(route).back().Points : route.Points;
            const Block where{inTransition ? grammar.transition : grammar.main, airport,
                              runwayOf(route), &route.Points};
            switch (readPointLine(line, block, where, kindWord)) {
            case PointLine::UnknownKind:
                qCInfo(proceduresLog,
                       "%s:%zu: point kind \"%s\" unknown; the point keeps its name only",
                       source.c_str(), i + 1, kindWord.c_str());
                break;
            case PointLine::HoldWithoutPoint:
                qCInfo(proceduresLog, "%s:%zu: hold line with no point before it; ignored",
                       source.c_str(), i + 1);
                break;
            default:
                break;
            }
        } catch (const text::ConversionError& e) {
            qCWarning(proceduresLog, "%s:%zu: %s", source.c_str(), i + 1, e.what());
            return ReadFailure{i + 1, e.what()};
        }
    }
    return std::nullopt;
}

constexpr Grammar SidGrammar{"SID|", BlockKind::SidMain, BlockKind::SidTransition};
constexpr Grammar StarGrammar{"STAR|", BlockKind::StarMain, BlockKind::StarTransition};
constexpr Grammar ApprGrammar{"APPR|", BlockKind::ApprMain, BlockKind::ApprVia};

// The lines of the airport's file: empty when there is none, nullopt when it
// exists but cannot be read.
std::optional<std::vector<std::string>> fileLines(const std::filesystem::path& folder,
                                                  const Tapt& airport, ProcedureKind kind,
                                                  std::string& source)
{
    source = airport.Icao + std::string(fileSuffix(kind));
    const auto file = findProcedureFile(folder, airport.Icao, kind);
    if (!file) return std::vector<std::string>{};
    source = file->string();
    return text::readTextLines(*file);
}

ReadFailure unreadable(const std::string& source)
{
    qCWarning(proceduresLog, "%s cannot be read", source.c_str());
    return ReadFailure{0, source + " cannot be read"};
}

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> readFile(const std::filesystem::path& folder, const Tapt& airport,
                                    std::vector<Route>& routes, ProcedureKind kind,
                                    const Grammar& grammar, ReadHeader readHeader)
{
    std::string source;
    const auto lines = fileLines(folder, airport, kind, source);
    if (!lines) {
        routes.clear();
        return unreadable(source);
    }
    return parseLines(*lines, airport, routes, grammar, readHeader, source);
}

} // namespace

std::optional<ReadFailure> parseSidLines(const std::vector<std::string>& lines, const Tapt& airport,
                                         std::vector<TSIDroute>& SidRoutes)
{
    return parseLines(lines, airport, SidRoutes, SidGrammar, readSidHeader, "SID lines");
}

std::optional<ReadFailure> parseStarLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TSTARroute>& StarRoutes)
{
    return parseLines(lines, airport, StarRoutes, StarGrammar, readStarHeader, "STAR lines");
}

std::optional<ReadFailure> parseApprLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TAPPR>& ApprRoutes)
{
    return parseLines(lines, airport, ApprRoutes, ApprGrammar, readApprHeader, "APPR lines");
}

std::optional<ReadFailure> ReadSidFile(const std::filesystem::path& folder, const Tapt& airport,
                                       std::vector<TSIDroute>& SidRoutes)
{
    return readFile(folder, airport, SidRoutes, ProcedureKind::Sid, SidGrammar, readSidHeader);
}

std::optional<ReadFailure> ReadStarFile(const std::filesystem::path& folder, const Tapt& airport,
                                        std::vector<TSTARroute>& StarRoutes)
{
    return readFile(folder, airport, StarRoutes, ProcedureKind::Star, StarGrammar, readStarHeader);
}

std::optional<ReadFailure> ReadApprFile(const std::filesystem::path& folder, const Tapt& airport,
                                        std::vector<TAPPR>& ApprRoutes)
{
    return readFile(folder, airport, ApprRoutes, ProcedureKind::Appr, ApprGrammar, readApprHeader);
}

} // namespace procedures
