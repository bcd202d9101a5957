#pragma once
// A component over one audio source: mute, loop and a volume, with a second volume factor for
// the music it plays. The source's volume is always music volume × volume.

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Ambrix {

class AudioPlayer : public engine::Component {
public:
    /// The template the audio manager builds its players from.
    static constexpr const char* TemplatePath = "Ambrix/Prefabs/Auxiliary/AudioPlayer";
    /// Registers TemplatePath (an object with an AudioSource and an AudioPlayer, volume 1) with
    /// the engine when no template is registered under it yet.
    static void RegisterTemplate();

    /// |a − b| < max(1e-6 × max(|a|, |b|), 8 × the smallest positive float).
    static bool Approximately(float a, float b);

    /// The source played through; by default the AudioSource of this object, found at wake.
    void SetAudioSource(engine::AudioSource* source) { _audioSource = source; }
    engine::AudioSource* AudioSource() const { return _audioSource; }

    bool IsMuted() const { return _isMuted; }
    void SetMuted(bool muted);
    bool IsLoop() const { return _isLoop; }
    void SetLoop(bool loop);
    float Volume() const { return _volume; }
    /// Ignored when approximately equal to the current volume.
    void SetVolume(float volume);

    /// Makes `clip` the source's clip when it is not already, takes `volume` as the music volume
    /// factor, and starts the source from the beginning.
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    /// Plays `clip` once at `volume` (scaled by the source's volume) over whatever plays.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    /// Stops the source: music and every sound.
    void Stop();

    void Awake() override;

private:
    void ApplyMuteAndLoop();
    void ApplyVolume();

    engine::AudioSource* _audioSource = nullptr;
    bool _isMuted = false;
    bool _isLoop = false;
    float _volume = 1.0f;
    float _musicVolume = 1.0f;
    std::shared_ptr<engine::AudioClip> _clip;
};

}  // namespace Ambrix
