/*
 * Locates the header and tile files of the terrain database and loads them into memory. A tile
 * address first selects a band folder, then a file inside it; the header found there gives the
 * grid size that the tile file must match, so it has to be read before the tile. Failures come
 * back as an empty optional or a result code, and a failed load leaves the caller's grid as it
 * was.
 */
#include "common/terrain/database_files.h"

#include "platform/text/files.h"
#include "platform/text/numbers.h"

#include <array>
#include <fstream>
#include <system_error>

namespace terrain {

namespace fs = std::filesystem;

// There is no separator, so names stay distinct only while both numbers have one digit.
std::string tileFolderName(int i, int j)
{
    return std::to_string(i) + std::to_string(j);
}

std::string tileFileName(int k, int l)
{
    return std::to_string(k) + "." + std::to_string(l) + ".TQD";
}

namespace {

std::optional<fs::path> findBandFolder(const fs::path& programFolder, const TileAddress& at)
{
    const auto database = text::findFileNoCase(programFolder, DatabaseFolderName);
    if (!database) return std::nullopt;
    return text::findFileNoCase(*database, tileFolderName(at.i, at.j));
}

std::optional<std::int32_t> dimension(std::ifstream& in)
{
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The file is opened in binary mode, so a CRLF line end leaves its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto value = text::tryParseInt(line);
    if (!value || *value < 1 || *value > MaxTileDimension) return std::nullopt;
    return value;
}

} // namespace

std::optional<fs::path> findTileFile(const fs::path& programFolder, const TileAddress& at)
{
    const auto band = findBandFolder(programFolder, at);
    if (!band) return std::nullopt;
    return text::findFileNoCase(*band, tileFileName(at.k, at.l));
}

std::optional<fs::path> findHeaderFile(const fs::path& programFolder, const TileAddress& at)
{
    const auto band = findBandFolder(programFolder, at);
    if (!band) return std::nullopt;
    return text::findFileNoCase(*band, HeaderFileName);
}

std::optional<TileHeader> readTileHeader(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Each call consumes one line, so the columns must be read before the rows.
    const auto columns = dimension(in);
    if (!columns) return std::nullopt;
    const auto rows = dimension(in);
    if (!rows) return std::nullopt;
    return TileHeader{*columns, *rows};
}

TileFileResult readTileFile(const fs::path& file, const TileHeader& header, TTileData& grid)
{
    const auto fits = [](std::int32_t n) { return n >= 1 && n <= MaxTileDimension; };
    if (!fits(header.rows) || !fits(header.columns) ||
        std::int64_t(header.rows) * header.columns > MaxTileValues)
        return TileFileResult::BadHeader;
    const auto rows = std::size_t(header.rows), columns = std::size_t(header.columns);
    const std::size_t capacity = rows * columns;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return TileFileResult::ReadError;
    // Checked again while reading: the file may change in between.
    if (size / 2 > capacity) return TileFileResult::TooManyValues;
    if (size / 2 < capacity) return TileFileResult::TooFewValues;

    std::ifstream in(file, std::ios::binary);
    if (!in) return TileFileResult::ReadError;
    TTileData fresh(rows, std::vector<std::int16_t>(columns, 0));
    std::size_t row = 0, column = 0;
    std::array<char, 65536> buffer;
    int carried = -1; // the low byte of a value cut by a read boundary
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last, short read sets the fail state yet still delivers bytes, so they are used
        // before the loop tests the stream again.
        const auto got = std::size_t(in.gcount());
        for (std::size_t b = 0; b < got; ++b) {
            const auto byte = static_cast<unsigned char>(buffer[b]);
            if (carried < 0) {
                carried = byte;
                continue;
            }
            // Tested only once a second byte has arrived, so a single odd byte after a full grid
            // is let through.
            if (row == rows) return TileFileResult::TooManyValues;
            const auto value = static_cast<std::uint16_t>(carried | (byte << 8));
            // Bytes FE FF combine to 0xFFFE, which is stored as -2.
            fresh[row][column] = static_cast<std::int16_t>(value);
            carried = -1;
            if (++column == columns) {
                column = 0;
                ++row;
            }
        }
    }
    // Reaching the end of the file also ends the loop; bad() singles out a real read failure.
    if (in.bad()) return TileFileResult::ReadError;
    if (row < rows) return TileFileResult::TooFewValues;
    grid = std::move(fresh);
    return TileFileResult::Loaded;
}

} // namespace terrain
