/*
 * Hands out the clip it was built with through a finished task, so repeated loads share one clip
 * object, or null if none was given.
 */
#include "sdk/ScriptableAudioInfo.h"

#include "engine/audio/AudioClip.h"

#include <utility>

namespace Ambrix {

ScriptableAudioInfo::ScriptableAudioInfo(std::shared_ptr<engine::AudioClip> audioClip, float volume)
    : _audioClip(std::move(audioClip)), _volume(volume) {}

engine::Task<std::shared_ptr<engine::AudioClip>> ScriptableAudioInfo::Load() {
    return engine::Task<std::shared_ptr<engine::AudioClip>>::FromResult(_audioClip);
}

}  // namespace Ambrix
