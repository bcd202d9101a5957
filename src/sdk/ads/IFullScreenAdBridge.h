#pragma once
// What a full-screen unit asks of its network: load an advertisement and show it.

#include "engine/async/Task.h"
#include "sdk/ads/AdResult.h"

#include <string>

namespace Ambrix {

/// What a bridge's load answers: whether it loaded, and the network's message when it did not.
struct AdLoadResult {
    bool loaded = false;
    std::string message;

    bool operator==(const AdLoadResult&) const = default;
};

class IFullScreenAdBridge {
public:
    virtual ~IFullScreenAdBridge() = default;
    virtual AdResult LoadAdCode() const = 0;
    virtual AdResult ShowAdCode() const = 0;
    virtual void Initialize() = 0;
    /// True while a loaded advertisement is held.
    virtual bool IsLoaded() const = 0;
    virtual engine::Task<AdLoadResult> Load() = 0;
    virtual engine::Task<ShowResult> Show() = 0;
    /// Destroys the held advertisement.
    virtual void Dispose() = 0;
};

}  // namespace Ambrix
