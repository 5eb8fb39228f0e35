#pragma once
// The scene objects the input/output pass draws into, bound once, when the
// cycle is made, and kept: the model builds every one of them with the scene.

#include "common/ewd/ewd_picture.h"
#include "platform/scene/scene.h"

namespace core {

struct IoScene
{
    // Throws std::logic_error naming an object the scene lacks.
    explicit IoScene(const scene::Scene& scene);

    // The ILS texts and the deviation bar.
    scene::Node& locDeviationBar;
    scene::Node& ilsDme;
    scene::Text& ilsFrequency;
    scene::Text& ilsIdent;

    // The thrust gauges (left engine first), the rating texts and "IDLE".
    ewd::EwdPicture ewd;

    // The speed tape's selected speed and managed descent range, and the
    // approach text the localiser law reads.
    scene::Node& selectedSpeed;
    scene::Node& descentSpeedMax;
    scene::Node& descentSpeedMin;
    scene::Text& approachText;
};

} // namespace core
