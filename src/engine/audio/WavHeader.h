#pragma once
// The facts of a RIFF/WAVE file that the engine needs without decoding it: format, size and so
// length. Silent runs (headless, tests) know a clip's length from this alone.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct WavHeader {
    int formatTag = 0;          // 1 = integer PCM, 3 = float PCM
    int channels = 0;
    int sampleRate = 0;         // frames per second
    int bitsPerSample = 0;
    int blockAlign = 0;         // bytes per frame
    std::uint64_t frames = 0;   // sample frames in the data chunk

    /// Length of the sound in seconds.
    double length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }

    /// Reads and checks the header of the file at `path`. On failure returns nothing and puts a
    /// short reason (without the path) in `error`: not a WAVE file, truncated, unsupported format.
    static std::optional<WavHeader> Read(const std::string& path, std::string& error);
};

}  // namespace engine
