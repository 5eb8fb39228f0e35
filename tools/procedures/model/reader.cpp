#include "tools/procedures/model/reader.h"

#include "common/navdata/procedure_fields.h"
#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/latin1.h"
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

// A decimal text by its digits, without the zeros that say nothing, and the
// power of ten of its first digit: texts of one number read alike ("1E-37"
// and "0.000...1", "043.50" and "43.5"). nullopt for a text of another form.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    long exponent = 0;

    bool operator==(const DecimalDigits&) const = default;
};

std::optional<DecimalDigits> decimalDigits(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    DecimalDigits d;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        d.negative = t.front() == '-';
        t.remove_prefix(1);
    }
    long whole = 0;
    bool point = false;
    while (!t.empty() && t.front() != 'e' && t.front() != 'E') {
        const char c = t.front();
        t.remove_prefix(1);
        if ((c == '.' || c == ',') && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            d.digits += c;
            if (!point) ++whole;
        } else {
            return std::nullopt;
        }
    }
    long power = 0;
    if (!t.empty()) {
        t.remove_prefix(1);
        const auto p = text::tryParseInt(t);
        if (!p || t.find_first_not_of("+-0123456789") != std::string_view::npos)
            return std::nullopt;
        power = *p;
    }
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return DecimalDigits{}; // zero, whatever its sign
    d.digits.erase(0, first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = whole - 1 - static_cast<long>(first) + power;
    return d;
}

// A point or hold line as it is read: its fields, and the numbers whose text
// holds digits that the editor does not show and would not write.
struct LineRead
{
    explicit LineRead(std::string_view line) : f(line) {}

    // The next field as a decimal (`anySeparator`: "," or "."), into p.*field.
    void decimal(TSIDPoints& p, long double TSIDPoints::*field, const char* name,
                 bool anySeparator = false)
    {
        const std::string_view t = f.next();
        p.*field = anySeparator ? text::StrToFloatAnySep(t) : decimalField(t);
        const auto read = decimalDigits(t);
        if (read && read != decimalDigits(text::formatPlain(p.*field)))
            numbers.push_back(UnshownNumber{field, name, p.*field, std::string(t)});
    }

    LineFields f;
    std::vector<UnshownNumber> numbers;
};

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
        readConstraintKind(f.use(), p.SpdMin, p.SpdMax, p.SpdExact);
        if (!runwayHeading) f.drop();
    }
    if (f.take() == "ALT") {
        f.drop();
        p.Altitude = integerField(f.next());
        readConstraintKind(f.use(), p.AltMin, p.AltMax, p.AltExact);
    }
}

void readRunwayPoint(LineRead& r, TSIDPoints& p)
{
    p.KindRwy = true;
    r.f.drop(); // "OVFY", not looked at
    readOverflyFlag(r.f.next(), p.Overfly);
    r.decimal(p, &TSIDPoints::Lat, "latitude");
    r.decimal(p, &TSIDPoints::Lon, "longitude");
}

void readHold(LineRead& r, TSIDPoints& p)
{
    p.HasHold = true;
    p.HoldTurn = std::string(r.f.next());
    p.HoldInbound = integerField(r.f.next());
    const std::string_view unit = r.f.next();
    p.HoldByDistance = unit == "D" || unit == "d";
    r.decimal(p, &TSIDPoints::HoldLeg, "hold leg", true);
}

void readRunwayHeading(LineRead& r, TSIDPoints& p)
{
    p.KindRwyHdg = true;
    p.Overfly = true;
    p.AltMin = true;
    p.Altitude = integerField(r.f.next());
    readOverflyPair(r.f, p.Overfly);
    readConstraints(r.f, p, true);
}

// The reference and the two leg fields common to the DME intercept, the
// radial/distance and the radial intercept.
void readReferenceTail(LineRead& r, TSIDPoints& p)
{
    r.decimal(p, &TSIDPoints::Lat, "reference latitude");
    r.decimal(p, &TSIDPoints::Lon, "reference longitude");
    readOverflyPair(r.f, p.Overfly);
    readConstraints(r.f, p, false);
}

void readDmeIntercept(LineRead& r, TSIDPoints& p)
{
    p.KindDmeIntcpt = true;
    r.decimal(p, &TSIDPoints::Distance, "distance");
    p.CourseBefore = integerField(r.f.next());
    readReferenceTail(r, p);
}

void readLatLon(LineRead& r, TSIDPoints& p)
{
    p.KindLatLon = true;
    readOverflyFlag(r.f.next(), p.Overfly);
    r.decimal(p, &TSIDPoints::Lat, "latitude");
    r.decimal(p, &TSIDPoints::Lon, "longitude");
    readConstraints(r.f, p, false);
}

