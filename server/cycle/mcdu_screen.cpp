/*
 * Finds the MCDU screen objects by name and redraws them on each render call. bindMcduScreen fills
 * a McduScreen with pointers and throws if one is missing, so the drawing code can dereference
 * them without tests. renderMcduScreen first puts shared objects back to their defaults and then
 * lets fpln::drawMcduPage draw over them; in the opposite order the reset would wipe out what the
 * page drew.
 */
#include "server/cycle/mcdu_screen.h"

#include "server/fpln/pages/page_table.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "server/model/mcdu_screen_objects.h"

#include <stdexcept>
#include <string>

namespace cycle {

namespace {

// Throws with the object's name, so a null pointer never gets into the bound screen.
template <class T> T* need(const scene::Scene& scene, const char* name)
{
    T* found = scene.find<T>(name);
    if (!found) throw std::logic_error(std::string("MCDU screen object missing: ") + name);
    return found;
}

// Leaves the line texts, the text of TitleLine and ovfyDelta alone: they keep what was last
// written until a page writes them.
void resetScreen(McduScreen& s, const fpln::State& f)
{
    for (scene::Lines* arrow : {s.flechehaut, s.flechebas, s.flechegauche, s.flechedroite})
        arrow->visible = false;
    // A pending message covers the scratchpad without changing f.Scratchpad, so that text shows
    // again once the flag is cleared.
    if (f.McduMessagePending)
        fpln::put(*s.scratchTxt, f.McduMessage, model::McduOrange);
    else
        fpln::put(*s.scratchTxt, f.Scratchpad, model::McduWhite);
    // Index 5 is the sixth line. A page that wants another size here has to set it on every pass,
    // since this restores 1.5 each time.
    scene::Text& data6R = *s.lines[5].dataRight;
    data6R.scale.x = 1.5f;
    data6R.scale.y = 1.5f;
    s.TitleLeft->visible = false;
    s.TitleRight->visible = false;
    for (scene::Lines* box : s.boxes)
        box->visible = false;
    s.carreZFW->visible = false;
    s.carreBLOCK->visible = false;
    s.TitleLine->scale = {0.8f, 0.8f, 0.8f};
    s.TitleLeft->scale = {0.6f, 0.6f, 0.6f};
    s.TitleRight->scale = {0.6f, 0.6f, 0.6f};
    s.awytxt->visible = false;
    s.PROGto->visible = false;
    s.holdPt->text.clear();
    // On these three pages the via texts survive from pass to pass; on any other page they are
    // emptied before it draws.
    if (f.McduPage != fpln::page::Star && f.McduPage != fpln::page::Appr &&
        f.McduPage != fpln::page::ApprVias) {
        s.ViaText->text.clear();
        s.ViaLabel->text.clear();
    }
}

} // namespace

McduScreen bindMcduScreen(const model::Fmgs& fmgs)
{
    const scene::Scene& sc = fmgs.scene;
    McduScreen s{};
    s.TitleLine = need<scene::Text>(sc, model::TitleLineName);
    s.TitleLeft = need<scene::Text>(sc, model::TitleLeftName);
    s.TitleRight = need<scene::Text>(sc, model::TitleRightName);
    s.holdPt = need<scene::Text>(sc, model::HoldPointTitleName);
    for (std::size_t n = 0; n < s.lines.size(); ++n)
        s.lines[n] = {need<scene::Text>(sc, model::LabelLeftNames[n]),
                      need<scene::Text>(sc, model::LabelRightNames[n]),
                      need<scene::Text>(sc, model::DataLeftNames[n]),
                      need<scene::Text>(sc, model::DataRightNames[n])};
    s.ViaText = need<scene::Text>(sc, model::ViaTextName);
    s.ViaLabel = need<scene::Text>(sc, model::ViaLabelName);
    s.PROGto = need<scene::Text>(sc, model::ProgToName);
    s.awytxt = need<scene::Text>(sc, model::AirwayTitleName);
    s.awyfromtxt = need<scene::Text>(sc, model::AirwayFromTextName);
    s.scratchTxt = need<scene::Text>(sc, model::ScratchTextName);
    s.ovfyDelta = need<scene::Lines>(sc, model::OverflyMarkName);
    s.flechehaut = need<scene::Lines>(sc, model::ArrowUpName);
    s.flechebas = need<scene::Lines>(sc, model::ArrowDownName);
    s.flechegauche = need<scene::Lines>(sc, model::ArrowLeftName);
    s.flechedroite = need<scene::Lines>(sc, model::ArrowRightName);
    s.carreorange = need<scene::Lines>(sc, model::McduBoxTemplateName);
    s.carreZFW = need<scene::Plane>(sc, model::ZfwMarkName);
    s.carreBLOCK = need<scene::Plane>(sc, model::BlockMarkName);
    // A view of the context's own container, not a copy: the boxes must be in place before
    // binding, and the container must not be resized while the screen is in use.
    s.boxes = std::span<scene::Lines* const>(fmgs.cycle.McduBoxes);
    if (s.boxes.size() != model::McduBoxCount)
        throw std::logic_error("MCDU screen boxes missing: " + std::to_string(s.boxes.size()) +
                               " of " + std::to_string(model::McduBoxCount));
    return s;
}

void renderMcduScreen(McduScreen& screen, model::Fmgs& fmgs)
{
    resetScreen(screen, fmgs.fpln);
    fpln::drawMcduPage(screen, fmgs);
}

} // namespace cycle
