#pragma once
// The frame every pass ends with: one text of records in a fixed order,
// rebuilt from the state of the pass and sent whole to every connection.
// The builders only read state; each appends its records to `frame`.
//
// Order: "#FCU@", "#FOEFIS@", the "#IRS@" and "#QNH@" groups, "#SPEEDS@";
// the ND records; the MCDU screen records; "#EWD@" and "#ATHR@"; (the
// flight-warning phase and automatic SD page are updated here); "#SD@";
// "#OVHDserver@"; "#CONNECTED#fin#".

#include "common/nd/nd_pools.h"
#include "server/cycle/mcdu_screen.h"
#include "server/model/fmgs.h"

#include <string>
#include <string_view>

namespace cycle {

inline constexpr std::string_view FrameEnd = "#CONNECTED#fin#";

// "#FCU@" (22 fields) and "#FOEFIS@".
void appendFcuRecords(const model::Fmgs& fmgs, std::string& frame);
// The "#IRS@" (26 pairs) and "#QNH@" (21 pairs) groups and "#SPEEDS@" (20 fields).
void appendGuidanceRecords(const model::Fmgs& fmgs, std::string& frame);

// The ND objects the frame reads, found once: the approach and cross-track
// texts, the TCAS message and the traffic pools of the map state.
struct NdFrameObjects
{
    const scene::Text* approachText = nullptr;
    const scene::Text* crossTrackText = nullptr;
    const scene::Text* tcasFlag = nullptr;
    const nd::NdPools* pools = nullptr;
};
// Throws std::logic_error when an object is missing. The objects live as long
// as the context.
NdFrameObjects bindNdFrameObjects(const model::Fmgs& fmgs);

// The slots of the other records, each in its own file.
// "#modeND@", both plans, the traffic slots, "#TCASFLAGnd@", both hold lists.
void appendNdRecords(const model::Fmgs& fmgs, const NdFrameObjects& nd, std::string& frame);
// "#TITLE@", "#DATA1L@", "#LABEL1L@", "#LABEL1R@", "#MCDUcarres@".
void appendMcduRecords(const McduScreen& screen, std::string& frame);
// "#EWD@" and "#ATHR@".
void appendEwdRecords(const model::Fmgs& fmgs, std::string& frame);
// "#SD@".
void appendSdRecord(const model::Fmgs& fmgs, std::string& frame);
// "#OVHDserver@".
void appendOverheadRecords(const model::Fmgs& fmgs, std::string& frame);

// Records from "#FCU@" to "#ATHR@", appended to what `frame` holds; the ND
// and MCDU records read the objects bound once by the cycle.
void appendFrameUpToAthr(const model::Fmgs& fmgs, const NdFrameObjects& nd,
                         const McduScreen& screen, std::string& frame);
// "#SD@", "#OVHDserver@" and the closing "#CONNECTED#fin#".
void appendFrameFromSd(const model::Fmgs& fmgs, std::string& frame);
// The whole frame into `frame` (cleared first, its capacity kept), without
// the flight-warning update that a pass runs between the two halves.
void buildFrame(const model::Fmgs& fmgs, const NdFrameObjects& nd, const McduScreen& screen,
                std::string& frame);

} // namespace cycle
