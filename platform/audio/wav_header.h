#pragma once
// What the RIFF WAVE header of a sample says: its format and the length of
// its sound data.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace audio {

class SampleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct WavHeader
{
    std::uint16_t format = 0; // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // Bytes of sound data present: the declared size, or what the file still
    // holds when it was cut short.
    std::uint64_t dataBytes = 0;

    double lengthSeconds() const { return static_cast<double>(dataBytes) / byteRate; }
};

// Walks the chunks of a whole file's bytes to "fmt " and "data". Throws
// SampleError when the bytes are not a RIFF WAVE with both chunks, or the
// format gives no byte rate.
WavHeader parseWavHeader(std::span<const std::uint8_t> file);
// Throws SampleError as above, and when the file cannot be read.
WavHeader readWavHeader(const std::filesystem::path& file);

} // namespace audio
