#include "tools/procedures/model/airport_procedures.h"

#include "common/navdata/procedure_fields.h"
#include "platform/text/latin1.h"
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
// lines, "- " before a line taken out, "+ " before a line put in, each cut as
// a message quotes a line.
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
    // A message box holds a few screens of lines at most.
    constexpr std::size_t MaxLines = 40;
    std::size_t shown = 0;
    const auto add = [&](const char* sign, std::string_view line) {
        if (shown++ < MaxLines) out += sign + quotedLine(line);
    };
    for (std::size_t i = head; i < a.size() - tail; ++i)
        add("\n- ", a[i]);
    for (std::size_t i = head; i < b.size() - tail; ++i)
        add("\n+ ", b[i]);
    if (shown > MaxLines) out += "\n(and " + std::to_string(shown - MaxLines) + " lines more)";
    return out;
}

// The sentence a refused save ends with: the user's change, from the text of
// `before` to the text that was not written, for the user to make again; the
// tab shows the file as it is.
std::string yourChange(std::string_view before, std::string_view after)
{
    const std::string change = changedLines(before, after);
    return change.empty() ? std::string(" You had changed nothing in it.")
                          : " Your change, to make again if you still want it, " + change;
}

} // namespace

const std::optional<ReadFailure>& AirportProcedures::read(ProcedureKind kind, const Tapt& airport)
{
    FileState& s = state(kind);
    FileContent content = readProcedureFile(folder_, airport, kind);
    const bool sameFile = s.read && s.icao == airport.Icao && content.sameFile(s.content);
    std::optional<ReadFailure> failure = parse(kind, content, airport);
    s.failureRepeated = failure && sameFile && failure == s.failure;
    s.content = std::move(content);
    s.failure = std::move(failure);
    s.read = true;
    s.icao = airport.Icao;
    return s.failure;
}

std::optional<ReadFailure> AirportProcedures::parse(ProcedureKind kind, const FileContent& content,
                                                    const Tapt& airport)
{
    FileLines* lines = &state(kind).lines;
    switch (kind) {
    case ProcedureKind::Sid:
        return parseSidFile(content, airport, SidRoutes, lines);
    case ProcedureKind::Star:
        return parseStarFile(content, airport, StarRoutes, lines);
    case ProcedureKind::Appr:
        return parseApprFile(content, airport, ApprRoutes, lines);
    }
    return std::nullopt;
}

const std::optional<ReadFailure>& AirportProcedures::readFailure(ProcedureKind kind) const
{
    return state(kind).failure;
}

bool AirportProcedures::failureRepeated(ProcedureKind kind) const
{
    return state(kind).failureRepeated;
}

FileText AirportProcedures::fileText(ProcedureKind kind) const
{
    const FileLines& lines = state(kind).lines;
    switch (kind) {
    case ProcedureKind::Sid:
        return procedureFileText(SidRoutes, lines);
    case ProcedureKind::Star:
        return procedureFileText(StarRoutes, lines);
    case ProcedureKind::Appr:
        return procedureFileText(ApprRoutes, lines);
    }
    return {};
}

SaveResult AirportProcedures::save(ProcedureKind kind, const Tapt& airport)
{
    FileState& s = state(kind);
    const std::string name = airport.Icao + std::string(fileSuffix(kind));
    auto refuse = [&](std::string why) {
        qCWarning(proceduresLog, "%s not saved: %s", text::logText(name).c_str(),
                  text::logText(why).c_str());
        return SaveResult{false, std::move(why)};
    };
    if (!s.read || s.icao != airport.Icao)
        return refuse("the " + std::string(kindWord(kind)) + " list was not read from " + name +
                      "; nothing was saved.");
    FileText text = fileText(kind);
    if (s.failure) {
        // The list holds what was read of the file, before its bad line or
        // without the lines left out: the change is told against the text of
        // that much of the file.
        AirportProcedures asRead(folder_);
        asRead.parse(kind, s.content, airport);
        const FileText read = asRead.fileText(kind);
        const ReadFailure& f = *s.failure;
        const std::string line = std::to_string(f.lineNumber);
        const std::string how = f.readOn ? " was not read whole (line " + line + ": "
                                : f.lineNumber
                                    ? " could not be read to its end at line " + line + " ("
                                    : std::string(" could not be read to its end (");
        return refuse(name + how + f.message +
                      "); it is not saved over until it reads without error." +
                      yourChange(read.bytes, text.bytes));
    }
    if (!text.ok()) {
        SaveResult r = saveFileText(folder_, airport.Icao, kind, text);
        r.message += yourChange(s.content.bytes, text.bytes);
        return r;
    }

    // One read of a small file per save: the file as it is now, against the
    // file as this editor last read or wrote it.
    if (!readProcedureFile(folder_, airport, kind).sameFile(s.content)) {
        SaveResult r =
            refuse(name +
                   " was not saved: it changed on disk since it was read, and is read again as "
                   "it is now." +
                   yourChange(s.content.bytes, text.bytes));
        r.changedOnDisk = true;
        return r;
    }
    SaveResult r = saveFileText(folder_, airport.Icao, kind, text);
    if (r.saved) {
        s.content.state = FileContent::Read;
        s.content.bytes = std::move(text.bytes);
    } else {
        r.message += yourChange(s.content.bytes, text.bytes);
    }
    return r;
}

} // namespace procedures
