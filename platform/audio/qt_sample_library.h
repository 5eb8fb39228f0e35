#pragma once
// Samples played through Qt Multimedia, one sound effect per sample. Without
// an audio output the samples still load and play() stays silent.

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
    std::vector<std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace audio
