/*
 * Brings the model to its initial state in two steps that the caller runs in turn. setStartValues
 * resets the PERF entries of both plans, then adds the run-time objects to the scene and stores
 * the ND's pools and publish bindings. setFcuWindowStartValues afterwards changes only the cycle
 * state.
 */
#include "server/model/start_values.h"

#include "common/pfd/pfd_attitude.h"
#include "server/model/fmgs.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/pfd_pools.h"

namespace model {

namespace {

void unsetPerfEntries(McduPerf& perf)
{
    perf.windDirDeg = McduPerf::NotEntered;
    perf.windSpeedKt = McduPerf::NotEntered;
    perf.tempC = McduPerf::NotEntered;
    perf.mdaFt = McduPerf::NotEntered;
    perf.dhFt = McduPerf::NotEntered;
}

void setSelector(cycle::NavSelectorFlags& selector, cycle::NavSelectorPosition position)
{
    // Clearing every flag first leaves exactly one position set; otherwise the earlier position
    // would stay on beside the new one.
    selector = {};
    selector[static_cast<std::size_t>(position)] = true;
}

} // namespace

void setStartValues(Fmgs& fmgs)
{
    unsetPerfEntries(fmgs.fpln.ActivePerf);
    unsetPerfEntries(fmgs.fpln.SecondaryPerf);
    // A scene without this object is accepted and nothing is hidden.
    if (auto* fpv = fmgs.scene.find(pfd::FlightPathVectorName)) fpv->visible = false;
    buildMcduBoxes(fmgs.scene, fmgs.cycle);
    buildPfdPools(fmgs.scene, fmgs.cycle);
    fmgs.ndmap.Pools =
        nd::buildNdPools(sceneRoot(fmgs.scene, NdRootName), sceneRoot(fmgs.scene, NdArcRootName));
    fmgs.ndmap.Publish = nd::bindPublishObjects(sceneRoot(fmgs.scene, NdRootName));
}

void setFcuWindowStartValues(cycle::State& cycle)
{
    cycle.HdgVsMode = true;
    setSelector(cycle.NavSelector1, cycle::NavSelectorPosition::Off);
    setSelector(cycle.NavSelector2, cycle::NavSelectorPosition::Off);
    cycle.NdRange = 10;
    cycle.NdMode = 3;
}

} // namespace model
