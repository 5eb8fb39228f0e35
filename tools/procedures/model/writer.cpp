#include "tools/procedures/model/writer.h"

#include "common/text/number_text.h"
#include "platform/text/files.h"
#include "platform/text/latin1.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/log.h"
#include "tools/procedures/model/naming_checks.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace procedures {

namespace {

// Plain decimals only: every reader takes them, and the editor's own boxes too.
std::string decimal(long double v)
{
    return text::formatPlain(v, '.');
}
std::string whole(long double v)
{
    return text::formatInt(text::roundHalfEven(v));
}
std::string integer(std::int32_t v)
{
    return text::formatInt(v);
}

const char* typeWord(bool min, bool max, bool exact)
{
    if (min) return "MIN";
    if (max) return "MAX";
    if (exact) return "EXACT";
    return "";
}

using Fields = std::vector<std::string>;

std::string joined(const Fields& fields)
{
    std::string text;
    for (const std::string& f : fields) {
        text += f;
        text += '|';
    }
    return text;
}

void addConstraints(Fields& out, const TSIDPoints& p)
{
    const bool speed = p.SpdMin || p.SpdMax || p.SpdExact;
    const bool altitude = p.AltMin || p.AltMax || p.AltExact;
    if (!speed && !altitude) return;
    out.emplace_back("CSTR");
    if (speed)
        out.insert(out.end(), {"SPD", integer(p.Speed), typeWord(p.SpdMin, p.SpdMax, p.SpdExact)});
    if (altitude)
        out.insert(out.end(),
                   {"ALT", integer(p.Altitude), typeWord(p.AltMin, p.AltMax, p.AltExact)});
}

// The fields of the point's line; none for a point of no kind.
Fields pointFields(const TSIDPoints& p, bool runwayKind)
{
    const char* overfly = p.Overfly ? "1" : "0";
    Fields out;
    if (p.KindLatLon) {
        out = {p.Name, "OVFY", overfly, decimal(p.Lat), decimal(p.Lon)};
        addConstraints(out, p);
    } else if (runwayKind && p.KindRwy) {
        out = {p.Name, "RWY", "OVFY", overfly, decimal(p.Lat), decimal(p.Lon)};
    } else if (p.KindRwyHdg) {
        out = {p.Name, "RWYHDG", integer(p.Altitude), "OVFY", overfly};
        if (p.SpdMin || p.SpdMax || p.SpdExact)
            out.insert(out.end(),
                       {"CSTR", "SPD", integer(p.Speed), typeWord(p.SpdMin, p.SpdMax, p.SpdExact)});
    } else if (p.KindRdlDme) {
        out = {p.Name,         "RDLDME",       whole(p.Radial), decimal(p.Distance),
               decimal(p.Lat), decimal(p.Lon), "OVFY",          overfly};
        addConstraints(out, p);
    } else if (p.KindIntcpt) {
        out = {p.Name,         "INTCPT",       whole(p.Radial), whole(p.CourseBefore),
               decimal(p.Lat), decimal(p.Lon), "OVFY",          overfly};
        addConstraints(out, p);
    } else if (p.KindDmeIntcpt) {
        out = {p.Name,
               "DMEINTCPT",
               decimal(p.Distance),
               whole(p.CourseBefore),
               decimal(p.Lat),
               decimal(p.Lon),
               "OVFY",
               overfly};
        addConstraints(out, p);
    }
    return out;
}

Fields holdFields(const TSIDPoints& p)
{
    if (!p.HasHold) return {};
    return {p.Name,
            "HOLD",
            p.HoldTurn,
            whole(p.HoldInbound),
            p.HoldByDistance ? "D" : "T",
            decimal(p.HoldLeg)};
}

Fields headerFields(const TSIDroute& r)
{
    return {"SID", r.Runway, r.Name};
}
Fields headerFields(const TSTARroute& r)
{
    return {"STAR", r.Name};
}
Fields headerFields(const TAPPR& r)
{
    return {"APPR", r.Name, r.Runway, r.Kind, r.Course, r.Frequency};
}
Fields transitionFields(const Ttrans& t)
{
    return {"TRANS", t.Name};
}

// The record read from a file whose writer's text is still the one it had
// then: nobody edited it.
bool unedited(const SourceLines& source, const Fields& fields)
{
    return !source.line.empty() && joined(fields) == source.readAs;
}

// The line end of the first line in `bytes` that has one.
std::optional<std::string_view> lineEndIn(std::string_view bytes)
{
    const std::size_t n = bytes.find('\n');
    if (n == std::string_view::npos) return std::nullopt;
    return n > 0 && bytes[n - 1] == '\r' ? "\r\n" : "\n";
}

std::optional<std::string_view> lineEndIn(const SourceLines& s)
{
    for (std::string_view bytes :
         {std::string_view(s.before), std::string_view(s.line), std::string_view(s.after)})
        if (auto end = lineEndIn(bytes)) return end;
    return std::nullopt;
}

// The line end the file already uses: that of the first line read with one;
// CR LF for a file made here.
template <typename Route>
std::string_view lineEndOf(const std::vector<Route>& routes,
                           const std::vector<Ttrans>& (*transitions)(const Route&),
                           const FileLines& file)
{
    std::optional<std::string_view> end = lineEndIn(file.head);
    const auto look = [&end](const SourceLines& s) {
        if (!end) end = lineEndIn(s);
    };
    const auto lookAt = [&look](const std::vector<TSIDPoints>& points) {
        for (const TSIDPoints& p : points) {
            look(p.Source);
            look(p.HoldSource);
        }
    };
    for (const Route& r : routes) {
        look(r.Source);
        lookAt(r.Points);
        for (const Ttrans& t : transitions(r)) {
            look(t.Source);
            lookAt(t.Points);
        }
    }
    if (!end) end = lineEndIn(file.tail);
    return end.value_or("\r\n");
}

// Builds the bytes of one file; the first text or line it cannot carry is
// kept as the refusal, and the rest is still built but not used.
class FileBuilder
{
public:
    explicit FileBuilder(std::string_view lineEnd) : lineEnd_(lineEnd) {}

