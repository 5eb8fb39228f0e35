// Scene objects bound once by name: kept while they live, looked up again
// while absent.

#include "server/core/io_scene.h"

#include <gtest/gtest.h>

TEST(SceneObject, KeptWhileItLivesAndFoundAgainWhileAbsent)
{
    scene::Scene scene;
    core::SceneObject<scene::Text> text(scene, "late");
    EXPECT_EQ(text.get(), nullptr) << "a display not built yet";

    scene::Node& group = scene.root().addChild("group");
    auto& first = group.addChild<scene::Text>("late");
    EXPECT_EQ(text.get(), &first);
    auto& second = scene.root().addChild<scene::Text>("late");
    EXPECT_EQ(text.get(), &first) << "the earliest of the name stays bound";

    scene.root().deleteChild(group);
    EXPECT_EQ(text.get(), &second) << "never a deleted object";
}
