#pragma once
// The controls of the two overhead windows, where they sit on their panel
// pictures and which picture list each shows. One table serves the program,
// which places and drives them, and the picture generator, which draws the
// panels around them. Rectangles are in each window's reference picture:
// 1567 x 900 for the lower window, 1500 x 676 for the upper one.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace overhead {

enum class PanelWindow { Lower, Upper };

struct DesignRect
{
    int x, y, w, h;
};

// The reference picture of each window and the aspect of its picture.
inline constexpr int kLowerRefWidth = 1567, kLowerRefHeight = 900;
inline constexpr int kLowerAspectWidth = 1799, kLowerAspectHeight = 1032;
inline constexpr int kUpperRefWidth = 1500, kUpperRefHeight = 676;
inline constexpr int kUpperAspectWidth = 1799, kUpperAspectHeight = 811;

enum class ControlKind {
    PushButton,   // a lit push-button, square, showing frames of its list
    Selector,     // a rotary selector's picture, frames of its list
    Area,         // a transparent click area
    SwitchKnob,   // a toggle switch's knob, placed by its detent
    GuardBody,    // a guard part drawn while the guard is closed
    GuardStrip,   // a guard's top strip, always drawn
    Lever,        // the A/SKID lever, placed by its state
    MasterSwitch, // an engine master switch, placed by its state
    StartPanel,   // the engine start panel picture, one frame per selector position
    FixedPicture, // a picture that never changes
    BatteryLabel, // a battery voltage in the panel face
};

enum class PictureList : std::uint8_t {
    None,
    KorryOFFfaultList,
    korryONfaultList,
    KorryONlist,
    KorryOffList,
    KorryAPUlist,
    KorryMANlist,
    KorryALTNoffList,
    KorryFaultRedList,
    KorryOpenlist,
    AutoBRKkorryList,
    xbleedrotlist,
    PackFlowList,
    StartPicList,
};

// A picture list: its file among the panel pictures (frames side by side),
// the size of one frame, and how many frames it has.
struct PictureListInfo
{
    PictureList list;
    std::string_view file;
    int frameWidth, frameHeight, frames;
};
const PictureListInfo& pictureListInfo(PictureList list);
// Every list compiled into the program (the start panel's comes from files).
std::span<const PictureListInfo> compiledPictureLists();

// Visibility groups of the upper window.
enum class ControlGroup : std::uint8_t { None, Autobrake, EngineStart };

struct PanelControl
{
    std::string_view name;
    ControlKind kind;
    DesignRect rect;
    PictureList list = PictureList::None;
    // A guard part: the guard field it belongs to. A switch knob: the step
    // between its detents (its rectangle is that of position 0).
    std::string_view guard = {};
    int knobStep = 0;
    ControlGroup group = ControlGroup::None;
    // The legend the panel picture prints above it (none when empty).
    std::string_view legend = {};
};

std::span<const PanelControl> panelControls(PanelWindow window);
// The control of that name in a window, or nullptr.
const PanelControl* panelControl(PanelWindow window, std::string_view name);

// The push-button pictures are squares of this design width (PACK 1's).
inline constexpr int kPushButtonSize = 52;
// Switch knobs are this wide and high in the design.
inline constexpr int kKnobSize = 18;

// The titled plates the panels are made of (picture generator only).
struct PanelPlate
{
    std::string_view title;
    DesignRect rect;
};
std::span<const PanelPlate> panelPlates(PanelWindow window);

// Texts printed on the panel beside controls: the detent names of the
// switches and the marks of the knobs (picture generator only).
struct PanelText
{
    std::string_view text;
    int x, y; // left, baseline
    int pixels;
};
std::span<const PanelText> panelTexts(PanelWindow window);

} // namespace overhead
