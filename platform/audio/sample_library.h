#pragma once
// A library of sound samples addressed by index, in the order they were
// added; each is named after its file name. play() returns at once and
// samples may overlap. The length comes from the file's WAV header, so it is
// known without an audio device.

#include "platform/audio/wav_header.h"

#include <filesystem>
#include <string>
#include <vector>

namespace audio {

class SampleLibrary
{
public:
    virtual ~SampleLibrary() = default;

    // Adds the sample of `file` at index count(). Throws SampleError when the
    // file is missing or not a WAV file; nothing is added then.
    void add(const std::filesystem::path& file);
    // Adds a sample of no length that plays nothing at index count(), in the
    // place of one that could not be loaded, so the later ones keep their index.
    void addSilent(std::string name) { addEntry(std::move(name), 0.0); }

    int count() const { return static_cast<int>(samples_.size()); }
    // Empty / 0 for an index out of range.
    std::string name(int index) const;
    double lengthSeconds(int index) const;

    // Starts sample `index` and returns at once; out of range does nothing.
    virtual void play(int index) = 0;

protected:
    void addEntry(std::string name, double lengthSeconds);
    // Called by add() once the header has been read and the entry stored.
    virtual void loaded(int index, const std::filesystem::path& file) {}
    bool valid(int index) const { return index >= 0 && index < count(); }

private:
    struct Sample
    {
        std::string name;
        double lengthSeconds;
    };
    std::vector<Sample> samples_;
};

} // namespace audio
