#pragma once
// Samples played through Qt Multimedia, one sound effect per sample. Without
// an audio output at start (logged once) the samples still load, with their
// lengths, and play() stays silent.

#include "platform/audio/sample_library.h"

#include <memory>
#include <vector>

class QSoundEffect;

namespace audio {

class QtSampleLibrary : public SampleLibrary
{
public:
    QtSampleLibrary();
    ~QtSampleLibrary() override;

    void play(int index) override;

protected:
    void loaded(int index, const std::filesystem::path& file) override;

private:
    const bool hasOutput_;
    std::vector<std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace audio
