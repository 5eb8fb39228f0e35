#include "tools/procedures/model/writer.h"

#include "platform/text/files.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/log.h"
#include "tools/procedures/model/naming_checks.h"

#include <optional>
#include <string_view>

namespace procedures {

namespace {

std::string decimal(long double v)
{
    return text::formatFloat(v, '.');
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

// Builds the lines of one file; the first text or line it cannot carry is
// kept as the refusal, and the rest is still built but not used.
class FileBuilder
{
public:
    // Starts a line with its fields, each followed by "|".
    FileBuilder& line(std::initializer_list<std::string_view> fields)
    {
        finishLine();
        open_ = true;
        return add(fields);
    }
    FileBuilder& add(std::initializer_list<std::string_view> fields)
    {
        for (std::string_view f : fields) {
            if (f.find_first_of("|\r\n") != std::string_view::npos)
                refuse("\"" + std::string(f) +
                       "\" holds \"|\" or a line break, which a procedure file cannot carry");
            line_ += f;
            line_ += '|';
        }
        return *this;
    }
    // Refuses the whole text for `why`, when there is one.
    void refuseIf(const std::optional<std::string>& why)
    {
        if (why) refuse(*why);
    }
    void emptyLine()
    {
        finishLine();
        text_.bytes += "\r\n";
    }
    FileText finish()
    {
        finishLine();
        if (!text_.ok()) text_.bytes.clear();
        return std::move(text_);
    }

private:
    void refuse(std::string why)
    {
        if (text_.ok()) text_.refusal = std::move(why);
    }
    void finishLine()
    {
        if (!open_) return;
        const std::size_t bar = line_.find('|');
        if (line_.size() - (bar + 1) > LineWindow)
            refuse("the line \"" + line_ + "\" is longer than a procedure file line may be (" +
                   std::to_string(LineWindow) + " characters after its first \"|\")");
        text_.bytes += line_;
        text_.bytes += "\r\n";
        line_.clear();
        open_ = false;
    }

    FileText text_;
    std::string line_;
    bool open_ = false;
};

void addConstraints(FileBuilder& out, const TSIDPoints& p)
{
    const bool speed = p.SpdMin || p.SpdMax || p.SpdExact;
    const bool altitude = p.AltMin || p.AltMax || p.AltExact;
    if (!speed && !altitude) return;
    out.add({"CSTR"});
    if (speed) out.add({"SPD", integer(p.Speed), typeWord(p.SpdMin, p.SpdMax, p.SpdExact)});
    if (altitude) out.add({"ALT", integer(p.Altitude), typeWord(p.AltMin, p.AltMax, p.AltExact)});
}

// The point's line and its hold line; nothing for a point of no kind.
void writePoint(FileBuilder& out, const TSIDPoints& p, bool runwayKind)
{
    const char* overfly = p.Overfly ? "1" : "0";
    if (p.KindLatLon) {
        out.line({p.Name, "OVFY", overfly, decimal(p.Lat), decimal(p.Lon)});
        addConstraints(out, p);
    } else if (runwayKind && p.KindRwy) {
        out.line({p.Name, "RWY", "OVFY", overfly, decimal(p.Lat), decimal(p.Lon)});
    } else if (p.KindRwyHdg) {
        out.line({p.Name, "RWYHDG", integer(p.Altitude), "OVFY", overfly});
        if (p.SpdMin || p.SpdMax || p.SpdExact)
            out.add({"CSTR", "SPD", integer(p.Speed), typeWord(p.SpdMin, p.SpdMax, p.SpdExact)});
    } else if (p.KindRdlDme) {
        out.line({p.Name, "RDLDME", whole(p.Radial), decimal(p.Distance), decimal(p.Lat),
                  decimal(p.Lon), "OVFY", overfly});
        addConstraints(out, p);
    } else if (p.KindIntcpt) {
        out.line({p.Name, "INTCPT", whole(p.Radial), whole(p.CourseBefore), decimal(p.Lat),
                  decimal(p.Lon), "OVFY", overfly});
        addConstraints(out, p);
    } else if (p.KindDmeIntcpt) {
        out.line({p.Name, "DMEINTCPT", decimal(p.Distance), whole(p.CourseBefore), decimal(p.Lat),
                  decimal(p.Lon), "OVFY", overfly});
        addConstraints(out, p);
    } else {
        return; // its hold line would attach to the point before
    }
    // Readers would take the line for a comment or a header and lose the point.
    if (auto why = pointNameRefusal(p.Name)) {
        if (why->ends_with('.')) why->pop_back();
        out.refuseIf(why);
    }
    if (p.HasHold)
        out.line({p.Name, "HOLD", p.HoldTurn, whole(p.HoldInbound), p.HoldByDistance ? "D" : "T",
                  decimal(p.HoldLeg)});
}

void writeBlocks(FileBuilder& out, const std::vector<TSIDPoints>& points,
                 const std::vector<Ttrans>& transitions, bool runwayKind)
{
    for (const TSIDPoints& p : points)
        writePoint(out, p, runwayKind);
    for (const Ttrans& t : transitions) {
        out.line({"TRANS", t.Name});
        for (const TSIDPoints& p : t.Points)
            writePoint(out, p, false);
    }
}

} // namespace

FileText sidFileText(const std::vector<TSIDroute>& SidRoutes)
{
    FileBuilder out;
    for (const TSIDroute& r : SidRoutes) {
        out.emptyLine();
        out.line({"SID", r.Runway, r.Name});
        writeBlocks(out, r.Points, r.Trans, false);
    }
    return out.finish();
}

FileText starFileText(const std::vector<TSTARroute>& StarRoutes)
{
    FileBuilder out;
    for (const TSTARroute& r : StarRoutes) {
        out.emptyLine();
        out.line({"STAR", r.Name});
        writeBlocks(out, r.Points, r.Trans, false);
    }
    return out.finish();
}

FileText apprFileText(const std::vector<TAPPR>& ApprRoutes)
{
    FileBuilder out;
    for (const TAPPR& r : ApprRoutes) {
        out.emptyLine();
        out.line({"APPR", r.Name, r.Runway, r.Kind, r.Course, r.Frequency});
        writeBlocks(out, r.Points, r.Vias, true);
    }
    return out.finish();
}

SaveResult saveFileText(const std::filesystem::path& folder, const std::string& icao,
                        ProcedureKind kind, const FileText& text)
{
    const std::string name = icao + std::string(fileSuffix(kind));
    auto refuse = [&](std::string why) {
        qCWarning(proceduresLog, "%s not saved: %s", name.c_str(), why.c_str());
        return SaveResult{false, std::move(why)};
    };
    if (!isPlainIcao(icao)) return refuse("no airport with a usable code is selected");
    if (!text.ok()) return refuse(name + " was not saved: " + text.refusal + ".");

    const std::filesystem::path file = text::resolveFileNoCase(folder, name);
    std::string error;
    if (!text::saveFile(file, std::string_view(text.bytes.data(), text.bytes.size()), &error))
        return refuse(name + " could not be written: " + error);
    return SaveResult{true, {}};
}

} // namespace procedures
