#pragma once
// The frames the overhead windows show: every push-button picture, the two
// selector pictures, the guards (1 closed, 0 open), the A/SKID lever and the
// master switches (1 on, 0 off) and the engine start panel. The systems cycle
// runs the rules of each of its picture steps; a frame that changes is
// reported, so a window redraws only what changed. The push-buttons' lamps
// of the hardware bridge take their values from the same frames.

#include "clients/overhead/overhead_state.h"
#include "common/overhead/panel_controls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace overhead {

struct LampSource;

// The cycle steps that refresh pictures.
enum class PictureStep : std::uint8_t {
    UpperSwitches, // A/SKID lever, master switches, start panel
    PackFlow,      // PACK FLOW selector
    Guards,        // guards, MAN START, RAM AIR, DITCHING, MODE SEL
    SystemButtons, // autobrake, cargo, hydraulic, electrical and fuel
    AirAndPower,   // packs, anti-ice, APU, bleed, GPWS, RAT, generators
};

// Values of one tick the rules use beside the state.
struct PictureInputs
{
    std::int32_t noseGear = 0; // 0 fully up
};

struct PictureRule
{
    PanelWindow window;
    std::string_view name; // the control, or the guard's field for a guard
    PictureStep step;
    // The new frame, or none to leave it.
    std::optional<int> (*rule)(OverheadState& s, const PictureInputs& in);
};

class PanelPictures
{
public:
    // Every picture with its first frame.
    PanelPictures();

    // Runs the rules of one step; the frames that change are reported.
    void runStep(PictureStep step, OverheadState& s, const PictureInputs& in);
    // Runs every rule of the upper window (its first pictures).
    void runUpper(OverheadState& s);

    // The frame a picture shows; -1 for a name without a picture.
    int frame(PanelWindow window, std::string_view name) const;

    // Runs after each change, with the picture's window and name.
    using OnChange = std::function<void(PanelWindow, std::string_view)>;
    void setOnChange(OnChange f) { onChange_ = std::move(f); }

    static const std::vector<PictureRule>& rules();

private:
    void show(std::size_t index, int frame);
    void showAndLight(std::size_t index, int frame, OverheadState& s);

    std::vector<int> frames_;
    std::vector<const LampSource*> lamps_; // by rule
    OnChange onChange_;
};

} // namespace overhead
