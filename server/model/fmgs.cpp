#include "server/model/fmgs.h"

namespace model {

Fmgs::Fmgs()
{
    buildSceneRoots(scene);
}

} // namespace model
