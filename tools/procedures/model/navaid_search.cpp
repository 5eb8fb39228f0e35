#include "tools/procedures/model/navaid_search.h"

#include "common/geo/geodesy.h"
#include "platform/text/numbers.h"

#include <optional>
#include <utility>

namespace procedures {

namespace {

// Columns a-b (1-based) of a line, shorter when the line ends earlier.
std::string_view cols(std::string_view line, std::size_t a, std::size_t b)
{
    if (a > line.size()) return {};
    return line.substr(a - 1, b - a + 1);
}

bool minusIn(std::string_view line, std::size_t a, std::size_t b)
{
    return cols(line, a, b).find('-') != std::string_view::npos;
}

long double number(std::string_view line, std::size_t a, std::size_t b)
{
    return text::parseFloat(cols(line, a, b), '.');
}

// Degrees in columns a-b carrying their own sign, millionths in c-d with the
// sign of a minus among columns a..signEnd.
long double degrees(std::string_view line, std::size_t a, std::size_t b, std::size_t signEnd,
                    std::size_t c, std::size_t d)
{
    const long double deg = number(line, a, b);
    const long double sign = minusIn(line, a, signEnd) ? -1 : 1;
    return deg + sign * number(line, c, d) / 1000000;
}

std::optional<std::string_view> commentFree(std::string_view line)
{
    if (!line.empty() && line.front() == ';') return std::nullopt;
    return line;
}

std::optional<std::string_view> identColumnsKey(std::string_view line)
{
    if (!commentFree(line)) return std::nullopt;
    return cols(line, 25, 28);
}

std::optional<std::string_view> fixIdentKey(std::string_view line)
{
    if (!commentFree(line)) return std::nullopt;
    return cols(line, 1, 5);
}

bool prefixSearch(std::string_view text)
{
    return text.size() >= 2 && text.size() <= 4;
}

// Fields are filled in order into the entry already in the list, so a bad
// number leaves it as far as it was read.
void readNavaid(std::string_view line, TNAVAID& e)
{
    e.Name = std::string(cols(line, 1, 24));
    const std::string_view ident = cols(line, 25, 28);
    e.Ident = std::string(ident.substr(0, ident.find(' ')));
    e.NavType = std::string(cols(line, 30, 33));
    e.Lat = degrees(line, 34, 36, 35, 38, 43);
    e.Lon = degrees(line, 44, 47, 46, 49, 54);
    if (line.size() == 61)
        e.Frequency = number(line, 55, 57) + number(line, 59, 60) / 100;
    else
        e.Frequency = number(line, 55, 58) + number(line, 60, 61) / 100;
}

void readFix(std::string_view line, TNAVAID& e)
{
    e.Ident = std::string(cols(line, 1, 5));
    e.Name = e.Ident;
    e.NavType = "FIX";
    e.Frequency = 0;
    e.Lat = degrees(line, 30, 32, 31, 34, 39);
    e.Lon = degrees(line, 40, 43, 42, 45, 50);
}

} // namespace

NavaidDatabase::NavaidDatabase(const std::filesystem::path& folder)
    : navaids_(folder, NavaidFileName, identColumnsKey),
      fixesByPrefix_(folder, FixFileName, identColumnsKey),
      fixesByIdent_(folder, FixFileName, fixIdentKey)
{
}

void NavaidDatabase::SearchNavaidDatabase(std::string_view text, long double refLat,
                                          long double refLon, NavaidList& list)
{
    list.clear();
    if (prefixSearch(text))
        for (const auto& m : navaids_.index().matchesWithKeyPrefix(text))
            readNavaid(m.line, list.emplace_back());

    // A fix line matches by its identifier prefix or its first five columns;
    // the two lookups are merged back into file order.
    std::vector<navdata::KeyedLines::Match> byPrefix;
    if (prefixSearch(text)) byPrefix = fixesByPrefix_.index().matchesWithKeyPrefix(text);
    const auto byIdent = text.size() <= 5 ? fixesByIdent_.index().matchesWithKey(text)
                                          : std::vector<navdata::KeyedLines::Match>{};
    std::size_t p = 0, i = 0;
    while (p < byPrefix.size() || i < byIdent.size()) {
        std::string_view line;
        if (i == byIdent.size() ||
            (p < byPrefix.size() && byPrefix[p].number <= byIdent[i].number)) {
            line = byPrefix[p].line;
            if (i < byIdent.size() && byIdent[i].number == byPrefix[p].number) ++i;
            ++p;
        } else {
            line = byIdent[i++].line;
        }
        readFix(line, list.emplace_back());
    }

    // The exchange sort runs on positions, so each entry moves once.
    std::vector<long double> distance;
    std::vector<std::size_t> order;
    distance.reserve(list.size());
    order.reserve(list.size());
    for (const TNAVAID& e : list) {
        order.push_back(order.size());
        distance.push_back(geo::GreatCircleDistance(refLat, refLon, e.Lat, e.Lon));
    }
    if (list.size() >= 2)
        for (std::size_t a = 0; a + 1 < list.size(); ++a)
            for (std::size_t b = a + 1; b < list.size(); ++b)
                if (distance[b] < distance[a]) {
                    std::swap(order[a], order[b]);
                    std::swap(distance[a], distance[b]);
                }
    NavaidList sorted;
    sorted.reserve(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        sorted.push_back(std::move(list[order[k]]));
        sorted.back().Distance = distance[k];
    }
    list = std::move(sorted);
}

} // namespace procedures