    // A record's line: its bytes as read while the writer's text of the
    // record is still the one read, else its fields (none: no line). The
    // lines read before it go first either way. False when no line is
    // written.
    bool record(const SourceLines& source, const Fields& fields)
    {
        append(source.before);
        if (unedited(source, fields)) {
            append(source.line);
            return true;
        }
        if (fields.empty()) return false;
        line(fields);
        return true;
    }
    void raw(std::string_view bytes) { append(bytes); }
    // A line of the writer's own, its fields each followed by "|".
    void line(const Fields& fields)
    {
        for (const std::string& f : fields)
            if (f.find_first_of("|\r\n") != std::string::npos)
                refuse("\"" + quotedLine(f) +
                       "\" holds \"|\" or a line break, which a procedure file cannot carry");
        const std::string text = joined(fields);
        if (auto why = lineLengthRefusal(text)) refuse(std::move(*why));
        append(text + std::string(lineEnd_));
    }
    // Refuses the whole text for `why`, when there is one.
    void refuseIf(const std::optional<std::string>& why)
    {
        if (why) refuse(*why);
    }
    void emptyLine() { append(lineEnd_); }
    // Takes the line end off the last line: the one the writer gave a line
    // it added, or a line that was last before it or before a deletion. An
    // empty last line keeps it, as it would go with its end.
    void unendLastLine()
    {
        std::string& b = text_.bytes;
        const std::size_t end = b.ends_with(lineEnd_) ? lineEnd_.size() : b.ends_with('\n') ? 1 : 0;
        if (end > 0 && b.size() > end && b[b.size() - end - 1] != '\n') b.resize(b.size() - end);
    }
    FileText finish() { return std::move(text_); }

private:
    // A last line read without its line end gets one when more follows.
    void append(std::string_view bytes)
    {
        if (bytes.empty()) return;
        if (!text_.bytes.empty() && text_.bytes.back() != '\n') text_.bytes += lineEnd_;
        text_.bytes += bytes;
    }
    void refuse(std::string why)
    {
        if (text_.ok()) text_.refusal = std::move(why);
    }

    std::string_view lineEnd_;
    FileText text_;
};

// The point's line and its hold line; no hold line when the point has none.
void writePoint(FileBuilder& out, const TSIDPoints& p, bool runwayKind)
{
    const Fields fields = pointFields(p, runwayKind);
    // Without a point line its hold line would attach to the point before.
    if (!out.record(p.Source, fields)) return;
    // Readers would take the line for a comment or a header and lose the point.
    if (!unedited(p.Source, fields)) {
        if (auto why = pointNameRefusal(p.Name)) {
            if (why->ends_with('.')) why->pop_back();
            out.refuseIf(why);
        }
    }
    const auto lost = [](std::optional<std::string> why) {
        if (why) *why += ", which the change would lose";
        return why;
    };
    out.refuseIf(lost(unshownLoss(p, joined(fields), false)));
    const Fields hold = holdFields(p);
    out.record(p.HoldSource, hold);
    out.refuseIf(lost(unshownLoss(p, joined(hold), true)));
}

void writeBlocks(FileBuilder& out, const std::vector<TSIDPoints>& points,
                 const std::vector<Ttrans>& transitions, bool runwayKind)
{
    for (const TSIDPoints& p : points)
        writePoint(out, p, runwayKind);
    for (const Ttrans& t : transitions) {
        out.record(t.Source, transitionFields(t));
        for (const TSIDPoints& p : t.Points)
            writePoint(out, p, false);
    }
}

template <typename Route>
FileText fileText(const std::vector<Route>& routes,
                  const std::vector<Ttrans>& (*transitions)(const Route&), bool runwayKind,
                  const FileLines& file)
{
    FileBuilder out(lineEndOf(routes, transitions, file));
    out.raw(file.head);
    for (const Route& r : routes) {
        // A procedure made here gets the empty line every header has before it.
        if (r.Source.line.empty()) out.emptyLine();
        out.record(r.Source, headerFields(r));
        writeBlocks(out, r.Points, transitions(r), runwayKind);
        out.raw(r.Source.after);
    }
    out.raw(file.tail);
    if (file.lastLineUnended) out.unendLastLine();
    return out.finish();
}

const std::vector<Ttrans>& transOf(const TSIDroute& r)
{
    return r.Trans;
}
const std::vector<Ttrans>& transOf(const TSTARroute& r)
{
    return r.Trans;
}
const std::vector<Ttrans>& viasOf(const TAPPR& r)
{
    return r.Vias;
}

} // namespace

