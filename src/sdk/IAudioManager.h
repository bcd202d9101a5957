#pragma once
// The SDK's audio service: one looping music track and one-shot sounds, each with an enabled
// switch and a volume. Ids are values of an enumeration of the using game, passed as integers
// (the enum overloads below convert).

#include "engine/async/Task.h"
#include "sdk/ServiceAttribute.h"

#include <cstdint>
#include <optional>
#include <type_traits>

namespace Ambrix {

/// A key of the audio table: a value of the game's audio enumeration.
using AudioId = std::int32_t;

class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    /// Prepares the players and settings and loads the clips; memoised.
    virtual engine::Task<void> Initialize() = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool enabled) = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual void SetSoundEnabled(bool enabled) = 0;
    /// 0..1.
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float SoundVolume() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
    /// Plays music `id` in a loop at its entry's volume × `volume`; without an id, restarts the
    /// current music.
    virtual void PlayMusic(std::optional<AudioId> id = std::nullopt, float volume = 1.0f) = 0;
    virtual void StopMusic() = 0;
    /// Plays sound `id` once at its entry's volume × `volume`, over whatever else plays.
    virtual void PlaySound(AudioId id, float volume = 1.0f) = 0;

    /// PlayMusic with a value of the game's enumeration.
    template <class E>
        requires std::is_enum_v<E>
    void PlayMusic(E id, float volume = 1.0f) {
        PlayMusic(std::optional<AudioId>(static_cast<AudioId>(id)), volume);
    }
    /// PlaySound with a value of the game's enumeration.
    template <class E>
        requires std::is_enum_v<E>
    void PlaySound(E id, float volume = 1.0f) {
        PlaySound(static_cast<AudioId>(id), volume);
    }
};

}  // namespace Ambrix

AMBRIX_SERVICE_TYPE(Ambrix::IAudioManager);
