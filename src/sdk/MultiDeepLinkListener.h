#pragma once
// Several deep-link listeners as one: their records in order, one Dispose for all, and one
// observer list that hears every child's links.

#include "sdk/IDeeplinkListener.h"
#include "sdk/ObserverManager.h"

#include <memory>
#include <vector>

namespace Ambrix {

class MultiDeepLinkListener : public IDeeplinkListener {
public:
    /// Over `listeners` (null entries are skipped); observes each to pass its links on.
    explicit MultiDeepLinkListener(std::vector<std::shared_ptr<IDeeplinkListener>> listeners);
    ~MultiDeepLinkListener() override;
    MultiDeepLinkListener(const MultiDeepLinkListener&) = delete;
    MultiDeepLinkListener& operator=(const MultiDeepLinkListener&) = delete;

    std::int32_t AddObserver(DeeplinkObserver observer) override { return m_observers->AddObserver(std::move(observer)); }
    bool RemoveObserver(std::int32_t id) override { return m_observers->RemoveObserver(id); }
    void DispatchEvent(const std::function<void(const DeeplinkObserver&)>& dispatcher) override {
        m_observers->DispatchEvent(dispatcher);
    }
    /// The lists of all listeners, concatenated in order.
    std::vector<DeeplinkInfo> GetLastData() const override;
    /// Disposes every listener.
    void Dispose() override;

private:
    std::vector<std::shared_ptr<IDeeplinkListener>> m_listeners;
    std::vector<std::int32_t> m_forwarders;  // our observer id on each listener
    std::shared_ptr<ObserverManager<DeeplinkObserver>> m_observers;
};

}  // namespace Ambrix
