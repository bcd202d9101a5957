#pragma once
// The observer list every ad unit carries, as the observer half of a unit interface.

#include "sdk/ObserverManager.h"
#include "sdk/ads/AdObserver.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace Ambrix {

template <class Interface>
class ObservedAd : public Interface {
public:
    std::int32_t AddObserver(AdObserver observer) override { return _observers.AddObserver(std::move(observer)); }
    bool RemoveObserver(std::int32_t id) override { return _observers.RemoveObserver(id); }
    void DispatchEvent(const std::function<void(const AdObserver&)>& dispatcher) override {
        _observers.DispatchEvent(dispatcher);
    }

protected:
    /// Tells every observer that a load succeeded.
    void DispatchLoaded() {
        _observers.DispatchEvent([](const AdObserver& o) {
            if (o.OnLoaded) o.OnLoaded();
        });
    }
    /// Tells every observer that a load failed with `message`.
    void DispatchFailedToLoad(const std::string& message) {
        _observers.DispatchEvent([&message](const AdObserver& o) {
            if (o.OnFailedToLoad) o.OnFailedToLoad(message);
        });
    }

    ObserverManager<AdObserver> _observers;
};

}  // namespace Ambrix
