#pragma once
// The E/WD display cycle, run every 50 ms once the simulator link is open:
// the engine and thrust half is here, one function per step; the flaps, slats
// and memo half plugs in through hooks at its three places.

#include "clients/ewd/client_picture.h"
#include "clients/ewd/ewd_state.h"
#include "clients/ewd/sim_reads.h"
#include "platform/simlink/link.h"

#include <functional>

namespace ewd {

struct SecondHalfHooks
{
    // Step 3, only when the exchange succeeded: flap lever, flap and slat
    // states from the same reads.
    std::function<void(EwdState&, const SimReads&)> storeFlapsAndSlats;
    // Step 11: the flap and slat indicator.
    std::function<void(EwdState&)> drawFlapsAndSlats;
    // Step 13: the memos.
    std::function<void(EwdState&)> drawMemos;
};

// Steps, in cycle order (each usable alone in tests).
// 1. The cover hides the picture while the display has no power.
void showCover(const EwdState& state, ClientPicture& picture);
// 3. The simulator values, converted to display units.
void storeSimValues(EwdState& state, const SimReads& reads);
// 4. "IDLE" hidden, the lever flags cleared, rating and limit emptied.
void clearLeverIndications(EwdState& state, EwdPicture& picture);
// 5. The lever region of the throttle axis, the autothrust it arms or
//    activates, `ManualN1Target` between IDLE and CL; then `TogaForced`
//    arms TOGA whatever the region. An empty IDLE-to-CL range never divides.
void leverRegion(EwdState& state, EwdPicture& picture);
// 6. N1 needles and texts.
void n1Needles(const EwdState& state, EwdPicture& picture);
// 7. No transient arcs while autothrust is not armed.
void hideArcsUnlessArmed(const EwdState& state, EwdPicture& picture);
// 8. Lever markers at the N1 the region commands; none in MREV and IDLE.
void leverMarkers(const EwdState& state, EwdPicture& picture);
// 9. The thrust rating, its limit, and the transient arcs.
void thrustRating(const EwdState& state, EwdPicture& picture);
// 10. Fuel on board.
void fuelOnBoard(const EwdState& state, EwdPicture& picture);
// 12. N2, fuel flow, EGT and EPR.
void engineValues(const EwdState& state, EwdPicture& picture);

// The N1 commanded by the lever region (absent in MREV and IDLE, and when no
// region is set).
bool commandedN1(const EwdState& state, long double& n1);

class DisplayCycle
{
public:
    DisplayCycle(EwdState& state, ClientPicture& picture, simlink::Link& link,
                 SecondHalfHooks hooks = {});

    // One cycle. When a read cannot be queued or the exchange fails, steps 3
    // to 8 are skipped and the picture is drawn from the stored values.
    void run();

private:
    EwdState& state_;
    ClientPicture& picture_;
    simlink::Link& link_;
    SecondHalfHooks hooks_;
    SimReads reads_;
};

} // namespace ewd
