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
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace scene {

class Scene;
class Node;
template <class T> class Handle;

enum class Kind { Group, Lines, Plane, Disk, Polygon, Text };

namespace detail {
// Raises the owner's scene flag when the owner is drawn (from its parent down
// when `fromParent`, as for its own visibility). Null owner: a detached copy.
void noteDrawnChange(const Node* owner, bool fromParent);

// The scene's changed flag, where a node's fields can read it inline: a field
// written while its scene is marked already has nothing more to do.
struct SceneMark
{
    bool marked = true;
};

// How far a drawn field lies from the start of its node (nodes are a few
// hundred bytes), so that it finds its node without keeping a pointer: 0 for
// a detached value (a node starts with its virtual table, so no field lies
// at 0).
using OwnerOffset = std::uint16_t;
inline OwnerOffset ownerOffset(const void* field, const Node* owner)
{
    return owner
               ? OwnerOffset(static_cast<const char*>(field) - reinterpret_cast<const char*>(owner))
               : 0;
}
// Whether two texts are the same: in place for the short texts a display is
// made of, where a library call would cost more than the compare.
inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n > 8) return std::memcmp(p, q, n) == 0;
    if (n >= 4) {
        // Two words that overlap cover the whole text.
        std::uint32_t w[4];
        std::memcpy(&w[0], p, 4);
        std::memcpy(&w[1], q, 4);
        std::memcpy(&w[2], p + n - 4, 4);
        std::memcpy(&w[3], q + n - 4, 4);
        return w[0] == w[1] && w[2] == w[3];
    }
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

inline const Node* ownerAt(const void* field, OwnerOffset offset)
{
    return offset ? reinterpret_cast<const Node*>(static_cast<const char*>(field) - offset)
                  : nullptr;
}
// A drawn field at `field` changed: its node's scene is marked, inline while
// it is marked already.
inline void noteFieldChange(const void* field, OwnerOffset offset, bool fromParent);
} // namespace detail

// A drawn field of a node: reads like the plain value, and a write that
// changes the value raises the scene's changed flag, so a display learns that
// its picture changed without walking it. Writes go through assignment or the
// few mutators below; anything that would change the value behind the
// wrapper's back does not compile. A copy is a plain value detached from any
// node; assigning one to a node's field marks that node's scene.
template <class T, bool kFromParent = false> class Drawn
{
public:
    Drawn() = default;
    Drawn(Node* owner, T value = T{})
        : v_(std::move(value)), owner_(detail::ownerOffset(this, owner))
    {
    }
    Drawn(const Drawn& other) : v_(other.v_) {}
    Drawn& operator=(const Drawn& other) { return *this = other.v_; }
    Drawn& operator=(const T& value)
    {
        if (!same(v_, value)) {
            v_ = value;
            changed();
        }
        return *this;
    }
    Drawn& operator=(T&& value)
    {
        if (!same(v_, value)) {
            v_ = std::move(value);
            changed();
        }
        return *this;
    }

    // Anything a T is made from (a string from a string_view).
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, Drawn> && std::is_constructible_v<T, U>) Drawn&
    operator=(U&& value)
    {
        if constexpr (std::is_same_v<T, std::string> &&
                      std::is_convertible_v<U&&, std::string_view>) {
            // Compared before any string is made of it.
            const std::string_view text(value);
            if (!detail::sameText(v_, text)) {
                v_.assign(text);
                changed();
            }
            return *this;
        } else {
            return *this = T(std::forward<U>(value));
        }
    }

    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }
    operator std::string_view() const requires std::is_same_v<T, std::string> { return v_; }
    friend bool operator==(const Drawn& a, const T& b) requires(!std::is_arithmetic_v<T>)
    {
        return a.v_ == b;
    }

    template <class Os>
    friend auto operator<<(Os& os, const Drawn& d) -> decltype(os << std::declval<const T&>())
    {
        return os << d.v_;
    }

    // Read-only container access (texts and point lists).
    auto size() const requires requires(const T& t) { t.size(); }
    {
        return v_.size();
    }
    bool empty() const requires requires(const T& t) { t.empty(); }
    {
        return v_.empty();
    }
    auto data() const requires requires(const T& t) { t.data(); }
    {
        return v_.data();
    }
    auto begin() const requires requires(const T& t) { t.begin(); }
    {
        return v_.begin();
    }
    auto end() const requires requires(const T& t) { t.end(); }
    {
        return v_.end();
    }
    decltype(auto) front() const requires requires(const T& t) { t.front(); }
    {
        return v_.front();
    }
    decltype(auto) back() const requires requires(const T& t) { t.back(); }
    {
        return v_.back();
    }
    decltype(auto) operator[](std::size_t i) const requires requires(const T& t) { t[i]; }
    {
        return v_[i];
    }
    template <class U = T, class... A>
    auto substr(A&&... a) const -> decltype(std::declval<const U&>().substr(a...))
    {
        return v_.substr(std::forward<A>(a)...);
    }
    template <class U = T, class... A>
    auto find(A&&... a) const -> decltype(std::declval<const U&>().find(a...))
    {
        return v_.find(std::forward<A>(a)...);
    }
    template <class U = T, class... A>
    auto rfind(A&&... a) const -> decltype(std::declval<const U&>().rfind(a...))
    {
        return v_.rfind(std::forward<A>(a)...);
    }
    template <class A, class U = T>
    auto starts_with(A&& a) const -> decltype(std::declval<const U&>().starts_with(a))
    {
        return v_.starts_with(std::forward<A>(a));
    }

    // Mutators that always see their change.
    void clear() requires requires(T& t) { t.clear(); }
    {
        if (v_.empty()) return;
        v_.clear();
        changed();
    }
    template <class U = T> void push_back(const typename U::value_type& a) requires requires(U& t)
    {
        t.push_back(a);
    }
    {
        v_.push_back(a);
        changed();
    }
    // One element of a list, marking only a change: a tick moved each pass
    // costs no copy of its list.
    template <class U = T>
    void set(std::size_t i, const typename U::value_type& a) requires requires(U& t)
    {
        t[i] = a;
    }
    {
        if (v_[i] == a) return;
        v_[i] = a;
        changed();
    }
    template <class A, class U = T>
    auto operator+=(A&& a) -> decltype(std::declval<U&>() += a, *this)
    {
        const auto before = v_.size();
        v_ += std::forward<A>(a);
        if (v_.size() != before) changed();
        return *this;
    }
    // Changes a copy in place (`change(T&)`) and assigns it back, marking
    // when the result differs: for a few points of a list, say.
    template <class F> void edit(F&& change)
    {
        // The copy reuses one buffer per thread: a pass that moves hundreds
        // of ticks allocates nothing.
        thread_local T next;
        next = v_;
        std::forward<F>(change)(next);
        if (next == v_) return;
        std::swap(v_, next);
        changed();
    }

