#pragma once
// Small files for the audio tests: a private temporary folder, WAV files written byte by byte,
// and a way to run the sound synthesiser the build uses.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace audiotest {

namespace fs = std::filesystem;

/// A fresh folder under the system temp folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = fs::temp_directory_path() /
                 ("reefshot-audio-" + std::to_string(::getpid()) + "-" + (info ? std::string(info->name()) : "x"));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// A 16-bit PCM WAV of `frames` frames of a quiet square wave.
inline std::string WavBytes(std::uint32_t frames, std::uint32_t sampleRate = 44100, std::uint16_t channels = 1) {
    std::string out = "RIFF";
    const std::uint32_t data = frames * channels * 2;
    Put(out, 36 + data, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, sampleRate, 4);
    Put(out, sampleRate * channels * 2, 4);
    Put(out, channels * 2u, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, data, 4);
    for (std::uint32_t i = 0; i < frames * channels; ++i) Put(out, (i / 50) % 2 ? 0x0400u : 0xFC00u, 2);
    return out;
}

/// `<root>/sounds/<name>.wav` lasting `seconds` at 44.1 kHz mono.
inline void WriteClip(const fs::path& root, const std::string& name, double seconds) {
    WriteBytes((root / "sounds" / (name + ".wav")).string(), WavBytes(static_cast<std::uint32_t>(seconds * 44100)));
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

/// Runs the build's synthesiser on a recipe file.
inline RunResult RunSynth(const std::string& recipe, const std::string& out) {
    const std::string command = Quote(std::string(REEFSHOT_BUILD_DIR) + "/reefshot_synth") + " " + Quote(recipe) +
                                " " + Quote(out) + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace audiotest
