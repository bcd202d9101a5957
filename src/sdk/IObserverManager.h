#pragma once
// A keeper of observer records of type T: records of optional callbacks, one per kind of
// event, that interested parties register with a service.

#include <cstdint>
#include <functional>

namespace Ambrix {

template <class T>
class IObserverManager {
public:
    using ObserverType = T;

    virtual ~IObserverManager() = default;
    /// Registers `observer`; returns its id (never reused within one manager).
    virtual std::int32_t AddObserver(T observer) = 0;
    /// Removes the record with `id`; false (and nothing changes) when there is none.
    virtual bool RemoveObserver(std::int32_t id) = 0;
    /// Calls `dispatcher` once with each record registered when the dispatch began, in
    /// registration order. An error from the dispatcher stops the dispatch and propagates.
    virtual void DispatchEvent(const std::function<void(const T&)>& dispatcher) = 0;
};

}  // namespace Ambrix
