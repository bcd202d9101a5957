/*
 * Keeps mute, loop and two volume factors for one engine audio source and pushes them to it. The
 * setters skip a value that has not changed, and what they store while there is no source reaches
 * it when Awake applies the whole state. Music plays as the source's own clip and sounds as
 * one-shots on that same source, so mute, volume and Stop affect both.
 */
#include "sdk/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ambrix {

void AudioPlayer::RegisterTemplate() {
    if (engine::Engine::HasTemplate(TemplatePath)) return;
    engine::Engine::RegisterTemplate(TemplatePath, [](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create("AudioPlayer", parent);
        auto& source = object->AddComponent<engine::AudioSource>();
        object->AddComponent<AudioPlayer>().SetAudioSource(&source);
        return object;
    });
}

bool AudioPlayer::Approximately(float a, float b) {
    // The comparison below is strict, so the tiny floor is what makes 0 equal 0. Elsewhere the
    // tolerance scales: 0 and 0.001 differ, since 0.001 exceeds 1e-9.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

void AudioPlayer::Awake() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    _musicVolume = 1.0f;
    ApplyMuteAndLoop();
    ApplyVolume();
}

void AudioPlayer::SetMuted(bool muted) {
    if (muted == _isMuted) return;
    _isMuted = muted;
    ApplyMuteAndLoop();
}

void AudioPlayer::SetLoop(bool loop) {
    if (loop == _isLoop) return;
    _isLoop = loop;
    ApplyMuteAndLoop();
}

void AudioPlayer::SetVolume(float volume) {
    if (Approximately(volume, _volume)) return;
    _volume = volume;
    ApplyVolume();
}

void AudioPlayer::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!_audioSource) return;
    if (clip != _clip) {
        // Holding the clip lets a repeat of the same music restart without setting it again.
        _clip = clip;
        _audioSource->SetClip(clip);
    }
    if (!Approximately(volume, _musicVolume)) {
        _musicVolume = volume;
        ApplyVolume();
    }
    _audioSource->Play();
}

void AudioPlayer::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (_audioSource) _audioSource->PlayOneShot(clip, volume);
}

void AudioPlayer::Stop() {
    if (_audioSource) _audioSource->Stop();
}

void AudioPlayer::ApplyMuteAndLoop() {
    if (!_audioSource) return;
    _audioSource->SetMute(_isMuted);
    _audioSource->SetLoop(_isLoop);
}

void AudioPlayer::ApplyVolume() {
    // A music factor of 0.5 and a volume of 0.8 give the source 0.4.
    if (_audioSource) _audioSource->SetVolume(_musicVolume * _volume);
}

}  // namespace Ambrix
