#pragma once
// Scroll tops and selections of the MCDU list pages.

#include <cstdint>

namespace model {

// Twenty-one 32-bit values in this order. The "Top" members (first line shown)
// are shared by both plans; the selections without "Sec" belong to the active
// plan, those with "Sec" to the secondary plan; -1 = nothing selected.
struct McduListIndexes
{
    std::int32_t RwyTop = 0;       // DEPARTURERWY
    std::int32_t SidTop = 0;       // DEPARTURESID
    std::int32_t SidSel = 0;       // index into SidList
    std::int32_t RwySel = -1;      // index into the origin's runways
    std::int32_t ApprTop = 0;      // APPR
    std::int32_t ApprSel = 0;      // index into ApprList
    std::int32_t StarTop = 0;      // STAR
    std::int32_t StarSel = 0;      // index into StarList
    std::int32_t ViaSel = 0;       // VIA of the selected approach
    std::int32_t ViaTop = 0;       // APPRVIAS
    std::int32_t SidTransTop = 0;  // DEPARTURESID
    std::int32_t SidTransSel = 0;  // transition of the selected SID
    std::int32_t StarTransTop = 0; // STAR
    std::int32_t StarTransSel = 0; // transition of the selected STAR
    std::int32_t SecSidSel = 0;
    std::int32_t SecRwySel = -1;
    std::int32_t SecApprSel = 0;
    std::int32_t SecStarSel = 0;
    std::int32_t SecViaSel = 0;
    std::int32_t SecSidTransSel = 0;
    std::int32_t SecStarTransSel = 0;
};

// The selections of one plan under slot-free names.
struct ListSelections
{
    std::int32_t& RwySel;
    std::int32_t& SidSel;
    std::int32_t& SidTransSel;
    std::int32_t& ApprSel;
    std::int32_t& ViaSel;
    std::int32_t& StarSel;
    std::int32_t& StarTransSel;
};

inline ListSelections activeSelections(McduListIndexes& x)
{
    return {x.RwySel, x.SidSel, x.SidTransSel, x.ApprSel, x.ViaSel, x.StarSel, x.StarTransSel};
}

inline ListSelections secondarySelections(McduListIndexes& x)
{
    return {x.SecRwySel, x.SecSidSel,  x.SecSidTransSel, x.SecApprSel,
            x.SecViaSel, x.SecStarSel, x.SecStarTransSel};
}

} // namespace model
