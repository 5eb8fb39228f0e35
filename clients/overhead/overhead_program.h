#pragma once
// The overhead panel program put together: the state and systems cycle, the
// lower and upper overhead windows over it, the server link with its options
// window, the saved layout and the panel font. The lower window is the main
// one: closing it ends the program.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/overhead/fuel.h"
#include "clients/overhead/overhead_window.h"
#include "clients/overhead/panel_handlers.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

#include <QObject>
#include <filesystem>
#include <string>

class QCheckBox;

namespace overhead {

// Turns every mouse wheel turn the program takes into an arrow key press to
// the same receiver: up for a turn away from the user, down otherwise.
class WheelToArrowKeys : public QObject
{
public:
    static int arrowKey(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class OverheadProgram
{
public:
    OverheadProgram(timing::Clock& clock, simlink::Link& simulator,
                    const std::filesystem::path& home, const std::string& programName);
    ~OverheadProgram();
    OverheadProgram(const OverheadProgram&) = delete;
    OverheadProgram& operator=(const OverheadProgram&) = delete;

    // Registers the panel font and shows the lower window.
    void show();

    OverheadState& state() { return state_; }
    SystemsCycle& cycle() { return cycle_; }
    PanelHandlers& handlers() { return handlers_; }
    OverheadWindow& lowerWindow() { return lowerWindow_; }
    OverheadWindow& upperWindow() { return upperWindow_; }
    clientlink::ClientLink& link() { return link_; }
    clientlink::LinkWindow& linkWindow() { return linkWindow_; }
    // The options' check boxes: the upper window's autobrake and A/SKID
    // group, and its engine start group.
    QCheckBox& autobrakeBox() { return *autobrakeBox_; }
    QCheckBox& engineStartBox() { return *engineStartBox_; }
    // The panel face's id while registered, else -1.
    int quartzFont() const { return quartzFont_; }

private:
    OverheadState state_;
    SystemsCycle cycle_;
    FuelXfeedValve fuelXfeed_;
    PanelHandlers handlers_;
    OverheadWindow lowerWindow_;
    clientlink::ClientLink link_;
    clientlink::LinkWindow linkWindow_;
    OverheadWindow upperWindow_;
    std::filesystem::path home_;
    int quartzFont_ = -1;
    QCheckBox* autobrakeBox_;
    QCheckBox* engineStartBox_;
    WheelToArrowKeys wheelToArrowKeys_;
};

} // namespace overhead