void readRadialDistance(LineRead& r, TSIDPoints& p)
{
    p.KindRdlDme = true;
    p.Radial = integerField(r.f.next());
    r.decimal(p, &TSIDPoints::Distance, "distance");
    readReferenceTail(r, p);
}

void readRadialIntercept(LineRead& r, TSIDPoints& p)
{
    p.KindIntcpt = true;
    p.Radial = integerField(r.f.next());
    p.CourseBefore = integerField(r.f.next());
    readReferenceTail(r, p);
}

enum class PointLine { Point, Hold, UnknownKind, HoldWithoutPoint };

// Appends the line's point to the block (or attaches its hold to the last
// point), then places the block's last point. `unshown` gets what of the line
// the editor neither shows nor writes.
PointLine readPointLine(std::string_view line, std::vector<TSIDPoints>& block, const Block& where,
                        std::string& kindWord, SourceLines& unshown)
{
    LineRead r(line);
    block.emplace_back();
    TSIDPoints& p = block.back();
    p.Name = std::string(r.f.next());
    const std::string_view kind = r.f.next();
    kindWord = std::string(kind);
    PointLine result = PointLine::Point;
    if (kind == "RWY" && where.kind == BlockKind::ApprMain)
        readRunwayPoint(r, p);
    else if (kind == "HOLD") {
        block.pop_back();
        if (block.empty()) return PointLine::HoldWithoutPoint;
        readHold(r, block.back());
        result = PointLine::Hold;
    } else if (kind == "RWYHDG")
        readRunwayHeading(r, p);
    else if (kind == "DMEINTCPT")
        readDmeIntercept(r, p);
    else if (kind == "OVFY")
        readLatLon(r, p);
    else if (kind == "RDLDME")
        readRadialDistance(r, p);
    else if (kind == "INTCPT")
        readRadialIntercept(r, p);
    else
        result = PointLine::UnknownKind;
    placeLastPoint(block, where);
    unshown.unread = std::string(r.f.unread());
    unshown.numbers = std::move(r.numbers);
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
    // What goes with a header or a transition line left out.
    std::string_view procedureLeftOut;
    std::string_view transitionLeftOut;
    // What a line of a file without a header is.
    std::string_view noHeader;
};

// What the lines after a line left out belong to, and so are left out too:
// the hold lines of its point, the points of its transition, or everything
// of its procedure.
enum class LeftOut { Nothing, Holds, Transition, Procedure };

// The second field: the kind word of a point line.
std::string_view kindOf(std::string_view line)
{
    LineFields f(line);
    f.drop();
    return f.take();
}

// Whether `line` still belongs to what was left out.
bool belongsTo(LeftOut what, std::string_view line, const Grammar& grammar)
{
    const bool header = startsWith(line, grammar.header);
    const bool transition = !header && startsWith(line, "TRANS|");
    switch (what) {
    case LeftOut::Nothing:
        return false;
    case LeftOut::Holds:
        return !header && !transition && kindOf(line) == "HOLD";
    case LeftOut::Transition:
        return !header && !transition;
    case LeftOut::Procedure:
        return !header;
    }
    return false;
}

// A line as read, its line end included, and the line without it (and
// without a CR before it).
struct RawLine
{
    std::string_view bytes;
    std::string_view text;
};

bool isCommentOrEmpty(std::string_view text)
{
    return text.empty() || text.front() == ';';
}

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

// Where the run of lines that `inRun` takes at the end of `bytes` (whole
// lines) begins.
std::size_t runAtEnd(std::string_view bytes, bool (*inRun)(std::string_view))
{
    std::size_t at = 0;
    std::size_t end = 0;
    for (const RawLine& l : splitLines(bytes)) {
        end += l.bytes.size();
        if (!inRun(l.text)) at = end;
    }
    return at;
}