std::optional<std::string> lineLengthRefusal(std::string_view line)
{
    if (!navdata::exceedsLineWindow(line)) return std::nullopt;
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos || bar > LineWindow)
        return "the name \"" + quotedLine(line.substr(0, 20)) + "...\" of " +
               std::to_string(std::min(bar, line.size())) +
               " characters is longer than a procedure file line may hold before its first \"|\" "
               "(" +
               std::to_string(LineWindow) + " characters)";
    return "the line \"" + quotedLine(line) + "\" is longer than a procedure file line may be (" +
           std::to_string(LineWindow) + " characters after its first \"|\")";
}

namespace {

// The field after the first "|": the kind word of a point line.
std::string_view kindField(std::string_view line)
{
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return {};
    line.remove_prefix(bar + 1);
    return line.substr(0, line.find('|'));
}

} // namespace

std::optional<std::string> unshownLoss(const TSIDPoints& p, std::string_view line, bool hold)
{
    const SourceLines& s = hold ? p.HoldSource : p.Source;
    if (s.line.empty() || line.empty() || line == s.readAs) return std::nullopt;
    const std::string_view read(s.line);
    const std::string whose = std::string(hold ? "the hold line of " : "the line of ") +
                              quotedLine(read.substr(0, read.find('|')));
    if (!s.unread.empty())
        return whose + " holds '" + quotedLine(s.unread) + "' after the fields the editor reads";
    // Another kind takes its numbers from other boxes: none is kept unseen.
    if (kindField(line) != kindField(s.readAs)) return std::nullopt;
    // A number left in its box comes back as the box showed it.
    for (const UnshownNumber& n : s.numbers)
        if (decimal(p.*n.field) == decimal(n.value))
            return whose + " holds the " + n.name + " '" + quotedLine(n.text) +
                   "', of more digits than the editor keeps (" + decimal(n.value) + ")";
    return std::nullopt;
}

FileText sidFileText(const std::vector<TSIDroute>& SidRoutes)
{
    return fileText(SidRoutes, transOf, false, {});
}

FileText starFileText(const std::vector<TSTARroute>& StarRoutes)
{
    return fileText(StarRoutes, transOf, false, {});
}

FileText apprFileText(const std::vector<TAPPR>& ApprRoutes)
{
    return fileText(ApprRoutes, viasOf, true, {});
}

FileText procedureFileText(const std::vector<TSIDroute>& SidRoutes, const FileLines& file)
{
    return fileText(SidRoutes, transOf, false, file);
}

FileText procedureFileText(const std::vector<TSTARroute>& StarRoutes, const FileLines& file)
{
    return fileText(StarRoutes, transOf, false, file);
}

FileText procedureFileText(const std::vector<TAPPR>& ApprRoutes, const FileLines& file)
{
    return fileText(ApprRoutes, viasOf, true, file);
}

std::string pointLineText(const TSIDPoints& p, bool runwayKind)
{
    return joined(pointFields(p, runwayKind));
}
std::string holdLineText(const TSIDPoints& p)
{
    return joined(holdFields(p));
}
std::string headerLineText(const TSIDroute& r)
{
    return joined(headerFields(r));
}
std::string headerLineText(const TSTARroute& r)
{
    return joined(headerFields(r));
}
std::string headerLineText(const TAPPR& r)
{
    return joined(headerFields(r));
}
std::string transitionLineText(const Ttrans& t)
{
    return joined(transitionFields(t));
}

SaveResult saveFileText(const std::filesystem::path& folder, const std::string& icao,
                        ProcedureKind kind, const FileText& text)
{
    const std::string name = icao + std::string(fileSuffix(kind));
    auto refuse = [&](std::string why) {
        qCWarning(proceduresLog, "%s not saved: %s", text::logText(name).c_str(),
                  text::logText(why).c_str());
        return SaveResult{false, std::move(why)};
    };
    if (!isPlainIcao(icao)) return refuse("no airport with a usable code is selected");
    if (!text.ok()) return refuse(name + " was not saved: " + text.refusal + ".");

    const std::filesystem::path file = text::resolveFileNoCase(folder, name);
    std::string error;
    if (!text::saveFile(file, std::string_view(text.bytes.data(), text.bytes.size()), &error))
        return refuse(name + " could not be written: " + text::pathText(error) + ".");
    return SaveResult{true, {}};
}

} // namespace procedures
