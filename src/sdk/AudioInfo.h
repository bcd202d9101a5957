#pragma once
// An audio-table entry whose clip is loaded by path from the shipped sounds.

#include "sdk/IAudioInfo.h"

#include <string>

namespace Ambrix {

class AudioInfo : public IAudioInfo {
public:
    /// `path` names the clip as engine::AudioClip::Load takes it (<assets>/sounds/<path>.wav).
    AudioInfo(std::string path, float volume);

    float Volume() const override { return m_volume; }
    /// Fails with std::runtime_error "Could not load <path>" when there is no such clip.
    engine::Task<std::shared_ptr<engine::AudioClip>> Load() override;

private:
    std::string _path;
    float m_volume;
};

}  // namespace Ambrix
