/*
 * Remembers the audio settings and answers queries from them, while its playback calls have empty
 * bodies. Each setter writes one field and its getter reads the same field, so callers see their
 * own values again, and no setting affects another. No call has to come first, because Initialize
 * returns an already completed task.
 */
#pragma once
// The do-nothing audio service: keeps the four settings and plays nothing.

#include "sdk/IAudioManager.h"
#include "sdk/InterfaceList.h"

namespace Ambrix {

class NullAudioManager : public IAudioManager {
public:
    using Interfaces = InterfaceList<IAudioManager>;
    using IAudioManager::PlayMusic;
    using IAudioManager::PlaySound;

    /// Completes at once.
    engine::Task<void> Initialize() override { return engine::Task<void>::CompletedTask(); }
    bool IsMusicEnabled() const override { return m_isMusicEnabled; }
    void SetMusicEnabled(bool enabled) override { m_isMusicEnabled = enabled; }
    bool IsSoundEnabled() const override { return m_isSoundEnabled; }
    void SetSoundEnabled(bool enabled) override { m_isSoundEnabled = enabled; }
    float MusicVolume() const override { return m_musicVolume; }
    // Kept as given, without clamping: after SetMusicVolume(1.5f), MusicVolume returns 1.5f.
    void SetMusicVolume(float volume) override { m_musicVolume = volume; }
    float SoundVolume() const override { return m_soundVolume; }
    void SetSoundVolume(float volume) override { m_soundVolume = volume; }
    /// Nothing.
    void PlayMusic(std::optional<AudioId> = std::nullopt, float = 1.0f) override {}
    /// Nothing.
    void StopMusic() override {}
    /// Nothing.
    void PlaySound(AudioId, float = 1.0f) override {}

private:
    // Until a setter runs, both switches read as off and both volumes as zero.
    bool m_isMusicEnabled = false;
    bool m_isSoundEnabled = false;
    float m_musicVolume = 0.0f;
    float m_soundVolume = 0.0f;
};

}  // namespace Ambrix
