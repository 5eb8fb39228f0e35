#pragma once
// Where the navigation files put a line's position, one reading per file for
// every program that reads them. Columns are 1-based bytes; a line too short
// for the columns read, or a column that does not convert, throws
// text::ConversionError. Degrees, north and east positive.

#include "common/navdata/columns.h"
#include "common/navdata/keyed_lines.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace navdata {

// A ";" line of any of the files.
bool isComment(std::string_view line);

// The keys the programs index the files by: none for a comment (";") line.
// wpNavAID.txt: the ident's four columns 25-28, none for a line shorter.
std::optional<std::string_view> navaidKey(std::string_view line);
// wpNavFIX.txt: columns 1-5, clipped to the line.
std::optional<std::string_view> fixKey(std::string_view line);
// airports.dat: the ICAO code in columns 1-4, clipped to the line.
std::optional<std::string_view> airportKey(std::string_view line);

// airports.dat: the latitude is the signed decimal in columns 5-14, the
// longitude the signed decimal in columns 15-25, either separator ("ABCD
// -5.123456-122.461389" is -5.123456, -122.461389).
KeyedLines::Place airportPosition(std::string_view line);

// wpNavAID.txt: whole degrees in 34-36 and millionths in 38-43, whole degrees
// in 44-47 and millionths in 49-54.
KeyedLines::Place navaidPosition(std::string_view line);
// wpNavFIX.txt: the same in 30-32 / 34-39 and 40-43 / 45-50.
KeyedLines::Place fixPosition(std::string_view line);

} // namespace navdata
