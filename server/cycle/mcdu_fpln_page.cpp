// The F-PLN pages: five rows of the plan from the top line on, the leg course
// and distance on the label line between two rows, the constraints, the hold
// prompts, the end marker and the fixed destination line. The secondary page
// is drawn the same way and then all in white.

#include "common/plan/kinds.h"
#include "platform/text/numbers.h"
#include "server/cycle/mcdu_page_blocks.h"
#include "server/model/mcdu_screen_objects.h"

#include <algorithm>
#include <string>

namespace cycle {

namespace {

using model::McduGreen;
using model::McduWhite;

const std::string EndOfEmptyPlan = std::string(17, ' ') + "--- END OF F-PLN ---";
const std::string EndOfPlan = std::string(16, ' ') + "--- END OF F-PLN ---";

// Always three digits of course.
std::string courseLabel(long double course)
{
    // Rounded before the prefix is chosen, so the digits fit the printed number: 7.4 gives TRK007,
    // 9.6 gives TRK010 and 359.7 gives TRK360.
    const std::int32_t r = text::roundHalfEven32(course);
    const char* prefix = r < 10 ? "TRK00" : r < 100 ? "TRK0" : "TRK";
    return std::string(r < 10 ? 20 : 22, ' ') + prefix + decimal(r) + "\xB0";
}

std::string distanceLabel(long double distance)
{
    // Halves go to the even number: 12.5 prints as 12NM and 13.5 as 14NM.
    return decimal(text::roundHalfEven32(distance)) + "NM" + std::string(33, ' ');
}

} // namespace

void renderFplnPage(McduScreen& s, const fpln::State& plans, bool secondary)
{
    const fpln::ConstPlanRef plan =
        secondary ? fpln::secondaryPlan(plans) : fpln::activePlan(plans);
    const auto& elements = plan.Fpln;
    const int n = static_cast<int>(elements.size());
    const int a = plan.FplnCursor.toIndex;
    // Keys and guidance keep -1 <= t <= n - 1; a cursor outside is drawn as
    // its nearest valid top line rather than reading outside the plan.
    const int t = n == 0 ? plan.FplnCursor.firstLine
                         : std::min(std::max(plan.FplnCursor.firstLine, -1), n - 1);

    s.TitleRight->visible = true;
    put(*s.TitleRight, plan.InitA.FlightNumber, McduWhite);
    put(*s.TitleLine, "", McduGreen);
    s.TitleLeft->material.emission = McduWhite;
    if (t == a - 1) {
        s.TitleLeft->visible = true;
        s.TitleLeft->text = "FROM";
    }

    auto& lines = s.lines;
    put(*lines[0].labelLeft, std::string(22, ' ') + "UTC", McduWhite);
    put(*lines[0].labelRight, "SPD/ALT" + std::string(9, ' '), McduWhite);
    // The rows below write a label only where a leg value is set, so without this blanking an old
    // course or distance would remain.
    for (std::size_t i = 1; i <= 4; ++i) {
        put(*lines[i].labelLeft, "", McduWhite);
        put(*lines[i].labelRight, "", McduWhite);
    }
    put(*lines[5].labelLeft, "  DEST      UTC", McduWhite);
    put(*lines[5].labelRight, "DIST        EFOB", McduWhite);
    put(*lines[5].dataLeft, plan.InitA.ToIcao, McduWhite);
    lines[5].dataRight->text.clear();
    // The origin row, the end marker and hold legs without a prompt write nothing on the right, so
    // they rely on this clearing.
    for (std::size_t i = 0; i <= 4; ++i)
        lines[i].dataRight->text.clear();

    if (n == 0) {
        put(*lines[0].dataLeft, plan.InitA.FromIcao, McduGreen);
        put(*lines[1].dataLeft, EndOfEmptyPlan, McduWhite);
        for (std::size_t i = 2; i <= 4; ++i)
            lines[i].dataLeft->text.clear();
    } else {
        for (int k = 1; k <= 5; ++k) {
            McduLine& line = lines[static_cast<std::size_t>(k - 1)];
            const int e = t + k - 1;
            // Has to be tested first: here e is -1, which would pass the next test and index
            // before the start of the plan.
            if (k == 1 && t == -1) {
                put(*line.dataLeft, plan.InitA.FromIcao, McduGreen);
            } else if (e <= n - 1) {
                const plan::TFPLN& element = elements[static_cast<std::size_t>(e)];
                const scene::Rgba colour = e == a ? McduWhite : McduGreen;
                put(*line.dataLeft, element.Ident, colour);
                // A hold leg shows a prompt instead of constraints. For a hold leg at index 4,
                // active element 3 or 4 gives the exit prompt, 5 gives the resume prompt, and
                // otherwise the field stays empty.
                if (!plan::isHoldLeg(element))
                    put(*line.dataRight,
                        decimal(element.SpeedCstr) + "/" + decimal(element.AltCstr), colour);
                else if (a == e || a == e - 1)
                    put(*line.dataRight, "IMM EXIT*", boxAmber(s));
                else if (a == e + 1)
                    put(*line.dataRight, "RESUME HOLD*", boxAmber(s));
                // Comes after the normal drawing to override it: the name turns white and the
                // constraints disappear.
                if (plan::isDiscontinuity(element)) {
                    line.dataLeft->material.emission = McduWhite;
                    line.dataRight->text.clear();
                }
                // The label line under row 5 holds the fixed destination labels, so the fifth
                // element's leg is not drawn.
                if (k <= 4) {
                    // Read back from the row rather than taken from colour, so the leg after a
                    // discontinuity is white as well.
                    const scene::Rgba legColour = line.dataLeft->material.emission;
                    McduLine& below = lines[static_cast<std::size_t>(k)];
                    if (element.LegCourse != plan::Unset)
                        put(*below.labelLeft, courseLabel(element.LegCourse), legColour);
                    if (element.LegDistance != plan::Unset)
                        put(*below.labelRight, distanceLabel(element.LegDistance), legColour);
                }
            } else if (e == n) {
                put(*line.dataLeft, EndOfPlan, McduWhite);
            } else {
                put(*line.dataLeft, "", McduWhite);
            }
        }
        s.flechehaut->visible = n - t >= 5;
        s.flechebas->visible = n - t >= 4 && t >= a;
    }

    // Has to come last, since it overrides the green and amber set above.
    if (secondary)
        for (McduLine& line : lines)
            for (scene::Text* text :
                 {line.labelLeft, line.labelRight, line.dataLeft, line.dataRight})
                text->material.emission = McduWhite;
}

} // namespace cycle
