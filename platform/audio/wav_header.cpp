/*
 * Reads a whole sample file into memory and walks its RIFF chunks up to the sound data, picking up
 * the format on the way. readWavHeader() does the file side and puts the path in front of whatever
 * parseWavHeader() throws. The walk returns at the first data chunk, so the format chunk has to
 * come before it.
 */
#include "platform/audio/wav_header.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace audio {

namespace {

std::uint32_t le32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned 32 bits before its shift. As a plain int, a top byte of
    // 0x80 or more would run into the sign bit.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool tagIs(const std::uint8_t* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

WavHeader parseWavHeader(std::span<const std::uint8_t> file)
{
    if (file.size() < 12 || !tagIs(file.data(), "RIFF") || !tagIs(file.data() + 8, "WAVE"))
        throw SampleError("not a RIFF WAVE file");
    WavHeader h;
    bool haveFormat = false;
    std::size_t at = 12;
    // The subtraction cannot wrap: at starts at 12 in a file of at least 12 bytes and only moves
    // to positions below the file size.
    while (file.size() - at >= 8) {
        const std::uint8_t* chunk = file.data() + at;
        // Held in 64 bits so that a declared size near 4 GiB cannot wrap when the next chunk's
        // position is added up.
        const std::uint64_t size = le32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        // A chunk that declares 1000 bytes with 600 left in the file counts as 600.
        const std::uint64_t present = std::min<std::uint64_t>(size, file.size() - bodyAt);
        if (tagIs(chunk, "fmt ")) {
            if (present < 16) throw SampleError("format chunk too short");
            const std::uint8_t* f = chunk + 8;
            h.format = le16(f);
            h.channels = le16(f + 2);
            h.sampleRate = le32(f + 4);
            h.byteRate = le32(f + 8);
            h.blockAlign = le16(f + 12);
            h.bitsPerSample = le16(f + 14);
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFormat) throw SampleError("sound data before its format");
            // lengthSeconds() divides by this rate.
            if (h.byteRate == 0) throw SampleError("format without a byte rate");
            h.dataBytes = present;
            return h;
        }
        // Chunks are padded to an even size.
        const std::uint64_t next = bodyAt + size + (size & 1);
        // A chunk at 12 with size 17 puts the next one at 20 + 17 + 1 = 38. A position at or past
        // the end stops the walk, which then throws.
        if (next >= file.size()) break;
        at = static_cast<std::size_t>(next);
    }
    throw SampleError(haveFormat ? "no sound data" : "no format chunk");
}

WavHeader readWavHeader(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file))
        throw SampleError("cannot open sample " + file.string());
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) throw SampleError("cannot read sample " + file.string());
    try {
        return parseWavHeader(bytes);
    } catch (const SampleError& e) {
        throw SampleError(file.string() + ": " + e.what());
    }
}

} // namespace audio
