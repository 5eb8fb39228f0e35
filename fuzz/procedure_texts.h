#pragma once
// The procedure editor's side of a fuzz input: the input's lines read as the
// SID, STAR and approach files of LFPG of the sample navigation files (each
// reader takes the lines of its own kind), and the files written from them.

#include "fuzz/input.h"
#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/reader.h"
#include "tools/procedures/model/writer.h"

#include <optional>
#include <string>
#include <vector>

namespace fuzz {

inline const procedures::Tapt& sampleAirport()
{
    static const procedures::Tapt airport = [] {
        procedures::AirportFiles files(A320_SOURCE_DIR "/data/sample/navdata");
        return *files.findAirport("LFPG");
    }();
    return airport;
}

// Lines as a file reader gives them: cut at LF, a CR before it dropped. A
// last LF ends its line; no empty line follows it.
inline std::vector<std::string> linesOf(std::string_view text)
{
    if (text.ends_with('\n')) text.remove_suffix(1);
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    for (std::string_view line : pieces(text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// Reads the lines with `parse` into a list; when they read without a failure
// and the list can be written, the written bytes.
template <typename Route, typename Parse, typename Write>
std::optional<std::string> readAndWrite(const std::vector<std::string>& lines, Parse parse,
                                        Write write, std::vector<Route>& routes)
{
    if (parse(lines, sampleAirport(), routes)) return std::nullopt;
    const procedures::FileText text = write(routes);
    if (!text.ok()) return std::nullopt;
    return text.bytes;
}

} // namespace fuzz
