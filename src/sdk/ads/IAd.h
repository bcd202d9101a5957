#pragma once
// One advertisement slot of one format. Every unit is also an observer manager of its load
// outcomes, and can be disposed (which frees its network objects).

#include "engine/async/Task.h"
#include "sdk/IObserverManager.h"
#include "sdk/ads/AdObserver.h"

namespace Ambrix {

class IAd : public IObserverManager<AdObserver> {
public:
    /// True when an advertisement is ready (a banner: has been loaded at least once).
    virtual bool IsLoaded() const = 0;
    /// Prepares the unit; called once by the ads manager after the network has started.
    virtual void Initialize() = 0;
    /// Loads an advertisement; answers whether it succeeded (see each unit).
    virtual engine::Task<bool> Load() = 0;
    /// Frees the unit's network objects.
    virtual void Dispose() = 0;
};

}  // namespace Ambrix
