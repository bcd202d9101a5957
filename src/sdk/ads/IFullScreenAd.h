#pragma once
// A full-screen unit: loaded ahead, shown on request.

#include "engine/async/Task.h"
#include "sdk/ads/AdResult.h"
#include "sdk/ads/IAd.h"

namespace Ambrix {

class IFullScreenAd : public IAd {
public:
    /// The outcome of the last load.
    virtual AdResult LoadAdCode() const = 0;
    /// The outcome of the last show.
    virtual AdResult ShowAdCode() const = 0;
    /// Shows the loaded advertisement; answers how it ended. Never fails for a unit that is
    /// not ready: it answers NotInitialized or NotLoaded with "No ads".
    virtual engine::Task<ShowResult> Show() = 0;
};

}  // namespace Ambrix
