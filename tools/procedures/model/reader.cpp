#include "tools/procedures/model/reader.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/log.h"
#include "tools/procedures/model/positions.h"
#include "tools/procedures/model/procedure_file.h"
#include "tools/procedures/model/writer.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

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

// A line as read, its line end included, and the line without it (and
// without a CR before it).
struct RawLine
{
    std::string_view bytes;
    std::string_view text;
};

std::vector<RawLine> splitLines(std::string_view bytes)
{
    std::vector<RawLine> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::size_t size = end == std::string_view::npos ? bytes.size() : end + 1;
        RawLine l{bytes.substr(0, size), bytes.substr(0, size)};
        if (!l.text.empty() && l.text.back() == '\n') l.text.remove_suffix(1);
        if (!l.text.empty() && l.text.back() == '\r') l.text.remove_suffix(1);
        lines.push_back(l);
        bytes.remove_prefix(size);
    }
    return lines;
}

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> parseLines(const std::vector<RawLine>& lines, const Tapt& airport,
                                      std::vector<Route>& routes, const Grammar& grammar,
                                      ReadHeader readHeader, const std::string& source)
{
    routes.clear();
    bool inTransition = false;
    std::string kindWord;
    std::string passedOver; // lines not taken since the last record, as read
    // The record's line as read, with what was passed over before it.
    const auto sourceOf = [&passedOver](const RawLine& l, std::string readAs) {
        SourceLines s{std::move(passedOver), std::string(l.bytes), std::move(readAs), {}};
        passedOver.clear();
        return s;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].text;
        if (line.empty() || line.front() == ';') {
            passedOver += lines[i].bytes;
            continue;
        }
        try {
            if (startsWith(line, grammar.header)) {
                LineFields f(line);
                f.drop();
                routes.emplace_back();
                readHeader(f, routes.back());
                routes.back().Source = sourceOf(lines[i], headerLineText(routes.back()));
                inTransition = false;
                continue;
            }
            if (routes.empty()) { // before the first header
                passedOver += lines[i].bytes;
                continue;
            }
            Route& route = routes.back();
            const bool transitionLine = startsWith(line, "TRANS|");
            if (transitionLine) {
                LineFields f(line);
                f.drop();
                Ttrans t{std::string(f.take()), {}};
                t.Source = sourceOf(lines[i], transitionLineText(t));
                transitionsOf(route).push_back(std::move(t));
                inTransition = true;
                continue;
            }
            std::vector<TSIDPoints>& block =
                inTransition ? transitionsOf(route).back().Points : route.Points;
            const Block where{inTransition ? grammar.transition : grammar.main, airport,
                              runwayOf(route), &route.Points};
            const PointLine read = readPointLine(line, block, where, kindWord);
            if (read == PointLine::Point || read == PointLine::UnknownKind) {
                block.back().Source = sourceOf(
                    lines[i], pointLineText(block.back(), where.kind == BlockKind::ApprMain));
            } else if (read == PointLine::Hold) {
                // A second hold line replaces the first: both keep their bytes.
                SourceLines& held = block.back().HoldSource;
                if (held.line.empty())
                    held = sourceOf(lines[i], {});
                else
                    held.line += std::exchange(passedOver, {}) + std::string(lines[i].bytes);
                held.readAs = holdLineText(block.back());
            }
            switch (read) {
            case PointLine::UnknownKind:
                qCInfo(proceduresLog,
                       "%s:%zu: point kind \"%s\" unknown; the point keeps its name only",
                       source.c_str(), i + 1, kindWord.c_str());
                break;
            case PointLine::HoldWithoutPoint:
                qCInfo(proceduresLog, "%s:%zu: hold line with no point before it; ignored",
                       source.c_str(), i + 1);
                passedOver += lines[i].bytes;
                break;
            default:
                break;
            }
        } catch (const text::ConversionError& e) {
            qCWarning(proceduresLog, "%s:%zu: %s", source.c_str(), i + 1, e.what());
            return ReadFailure{i + 1, e.what()};
        }
    }
    if (!routes.empty()) routes.back().Source.after = std::move(passedOver);
    return std::nullopt;
}

