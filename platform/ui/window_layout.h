#pragma once
// One window's place in a layout file: 48 bytes, little-endian, no header,
// records one after another. Bytes a program does not use are kept and
// written back as read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace ui {

struct WindowLayout
{
    std::int32_t Top = 0; // screen pixels
    std::int32_t Left = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Shown = 0; // 1 visible; any other value counts as hidden
    std::array<std::uint8_t, 4> unused20{};
    long double Rotation = 0; // degrees: the pitch angle of the window's scene root
    std::uint8_t flag34 = 0;  // set to 1 by some writers, read by none
    std::uint8_t unused35 = 0;
    std::int32_t AntiAliasing = 0; // selector position 0..4
    std::uint8_t Option = 0;       // the window's own option (true/false)
    std::array<std::uint8_t, 7> unused41{};
    // The bytes Rotation was read from, written back while Rotation keeps
    // their value: the 80-bit format spells some values more than one way (a
    // NaN's payload, an unnormal), and a file comes back byte for byte.
    std::array<std::uint8_t, 10> RotationAsRead{};

    bool shown() const { return Shown == 1; }
    // The values; how Rotation was spelt in a file does not count.
    bool operator==(const WindowLayout& other) const;
};

constexpr std::size_t kWindowLayoutSize = 48;
using WindowLayoutBytes = std::array<std::uint8_t, kWindowLayoutSize>;

WindowLayoutBytes encodeWindowLayout(const WindowLayout& layout);
WindowLayout decodeWindowLayout(std::span<const std::uint8_t, kWindowLayoutSize> bytes);

class LayoutFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads whole records from the start of `file` into `records`, in order, until
// the file or the table ends; a trailing piece shorter than a record is not
// read, and records beyond the table have no place. Table entries past the
// last record read keep their values. Returns the number of records read.
// Throws LayoutFileError when the file cannot be opened or read.
std::size_t readLayoutFile(const std::filesystem::path& file, std::span<WindowLayout> records);

// Replaces `file` by every record, the first one first, whole or not at all.
// Throws LayoutFileError when the file cannot be written; the old file stays.
void writeLayoutFile(const std::filesystem::path& file, std::span<const WindowLayout> records);

} // namespace ui
