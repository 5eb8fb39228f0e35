#pragma once
// The server's one context: the state of every subsystem, alive for the whole
// run. Windows and rooms hold a reference to it; a test builds a fresh one.

#include "platform/scene/scene.h"
#include "server/model/core_state.h"
#include "server/model/cycle_state.h"
#include "server/model/fpln_state.h"
#include "server/model/hooks.h"
#include "server/model/navdb_state.h"
#include "server/model/ndmap_state.h"
#include "server/model/scene_roots.h"

namespace model {

struct Fmgs
{
    // The scene starts with its declared objects (scene_roots.h), then the
    // start-up's values and run-time objects are set (start_values.h).
    Fmgs();
    Fmgs(const Fmgs&) = delete;
    Fmgs& operator=(const Fmgs&) = delete;

    core::State core;
    navdb::State navdb;
    fpln::State fpln;
    cycle::State cycle;
    ndmap::State ndmap;
    scene::Scene scene; // the one scene every server display draws into
    Hooks hooks;
};

} // namespace model
