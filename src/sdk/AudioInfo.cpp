/*
 * Loads the clip during the call to Load and returns a task that is already finished.
 */
#include "sdk/AudioInfo.h"

#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <utility>

namespace Ambrix {

AudioInfo::AudioInfo(std::string path, float volume) : _path(std::move(path)), m_volume(volume) {}

engine::Task<std::shared_ptr<engine::AudioClip>> AudioInfo::Load() {
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(_path);
    if (!clip) {
        // The failure travels in the task, so it surfaces where the caller awaits it.
        return engine::Task<std::shared_ptr<engine::AudioClip>>::FromException(
            std::runtime_error("Could not load " + _path));
    }
    return engine::Task<std::shared_ptr<engine::AudioClip>>::FromResult(std::move(clip));
}

}  // namespace Ambrix
