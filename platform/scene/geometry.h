#pragma once
// Plain value types of the scene: 32-bit vectors and colours as the scene
// stores them (the frame prints them widened, so they must stay float), and
// the double-precision affine maps used to place objects.

#include <cmath>

namespace scene {

struct Vec3f
{
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3f&, const Vec3f&) = default;
};

// Red, green, blue, alpha in 0..1.
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Vec3d
{
    double x = 0, y = 0, z = 0;

    Vec3d() = default;
    constexpr Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3d(const Vec3f& v) : x(v.x), y(v.y), z(v.z) {}

    friend Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3d operator*(Vec3d a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3d operator*(double s, Vec3d a) { return a * s; }
    Vec3f toFloat() const
    {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
};

inline double dot(Vec3d a, Vec3d b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3d cross(Vec3d a, Vec3d b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3d a)
{
    return std::sqrt(dot(a, a));
}
inline bool isFinite(Vec3d a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// Unit vector along `a`, or the zero vector when `a` is (nearly) zero or not finite.
inline Vec3d normalized(Vec3d a)
{
    const double len = length(a);
    if (!(len > 1e-12) || !std::isfinite(len)) return {};
    return a * (1.0 / len);
}

// Right-handed rotation of `v` about the unit axis `axis` by `degrees`
// (counter-clockwise when the axis points at the viewer).
Vec3d rotated(Vec3d v, Vec3d axis, double degrees);

// x' = L v + t, with the columns of L the images of the unit axes.
struct Affine
{
    Vec3d cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1};
    Vec3d t{0, 0, 0};

    Vec3d map(Vec3d p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
    Vec3d mapVector(Vec3d v) const { return cx * v.x + cy * v.y + cz * v.z; }
    // this after `inner`: (A * B).map(p) == A.map(B.map(p)).
    friend Affine operator*(const Affine& a, const Affine& b)
    {
        return {a.mapVector(b.cx), a.mapVector(b.cy), a.mapVector(b.cz), a.map(b.t)};
    }
    bool isFinite() const
    {
        return scene::isFinite(cx) && scene::isFinite(cy) && scene::isFinite(cz) &&
               scene::isFinite(t);
    }
};

} // namespace scene
