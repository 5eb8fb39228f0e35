#pragma once
// A PFD scene with batch and frame values the test sets, for the redraw steps.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_scene.h"
#include "clients/pfd/pfd_sim_values.h"
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

namespace pfd::testing {

class RedrawFixture : public ::testing::Test
{
protected:
    scene::Scene sc;
    PfdScene s = buildPfdScene(sc.root());
    const PfdHandles& o = s.objects;
    PfdSimValues sim;
    PfdFrameValues frame;
};

} // namespace pfd::testing
