#pragma once
// Collects registrations on one or more observer managers so that a party can undo them all
// at once with Dispose. Dropping a handle without Dispose leaves the registrations in place.

#include "sdk/IObserverManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Ambrix {

class ObserverHandle {
public:
    ObserverHandle() = default;
    ObserverHandle(ObserverHandle&&) = default;
    ObserverHandle& operator=(ObserverHandle&&) = default;
    ObserverHandle(const ObserverHandle&) = delete;
    ObserverHandle& operator=(const ObserverHandle&) = delete;

    /// Registers `observer` on `manager`, which must outlive this handle's Dispose; returns this
    /// handle for chaining.
    template <class T>
    ObserverHandle& AddObserver(IObserverManager<T>& manager, T observer) {
        std::int32_t id = manager.AddObserver(std::move(observer));
        IObserverManager<T>* target = &manager;
        _rollbacks.push_back([target, id] { target->RemoveObserver(id); });
        return *this;
    }

    /// Registers `observer` on a shared manager; Dispose skips a manager that is gone.
    template <class M>
    ObserverHandle& AddObserver(const std::shared_ptr<M>& manager, typename M::ObserverType observer) {
        using T = typename M::ObserverType;
        std::shared_ptr<IObserverManager<T>> shared = manager;
        std::int32_t id = shared->AddObserver(std::move(observer));
        std::weak_ptr<IObserverManager<T>> weak = shared;
        _rollbacks.push_back([weak, id] {
            if (auto target = weak.lock()) target->RemoveObserver(id);
        });
        return *this;
    }

    /// Removes every registration made through this handle, in the order they were made; a
    /// second call does nothing.
    void Dispose();

private:
    std::vector<std::function<void()>> _rollbacks;
};

}  // namespace Ambrix
