#include "platform/scene/scene.h"

#include <algorithm>

namespace scene {

Scene::Scene() : root_(Node::makeRoot(*this)) {}

Scene::~Scene()
{
    root_.reset();
}

const std::vector<Node*>& Scene::named(std::string_view name) const
{
    static const std::vector<Node*> none;
    auto it = names_.find(name);
    return it == names_.end() ? none : it->second;
}

Node* Scene::first(std::string_view name) const
{
    const auto& list = named(name);
    return list.empty() ? nullptr : list.front();
}

void Scene::index(Node& node)
{
    names_[node.name()].push_back(&node);
}

void Scene::unindex(Node& node)
{
    auto it = names_.find(std::string_view(node.name()));
    if (it == names_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &node), list.end());
    if (list.empty()) names_.erase(it);
}

} // namespace scene
