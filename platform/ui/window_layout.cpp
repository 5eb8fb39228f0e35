/*
 * Converts window layouts to and from fixed 48-byte records and reads or writes files that are
 * simply such records end to end, with no header or count. Encoding and decoding use the same
 * hand-written offsets, so a change to one must be matched in the other. Bytes without a known use
 * are carried along, so a record that is read and written again keeps them. File failures are
 * thrown as LayoutFileError.
 */
#include "platform/ui/window_layout.h"

#include "platform/text/files.h"
#include "platform/ui/extended80.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace ui {

namespace {

void putInt32(std::uint8_t* at, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first, whatever the machine's own order: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t getInt32(const std::uint8_t* at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t{at[i]} << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Equal, or both NaN of one sign; a zero's sign counts.
bool sameValue(long double a, long double b)
{
    if (std::signbit(a) != std::signbit(b)) return false;
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

// RotationAsRead is left out: two layouts with the same rotation value are equal even if their
// stored bytes differ.
bool WindowLayout::operator==(const WindowLayout& o) const
{
    return Top == o.Top && Left == o.Left && Width == o.Width && Height == o.Height &&
           Shown == o.Shown && unused20 == o.unused20 && sameValue(Rotation, o.Rotation) &&
           flag34 == o.flag34 && unused35 == o.unused35 && AntiAliasing == o.AntiAliasing &&
           Option == o.Option && unused41 == o.unused41;
}

WindowLayoutBytes encodeWindowLayout(const WindowLayout& layout)
{
    WindowLayoutBytes b{};
    putInt32(&b[0], layout.Top);
    putInt32(&b[4], layout.Left);
    putInt32(&b[8], layout.Width);
    putInt32(&b[12], layout.Height);
    putInt32(&b[16], layout.Shown);
    std::copy(layout.unused20.begin(), layout.unused20.end(), &b[20]);
    // The bytes read earlier are reused while they still decode to Rotation. Once Rotation has
    // been changed they no longer match, and the new value is encoded instead.
    const Extended80 rotation = sameValue(decodeExtended80(layout.RotationAsRead), layout.Rotation)
                                    ? layout.RotationAsRead
                                    : encodeExtended80(layout.Rotation);
    std::copy(rotation.begin(), rotation.end(), &b[24]);
    b[34] = layout.flag34;
    b[35] = layout.unused35;
    putInt32(&b[36], layout.AntiAliasing);
    b[40] = layout.Option;
    std::copy(layout.unused41.begin(), layout.unused41.end(), &b[41]);
    return b;
}

WindowLayout decodeWindowLayout(std::span<const std::uint8_t, kWindowLayoutSize> b)
{
    WindowLayout l;
    l.Top = getInt32(&b[0]);
    l.Left = getInt32(&b[4]);
    l.Width = getInt32(&b[8]);
    l.Height = getInt32(&b[12]);
    l.Shown = getInt32(&b[16]);
    std::copy_n(&b[20], 4, l.unused20.begin());
    // The ten raw bytes are kept beside the decoded value for encodeWindowLayout to reuse.
    std::copy_n(&b[24], 10, l.RotationAsRead.begin());
    l.Rotation = decodeExtended80(l.RotationAsRead);
    l.flag34 = b[34];
    l.unused35 = b[35];
    l.AntiAliasing = getInt32(&b[36]);
    l.Option = b[40];
    std::copy_n(&b[41], 7, l.unused41.begin());
    return l;
}

std::size_t readLayoutFile(const std::filesystem::path& file, std::span<WindowLayout> records)
{
    std::ifstream in(file, std::ios::binary);
    // On Linux a directory can be opened as a stream and fails only when read, so it is checked
    // for separately.
    if (!in || std::filesystem::is_directory(file))
        throw LayoutFileError("cannot open layout file " + file.string());
    std::size_t count = 0;
    WindowLayoutBytes bytes;
    while (count < records.size()) {
        in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        // A short read ends the loop, and an incomplete record at the end is dropped: 100 bytes
        // give two records. Entries past the returned count keep what the caller had in them.
        if (in.gcount() < static_cast<std::streamsize>(bytes.size())) break;
        records[count++] = decodeWindowLayout(bytes);
    }
    // Reaching the end of the file sets eof and fail but not bad, so a short file is no error.
    if (in.bad()) throw LayoutFileError("cannot read layout file " + file.string());
    return count;
}

void writeLayoutFile(const std::filesystem::path& file, std::span<const WindowLayout> records)
{
    // All records are encoded in memory first, so the file is handed over in a single save.
    std::string all;
    all.reserve(records.size() * kWindowLayoutSize);
    for (const auto& r : records) {
        const auto b = encodeWindowLayout(r);
        all.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    std::string error;
    if (!text::saveFile(file, all, &error))
        throw LayoutFileError("cannot write layout file " + file.string() + ": " + error);
}

} // namespace ui
