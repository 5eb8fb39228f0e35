/*
 * Checks how a window layout becomes a 48-byte record and back, and how a table of such records is
 * read from and written to a file. The codec tests compare single bytes of an encoded sample. The
 * file tests put raw bytes on disk, read them into a table and compare the table or the file
 * written from it. Each file test has its own temporary directory, so none sees another's file.
 */
#include "platform/ui/extended80.h"
#include "platform/ui/window_layout.h"

#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using ui::WindowLayout;

namespace {

// The index goes into Top, Left, Rotation and the last byte of both unused arrays, so a swapped or
// repeated record shows up in a comparison. Index 2 gives Top -12, Left 1922 and Rotation -180.
WindowLayout sample(int i)
{
    WindowLayout l;
    l.Top = -10 - i;
    l.Left = 1920 + i;
    l.Width = 525;
    // Four different bytes, so a wrong byte order cannot pass: little-endian puts 0x04 first.
    l.Height = 0x01020304;
    l.Shown = 1;
    l.unused20 = {0xde, 0xad, 0xbe, static_cast<std::uint8_t>(i)};
    l.Rotation = -90.0L * i;
    l.flag34 = 1;
    l.unused35 = 0x35;
    l.AntiAliasing = 3;
    l.Option = 1;
    l.unused41 = {1, 2, 3, 4, 5, 6, static_cast<std::uint8_t>(i)};
    return l;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // Stream buffer iterators take every byte as it is, where formatted reading would skip
    // whitespace. A file that does not open gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes)
{
    // Opening for output truncates, so nothing of an earlier case remains. The stream closes on
    // return, which puts the bytes in the file before the reader opens it.
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(WindowLayout, FieldsSitAtTheirOffsetsLittleEndian)
{
    const auto b = ui::encodeWindowLayout(sample(2));
    const std::array<std::uint8_t, 4> top{0xf4, 0xff, 0xff, 0xff}; // -12
    const std::array<std::uint8_t, 4> height{0x04, 0x03, 0x02, 0x01};
    EXPECT_TRUE(std::equal(top.begin(), top.end(), &b[0]));
    EXPECT_EQ(b[4], 0x82); // 1922
    EXPECT_EQ(b[5], 0x07);
    EXPECT_TRUE(std::equal(height.begin(), height.end(), &b[12]));
    EXPECT_EQ(b[16], 1);
    EXPECT_EQ(b[23], 2); // the unused bytes are kept
    // The expected bytes come from encodeExtended80 itself, so this check fixes their place, bytes
    // 24 to 33, and not the number format.
    const auto rotation = ui::encodeExtended80(-180.0L);
    EXPECT_TRUE(std::equal(rotation.begin(), rotation.end(), &b[24]));
    EXPECT_EQ(b[34], 1);
    EXPECT_EQ(b[35], 0x35);
    EXPECT_EQ(b[36], 3);
    EXPECT_EQ(b[40], 1);
    EXPECT_EQ(b[47], 2);
    EXPECT_EQ(ui::decodeWindowLayout(b), sample(2));
}

TEST(WindowLayout, OnlyOneCountsAsShown)
{
    WindowLayout l;
    // 2 and -1 are here because a plain test for non-zero would count them as shown.
    for (int shown : {0, 1, 2, -1}) {
        l.Shown = shown;
        EXPECT_EQ(l.shown(), shown == 1) << shown;
    }
}

TEST(LayoutFile, ReadsWholeRecordsIntoTheTable)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("config.cfg").toStdString();
    // The table has six slots: of 7 records the last stays unread. An incomplete record at the end
    // is dropped without an error, so 3 records and 20 bytes give 3, and 47 bytes alone give 0.
    struct Case
    {
        int records;
        int tailBytes;
        int expectRead;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {6, 0, 6}, {7, 0, 6}, {3, 20, 3}, {0, 47, 0}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < c.records; ++i) {
            const auto r = ui::encodeWindowLayout(sample(i));
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        bytes.insert(bytes.end(), c.tailBytes, 0x55);
        writeBytes(file, bytes);

        std::array<WindowLayout, 6> table{};
        const std::size_t read = ui::readLayoutFile(file, table);
        EXPECT_EQ(read, static_cast<std::size_t>(c.expectRead)) << c.records << "+" << c.tailBytes;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(table[i], i < c.expectRead ? sample(i) : WindowLayout{})
                << c.records << "+" << c.tailBytes << " record " << i;
    }
}

TEST(LayoutFile, WriteThenReadGivesTheSameBytes)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("config.cfg").toStdString();
    // A record that a program read and does not use goes back byte for byte,
    // whatever its rotation's spelling: a plain float, an unnormal (read as
    // NaN), a NaN with a payload, a pseudo-denormal (read by its value).
    using Rotation = std::array<std::uint8_t, 10>;
    const Rotation rotations[] = {
        ui::encodeExtended80(45.5L),
        {0x23, 0x45, 0x67, 0x01, 0x23, 0x45, 0x67, 0x21, 0x40, 0x30},
        {1, 2, 3, 4, 5, 6, 7, 0xc8, 0xff, 0xff},
        {0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0},
    };
    constexpr std::size_t kRecords = std::size(rotations);
    std::vector<std::uint8_t> original(kRecords * 48);
    // 7 is odd, so these values do not repeat within the 192 bytes of the four records, and a byte
    // that moved shows up.
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::size_t r = 0; r < kRecords; ++r)
        std::copy(rotations[r].begin(), rotations[r].end(), original.begin() + r * 48 + 24);
    writeBytes(file, original);

    std::array<WindowLayout, kRecords> table{};
    ASSERT_EQ(ui::readLayoutFile(file, table), kRecords);
    ui::writeLayoutFile(file, table);
    EXPECT_EQ(fileBytes(file), original);

    // A rotation the program changed is written as its own value.
    table[1].Rotation = 90;
    ui::writeLayoutFile(file, table);
    const auto changed = fileBytes(file);
    const auto ninety = ui::encodeExtended80(90);
    // Record 1 starts at byte 48 and its rotation 24 bytes further on, at byte 72.
    EXPECT_TRUE(std::equal(ninety.begin(), ninety.end(), changed.begin() + 48 + 24));

    // Writing truncates a longer file.
    ui::writeLayoutFile(file, std::span(table).first(1));
    EXPECT_EQ(fileBytes(file).size(), 48u);
}

TEST(LayoutFile, ErrorsAreReported)
{
    QTemporaryDir dir;
    std::array<WindowLayout, 2> table{};
    const std::filesystem::path missing = dir.filePath("none.cfg").toStdString();
    EXPECT_THROW(ui::readLayoutFile(missing, table), ui::LayoutFileError);
    // A directory exists but holds no records. It must throw, unlike an empty file, which reads as
    // 0 records.
    const std::filesystem::path folder = dir.path().toStdString();
    EXPECT_THROW(ui::readLayoutFile(folder, table), ui::LayoutFileError);
    EXPECT_THROW(ui::writeLayoutFile(folder, table), ui::LayoutFileError);
}
