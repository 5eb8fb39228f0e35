/*
 * Checks the engine display's picture as a tree of scene nodes, without any simulator data. Each
 * test builds a new picture under a scene root, then looks at it by node name or through the
 * handles the builder returns. The tests cover the parents of named nodes, the blank starting
 * state, the mapping of picture axes to the root's, and the layouts for the engine types. Layouts
 * are applied one after another to the same picture, so each must set everything that an earlier
 * one changed.
 */
#include "common/ewd/ewd_picture.h"

#include <gtest/gtest.h>

using namespace ewd;

namespace {

struct PictureStart : ::testing::Test
{
    // The scene must be declared first, because the picture is built under its root and its
    // handles refer to nodes there.
    scene::Scene scene;
    EwdPicture picture = buildEwdPicture(scene.root());
};

TEST_F(PictureStart, ServerNamesUnderTheirGauges)
{
    struct Case
    {
        const char* name;
        const char* parent;
    } cases[] = {
        {"N1Lline", "N1Ldisk"},
        {"N1Ltext", "N1Ldisk"},
        {"LVRposL", "N1Ldisk"},
        {"N1transientL", "N1Ldisk"},
        {"idletext", "N1Ldisk"},
        {"N1Rline", "N1Rdisk"},
        {"LVRposR", "N1Rdisk"},
        {"N1transientR", "N1Rdisk"},
        {"EGTLline", "EGTLdisk"},
        {"EGTRtext", "EGTRdisk"},
        {"EPRLline", "EPRLdisk"},
        {"EPRRtext", "EPRRdisk"},
        {"N2LeftText", "N2Line"},
        {"N2RightText", "N2Line"},
        {"FFleftText", "FFline"},
        {"FFRightText", "FFline"},
        {"FF2Ltext", "FF2"},
        {"FF2Rtext", "FF2"},
        {"MaxThrustText", "ThrustRatingText"},
        {"FLAP0line", "FlapIndicator"},
        {"FLAP4Line", "FlapIndicator"},
        {"SLAT3Line", "FlapIndicator"},
        {"FlapsText", "FlapIndicator"},
    };
    for (const Case& c : cases) {
        const scene::Node* node = scene.find(c.name);
        // A missing name has to stop the test here, since the next line follows the pointer.
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->parent()->name(), c.parent) << c.name;
    }
    for (const char* name : {"DummyEWD", "FOBtext", "ThrustRatingText"})
        EXPECT_NE(scene.find(name), nullptr) << name;
}

TEST_F(PictureStart, IndicationsHiddenTextsEmpty)
{
    EXPECT_FALSE(picture.idletext->visible);
    for (const N1Dial& d : picture.n1) {
        EXPECT_FALSE(d.marker->visible);
        EXPECT_FALSE(d.transient->visible);
        EXPECT_EQ(d.value->text, "");
    }
    EXPECT_EQ(picture.ThrustRatingText->text, "");
    for (const scene::Lines* l : picture.flapLines)
        EXPECT_FALSE(l->visible);
    for (const scene::Lines* l : picture.slatLines)
        EXPECT_FALSE(l->visible);
    EXPECT_EQ(picture.FlapsText->text, "");
    // The background must lie behind the indications, which the layouts place at z 0.
    EXPECT_LT(picture.background->position.z, 0);
}

// The picture's x is the scene's -z: the rating at x 1.5 stands at z -1.5
// of the root, and its y is the root's y.
TEST_F(PictureStart, PictureXIsTheRootsMinusZ)
{
    const scene::Vec3d at = picture.ThrustRatingText->absolutePosition();
    EXPECT_NEAR(at.z, -1.5, 1e-6);
    EXPECT_NEAR(at.y, 2.7, 1e-6);
    EXPECT_NEAR(at.x, 0, 1e-6);
}

TEST_F(PictureStart, LayoutByEngineType)
{
    // Design and Epr differ only in where the rating stands. The N1 row between them moves the
    // dials and swaps the two fuel flow groups, so the Epr row also proves that all of this is put
    // back.
    struct Expected
    {
        EngineLayout layout;
        float n1Y, egtY, n2Y;
        bool eprShown, ffGroupShown, ffLineShown;
        float ratingX, ratingY;
    } layouts[] = {
        {EngineLayout::Design, -0.5f, 2.5f, -2.5f, true, false, true, 1.5f, 2.7f},
        {EngineLayout::N1, 4.0f, 1.0f, -0.8f, false, true, false, 1.5f, 2.7f},
        {EngineLayout::Epr, -0.5f, 2.5f, -2.5f, true, false, true, 3.0f, 3.5f},
    };
    // The first row is the picture as built, before any record.
    for (const Expected& e : layouts) {
        SCOPED_TRACE(static_cast<int>(e.layout));
        if (e.layout != EngineLayout::Design) applyEngineLayout(picture, e.layout);
        for (std::size_t side = 0; side < 2; ++side) {
            const float x = side == 0 ? -4.5f : -0.5f;
            EXPECT_EQ(picture.n1[side].disk->position, (scene::Vec3f{x, e.n1Y, 0}));
            EXPECT_EQ(picture.egt[side].disk->position, (scene::Vec3f{x, e.egtY, 0}));
            // The EPR dials keep their place in every layout, and N1 only hides them.
            EXPECT_EQ(picture.epr[side].disk->position, (scene::Vec3f{x, 5.5f, 0}));
            EXPECT_EQ(picture.epr[side].disk->visible, e.eprShown);
        }
        EXPECT_EQ(picture.N2Line->position, (scene::Vec3f{-2.5f, e.n2Y, 0}));
        EXPECT_EQ(picture.FFline->visible, e.ffGroupShown);
        EXPECT_EQ(picture.FF2->visible, e.ffLineShown);
        EXPECT_EQ(picture.ThrustRatingText->position, (scene::Vec3f{e.ratingX, e.ratingY, 0}));
    }
}

} // namespace
