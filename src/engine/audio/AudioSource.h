#pragma once
// A component that plays sounds: its own clip (Play/Stop, optionally looping) on a channel of
// its own, and any number of one-shots on free channels beside it. Mute and volume apply at
// once to everything the source is playing, one-shots included; Stop cuts them all.
// In silent mode nothing is heard but the state is kept: a sound plays until its clip's length
// has passed in unscaled time (pausing the game does not stretch it).

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The clip Play starts. Changing it stops the source's own sound (not its one-shots).
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Whether Play repeats the clip until Stop. Takes effect at the next Play.
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// A muted source keeps playing, unheard.
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    /// 0..1; values outside are clamped, NaN becomes 0.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    /// Starts the clip when the component becomes enabled and active (set before it wakes).
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    /// Starts the clip from its beginning (restarting it if it is playing). Nothing without a
    /// clip; refused with a warning while the component or its object is inactive.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Plays `clip` once at volume × `volumeScale` on top of whatever the source plays. A null
    /// clip is refused with a warning.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// True while the source's own clip is playing (one-shots do not count).
    bool isPlaying() const;

    void OnEnable() override;
    /// A disabled or deactivated source falls silent, as does a destroyed one.
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioChannelHandle handle;
        float scale = 1.0f;
    };

    bool CanPlay(const char* what) const;
    float Effective(float scale) const;
    void ApplyVolume();
    void PruneOneShots();

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    bool m_mute = false;
    float m_volume = 1.0f;
    bool m_playOnAwake = false;
    AudioChannelHandle m_main;
    std::vector<OneShot> m_oneShots;
};

}  // namespace engine
