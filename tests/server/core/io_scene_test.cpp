// The input/output pass's scene objects are bound once, from the model's
// scene; a missing one fails at once, by name.

#include "common/pfd/pfd_radio_objects.h"
#include "server/core/io_scene.h"
#include "server/model/fmgs.h"
#include "server/model/pfd_scene_objects.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

TEST(IoScene, BindsTheModelsObjectsAndNamesAMissingOne)
{
    model::Fmgs fmgs;
    const core::IoScene io(fmgs.scene);
    EXPECT_EQ(&io.ilsIdent, fmgs.scene.find(pfd::IlsIdentTextName));
    EXPECT_EQ(io.ewd.n1[0].needle, fmgs.scene.find("N1Lline")) << "left engine first";

    scene::Scene empty;
    try {
        core::IoScene{empty};
        FAIL() << "an empty scene is accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find(model::LocDeviationBarName), std::string::npos)
            << e.what();
    }
}
