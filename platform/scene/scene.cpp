#include "platform/scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

#ifndef NDEBUG
namespace {

// A 64-bit digest, one word at a time. Each step is a bijection of the
// running value, so a change in any single word always shows. Long runs of
// bytes (the points of a map's lines) go through four independent lanes, so
// their multiplies overlap.
class Digest
{
public:
    void word(std::uint64_t v) { h_ = mix(h_, v); }
    void bytes(const void* data, std::size_t size)
    {
        word(size);
        const auto* p = static_cast<const unsigned char*>(data);
        if (size >= 64) {
            std::uint64_t lane[4] = {h_, h_ + 1, h_ + 2, h_ + 3};
            for (; size >= 32; p += 32, size -= 32)
                for (int k = 0; k < 4; ++k) {
                    std::uint64_t v;
                    std::memcpy(&v, p + 8 * k, 8);
                    lane[k] = mix(lane[k], v);
                }
            for (std::uint64_t l : lane)
                word(l);
        }
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            word(v);
        }
        if (size > 0) {
            std::uint64_t v = 0;
            std::memcpy(&v, p, size);
            word(v);
        }
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    std::uint64_t result() const { return h_; }

private:
    static std::uint64_t mix(std::uint64_t h, std::uint64_t v)
    {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

void digestImage(Digest& d, const Image* image)
{
    d.value(image);
    if (!image) return;
    // The pointer alone could come back for another image; a sparse sample of
    // the pixels tells those apart without reading a whole terrain picture.
    d.word(static_cast<std::uint64_t>(image->width()) << 32 |
           static_cast<std::uint32_t>(image->height()));
    for (int k = 0; k < 64; ++k)
        d.word(image->pixel(image->width() * k / 64, image->height() * ((k * 37) % 64) / 64));
}

// What `n` itself draws, without its children.
void digestOwn(Digest& d, const Node& n)
{
    d.word(static_cast<std::uint64_t>(n.kind()) << 1 | (n.visible ? 1 : 0));
    if (!n.visible) return;
    d.word(n.material.textureEnabled ? 1 : 0);
    // The placement and colour every node has go through the digest's lanes
    // in one run: the check walks every shown node at each take, and the
    // debug test suite takes thousands.
    struct
    {
        Vec3f position, scale, direction, up;
        Rgba emission;
    } own{n.position, n.scale, n.direction(), n.up(), n.material.emission};
    static_assert(sizeof own == 64);
    d.bytes(&own, sizeof own);
    if (n.material.textureEnabled) digestImage(d, n.material.texture->get());
    switch (n.kind()) {
    case Kind::Group:
        break;
    case Kind::Lines: {
        const auto& l = *n.as<Lines>();
        d.bytes(l.nodes.data(), l.nodes.size() * sizeof(Vec3f));
        d.value(l.lineColor.get());
        d.value(l.lineWidth.get());
        break;
    }
    case Kind::Plane: {
        const auto& p = *n.as<Plane>();
        d.value(p.width.get());
        d.value(p.height.get());
        break;
    }
    case Kind::Disk: {
        const auto& k = *n.as<Disk>();
        d.value(k.innerRadius.get());
        d.value(k.outerRadius.get());
        d.value(k.startAngle.get());
        d.value(k.sweepAngle.get());
        break;
    }
    case Kind::Polygon: {
        const auto& p = *n.as<Polygon>();
        d.bytes(p.nodes.data(), p.nodes.size() * sizeof(Vec3f));
        break;
    }
    case Kind::Text: {
        const auto& t = *n.as<Text>();
        d.bytes(t.text.data(), t.text.size());
        d.bytes(t.fontName.data(), t.fontName.size());
        d.word(static_cast<std::uint64_t>(t.bold) |
               static_cast<std::uint64_t>(t.hAlign.get()) << 8 |
               static_cast<std::uint64_t>(t.vAlign.get()) << 16);
        d.value(t.textHeight.get());
        break;
    }
    }
}

// Each shown node with its own digest (which counts its children), in walk
// order; a hidden node's subtree is not entered.
void digestTree(std::vector<std::pair<const Node*, std::uint64_t>>& out, const Node& n)
{
    Digest d;
    digestOwn(d, n);
    if (n.visible) d.word(n.childCount());
    out.emplace_back(&n, d.result());
    if (!n.visible) return;
    for (std::size_t i = 0; i < n.childCount(); ++i)
        digestTree(out, n.child(i));
}

std::string pathOf(const Node& n)
{
    std::string path;
    for (const Node* a = &n; a->parent(); a = a->parent()) {
        std::size_t index = 0;
        while (&a->parent()->child(index) != a)
            ++index;
        path.insert(0, "/" + (a->name().empty() ? "#" + std::to_string(index) : a->name()));
    }
    return path.empty() ? "/" : path;
}

} // namespace

// A drawn change that raised no flag would leave a stale picture on screen;
// every picture test runs this check.
void Scene::checkMarked(bool marked)
{
    std::vector<std::pair<const Node*, std::uint64_t>> now;
    now.reserve(drawn_.size());
    digestTree(now, *root_);
    if (!marked && now != drawn_) {
        std::size_t i = 0;
        while (i < now.size() && i < drawn_.size() && now[i] == drawn_[i])
            ++i;
        const Node& culprit = *(i < now.size() ? now[i].first : root_.get());
        std::fprintf(stderr,
                     "scene %p: the picture changed at node %s (%s) without raising the "
                     "changed flag\n",
                     static_cast<const void*>(this), pathOf(culprit).c_str(),
                     root_->childCount() > 0 && !root_->child(0).name().empty()
                         ? root_->child(0).name().c_str()
                         : "unnamed scene");
        std::abort();
    }
    drawn_ = std::move(now);
}
#endif

bool Scene::takeChanged()
{
    const bool changed = mark_.marked;
    mark_.marked = false;
#ifndef NDEBUG
    checkMarked(changed);
#endif
    return changed;
}

} // namespace scene
