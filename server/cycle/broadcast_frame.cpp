/*
 * Joins the records of a pass into one text, in two halves so that the warning phase can be
 * updated between them. The call order is the record order; FrameEnd must come last, and only
 * buildFrame clears the text first.
 */
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendFrameUpToAthr(const model::Fmgs& fmgs, const NdFrameObjects& nd,
                         const McduScreen& screen, std::string& frame)
{
    appendFcuRecords(fmgs, frame);
    appendGuidanceRecords(fmgs, frame);
    appendNdRecords(fmgs, nd, frame);
    appendMcduRecords(screen, frame);
    appendEwdRecords(fmgs, frame);
}

void appendFrameFromSd(const model::Fmgs& fmgs, std::string& frame)
{
    appendSdRecord(fmgs, frame);
    appendOverheadRecords(fmgs, frame);
    frame += FrameEnd;
}

void buildFrame(const model::Fmgs& fmgs, const NdFrameObjects& nd, const McduScreen& screen,
                std::string& frame)
{
    frame.clear();
    appendFrameUpToAthr(fmgs, nd, screen, frame);
    appendFrameFromSd(fmgs, frame);
}

} // namespace cycle