constexpr Grammar SidGrammar{"SID|", BlockKind::SidMain, BlockKind::SidTransition};
constexpr Grammar StarGrammar{"STAR|", BlockKind::StarMain, BlockKind::StarTransition};
constexpr Grammar ApprGrammar{"APPR|", BlockKind::ApprMain, BlockKind::ApprVia};

} // namespace

FileContent readProcedureFile(const std::filesystem::path& folder, const Tapt& airport,
                              ProcedureKind kind)
{
    FileContent c;
    c.source = airport.Icao + std::string(fileSuffix(kind));
    const auto file = findProcedureFile(folder, airport.Icao, kind);
    if (!file) return c;
    c.source = file->string();
    c.state = FileContent::Unreadable;
    // A folder under the name opens, and reads as nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) return c;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return c;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return c;
    c.bytes = std::move(bytes).str();
    c.state = FileContent::Read;
    return c;
}

namespace {

// Lines given without their line ends read as the writer would end them.
std::string crLfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

ReadFailure unreadable(const std::string& source)
{
    qCWarning(proceduresLog, "%s cannot be read", source.c_str());
    return ReadFailure{0, source + " cannot be read"};
}

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> parseContent(const FileContent& content, const Tapt& airport,
                                        std::vector<Route>& routes, const Grammar& grammar,
                                        ReadHeader readHeader)
{
    if (content.state == FileContent::Unreadable) {
        routes.clear();
        return unreadable(content.source);
    }
    return parseLines(splitLines(content.bytes), airport, routes, grammar, readHeader,
                      content.source);
}

} // namespace

std::optional<ReadFailure> parseSidLines(const std::vector<std::string>& lines, const Tapt& airport,
                                         std::vector<TSIDroute>& SidRoutes)
{
    const std::string text = crLfText(lines);
    return parseLines(splitLines(text), airport, SidRoutes, SidGrammar, readSidHeader, "SID lines");
}

std::optional<ReadFailure> parseStarLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TSTARroute>& StarRoutes)
{
    const std::string text = crLfText(lines);
    return parseLines(splitLines(text), airport, StarRoutes, StarGrammar, readStarHeader,
                      "STAR lines");
}

std::optional<ReadFailure> parseApprLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TAPPR>& ApprRoutes)
{
    const std::string text = crLfText(lines);
    return parseLines(splitLines(text), airport, ApprRoutes, ApprGrammar, readApprHeader,
                      "APPR lines");
}

std::optional<ReadFailure> parseSidFile(const FileContent& content, const Tapt& airport,
                                        std::vector<TSIDroute>& SidRoutes)
{
    return parseContent(content, airport, SidRoutes, SidGrammar, readSidHeader);
}

std::optional<ReadFailure> parseStarFile(const FileContent& content, const Tapt& airport,
                                         std::vector<TSTARroute>& StarRoutes)
{
    return parseContent(content, airport, StarRoutes, StarGrammar, readStarHeader);
}

std::optional<ReadFailure> parseApprFile(const FileContent& content, const Tapt& airport,
                                         std::vector<TAPPR>& ApprRoutes)
{
    return parseContent(content, airport, ApprRoutes, ApprGrammar, readApprHeader);
}

std::optional<ReadFailure> ReadSidFile(const std::filesystem::path& folder, const Tapt& airport,
                                       std::vector<TSIDroute>& SidRoutes)
{
    return parseSidFile(readProcedureFile(folder, airport, ProcedureKind::Sid), airport, SidRoutes);
}

std::optional<ReadFailure> ReadStarFile(const std::filesystem::path& folder, const Tapt& airport,
                                        std::vector<TSTARroute>& StarRoutes)
{
    return parseStarFile(readProcedureFile(folder, airport, ProcedureKind::Star), airport,
                         StarRoutes);
}

std::optional<ReadFailure> ReadApprFile(const std::filesystem::path& folder, const Tapt& airport,
                                        std::vector<TAPPR>& ApprRoutes)
{
    return parseApprFile(readProcedureFile(folder, airport, ProcedureKind::Appr), airport,
                         ApprRoutes);
}

} // namespace procedures
