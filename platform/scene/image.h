#pragma once
// A picture a plane can carry as its texture: 32-bit pixels 0xAARRGGBB, rows
// from the top, x to the right. Opaque pixels need alpha 0xFF (see opaque()).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scene {

class Image
{
public:
    // A negative size counts as 0.
    Image(int width, int height, std::uint32_t fill = 0xFF000000u)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
    {
    }

    static constexpr std::uint32_t opaque(int red, int green, int blue)
    {
        return 0xFF000000u | (std::uint32_t(red & 0xFF) << 16) |
               (std::uint32_t(green & 0xFF) << 8) | std::uint32_t(blue & 0xFF);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return pixels_.empty(); }

    // Out-of-range reads give 0; out-of-range writes are ignored.
    std::uint32_t pixel(int x, int y) const { return inside(x, y) ? pixels_[at(x, y)] : 0u; }
    void setPixel(int x, int y, std::uint32_t argb)
    {
        if (inside(x, y)) pixels_[at(x, y)] = argb;
    }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t* data() { return pixels_.data(); }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t at(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace scene
