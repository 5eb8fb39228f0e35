#pragma once
// The server's ND block: fills the shared ND block's inputs from the context
// and runs it on the scene's ND branch, and the cross-track text the PFD
// block ends with. The objects are found once, when the display is made.

#include "common/nd/nd_block.h"
#include "server/model/fmgs.h"

namespace cycle {

class NdDisplay
{
public:
    // Throws std::logic_error when an ND object is missing from the scene.
    explicit NdDisplay(model::Fmgs& fmgs);
    NdDisplay(const NdDisplay&) = delete;
    NdDisplay& operator=(const NdDisplay&) = delete;

    // The mode picture, with the PLAN centres; the common texts follow the
    // map-worker launch and draw from the inputs the mode picture read.
    void drawModes();
    void drawTail();
    // The cross-track text of the active leg; without one the texts keep
    // their last state.
    void crossTrack();

private:
    // Refills the kept inputs (their texts reuse their buffers).
    void fillInput();

    model::Fmgs& fmgs_;
    nd::NdBlockObjects objects_;
    nd::NdBlockInput input_;
    scene::Text* ilsFrequency_;
    scene::Text* crossTrackText_;
    scene::Text* crossTrackArcText_;
    scene::Node* terrainGroup_;
};

} // namespace cycle
