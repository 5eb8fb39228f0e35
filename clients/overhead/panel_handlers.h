#pragma once
// What the controls of the two overhead windows do: the push-buttons, the
// switch detents, the guards, the knobs and selectors, each by its control's
// name. The windows only forward the mouse; everything acts on the state, on
// the system models and on the simulator.

#include "clients/overhead/fuel.h"
#include "clients/overhead/overhead_state.h"
#include "clients/overhead/systems_cycle.h"
#include "common/overhead/panel_controls.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

#include <string>
#include <string_view>

namespace overhead {

enum class MouseButton { Left, Right, Middle };
// Press and Release come for every button; Click follows a left-button
// release over the control that was pressed.
enum class MouseAction { Press, Release, Click };

class PanelHandlers
{
public:
    static constexpr int kWingAntiIceGroundMs = 30000;

    PanelHandlers(timing::Clock& clock, OverheadState& state, simlink::Link& link,
                  SystemsCycle& cycle, FuelXfeedValve& fuelXfeed);
    ~PanelHandlers();
    PanelHandlers(const PanelHandlers&) = delete;
    PanelHandlers& operator=(const PanelHandlers&) = delete;

    // A mouse action on a control; false when the control has no handler for
    // it.
    bool mouse(PanelWindow window, std::string_view control, MouseAction action,
               MouseButton button = MouseButton::Left);
    // A hardware key code: its control's mouse event, with the left button
    // unless the code names the right one; false for a code without one.
    bool hardwareKey(int code);
    // Whether the control does anything with the mouse.
    static bool handles(PanelWindow window, std::string_view control);

    // The hint of a knob ("24°C", "Auto", "8000ft"); empty for a control
    // without one.
    std::string hint(PanelWindow window, std::string_view control) const;

    // The wing anti-ice timer's event: on the ground the wing anti-ice goes
    // off 30 s after it was switched on, and again every 30 s until the
    // push-button stops the timer.
    void wingAntiIceGroundEvent();
    timing::Timer& wingAntiIceGroundTimer() { return wingAntiIceGndTimer_; }

    // The handlers a table entry calls.
    OverheadState& state() { return state_; }
    simlink::Link& link() { return link_; }
    SystemsCycle& cycle() { return cycle_; }
    FuelXfeedValve& fuelXfeed() { return fuelXfeed_; }
    void toggleApuMaster();
    void toggleApuStart();
    void toggleWingAntiIce();
    void toggleEngineAntiIce(int engine);
    void toggleGenerator(int engine);
    void toggleApuGenerator();
    void toggleExtPwr();

private:
    OverheadState& state_;
    simlink::Link& link_;
    SystemsCycle& cycle_;
    FuelXfeedValve& fuelXfeed_;
    timing::Timer wingAntiIceGndTimer_;
};

} // namespace overhead
