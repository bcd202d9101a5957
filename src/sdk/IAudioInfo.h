#pragma once
// One entry of an audio table: where its clip comes from and its own volume factor.

#include "engine/async/Task.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace Ambrix {

class IAudioInfo {
public:
    virtual ~IAudioInfo() = default;
    /// The entry's own volume factor, 0..1.
    virtual float Volume() const = 0;
    /// The entry's clip; a task that fails when it cannot be loaded.
    virtual engine::Task<std::shared_ptr<engine::AudioClip>> Load() = 0;
};

}  // namespace Ambrix
