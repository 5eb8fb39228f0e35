#pragma once
// What the three procedure files of an airport have in common: their names,
// and the field tokeniser every reader of them uses.

#include "common/navdata/procedure_fields.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace procedures {

enum class ProcedureKind { Sid, Star, Appr };

// ".SID.txt", ".STAR.txt", ".APPR.txt": the spelling written for a new file.
std::string_view fileSuffix(ProcedureKind kind);
// "SID", "STAR", "APPR".
std::string_view kindWord(ProcedureKind kind);

// An ICAO code that may become part of a file name: letters and digits only.
bool isPlainIcao(std::string_view icao);

// The airport's file of that kind in `folder`, matched without regard to
// case; nullopt when there is none or the code is not plain.
std::optional<std::filesystem::path> findProcedureFile(const std::filesystem::path& folder,
                                                       std::string_view icao, ProcedureKind kind);

// Every reader sees a line as its first field, one "|" and the next
// `LineWindow` characters: each drop keeps only that many of what follows.
inline constexpr std::size_t LineWindow = navdata::ProcedureLineWindow;

// A line of which a reader would not see the end: more than LineWindow
// characters after its first "|". The first field is taken whole.
bool longerThanRead(std::string_view line);

// A line (or a field) of a procedure file as a message or a log line quotes
// it: whole up to the longest line every reader sees whole (LineWindow
// characters either side of its first "|"), else cut there with its length;
// control characters as \xNN.
std::string quotedLine(std::string_view line);

// A name as the editor shows it (a row of a point table, a label of the
// preview, the point dialog's name box): whole up to LineWindow characters,
// else cut there with its length. Every reader takes a point's name whole, and
// one of a megabyte would hold the window up at every showing.
std::string shownName(std::string_view name);

// A line consumed from the left. take() is the text before the first "|" of
// the remainder, empty when it holds none (so a last field without its
// closing "|" reads empty); drop() moves past that "|" and cuts the rest to
// LineWindow characters, or only cuts when there is no "|".
class LineFields
{
public:
    explicit LineFields(std::string_view line) : line_(line), rest_(line) {}

    std::string_view take() const;
    void drop();
    std::string_view next()
    {
        const std::string_view f = take();
        drop();
        return f;
    }
    // take(), counted as read without moving past it.
    std::string_view use();
    // The line after the last field read (by next(), use(), or a drop() past
    // its "|"): text a reader passed over or never saw, the part past the
    // LineWindow included. A field only looked at by take() is not read.
    std::string_view unread() const { return line_.substr(readTo_); }

private:
    // Counts the field take() gives, and its "|", as read.
    void markRead();

    std::string_view line_;
    std::string_view rest_;
    std::size_t readTo_ = 0;
};

inline bool startsWith(std::string_view line, std::string_view head)
{
    return line.substr(0, head.size()) == head;
}

} // namespace procedures
