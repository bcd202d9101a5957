#pragma once
// An audio-table entry authored with its clip and volume (what an asset file would hold).

#include "sdk/IAudioInfo.h"

#include <memory>

namespace Ambrix {

class ScriptableAudioInfo : public IAudioInfo {
public:
    /// The authored clip (may be null) and volume factor.
    ScriptableAudioInfo(std::shared_ptr<engine::AudioClip> audioClip, float volume);

    float Volume() const override { return _volume; }
    /// The authored clip, at once.
    engine::Task<std::shared_ptr<engine::AudioClip>> Load() override;

private:
    std::shared_ptr<engine::AudioClip> _audioClip;
    float _volume;
};

}  // namespace Ambrix
