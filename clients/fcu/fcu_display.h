#pragma once
// What the FCU panel shows of the server's FCU: the four windows and the
// altimeter setting, the mode labels, the managed-mode dots, the lamps of the
// push-buttons, the EFIS knob pictures and the navaid selector dots. Plain
// data, set from the "#FCU@" record of each frame by FcuReader; the window
// only draws it. Every element keeps what the last record gave it.

#include "common/wire/fcu_record.h"

#include <array>
#include <string>
#include <string_view>

namespace fcu {

enum class Lamp { Ap1, Ap2, Athr, Loc, Appr, Fd, Ls, Cstr, Wpt, Vor, Ndb, Arpt, Shape15, Count };
inline constexpr int kLampCount = static_cast<int>(Lamp::Count);

// Each lamp is three bars that always share one colour.
enum class BarColour { Silver, Green };

struct FcuDisplay
{
    // The windows (design texts until the first record).
    std::string IASlbl = "123", HDGlbl = "123", ALTlbl = "12000", VSlbl = "-----", QNHlbl = "1015";
    // Mode labels, all shown at design.
    bool SPDmodelbl = true, MACHmodelbl = true;
    bool HDGmodelbl = true, TRKmodelbl = true, HDGVS = true, TRKFPA = true;
    bool VSmodelbl = true, FPAmodelbl = true;
    // Managed-mode dots.
    bool SPDShape = true, HDGshape = true, ALTshape = true;
    std::array<BarColour, kLampCount> lamps{}; // all silver
    // Knob pictures: 0 none yet, mode 1 to 5 (LS, VOR, NAV, ARC, PLAN), range
    // 1 to 6 (10 to 320 NM).
    int modePicture = 0, rangePicture = 0;
    // Left edges of the selector dots.
    int NAV1left = 257, NAV2left = 428;

    BarColour lamp(Lamp l) const { return lamps[static_cast<std::size_t>(l)]; }
    BarColour& lamp(Lamp l) { return lamps[static_cast<std::size_t>(l)]; }

    bool operator==(const FcuDisplay&) const = default;
};

class FcuReader
{
public:
    explicit FcuReader(FcuDisplay& display) : display_(display) {}

    // One part of a frame. An "#FCU@" part is converted whole before anything
    // shows: a field that does not convert throws text::ConversionError and
    // the display stays as it was. Returns whether the display changed.
    bool readPart(std::string_view part);

    const wire::FcuRecord& lastRecord() const { return record_; }

private:
    FcuDisplay& display_;
    wire::FcuRecord record_;
};

// Sets the display from one record, as the reader does.
void applyFcuRecord(const wire::FcuRecord& r, FcuDisplay& d);

} // namespace fcu
