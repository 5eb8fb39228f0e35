#pragma once
// The engine and thrust picture of the E/WD, in screen units under the root
// `DummyEWD` (x right, y up, origin at the centre; 37.8 pixels per unit at
// display scale 1, so the 539 x 539 pixel view spans -7.13 .. 7.13). The
// objects carry the server's names, each needle, mark and value under its
// gauge or group, so that the server's E/WD window can show the same picture.
//
// As on the other displays a camera on +X looks at the root, whose pitch angle
// turns the picture in the screen plane; the elements lie in the plane of a
// face below the root turned towards that camera, whose local Z orders the
// black background behind what is drawn. The face's x is the scene's -z: an
// element at x 1.5 stands at z -1.5 of the root.
//
// Angles of needles and marks are their roll angles: degrees counter-clockwise
// from straight up.

#include "platform/scene/scene.h"

#include <array>

namespace ewd {

inline constexpr float kPixelsPerUnit = 37.8f;
inline constexpr int kPictureSizePx = 539;

inline constexpr scene::Rgba kGreen{0.1961f, 0.8f, 0.1961f, 1};
inline constexpr scene::Rgba kCyan{0.1961f, 0.6f, 0.8f, 1};
inline constexpr scene::Rgba kAmber{0.8f, 0.498f, 0.1961f, 1};
inline constexpr scene::Rgba kRed{1, 0, 0, 1};
inline constexpr scene::Rgba kWhite{1, 1, 1, 1};

// Needle and mark angles of each dial for a value (%, deg C, pressure ratio).
inline constexpr long double n1Angle(long double percent)
{
    return 135 - 1.8L * percent;
}
// The N1 (%) a needle or mark at `angle` stands for: n1Angle undone.
inline constexpr long double n1AtAngle(long double angle)
{
    return (135 - angle) * 100 / 180;
}
inline constexpr long double egtAngle(long double degreesC)
{
    return 90 - degreesC / 7.03L;
}
inline constexpr long double eprAngle(long double epr)
{
    return 120 - (epr - 1) * 300;
}

// One dial: the ring, at the dial's centre, holds everything else.
struct Dial
{
    scene::Disk* disk = nullptr;    // N1Ldisk, EGTRdisk, ...
    scene::Lines* needle = nullptr; // N1Lline, ...
    scene::Text* value = nullptr;   // N1Ltext, ...
};

struct N1Dial : Dial
{
    scene::Node* marker = nullptr;    // LVRposL / LVRposR: the lever marker
    scene::Disk* transient = nullptr; // N1transientL / N1transientR
};

struct EwdPicture
{
    scene::Node* DummyEWD = nullptr;
    scene::Node* face = nullptr; // holds every element
    scene::Plane* background = nullptr;

    std::array<N1Dial, 2> n1;
    std::array<Dial, 2> egt;
    std::array<Dial, 2> epr;
    scene::Text* idletext = nullptr;

    scene::Node* N2Line = nullptr; // the N2 group
    std::array<scene::Text*, 2> n2Values{};
    scene::Node* FFline = nullptr; // the fuel-flow group (N1 engines)
    std::array<scene::Text*, 2> ffValues{};
    scene::Node* FF2 = nullptr; // the fuel-flow line (EPR engines)
    std::array<scene::Text*, 2> ff2Values{};
    scene::Text* FOBtext = nullptr;

    scene::Text* ThrustRatingText = nullptr;
    scene::Text* MaxThrustText = nullptr; // a child of the rating, 1.2 units right of it

    // The flap and slat indicator: one line per flap position (FLAP0line ..
    // FLAP4Line) and per slat position (SLAT0line .. SLAT3Line), all hidden
    // at start, and the configuration text, empty.
    scene::Node* flapIndicator = nullptr;
    std::array<scene::Lines*, 5> flapLines{};
    std::array<scene::Lines*, 4> slatLines{};
    scene::Text* FlapsText = nullptr;
};

inline constexpr std::array<const char*, 5> kFlapLineNames{"FLAP0line", "FLAP1Line", "FLAP2Line",
                                                           "FLAP3Line", "FLAP4Line"};
inline constexpr std::array<const char*, 4> kSlatLineNames{"SLAT0line", "SLAT1Line", "SLAT2Line",
                                                           "SLAT3Line"};

// Builds every element under a new root `DummyEWD` below `parent`, in its
// start-up state: "IDLE", markers, arcs, flap and slat lines hidden, texts
// empty, the design positions of the layout.
EwdPicture buildEwdPicture(scene::Node& parent);

// The handles of a picture that buildEwdPicture made under `dummyEwd`, found
// by name. Throws std::logic_error when one is missing.
EwdPicture findEwdPicture(scene::Node& dummyEwd);

enum class EngineLayout {
    Design, // before any record: the EPR layout with the rating at (1.5, 2.7)
    N1,     // N1 engines: no EPR dials
    Epr,    // EPR engines
};

// Places and shows the dials and groups for the engine type. The reader calls
// it after every part of a frame; the builder applies the design layout.
void applyEngineLayout(EwdPicture& picture, EngineLayout layout);

} // namespace ewd
