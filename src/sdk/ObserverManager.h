#pragma once
// The generic observer list of the SDK services (ads manager, ad units, deep-link listener).
// Main-thread only. A dispatch works on a copy of the records, so a callback may add or remove
// observers (itself included) without changing the dispatch under way.

#include "sdk/IObserverManager.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Ambrix {

template <class T>
class ObserverManager : public IObserverManager<T> {
public:
    /// No observers; the first id is 0.
    ObserverManager() = default;

    std::int32_t AddObserver(T observer) override {
        std::int32_t id = _counter;
        // Wraps rather than overflowing after 2^31 registrations.
        _counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(_counter) + 1u);
        _observers.emplace_back(id, std::move(observer));
        return id;
    }

    bool RemoveObserver(std::int32_t id) override {
        for (auto it = _observers.begin(); it != _observers.end(); ++it) {
            if (it->first == id) {
                _observers.erase(it);
                return true;
            }
        }
        return false;
    }

    void DispatchEvent(const std::function<void(const T&)>& dispatcher) override {
        const std::vector<std::pair<std::int32_t, T>> snapshot = _observers;
        for (const auto& entry : snapshot) dispatcher(entry.second);
    }

    /// Observers registered now.
    std::size_t ObserverCount() const { return _observers.size(); }

private:
    std::vector<std::pair<std::int32_t, T>> _observers;  // by id, in registration order
    std::int32_t _counter = 0;
};

}  // namespace Ambrix
