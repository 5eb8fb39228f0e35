#include "platform/scene/node.h"

#include "platform/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scene {

namespace {

// Unit `up` made perpendicular to the unit `dir`; zero when they are parallel.
Vec3d perpendicularUp(Vec3d up, Vec3d dir)
{
    return normalized(up - dir * dot(up, dir));
}

} // namespace

namespace detail {

void noteDrawnChange(const Node* owner, bool fromParent)
{
    if (!owner || owner->mark_.marked) return;
    for (const Node* n = fromParent ? owner->parent_ : owner; n; n = n->parent_) {
        if (!n->visible) return;
    }
    owner->mark_.marked = true;
}

} // namespace detail

Node::Node(Init init, Kind kind)
    : scene_(init.scene), mark_(init.scene.mark_), parent_(init.parent), kind_(kind)
{
}

Node::~Node()
{
    // Children go first so that the index never holds a dead node.
    children_.clear();
    if (!name_.empty()) scene_.unindex(*this);
}

std::unique_ptr<Node> Node::makeRoot(Scene& scene)
{
    return std::make_unique<Node>(Init(scene, nullptr));
}

void Node::adopt(std::unique_ptr<Node> child, std::string name)
{
    Node& c = *child;
    children_.push_back(std::move(child));
    c.setName(std::move(name));
    detail::noteDrawnChange(this, false);
}

void Node::setName(std::string name)
{
    if (name == name_) return;
    if (!name_.empty()) scene_.unindex(*this);
    name_ = std::move(name);
    if (!name_.empty()) scene_.index(*this);
}

bool Node::deleteChild(const Node& child)
{
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
    if (it == children_.end()) return false;
    // Detach first: the subtree's destructors must not see a half-erased vector.
    std::unique_ptr<Node> doomed = std::move(*it);
    children_.erase(it);
    doomed.reset();
    detail::noteDrawnChange(this, false);
    return true;
}

void Node::deleteChildren()
{
    std::vector<std::unique_ptr<Node>> doomed;
    doomed.swap(children_);
    doomed.clear();
    detail::noteDrawnChange(this, false);
}

Node* Node::findDescendant(std::string_view name) const
{
    for (Node* n : scene_.named(name)) {
        for (const Node* a = n->parent_; a; a = a->parent_) {
            if (a == this) return n;
        }
    }
    return nullptr;
}

std::weak_ptr<const void> Node::lifeToken() const
{
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
}

bool Node::shown() const
{
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible) return false;
    }
    return true;
}

void Node::setDirection(Vec3f direction)
{
    // Facing that way already (a pooled object set again each publish): up
    // stays as it is, not worked out anew to a slightly different value. The
    // same axis given again costs no normalising.
    if (direction == direction_) return;
    const Vec3d oldDir(direction_);
    const Vec3d dir = normalized(direction);
    if (dir.x == 0 && dir.y == 0 && dir.z == 0) return;
    if (dir.toFloat() == direction_) return;
    Vec3d up = perpendicularUp(up_, dir);
    if (up.x == 0 && up.y == 0 && up.z == 0) {
        // The new direction lies along the old up: carry up along the quarter
        // turn that brings the old direction onto the new one.
        const Vec3d axis = normalized(cross(oldDir, dir));
        const double angle =
            std::acos(std::clamp(dot(oldDir, dir), -1.0, 1.0)) * 180.0 / std::numbers::pi;
        up = perpendicularUp(rotated(up_, axis, angle), dir);
        if (up.x == 0 && up.y == 0 && up.z == 0) return;
    }
    setFrame(dir.toFloat(), up.toFloat());
}

void Node::setUp(Vec3f up)
{
    const Vec3d u = perpendicularUp(up, direction_);
    if (u.x == 0 && u.y == 0 && u.z == 0) return;
    setFrame(direction_, u.toFloat());
}

void Node::setPitchAngle(float degrees)
{
    if (!std::isfinite(degrees)) return;
    const double delta = double(degrees) - double(pitch_);
    pitch_ = degrees;
    if (delta == 0) return;
    const Vec3d dir(direction_);
    const Vec3d up(up_);
    const Vec3d axis = normalized(cross(dir, up));
    const Vec3d newDir = normalized(rotated(dir, axis, delta));
    setFrame(newDir.toFloat(), perpendicularUp(rotated(up, axis, delta), newDir).toFloat());
}

void Node::setRollAngle(float degrees)
{
    if (!std::isfinite(degrees)) return;
    const double delta = double(degrees) - double(roll_);
    roll_ = degrees;
    if (delta == 0) return;
    const Vec3d dir(direction_);
    setFrame(direction_, perpendicularUp(rotated(Vec3d(up_), dir, delta), dir).toFloat());
}

void Node::setFrame(Vec3f direction, Vec3f up)
{
    if (direction == direction_ && up == up_) return;
    direction_ = direction;
    up_ = up;
    detail::noteDrawnChange(this, false);
}

Affine Node::localTransform() const
{
    const Vec3d dir(direction_);
    const Vec3d up(up_);
    const Vec3d side = cross(up, dir);
    return {side * double(scale.x), up * double(scale.y), dir * double(scale.z), Vec3d(position)};
}

Affine Node::worldTransform() const
{
    Affine m = localTransform();
    for (const Node* a = parent_; a; a = a->parent_)
        m = a->localTransform() * m;
    return m;
}

} // namespace scene
