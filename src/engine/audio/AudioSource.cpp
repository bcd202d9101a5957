/*
 * Keeps one channel handle for the source's own clip and a list of handles for its one-shots, and
 * sends starts, stops and volume changes to AudioDevice through them. Play and PlayOneShot ask
 * CanPlay first. Mute and volume are folded into a single channel volume by Effective, which
 * ApplyVolume sends again to the held handles when either changes. Finished one-shots are dropped
 * only at the next one-shot or volume change, so an idle source needs no per-frame work.
 */
#include "engine/audio/AudioSource.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    AudioDevice::Stop(m_main);
    m_main = {};
    m_clip = std::move(clip);
}

void AudioSource::SetMute(bool mute) {
    if (mute == m_mute) return;
    m_mute = mute;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because clamp's comparisons cannot bring it into range.
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::Play() {
    if (!m_clip || !CanPlay("Play")) return;
    AudioDevice::Stop(m_main);
    m_main = AudioDevice::Play(m_clip, m_loop, Effective(1.0f));
}

void AudioSource::Stop() {
    AudioDevice::Stop(m_main);
    m_main = {};
    for (const OneShot& shot : m_oneShots) AudioDevice::Stop(shot.handle);
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("audio source on {}: PlayOneShot without a clip", name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    PruneOneShots();
    // There is no upper limit here: the raw scale is stored and Effective caps the product. At
    // volume 0.5 a scale of 3 plays at 1.0; lowering the volume to 0.2 then gives 0.6.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    if (AudioChannelHandle handle = AudioDevice::Play(clip, false, Effective(scale))) m_oneShots.push_back({handle, scale});
}

bool AudioSource::isPlaying() const { return AudioDevice::IsPlaying(m_main); }

void AudioSource::OnEnable() {
    // The isPlaying check keeps a sound that a neighbour's Awake already started from being
    // restarted.
    if (m_playOnAwake && m_clip && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

bool AudioSource::CanPlay(const char* what) const {
    // Checked on the object rather than isActiveAndEnabled(), so a source may be started by a
    // neighbour's Awake before its own turn to wake.
    if (enabled() && gameObject().activeInHierarchy()) return true;
    Log::Warning("audio source on {}: {} while the source is inactive", name(), what);
    return false;
}

float AudioSource::Effective(float scale) const { return m_mute ? 0.0f : std::min(1.0f, m_volume * scale); }

void AudioSource::ApplyVolume() {
    AudioDevice::SetVolume(m_main, Effective(1.0f));
    PruneOneShots();
    for (const OneShot& shot : m_oneShots) AudioDevice::SetVolume(shot.handle, Effective(shot.scale));
}

void AudioSource::PruneOneShots() {
    std::erase_if(m_oneShots, [](const OneShot& shot) { return !AudioDevice::IsPlaying(shot.handle); });
}

}  // namespace engine
