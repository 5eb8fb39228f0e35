#pragma once
// The screen the LAT REV pages of the departure and destination airports
// share: the airport's ident and position and the one prompt leading on.

#include "server/fpln/pages/page_screen.h"
#include "server/model/navdb_records.h"

#include <cstddef>
#include <string>

namespace fpln {

struct AirportRevision
{
    const model::Tapt& airport;
    std::size_t positionIndent; // blanks before the position on line 1
    std::string leftPrompt;     // DATA1L
    std::string rightPrompt;    // DATA1R
};

void drawAirportRevision(McduScreen& s, bool secondary, const AirportRevision& page);

} // namespace fpln
