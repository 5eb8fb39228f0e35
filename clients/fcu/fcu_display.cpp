/*
 * Turns the server's FCU record into the state the panel draws. The reader converts a part into
 * its record, applies that to a copy of the display, and replaces the display only if the copy
 * differs. Starting from a copy of the current state matters, because some elements are left alone
 * when the record has no usable value for them.
 */
#include "clients/fcu/fcu_display.h"

#include <algorithm>

namespace fcu {

namespace {

BarColour colourOf(bool on)
{
    return on ? BarColour::Green : BarColour::Silver;
}

// The index (from 1) of `value` among `texts`, or 0.
template <std::size_t N>
int pictureOf(std::string_view value, const std::array<std::string_view, N>& texts)
{
    const auto at = std::find(texts.begin(), texts.end(), value);
    // Counting from 1 leaves 0 free for an unknown text: "40" among the ranges gives 3, "50" gives
    // 0.
    return at == texts.end() ? 0 : static_cast<int>(at - texts.begin()) + 1;
}

constexpr std::array<std::string_view, 5> kModeTexts{"1", "2", "3", "4", "5"};
constexpr std::array<std::string_view, 6> kRangeTexts{"10", "20", "40", "80", "160", "320"};
constexpr std::array<std::string_view, 5> kOptionTexts{"0", "1", "2", "3", "4"};
constexpr std::array<std::string_view, 3> kSelectorTexts{"0", "1", "2"};
// Ordered by the option's number in the record, not by the Lamp enum: "2" lights Ndb and "3"
// lights Vor.
constexpr std::array<Lamp, 5> kEfisOptionLamps{Lamp::Cstr, Lamp::Wpt, Lamp::Ndb, Lamp::Vor,
                                               Lamp::Arpt};
constexpr std::array<int, 3> kNav1Lefts{257, 266, 275};
constexpr std::array<int, 3> kNav2Lefts{419, 428, 436};

} // namespace

void applyFcuRecord(const wire::FcuRecord& r, FcuDisplay& d)
{
    d.IASlbl = r.SpeedText;
    d.HDGlbl = r.HeadingText;
    d.ALTlbl = r.AltitudeText;
    d.VSlbl = r.VsText;
    d.MACHmodelbl = r.MachMode;
    d.SPDmodelbl = !r.MachMode;
    d.HDGmodelbl = d.HDGVS = d.VSmodelbl = r.HdgVsMode;
    d.TRKmodelbl = d.TRKFPA = d.FPAmodelbl = !r.HdgVsMode;
    // The dot marks the managed mode, so it is the inverse of the record's selected flag.
    d.SPDShape = !r.SpdSelected;
    d.HDGshape = !r.HdgSelected;
    d.ALTshape = !r.AltSelected;
    d.lamp(Lamp::Ap1) = colourOf(r.Ap1Engaged);
    d.lamp(Lamp::Athr) = colourOf(r.AthrArmed);
    d.lamp(Lamp::Appr) = colourOf(r.ApprArmed);
    // While APPR is armed the LOC lamp is not touched and keeps the colour it had.
    if (!r.ApprArmed) d.lamp(Lamp::Loc) = colourOf(r.LocArmed);
    // An unknown mode gives 0 and the last picture stays; the range and both selectors below work
    // the same way.
    if (const int p = pictureOf(r.NdMode, kModeTexts)) d.modePicture = p;
    if (const int p = pictureOf(r.NdRange, kRangeTexts)) d.rangePicture = p;
    d.QNHlbl = r.BaroText;
    // At most one of the five lamps is green. "0" gives option 1 and lights Cstr; an unknown text
    // changes none of them.
    if (const auto option = static_cast<std::size_t>(pictureOf(r.EfisFilter, kOptionTexts))) {
        for (std::size_t k = 0; k < kEfisOptionLamps.size(); ++k)
            d.lamp(kEfisOptionLamps[k]) = colourOf(k + 1 == option);
    }
    d.lamp(Lamp::Fd) = colourOf(r.FdOn);
    d.lamp(Lamp::Ls) = colourOf(r.LsOn);
    if (const int p = pictureOf(r.NavSelector1, kSelectorTexts))
        d.NAV1left = kNav1Lefts[static_cast<std::size_t>(p - 1)];
    if (const int p = pictureOf(r.NavSelector2, kSelectorTexts))
        d.NAV2left = kNav2Lefts[static_cast<std::size_t>(p - 1)];
}

bool FcuReader::readPart(std::string_view part)
{
    if (!wire::readFcuRecord(part, record_)) return false;
    // Applying to a copy allows the comparison below, so an identical record reports no change.
    FcuDisplay next = display_;
    applyFcuRecord(record_, next);
    if (next == display_) return false;
    display_ = std::move(next);
    return true;
}

} // namespace fcu
