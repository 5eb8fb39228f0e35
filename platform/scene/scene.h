#pragma once
// A scene: one root node (a plain group) and an index of node names, so that
// finding a named object costs a hash lookup however large the scene is.

#include "platform/scene/node.h"
#include "platform/scene/objects.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scene {

class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    // The earliest-made node with this name anywhere in the scene, if it is a T.
    template <class T = Node> T* find(std::string_view name) const
    {
        Node* n = first(name);
        return n ? n->as<T>() : nullptr;
    }
    // Every node with this name, earliest first (empty for an empty name).
    const std::vector<Node*>& named(std::string_view name) const;

    // The changed flag a display tick repaints on: set by any change of what
    // a shown node draws (place, angle, visibility, text, colour, shape,
    // texture, the tree itself) since the flag was last taken, or by
    // markChanged(); taking it clears it. The nodes' drawn fields raise it
    // as they are written (see Drawn in node.h), so taking it costs nothing.
    // Debug builds also keep a digest of what the shown nodes draw and abort,
    // naming the node, when the picture changed without raising the flag.
    bool takeChanged();
    void markChanged() { mark_.marked = true; }

private:
    friend class Node;
    friend void detail::noteDrawnChange(const Node*, bool);
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };

    Node* first(std::string_view name) const;
    void index(Node& node);
    void unindex(Node& node);

    // Declared before the root: nodes leave the index as they are destroyed.
    std::unordered_map<std::string, std::vector<Node*>, NameHash, std::equal_to<>> names_;
    detail::SceneMark mark_; // before the root: every node keeps a reference
    std::unique_ptr<Node> root_;
#ifndef NDEBUG
    void checkMarked(bool marked);
    std::vector<std::pair<const Node*, std::uint64_t>> drawn_; // each shown node's own digest
#endif
};

} // namespace scene
