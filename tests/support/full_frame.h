#pragma once
// The server's state behind a full broadcast frame: two 100-element plans
// with 10 holds each, all 96 traffic slots used and shown, and reals with
// long fractions (thirds and sevenths hold no short decimal; the products
// drift far below a double's last digit). The frame bytes test holds the
// frame it makes to bytes recorded from an earlier build; the frame bench
// times building it.

#include "common/nd/nd_pools.h"
#include "server/model/fmgs.h"

#include <string>
#include <vector>

namespace testsupport {

inline void fillFullPlan(std::vector<plan::TFPLN>& plan, std::vector<plan::THold>& holds,
                         long double shift)
{
    plan.resize(100);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto k = static_cast<long double>(i);
        plan::TFPLN& p = plan[i];
        p.Ident = "WPT" + std::to_string(i);
        p.Lat = 45.123456789L + k / 3 + shift;
        p.Lon = -2.987654321L + k / 7 * 1.0000000001L;
        p.LegCourse = 123.456L * (k + 1) / 11;
        p.LegDistance = 12.34L / (k + 1);
        p.SpeedCstr = i % 3 == 0 ? 250 : 0;
        p.SpeedCstrKind = i % 3 == 0 ? "MAX" : "";
        p.AltCstr = i % 2 == 0 ? 12000 + k / 9 : 0;
        p.AltCstrKind = i % 2 == 0 ? "MIN" : "";
    }
    plan[0].computed.topOfDescent = {123.456789L, 45.5L, 3.25L, 40};
    plan[0].computed.levelOff = {23.45L, 45.2L, 3.1L};
    plan[0].computed.decel = {46.1L, 4.9L, true, 90};
    holds.resize(10);
    for (std::size_t h = 0; h < holds.size(); ++h) {
        holds[h].FixIdent = "WPT" + std::to_string(h * 9);
        holds[h].Turn = "R";
        holds[h].FixLat = 45.5L + static_cast<long double>(h) / 13;
        holds[h].FixLon = 3.5L;
        long double c = 0.1L;
        for (plan::PatternPoint& p : holds[h].PatternPoints) {
            p = {45.51234567L + c, 3.51234567L - c * c};
            c += 1.0L / 17;
        }
    }
}

// Both plans, the secondary a hair beside the active, and every traffic slot.
inline void fillPlansAndTraffic(model::Fmgs& fmgs)
{
    fillFullPlan(fmgs.fpln.ActiveFpln, fmgs.fpln.ActiveHolds, 0);
    fillFullPlan(fmgs.fpln.SecondaryFpln, fmgs.fpln.SecondaryHolds, 1e-9L);
    const nd::NdPools& pools = fmgs.ndmap.Pools;
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        fmgs.cycle.TrafficUsed[i] = true;
        fmgs.cycle.TrafficAlt[i] = 30000 + 25 * static_cast<long double>(i) / 3;
        scene::Node* symbol = i % 2 ? static_cast<scene::Node*>(pools.TcasOtherSymbols[i])
                                    : static_cast<scene::Node*>(pools.TcasTaSymbols[i]);
        symbol->visible = true;
        symbol->position = {-0.05f, 0.1f * static_cast<float>(i % 12),
                            0.3f * static_cast<float>(i / 12) - 1.1f};
        pools.TcasAltTexts[i]->text = "+12";
        pools.TcasUpArrows[i]->visible = i % 3 == 0;
    }
}

} // namespace testsupport
