#pragma once
// The engine display of the server's E/WD picture: N1 gauges (with EGT, N2
// and the fuel-flow group) or EPR gauges (with the fuel-flow line), as the
// window's "N1" and "EPR" items choose. At most one is checked, neither at
// first; choosing the checked one does nothing. Only this picture changes:
// the E/WD display program follows the aircraft's thrust reference.

#include "common/ewd/ewd_picture.h"

namespace cycle {

class EwdEngineDisplay
{
public:
    explicit EwdEngineDisplay(ewd::EwdPicture& picture) : picture_(picture) {}

    void chooseN1() { choose(ewd::EngineLayout::N1); }
    void chooseEpr() { choose(ewd::EngineLayout::Epr); }
    bool n1Checked() const { return checked_ == ewd::EngineLayout::N1; }
    bool eprChecked() const { return checked_ == ewd::EngineLayout::Epr; }

private:
    void choose(ewd::EngineLayout layout);

    ewd::EwdPicture& picture_;
    ewd::EngineLayout checked_ = ewd::EngineLayout::Design; // neither
};

} // namespace cycle
