#include "tools/procedures/model/airport_procedures.h"

#include "tools/procedures/model/log.h"

namespace procedures {

namespace {

std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

// The lines a save would have changed, from the file as it was read to the
// text it would have written: the span between their common first and last
// lines, "- " before a line taken out, "+ " before a line put in.
std::string changedLines(std::string_view before, std::string_view after)
{
    const std::vector<std::string_view> a = linesOf(before), b = linesOf(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    if (head == a.size() && head == b.size()) return {};
    std::string out = "at line " + std::to_string(head + 1) + ":";
    for (std::size_t i = head; i < a.size() - tail; ++i)
        out += "\n- " + std::string(a[i]);
    for (std::size_t i = head; i < b.size() - tail; ++i)
        out += "\n+ " + std::string(b[i]);
    return out;
}

} // namespace

const std::optional<ReadFailure>& AirportProcedures::read(ProcedureKind kind, const Tapt& airport)
{
    FileState& s = state(kind);
    s.content = readProcedureFile(folder_, airport, kind);
    switch (kind) {
    case ProcedureKind::Sid:
        s.failure = parseSidFile(s.content, airport, SidRoutes);
        break;
    case ProcedureKind::Star:
        s.failure = parseStarFile(s.content, airport, StarRoutes);
        break;
    case ProcedureKind::Appr:
        s.failure = parseApprFile(s.content, airport, ApprRoutes);
        break;
    }
    s.read = true;
    s.icao = airport.Icao;
    return s.failure;
}

const std::optional<ReadFailure>& AirportProcedures::readFailure(ProcedureKind kind) const
{
    return state(kind).failure;
}

SaveResult AirportProcedures::save(ProcedureKind kind, const Tapt& airport)
{
    FileState& s = state(kind);
    const std::string name = airport.Icao + std::string(fileSuffix(kind));
    auto refuse = [&](std::string why) {
        qCWarning(proceduresLog, "%s not saved: %s", name.c_str(), why.c_str());
        return SaveResult{false, std::move(why)};
    };
    if (!s.read || s.icao != airport.Icao)
        return refuse("the " + std::string(kindWord(kind)) + " list was not read from " + name +
                      "; nothing was saved.");
    if (s.failure) {
        const ReadFailure& f = *s.failure;
        const std::string where =
            f.lineNumber ? " at line " + std::to_string(f.lineNumber) : std::string();
        return refuse(name + " could not be read to its end" + where + " (" + f.message +
                      "); it is not saved over until it reads without error.");
    }
    FileText text;
    switch (kind) {
    case ProcedureKind::Sid:
        text = sidFileText(SidRoutes);
        break;
    case ProcedureKind::Star:
        text = starFileText(StarRoutes);
        break;
    case ProcedureKind::Appr:
        text = apprFileText(ApprRoutes);
        break;
    }
    if (!text.ok()) return saveFileText(folder_, airport.Icao, kind, text);

    // One read of a small file per save: the file as it is now, against the
    // file as this editor last read or wrote it.
    if (!readProcedureFile(folder_, airport, kind).sameFile(s.content)) {
        const std::string change = changedLines(s.content.bytes, text.bytes);
        SaveResult r =
            refuse(name +
                   " was not saved: it changed on disk since it was read, and is read again as "
                   "it is now. " +
                   (change.empty() ? std::string("You had changed nothing in it.")
                                   : "Your change, to make again if you still want it, " + change));
        r.changedOnDisk = true;
        return r;
    }
    SaveResult r = saveFileText(folder_, airport.Icao, kind, text);
    if (r.saved) {
        s.content.state = FileContent::Read;
        s.content.bytes = std::move(text.bytes);
    }
    return r;
}

} // namespace procedures
