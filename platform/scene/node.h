#pragma once
// The retained scene every display is built from and the broadcast frame is
// read back from. Plain data, no window system: the renderer is a separate
// library.
//
// Ownership: a Scene owns its root node and every node owns its children.
// addChild() returns a reference that stays valid until that node or one of its
// ancestors is deleted (deleteChild, deleteChildren, or the end of the scene).
// Code that keeps a node across anything that may delete it holds a Handle,
// which reads as null once the node is gone. A scene is used from one thread.
//
// Frames: a node is placed in its parent's frame by position, orientation and
// scale. Its local axes are X = up x direction, Y = up, Z = direction, so a
// node with direction (1, 0, 0) and up (0, 1, 0) faces a camera on the +X axis
// with its local X pointing to the viewer's right. Scale is part of the frame:
// children of a scaled node are scaled too.
//
// Angles (degrees) are incremental, as the programs use them: setting an angle
// turns the present orientation by the difference between the new value and
// the stored one, and stores the new value (which is what reads back, e.g. for
// the saved display rotation). So setting the same value twice turns nothing,
// and 360 is not folded to 0.
//  - pitch turns direction and up about (direction x up), right-handed. A node
//    in the default orientation seen from a camera on +X turns clockwise on
//    screen for a positive change ("Rotate clockwise" adds 90).
//  - roll turns up about direction, right-handed: a node whose direction points
//    at the camera turns counter-clockwise on screen for a positive change.
// setDirection/setUp change the vectors only; the stored angles stay as they
// are. Non-finite angles and zero or non-finite vectors are ignored, so one bad
// input value cannot spoil an orientation for good.

#include "platform/scene/geometry.h"
#include "platform/scene/image.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace scene {

class Scene;
template <class T> class Handle;

enum class Kind { Group, Lines, Plane, Disk, Polygon, Text };

struct Material
{
    Rgba emission{0, 0, 0, 1};            // front emission: the colour the object shows
    std::shared_ptr<const Image> texture; // drawn on a plane while textureEnabled
    bool textureEnabled = false;
};

class Node
{
protected:
    // Only a node (or the scene, for its root) can make one: nodes are created
    // through addChild().
    class Init
    {
        friend class Node;
        Init(Scene& s, Node* p) : scene(s), parent(p) {}
        Scene& scene;
        Node* parent;
    };
    Node(Init init, Kind kind);

public:
    static constexpr Kind kKind = Kind::Group;

    explicit Node(Init init) : Node(init, Kind::Group) {}
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Kind kind() const { return kind_; }
    // This node as a T, or null when it is another kind (every node is a Node).
    template <class T> T* as()
    {
        if constexpr (std::is_same_v<T, Node>)
            return this;
        else
            return kind_ == T::kKind ? static_cast<T*>(this) : nullptr;
    }
    template <class T> const T* as() const { return const_cast<Node*>(this)->as<T>(); }

    // Names need not be unique; an empty name is never found.
    const std::string& name() const { return name_; }
    void setName(std::string name);

    Scene& scene() const { return scene_; }
    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // In creation order; `index` < childCount().
    Node& child(std::size_t index) const { return *children_[index]; }

    // Appends a new child of kind T (Node for a plain group).
    template <class T = Node> T& addChild(std::string name = {})
    {
        auto owned = std::make_unique<T>(Init(scene_, this));
        T& made = *owned;
        adopt(std::move(owned), std::move(name));
        return made;
    }
    // Deletes `child` and its subtree; false (and nothing deleted) when it is
    // not a child of this node.
    bool deleteChild(const Node& child);
    void deleteChildren();

    // The earliest-made descendant with this name, if it is a T.
    template <class T = Node> T* find(std::string_view name) const
    {
        Node* n = findDescendant(name);
        return n ? n->as<T>() : nullptr;
    }

    // Placement in the parent's frame (32-bit, as the frame reads them back).
    Vec3f position;
    Vec3f scale{1, 1, 1};
    bool visible = true;
    Material material; // whole-material copy is plain assignment

    // Drawn: visible itself and every ancestor visible.
    bool shown() const;

    Vec3f direction() const { return direction_; }
    Vec3f up() const { return up_; }
    // Normalised; up is made perpendicular to the new direction.
    void setDirection(Vec3f direction);
    // Made perpendicular to the direction; ignored when parallel to it.
    void setUp(Vec3f up);
    float pitchAngle() const { return pitch_; }
    void setPitchAngle(float degrees);
    float rollAngle() const { return roll_; }
    void setRollAngle(float degrees);

    // Local frame -> parent's frame, and local frame -> scene.
    Affine localTransform() const;
    Affine worldTransform() const;
    Vec3d absolutePosition() const { return worldTransform().t; }

private:
    friend class Scene;
    template <class T> friend class Handle;

    static std::unique_ptr<Node> makeRoot(Scene& scene);
    void adopt(std::unique_ptr<Node> child, std::string name);
    Node* findDescendant(std::string_view name) const;
    std::weak_ptr<const void> lifeToken() const;

    Scene& scene_;
    Node* parent_;
    const Kind kind_;
    std::string name_;
    std::vector<std::unique_ptr<Node>> children_;
    Vec3f direction_{0, 0, 1};
    Vec3f up_{0, 1, 0};
    float pitch_ = 0;
    float roll_ = 0;
    mutable std::shared_ptr<char> life_; // made when the first Handle is taken
};

// A reference to a node that reads as null once the node has been deleted.
template <class T> class Handle
{
public:
    Handle() = default;
    Handle(T* node) : node_(node)
    {
        if (node) token_ = node->lifeToken();
    }
    Handle(T& node) : Handle(&node) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : node_(other.node_), token_(other.token_)
    {
    }

    T* get() const { return token_.expired() ? nullptr : node_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    template <class U> friend class Handle;
    T* node_ = nullptr;
    std::weak_ptr<const void> token_;
};

} // namespace scene
