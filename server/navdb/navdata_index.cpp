/*
 * Turns fixed-column lines of the navaid and fix files into records and answers ident queries on
 * them. The constructor hands each IndexedFile its key, decode and position functions; a query
 * then checks the ident's length and asks the index for the lines with an equal key. Background
 * indexing and newPass are passed on to both files.
 */
#include "server/navdb/navdata_index.h"

#include "common/navdata/columns.h"
#include "common/navdata/positions.h"

#include <optional>
#include <string>

namespace navdb {

using navdata::columns;
using navdata::coordinateAt;
using navdata::numberAt;

namespace {

std::string identOfNavaid(std::string_view line)
{
    // Cuts the blank padding off: "ABC " becomes "ABC", while a four-character ident is taken
    // whole because find returns npos.
    std::string_view field = columns(line, 25, 28);
    return std::string(field.substr(0, field.find(' ')));
}

// The frequency's columns depend on the line's length (without its CR).
long double navaidFrequency(std::string_view line)
{
    // Whole part and hundredths sit in separate columns: "113" and "25" give 113 + 25 / 100 =
    // 113.25.
    if (line.size() == 61) return numberAt(line, 55, 57) + numberAt(line, 59, 60) / 100;
    return numberAt(line, 55, 58) + numberAt(line, 60, 61) / 100;
}

} // namespace

model::TNAVAID decodeNavaid(std::string_view line)
{
    model::TNAVAID n;
    n.name = std::string(columns(line, 1, 24));
    n.ident = identOfNavaid(line);
    n.type = std::string(columns(line, 30, 33));
    n.lat = coordinateAt(line, 34, 36, 38, 43);
    n.lon = coordinateAt(line, 44, 47, 49, 54);
    n.frequency = navaidFrequency(line);
    return n;
}

model::TNAVAID decodeFix(std::string_view line)
{
    model::TNAVAID n;
    n.ident = n.name = std::string(columns(line, 1, 5));
    n.type = "FIX";
    n.lat = coordinateAt(line, 30, 32, 34, 39);
    n.lon = coordinateAt(line, 40, 43, 45, 50);
    return n;
}

NavdataIndex::NavdataIndex(std::filesystem::path navdataFolder)
    : navaids_(navdataFolder, NavaidFileName, navdata::navaidKey, decodeNavaid,
               navdata::navaidPosition),
      fixes_(navdataFolder, FixFileName, navdata::fixKey, decodeFix, navdata::fixPosition)
{
}

std::vector<navdata::KeyedLines::Match> NavdataIndex::navaidMatches(std::string_view ident)
{
    const navdata::KeyedLines& lines = navaids_.index();
    if (ident.size() < 2 || ident.size() > 4) return {};
    // The length test above must come first: resize would cut a longer ident to four characters
    // and so match a different navaid.
    std::string padded(ident);
    padded.resize(4, ' ');
    return lines.matchesWithKey(padded);
}

std::vector<navdata::KeyedLines::Match> NavdataIndex::fixMatches(std::string_view ident)
{
    const navdata::KeyedLines& lines = fixes_.index();
    if (ident.empty() || ident.size() > 5) return {};
    return lines.matchesWithKey(ident);
}

void NavdataIndex::indexInBackground(work::Workers& workers)
{
    navaids_.indexInBackground(workers);
    fixes_.indexInBackground(workers);
}

void NavdataIndex::newPass()
{
    navaids_.newPass();
    fixes_.newPass();
}

} // namespace navdb
