#pragma once
// The scene objects the input/output pass draws into, bound by name once,
// when the cycle is made, and kept. Objects of a display that a later block
// adds to the scene are looked up again while absent and skipped until then.

#include "platform/scene/scene.h"

#include <array>

namespace core {

template <class T = scene::Node> class SceneObject
{
public:
    SceneObject(const scene::Scene& scene, const char* name)
        : scene_(&scene), name_(name), handle_(scene.find<T>(name))
    {
    }

    // The object, or null while the scene has none of that name and kind.
    T* get()
    {
        if (T* found = handle_.get()) return found;
        handle_ = scene_->find<T>(name_);
        return handle_.get();
    }

private:
    const scene::Scene* scene_;
    const char* name_;
    scene::Handle<T> handle_;
};

struct IoScene
{
    explicit IoScene(const scene::Scene& scene);

    // The ILS texts and the deviation bar.
    SceneObject<> locDeviationBar;
    SceneObject<> ilsDme;
    SceneObject<scene::Text> ilsFrequency;
    SceneObject<scene::Text> ilsIdent;

    // The thrust gauges, left engine first.
    struct Engine
    {
        SceneObject<> needle;
        SceneObject<scene::Text> value;
        SceneObject<> mark;
        SceneObject<scene::Disk> arc;
    };
    std::array<Engine, 2> engines;
    SceneObject<scene::Text> thrustRating;
    SceneObject<scene::Text> maxThrust;
    SceneObject<> idle;

    // The speed tape's selected speed and managed descent range, and the
    // approach text the localiser law reads.
    SceneObject<> selectedSpeed;
    SceneObject<> descentSpeedMax;
    SceneObject<> descentSpeedMin;
    SceneObject<scene::Text> approachText;
};

} // namespace core
