/*
 * Feeds parseWavHeader() with wav files built in memory, so no test needs a file on disk. Each
 * test starts from the bytes riff() gives, appends chunks in the order they should stand in the
 * file, and hands over the byte vector. The parser answers with the format and data size, from
 * which the length follows, or throws SampleError.
 */
#include "platform/audio/wav_header.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using audio::parseWavHeader;
using audio::SampleError;

namespace {

// An append-only builder: every call writes at the end of `bytes`, so the order of calls is the
// layout of the file.
struct Wav
{
    std::vector<std::uint8_t> bytes;

    void tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    void u16(std::uint16_t v)
    {
        // Low byte first, as RIFF files store numbers: 0x1234 becomes 0x34, 0x12.
        bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    // The size written in the header and the bytes that really follow are separate, so a test can
    // make a chunk that promises more than it holds. An odd number of bytes gets one pad byte, not
    // counted in the declared size.
    void chunk(const char* t, std::uint32_t declared, std::size_t present, bool pad = true)
    {
        tag(t);
        u32(declared);
        bytes.insert(bytes.end(), present, 0x11);
        if (pad && present % 2) bytes.push_back(0);
    }
    void fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
    {
        tag("fmt ");
        u32(16);
        u16(1);
        u16(channels);
        u32(rate);
        // Bytes per second: for 44100 Hz stereo at 16 bits, 44100 * 2 * 16 / 8 = 176400. The next
        // field is the size of one frame, here 4 bytes.
        u32(rate * channels * bits / 8);
        u16(std::uint16_t(channels * bits / 8));
        u16(bits);
    }
};

Wav riff()
{
    Wav w;
    w.tag("RIFF");
    w.u32(0); // readers do not rely on it
    w.tag("WAVE");
    return w;
}

} // namespace

TEST(WavHeader, LengthIsDataBytesOverByteRate)
{
    struct Case
    {
        const char* what;
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
        std::uint32_t dataBytes;
        double seconds;
    } cases[] = {
        {"mono 8-bit", 1, 8000, 8, 4000, 0.5},
        {"mono 16-bit", 1, 22050, 16, 44100, 1.0},
        {"stereo 16-bit", 2, 44100, 16, 176400, 1.0},
        {"stereo 8-bit", 2, 11025, 8, 5513, 0.25},
    };
    for (const auto& c : cases) {
        Wav w = riff();
        w.fmt(c.channels, c.rate, c.bits);
        w.chunk("data", c.dataBytes, c.dataBytes);
        const auto h = parseWavHeader(w.bytes);
        EXPECT_EQ(h.channels, c.channels) << c.what;
        EXPECT_EQ(h.bitsPerSample, c.bits) << c.what;
        EXPECT_EQ(h.dataBytes, c.dataBytes) << c.what;
        // The tolerance is for the last case: 5513 bytes at 22050 a second are 0.25002 s. Its odd
        // size also puts a pad byte after the data, which must not be counted.
        EXPECT_NEAR(h.lengthSeconds(), c.seconds, 1e-4) << c.what;
    }
}

TEST(WavHeader, OtherChunksAreSkippedWithTheirPadding)
{
    Wav w = riff();
    w.chunk("LIST", 5, 5); // odd size, one pad byte follows
    w.fmt(1, 1000, 8);
    w.chunk("fact", 4, 4);
    w.chunk("data", 250, 250);
    // A parser that skipped 5 bytes instead of 6 after "LIST" would look for "fmt " one byte too
    // early. The length is 250 bytes at 1000 a second.
    EXPECT_DOUBLE_EQ(parseWavHeader(w.bytes).lengthSeconds(), 0.25);
}

TEST(WavHeader, ACutFileCountsTheDataItHolds)
{
    Wav w = riff();
    w.fmt(1, 1000, 8);
    // The declared size is the largest 32-bit value, so adding anything to it in 32 bits would
    // wrap round. Only the 100 bytes present may count.
    w.chunk("data", 0xffffffffu, 100, false); // streamed writer, or cut short
    EXPECT_EQ(parseWavHeader(w.bytes).dataBytes, 100u);
}

TEST(WavHeader, MalformedFilesAreRefused)
{
    auto withFmt = [](std::uint32_t rate) {
        Wav w = riff();
        w.fmt(1, rate, 8);
        return w;
    };
    Wav empty;
    Wav notWave = riff();
    // Byte 8 is the "W" of "WAVE", after the 4-byte tag and the 4-byte size.
    notWave.bytes[8] = 'X';
    Wav noFmt = riff();
    noFmt.chunk("data", 10, 10);
    Wav noData = withFmt(8000);
    // A rate of 0 makes the byte rate 0, which leaves no length to compute by division.
    Wav zeroRate = withFmt(0);
    zeroRate.chunk("data", 10, 10);
    Wav shortFmt = riff();
    // Eight bytes end before the byte rate and the bits per sample, which a full 16-byte body
    // holds.
    shortFmt.chunk("fmt ", 8, 8);
    shortFmt.chunk("data", 10, 10);
    for (const Wav* w : {&empty, &notWave, &noFmt, &noData, &zeroRate, &shortFmt})
        EXPECT_THROW(parseWavHeader(w->bytes), SampleError);
}
