#pragma once
// Taking a fuzz input apart: small numbers from its front, the rest as text.
// Every read is defined for every input, an exhausted one giving zeros.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t byte()
    {
        if (rest_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    bool empty() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }
    // Up to `n` bytes from the front.
    std::string_view take(std::size_t n)
    {
        const std::string_view t = rest_.substr(0, n);
        rest_.remove_prefix(t.size());
        return t;
    }

private:
    std::string_view rest_;
};

// The text cut into pieces at each `separator`.
inline std::vector<std::string_view> pieces(std::string_view text, char separator)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

} // namespace fuzz