// Where the last line of `bytes` (whole lines) begins when it is empty; the
// end of `bytes` otherwise.
std::size_t emptyLastLine(std::string_view bytes)
{
    const std::vector<RawLine> lines = splitLines(bytes);
    if (lines.empty() || !lines.back().text.empty()) return bytes.size();
    return bytes.size() - lines.back().bytes.size();
}

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> parseLines(const std::vector<RawLine>& lines, const Tapt& airport,
                                      std::vector<Route>& routes, const Grammar& grammar,
                                      ReadHeader readHeader, const std::string& source,
                                      FileLines& file)
{
    routes.clear();
    file = {};
    file.lastLineUnended = !lines.empty() && !lines.back().bytes.ends_with('\n');
    bool inTransition = false;
    std::string kindWord;
    std::string passedOver; // lines not taken since the last record, as read
    // The record's line as read, with what was passed over before it.
    const auto sourceOf = [&passedOver](const RawLine& l, std::string readAs) {
        SourceLines s;
        s.before = std::move(passedOver);
        s.line = std::string(l.bytes);
        s.readAs = std::move(readAs);
        passedOver.clear();
        return s;
    };
    // A line longer than a reader reads would be read only in part: it is
    // left out, with what belongs to it, and the read goes on. The first is
    // the read's failure unless a bad number stops the read; the next few are
    // named in its message, the rest counted.
    std::optional<ReadFailure> leftOut;
    constexpr std::size_t MaxNamed = 10;
    std::size_t named = 0;
    LeftOut leaving = LeftOut::Nothing;
    // Lines no reader takes in a file without a header: said, so that a file
    // that is no procedure file is not taken for an empty one.
    bool headerSeen = false;
    std::size_t strayLines = 0;
    std::size_t firstStray = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].text;
        if (isCommentOrEmpty(line)) {
            passedOver += lines[i].bytes;
            continue;
        }
        const bool header = startsWith(line, grammar.header);
        if (header)
            headerSeen = true;
        else if (!headerSeen && strayLines++ == 0)
            firstStray = i;
        if (belongsTo(leaving, line, grammar)) {
            passedOver += lines[i].bytes;
            continue;
        }
        leaving = LeftOut::Nothing;
        if (longerThanRead(line) && (header || !routes.empty())) {
            std::string_view what = "its point is left out";
            leaving = LeftOut::Holds;
            if (header) {
                what = grammar.procedureLeftOut;
                leaving = LeftOut::Procedure;
            } else if (startsWith(line, "TRANS|")) {
                what = grammar.transitionLeftOut;
                leaving = LeftOut::Transition;
            } else if (kindOf(line) == "HOLD") {
                what = "its hold is left out";
                leaving = LeftOut::Nothing;
            }
            const std::string why = "a line of " + std::to_string(line.size()) +
                                    " characters is longer than a reader reads (" +
                                    std::to_string(LineWindow) +
                                    " characters after its first \"|\"); " + std::string(what);
            qCWarning(proceduresLog, "%s:%zu: %s", source.c_str(), i + 1,
                      text::logText(why).c_str());
            if (!leftOut)
                leftOut = ReadFailure{i + 1, why, true};
            else if (named < MaxNamed)
                leftOut->message += "\nline " + std::to_string(i + 1) + ": " + why;
            ++named;
            passedOver += lines[i].bytes;
            continue;
        }
        try {
            if (header) {
                if (routes.empty()) {
                    // The empty line before a header is the header's, as a
                    // procedure added is written; the lines before it are the
                    // file's, so that the procedure deleted leaves them.
                    const std::size_t at = emptyLastLine(passedOver);
                    file.head = passedOver.substr(0, at);
                    passedOver.erase(0, at);
                }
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
            SourceLines unshown;
            const PointLine read = readPointLine(line, block, where, kindWord, unshown);
            const auto keepUnshown = [&unshown](SourceLines& s) {
                s.unread = std::move(unshown.unread);
                s.numbers = std::move(unshown.numbers);
            };
            if (read == PointLine::Point || read == PointLine::UnknownKind) {
                block.back().Source = sourceOf(
                    lines[i], pointLineText(block.back(), where.kind == BlockKind::ApprMain));
                keepUnshown(block.back().Source);
            } else if (read == PointLine::Hold) {
                // A second hold line replaces the first: both keep their bytes.
                SourceLines& held = block.back().HoldSource;
                if (held.line.empty())
                    held = sourceOf(lines[i], {});
                else
                    held.line += std::exchange(passedOver, {}) + std::string(lines[i].bytes);
                held.readAs = holdLineText(block.back());
                keepUnshown(held);
            }
            switch (read) {
            case PointLine::UnknownKind:
                qCInfo(proceduresLog,
                       "%s:%zu: point kind \"%s\" unknown; the point keeps its name only",
                       source.c_str(), i + 1, text::logText(quotedLine(kindWord)).c_str());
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
            qCWarning(proceduresLog, "%s:%zu: %s", source.c_str(), i + 1,
                      text::logText(e.what()).c_str());
            return ReadFailure{i + 1, e.what()};
        }
    }
    if (routes.empty()) {
        file.head = std::move(passedOver);
    } else {
        // Comments at the end are the file's; a line that would belong to a
        // block (a hold with no point before it) stays with its procedure.
        const std::size_t at = runAtEnd(passedOver, isCommentOrEmpty);
        file.tail = passedOver.substr(at);
        routes.back().Source.after = passedOver.substr(0, at);
    }
    if (!headerSeen && strayLines > 0) {
        std::string why = "'" + navdata::printable(lines[firstStray].text) + "' " +
                          std::string(grammar.noHeader) + ": no reader takes it";
        if (strayLines > 1)
            why += ", nor the " + std::to_string(strayLines - 1) + " more lines like it";
        qCWarning(proceduresLog, "%s:%zu: %s", source.c_str(), firstStray + 1,
                  text::logText(why).c_str());
        return ReadFailure{firstStray + 1, why, true};
    }
    if (named > MaxNamed)
        leftOut->message +=
            "\n(and " + std::to_string(named - MaxNamed) + " more lines like these)";
    return leftOut;
}

