#pragma once
// The E/WD's reader of the server frame: engine type, thrust limits and lever
// calibration ("#EWD@"), autothrust, lever and memo flags ("#ATHR@"), the
// flap and slat positions ("#SPEEDS@") and the relayed overhead record
// ("#OVHDewd@"), stored into the display state. After every part, whatever
// its keyword, the picture takes the layout of the engine type.
//
// Nothing is drawn here but the layout: the next display cycle draws what was
// stored.

#include "clients/ewd/client_picture.h"
#include "clients/ewd/ewd_state.h"

#include <string_view>

namespace ewd {

inline constexpr std::string_view kSpeeds = "#SPEEDS@";

class EwdReader
{
public:
    EwdReader(EwdState& state, EwdPicture& picture);

    // One message part ("#KEYWORD@...fin#"). A field that does not convert
    // throws text::ConversionError and the record is lost whole; the layout
    // rule still runs. Returns false: the display cycle redraws.
    bool readPart(std::string_view part);

    // Places the dials for the stored engine type.
    void applyLayout();

private:
    void readFields(std::string_view part);

    EwdState& state_;
    EwdPicture& picture_;
};

} // namespace ewd
