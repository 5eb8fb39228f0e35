#pragma once
// The 29 aural alert samples, played by their index: files of the "Sounds"
// folder in the home folder, loaded in index order.

#include "platform/audio/sample_library.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace shell {

inline constexpr const char* SoundsFolderName = "Sounds";

inline constexpr std::array<std::string_view, 29> AuralSampleFiles{
    "sink rate.wav",
    "pull up.wav",
    "terrain.wav",
    "dont sink.wav",
    "too low gear.wav",
    "too low terrain.wav",
    "too low flaps.wav",
    "glideslope.wav",
    "2500.wav",
    "2000.wav",
    "1000.wav",
    "500.wav",
    "400.wav",
    "300.wav",
    "200.wav",
    "100.wav",
    "50.wav",
    "40.wav",
    "30.wav",
    "20.wav",
    "10.wav",
    "hundred above.wav",
    "minimum.wav",
    "retard.wav",
    "traffic traffic.wav",
    "climb climb.wav",
    "descend descend.wav",
    "clear of conflict.wav",
    "terrain ahead.wav",
};

// Adds the samples to `library` in index order. A sample that is missing or
// cannot be read is logged and stands as a silent one, so every other keeps
// its index.
void loadAuralSamples(const std::filesystem::path& home, audio::SampleLibrary& library);

} // namespace shell