private:
    static bool same(const T& a, const T& b)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            return detail::sameText(a, b);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Rgba>) {
            // The stored bits, in fewer steps than a compare per float (a
            // zero that changes sign counts as a change).
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        } else {
            return a == b;
        }
    }
    void changed() const;

    T v_{};
    detail::OwnerOffset owner_ = 0;
};

// A drawn vector whose components read and write like a Vec3f's
// (`position.x += 1` marks the scene like any other change).
template <> class Drawn<Vec3f>
{
public:
    template <int I> class Component
    {
    public:
        operator float() const { return v_; }
        Component& operator=(float v)
        {
            if (v_ != v) {
                v_ = v;
                owner().changed();
            }
            return *this;
        }
        Component& operator=(const Component& other) { return *this = float(other); }
        Component& operator+=(float v) { return *this = v_ + v; }
        Component& operator-=(float v) { return *this = v_ - v; }
        Component& operator*=(float v) { return *this = v_ * v; }
        Component& operator/=(float v) { return *this = v_ / v; }

    private:
        friend class Drawn;
        // Only as a member of a Drawn: a loose copy would have no vector to
        // find its node through.
        explicit Component(float v) : v_(v) {}
        Component(const Component&) = default;
        Drawn& owner();
        float v_;
    };

    Drawn() : Drawn(nullptr) {}
    Drawn(Node* owner, Vec3f v = {})
        : x(v.x), y(v.y), z(v.z), owner_(detail::ownerOffset(this, owner))
    {
    }
    Drawn(const Drawn& other) : Drawn(nullptr, other.get()) {}
    Drawn& operator=(const Drawn& other) { return *this = other.get(); }
    Drawn& operator=(const Vec3f& v)
    {
        if (get() != v) {
            x.v_ = v.x;
            y.v_ = v.y;
            z.v_ = v.z;
            changed();
        }
        return *this;
    }

    operator Vec3f() const { return get(); }
    Vec3f get() const { return {x.v_, y.v_, z.v_}; }
    friend bool operator==(const Drawn& a, const Vec3f& b) { return a.get() == b; }

    // Public only so that the components can find the vector they are in.
    Component<0> x;
    Component<1> y;
    Component<2> z;
    detail::OwnerOffset owner_;

private:
    void changed() const;
};

template <int I> Drawn<Vec3f>& Drawn<Vec3f>::Component<I>::owner()
{
    static_assert(std::is_standard_layout_v<Drawn<Vec3f>>);
    constexpr std::size_t offsets[] = {offsetof(Drawn<Vec3f>, x), offsetof(Drawn<Vec3f>, y),
                                       offsetof(Drawn<Vec3f>, z)};
    return *reinterpret_cast<Drawn<Vec3f>*>(reinterpret_cast<char*>(this) - offsets[I]);
}

// Default-made (or copied) a material is a plain value; a node's own material
// marks its scene.
struct Material
{
    Material() = default;
    explicit Material(Node* owner)
        : emission(owner, {0, 0, 0, 1}), textureEnabled(owner), texture(owner)
    {
    }

    Drawn<Rgba> emission{nullptr, {0, 0, 0, 1}}; // front emission: the colour the object shows
    Drawn<bool> textureEnabled;
    Drawn<std::shared_ptr<const Image>> texture; // drawn on a plane while textureEnabled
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
    Drawn<Vec3f> position{this};
    Drawn<Vec3f> scale{this, {1, 1, 1}};
    Drawn<bool, true> visible{this, true};
    Material material{this}; // whole-material copy is plain assignment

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
    friend void detail::noteDrawnChange(const Node*, bool);
    friend void detail::noteFieldChange(const void*, detail::OwnerOffset, bool);

    static std::unique_ptr<Node> makeRoot(Scene& scene);
    void setFrame(Vec3f direction, Vec3f up);
    void adopt(std::unique_ptr<Node> child, std::string name);
    Node* findDescendant(std::string_view name) const;
    std::weak_ptr<const void> lifeToken() const;

    Scene& scene_;
    detail::SceneMark& mark_; // scene_'s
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

inline void detail::noteFieldChange(const void* field, OwnerOffset offset, bool fromParent)
{
    const Node* owner = ownerAt(field, offset);
    if (owner && !owner->mark_.marked) noteDrawnChange(owner, fromParent);
}

template <class T, bool F> void Drawn<T, F>::changed() const
{
    detail::noteFieldChange(this, owner_, F);
}

inline void Drawn<Vec3f>::changed() const
{
    detail::noteFieldChange(this, owner_, false);
}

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