constexpr Grammar SidGrammar{"SID|",
                             BlockKind::SidMain,
                             BlockKind::SidTransition,
                             "its SID is left out with its points and transitions",
                             "its transition is left out with its points",
                             "is not a line of a SID file, which holds no SID header"};
constexpr Grammar StarGrammar{"STAR|",
                              BlockKind::StarMain,
                              BlockKind::StarTransition,
                              "its STAR is left out with its points and transitions",
                              "its transition is left out with its points",
                              "is not a line of a STAR file, which holds no STAR header"};
constexpr Grammar ApprGrammar{"APPR|",
                              BlockKind::ApprMain,
                              BlockKind::ApprVia,
                              "its approach is left out with its points and VIAs",
                              "its VIA is left out with its points",
                              "is not a line of an APPR file, which holds no APPR header"};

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

bool canReadFile(const std::filesystem::path& file)
{
    // A folder under the name opens, and reads as nothing.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) &&
           std::ifstream(file, std::ios::binary).is_open();
}

ReadFailure cannotBeRead(const std::string& source)
{
    return ReadFailure{0, text::pathText(source) + " cannot be read"};
}

std::string readFailureText(std::string_view name, const ReadFailure& failure)
{
    std::string where(name);
    if (failure.lineNumber) where += ", line " + std::to_string(failure.lineNumber);
    return where + ": " + failure.message;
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
    return cannotBeRead(source);
}

// Without a place for the file's own lines, they go with its first and last
// procedures, as they stand in the file (and are lost with no procedure).
template <typename Route> void foldFileLines(std::vector<Route>& routes, const FileLines& file)
{
    if (routes.empty()) return;
    routes.front().Source.before.insert(0, file.head);
    routes.back().Source.after += file.tail;
}

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> parseText(std::string_view text, const Tapt& airport,
                                     std::vector<Route>& routes, const Grammar& grammar,
                                     ReadHeader readHeader, const std::string& source,
                                     FileLines* fileLines)
{
    FileLines own;
    FileLines& file = fileLines ? *fileLines : own;
    auto failure = parseLines(splitLines(text), airport, routes, grammar, readHeader, source, file);
    if (!fileLines) foldFileLines(routes, own);
    return failure;
}

template <typename Route, typename ReadHeader>
std::optional<ReadFailure> parseContent(const FileContent& content, const Tapt& airport,
                                        std::vector<Route>& routes, const Grammar& grammar,
                                        ReadHeader readHeader, FileLines* fileLines)
{
    if (content.state == FileContent::Unreadable) {
        routes.clear();
        if (fileLines) *fileLines = {};
        return unreadable(content.source);
    }
    return parseText(content.bytes, airport, routes, grammar, readHeader, content.source,
                     fileLines);
}

} // namespace

std::optional<ReadFailure> parseSidLines(const std::vector<std::string>& lines, const Tapt& airport,
                                         std::vector<TSIDroute>& SidRoutes)
{
    return parseText(crLfText(lines), airport, SidRoutes, SidGrammar, readSidHeader, "SID lines",
                     nullptr);
}

std::optional<ReadFailure> parseStarLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TSTARroute>& StarRoutes)
{
    return parseText(crLfText(lines), airport, StarRoutes, StarGrammar, readStarHeader,
                     "STAR lines", nullptr);
}

std::optional<ReadFailure> parseApprLines(const std::vector<std::string>& lines,
                                          const Tapt& airport, std::vector<TAPPR>& ApprRoutes)
{
    return parseText(crLfText(lines), airport, ApprRoutes, ApprGrammar, readApprHeader,
                     "APPR lines", nullptr);
}

std::optional<ReadFailure> parseSidFile(const FileContent& content, const Tapt& airport,
                                        std::vector<TSIDroute>& SidRoutes, FileLines* fileLines)
{
    return parseContent(content, airport, SidRoutes, SidGrammar, readSidHeader, fileLines);
}

std::optional<ReadFailure> parseStarFile(const FileContent& content, const Tapt& airport,
                                         std::vector<TSTARroute>& StarRoutes, FileLines* fileLines)
{
    return parseContent(content, airport, StarRoutes, StarGrammar, readStarHeader, fileLines);
}

std::optional<ReadFailure> parseApprFile(const FileContent& content, const Tapt& airport,
                                         std::vector<TAPPR>& ApprRoutes, FileLines* fileLines)
{
    return parseContent(content, airport, ApprRoutes, ApprGrammar, readApprHeader, fileLines);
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
