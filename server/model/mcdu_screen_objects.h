#pragma once
// The declared text objects of the MCDU screen under the MCDU root: the title
// line and its parts, the six lines of labels and data, the middle texts of
// line 1, the PROG "TO", the airways title, the four arrows, the black
// background and the two small INIT B squares. The main cycle writes their
// texts, colours, visibility and scales on every pass; the broadcast frame
// reads them back by name.
//
// MCDU screen frame: seen from the +X camera, Y up, Z from the left edge at 6
// decreasing to the right; X is depth. Labels and data texts read toward -Z.

#include "common/wire/mcdu_colours.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

#include <array>
#include <cstddef>

namespace model {

inline constexpr std::size_t McduLines = 6;

inline constexpr const char* McduBackgroundName = "fondnoirmcdu";
inline constexpr const char* TitleLineName = "TitleLine";
inline constexpr const char* TitleLeftName = "TitleLeft";
inline constexpr const char* TitleRightName = "TitleRight";
inline constexpr const char* HoldPointTitleName = "holdPt";
inline constexpr std::array<const char*, McduLines> LabelLeftNames{"Label1L", "Label2L", "Label3L",
                                                                   "Label4L", "Label5L", "Label6L"};
inline constexpr std::array<const char*, McduLines> LabelRightNames{
    "Label1R", "LABEL2R", "Label3R", "Label4R", "Label5R", "Label6R"};
inline constexpr std::array<const char*, McduLines> DataLeftNames{"DATA1L", "DATA2L", "DATA3L",
                                                                  "DATA4L", "DATA5L", "DATA6L"};
inline constexpr std::array<const char*, McduLines> DataRightNames{"DATA1R", "DATA2R", "DATA3R",
                                                                   "DATA4R", "DATA5R", "DATA6R"};
inline constexpr const char* ViaTextName = "ViaText";
inline constexpr const char* ViaLabelName = "ViaLabel";
inline constexpr const char* ProgToName = "PROGto";
inline constexpr const char* AirwayTitleName = "awytxt";
inline constexpr const char* AirwayFromLabelName = "test";
inline constexpr const char* AirwayFromTextName = "awyfromtxt";
inline constexpr const char* ArrowUpName = "flechehaut";
inline constexpr const char* ArrowDownName = "flechebas";
inline constexpr const char* ArrowLeftName = "flechegauche";
inline constexpr const char* ArrowRightName = "flechedroite";
inline constexpr const char* ZfwMarkName = "carreZFW";
inline constexpr const char* BlockMarkName = "carreBLOCK";

// The six named colours of the screen texts.
inline constexpr scene::Rgba McduWhite = wire::mcduRgb(wire::McduColour::White);
inline constexpr scene::Rgba McduGreen = wire::mcduRgb(wire::McduColour::Green);
inline constexpr scene::Rgba McduTurq = wire::mcduRgb(wire::McduColour::Turq);
inline constexpr scene::Rgba McduYellow = wire::mcduRgb(wire::McduColour::Yellow);
inline constexpr scene::Rgba McduOrange = wire::mcduRgb(wire::McduColour::Orange);
inline constexpr scene::Rgba McduPurple = wire::mcduRgb(wire::McduColour::Purple);

// Adds every object above under the MCDU root with its declared text scale,
// alignment and colour; texts empty, the arrows and the two squares hidden.
void buildMcduScreenObjects(scene::Node& mcduRoot);

} // namespace model
