#pragma once
// A sound loaded from the shipped assets. With the audio device open the clip holds decoded
// samples ready for the mixer; in silent mode (headless runs, tests) it holds only what its WAV
// header says, which is enough for sources to keep time. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    /// The clip `<assets root>/sounds/<name>.wav`, shared through a cache by name. Null, with an
    /// error line naming the file, when it is missing or cannot be decoded; a failure is not
    /// cached, so a later call tries again.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    /// As Load, but the samples are decoded when the clip first plays, not now (only the file's
    /// header is checked): for music a scene may hold without playing, which would keep
    /// megabytes of samples for nothing.
    static std::shared_ptr<AudioClip> LoadDeferred(const std::string& name);
    /// Loads one WAV file outside the cache; `name` defaults to the file's stem. Null (logged) on failure.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string name = {}, bool decodeNow = true);

    /// The folder that holds `sounds/`. Until set, Application::assetsPath(). Setting it empties the cache.
    static void SetAssetsRoot(std::string root);
    static std::string assetsRoot();
    /// Forgets every cached clip (clips still held elsewhere stay valid).
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    /// Seconds of sound.
    float length() const { return static_cast<float>(m_length); }
    double lengthAsDouble() const { return m_length; }
    /// Frames per second of the file.
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    /// Sample frames in the file.
    std::uint64_t samples() const { return m_samples; }

    /// The decoded samples for the mixer; null in silent mode or when decoding failed (logged
    /// once). A clip loaded before the device opened is decoded on first use.
    Mix_Chunk* chunk() const;

private:
    friend class AudioDevice;
    AudioClip() = default;
    /// Frees every clip's decoded samples; the device calls it before closing.
    static void ReleaseAllChunks();

    std::string m_name;
    std::string m_path;
    double m_length = 0.0;
    int m_frequency = 0;
    int m_channels = 0;
    std::uint64_t m_samples = 0;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable bool m_decodeFailed = false;
};

}  // namespace engine
