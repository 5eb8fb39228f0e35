/*
 * Declares the annunciator's texts, box and separator under the PFD root and gives each text its
 * design-time content; placeTexts later finds them by name and lays them out.
 */
#include "common/pfd/pfd_fma_objects.h"

#include "platform/scene/objects.h"

#include <cstddef>

namespace pfd {

namespace {

struct DesignText
{
    const char* text;
    bool visible;
};

// Design-time texts by [line][column].
constexpr std::array<std::array<DesignText, 5>, 3> kDesign{{
    {{{"MAN", true}, {"ALT*", true}, {"NAV", true}, {"", false}, {"", true}}},
    {{{"TOGA", true}, {"ALT", true}, {"LOC", false}, {"", false}, {"", true}}},
    {{{"LVR CLB", false}, {"", true}, {"ALT*", false}, {"", false}, {"", true}}},
}};

} // namespace

void buildPfdFmaObjects(scene::Node& pfdRoot)
{
    for (std::size_t line = 0; line < FmaTextNames.size(); ++line)
        for (std::size_t col = 0; col < FmaTextNames[line].size(); ++col) {
            // Names and design texts are matched by index alone, so both tables must keep the same
            // three lines of five columns.
            auto& t = pfdRoot.addChild<scene::Text>(FmaTextNames[line][col]);
            t.text = kDesign[line][col].text;
            t.visible = kDesign[line][col].visible;
        }
    pfdRoot.addChild<scene::Lines>(FmaTogaBoxName);
    pfdRoot.addChild<scene::Lines>(FmaSeparatorName);
    auto& common = pfdRoot.addChild<scene::Text>(FmaCommonTextName);
    common.text = "LAND";
    common.visible = false;
    // The loop above must already have added L3Col4, since the result is used unchecked as the
    // parent of the minimum value.
    auto* minimumLine = pfdRoot.find<scene::Text>(FmaTextNames[2][3]);
    minimumLine->addChild<scene::Text>(FmaMinimumValueName).text = "100";
    pfdRoot.addChild<scene::Text>(FmaVsValueName).text = ":-1000";
}

} // namespace pfd
