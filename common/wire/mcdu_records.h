#pragma once
// The MCDU screen records of the frame: the server writes them from the texts
// it drew and the terminal reads them into its own, through the one field
// list of each record below. Each text goes as a triple (its text, its colour
// name, its visibility); marks and boxes as their visibility.
//
// A field list takes a screen and a field handler. The screen has members of
// the objects' names (TitleLine, ovfyDelta, boxes, carreZFW...) and, found
// beside it, labelLeft/labelRight/dataLeft/dataRight(screen, n) for line n
// (0 .. 5). The handler has triple(text), flag(object) and, for the size of
// line 6's right data, sizeWord(text).

#include <string_view>

namespace wire {

inline constexpr std::string_view kMcduTitle = "#TITLE@";
inline constexpr std::string_view kMcduData = "#DATA1L@";
inline constexpr std::string_view kMcduLabelsLeft = "#LABEL1L@";
inline constexpr std::string_view kMcduLabelsRight = "#LABEL1R@";
inline constexpr std::string_view kMcduBoxes = "#MCDUcarres@";

inline constexpr int kMcduLines = 6;

// Ten triples, then the overfly mark and the four arrows.
template <class Screen, class Field> void mcduTitleFields(Screen& s, Field& field)
{
    for (auto* t : {s.TitleLine, s.TitleLeft, s.TitleRight, s.scratchTxt, s.holdPt, s.ViaText,
                    s.ViaLabel, s.PROGto, s.awytxt, s.awyfromtxt})
        field.triple(*t);
    for (auto* mark : {s.ovfyDelta, s.flechehaut, s.flechebas, s.flechegauche, s.flechedroite})
        field.flag(*mark);
}

// The left data of lines 1 to 6, the right data of lines 1 to 6, then the size
// word of line 6's right data ("big" or "small").
template <class Screen, class Field> void mcduDataFields(Screen& s, Field& field)
{
    for (int n = 0; n < kMcduLines; ++n)
        field.triple(dataLeft(s, n));
    for (int n = 0; n < kMcduLines; ++n)
        field.triple(dataRight(s, n));
    field.sizeWord(dataRight(s, kMcduLines - 1));
}

template <class Screen, class Field> void mcduLabelsLeftFields(Screen& s, Field& field)
{
    for (int n = 0; n < kMcduLines; ++n)
        field.triple(labelLeft(s, n));
}

template <class Screen, class Field> void mcduLabelsRightFields(Screen& s, Field& field)
{
    for (int n = 0; n < kMcduLines; ++n)
        field.triple(labelRight(s, n));
}

// The 39 amber boxes in their numbering, then the ZFW and BLOCK squares.
template <class Screen, class Field> void mcduBoxesFields(Screen& s, Field& field)
{
    for (auto* box : s.boxes)
        field.flag(*box);
    field.flag(*s.carreZFW);
    field.flag(*s.carreBLOCK);
}

} // namespace wire
