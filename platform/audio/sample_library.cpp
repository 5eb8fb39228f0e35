/*
 * Keeps the name and length of each sample in one list, whose positions are the sample indexes,
 * and tells the derived class of a file once its entry is stored.
 */
#include "platform/audio/sample_library.h"

namespace audio {

void SampleLibrary::add(const std::filesystem::path& file)
{
    // Read before anything is stored, so a throw leaves the list and its indexes as they were.
    const WavHeader header = readWavHeader(file);
    addEntry(file.filename().string(), header.lengthSeconds());
    loaded(count() - 1, file);
}

std::string SampleLibrary::name(int index) const
{
    return valid(index) ? samples_[index].name : std::string();
}

double SampleLibrary::lengthSeconds(int index) const
{
    return valid(index) ? samples_[index].lengthSeconds : 0.0;
}

void SampleLibrary::addEntry(std::string name, double lengthSeconds)
{
    samples_.push_back({std::move(name), lengthSeconds});
}

} // namespace audio
