#pragma once
// The MCDU screen of the terminal: the same elements as the server's MCDU
// screen, placed in screen units under the root `DummyMCDU` (x right, y up,
// origin at the centre; 37.8 pixels per unit at display scale 1). The frame
// sets their texts, colours and visibility; nothing here computes a page.
//
// A camera on +X looks at the root, whose pitch angle therefore turns the
// picture in the screen plane. The elements lie in the plane of a face below
// the root, turned towards that camera; the face's local Z (towards the
// viewer) orders the black background behind and the cover in front.

#include "platform/scene/scene.h"

#include <array>
#include <vector>

namespace mcdu {

// Screen size in units at display scale 1: 483 by 362 pixels.
inline constexpr float kScreenPixelsPerUnit = 37.8f;
inline constexpr int kScreenWidthPx = 483;
inline constexpr int kScreenHeightPx = 362;

inline constexpr float kDataScale = 0.675f;
inline constexpr float kLabelScale = 0.45f;

inline constexpr int kLines = 6;
inline constexpr int kBoxCount = 39;

inline constexpr scene::Rgba kAmber{1, 0.498f, 0, 1};

struct McduScreen
{
    scene::Node* DummyMCDU = nullptr;
    scene::Plane* fondnoirmcdu = nullptr;
    scene::Plane* NOELEC = nullptr;

    scene::Text* TitleLine = nullptr;
    scene::Text* TitleLeft = nullptr;
    scene::Text* TitleRight = nullptr;
    scene::Text* holdPt = nullptr;
    std::array<scene::Text*, kLines> LabelL{}; // Label1L .. Label6L
    std::array<scene::Text*, kLines> LabelR{}; // Label1R, LABEL2R, Label3R .. Label6R
    std::array<scene::Text*, kLines> DataL{};  // DATA1L .. DATA6L
    std::array<scene::Text*, kLines> DataR{};  // DATA1R .. DATA6R
    scene::Text* ViaText = nullptr;
    scene::Text* ViaLabel = nullptr;
    scene::Text* PROGto = nullptr;
    scene::Text* scratchTxt = nullptr;
    scene::Text* awytxt = nullptr;
    scene::Text* awyFromLabel = nullptr; // the fixed "FROM" of the airways title
    scene::Text* awyfromtxt = nullptr;

    scene::Lines* ovfyDelta = nullptr;
    scene::Lines* flechehaut = nullptr;
    scene::Lines* flechebas = nullptr;
    scene::Lines* flechegauche = nullptr;
    scene::Lines* flechedroite = nullptr;

    scene::Lines* carreorange = nullptr; // the box template, never shown
    std::vector<scene::Lines*> boxes;    // the 39 entry boxes, in the frame's order
    scene::Plane* carreZFW = nullptr;
    scene::Plane* carreBLOCK = nullptr;
};

// Builds every element under a new root `DummyMCDU` below `parent`, in its
// start-up state (cover shown, boxes hidden).
McduScreen buildMcduScreen(scene::Node& parent);

} // namespace mcdu
