/*
 * Fills the context: scene roots first, then the start values.
 */
#include "server/model/fmgs.h"

#include "server/model/start_values.h"

namespace model {

Fmgs::Fmgs()
{
    buildSceneRoots(scene);
    setStartValues(*this);
}

} // namespace model
