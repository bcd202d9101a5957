/*
 * Merges several deep-link listeners into one: a forwarder registered with each source dispatches
 * its links to the observers kept here. Records stay with the sources and are gathered on demand.
 */
#include "sdk/MultiDeepLinkListener.h"

#include <utility>

namespace Ambrix {

MultiDeepLinkListener::MultiDeepLinkListener(std::vector<std::shared_ptr<IDeeplinkListener>> listeners)
    : m_observers(std::make_shared<ObserverManager<DeeplinkObserver>>()) {
    for (auto& listener : listeners) {
        if (!listener) continue;
        // The forwarder holds only a weak reference, so a call after this object is gone does
        // nothing.
        std::weak_ptr<ObserverManager<DeeplinkObserver>> observers = m_observers;
        m_forwarders.push_back(listener->AddObserver(DeeplinkObserver{[observers](const DeeplinkInfo& info) {
            if (auto target = observers.lock()) {
                target->DispatchEvent([&info](const DeeplinkObserver& observer) {
                    if (observer.OnDeeplinkActivated) observer.OnDeeplinkActivated(info);
                });
            }
        }}));
        // Grows in step with m_forwarders, null entries skipped in both, because the destructor
        // pairs the two by index.
        m_listeners.push_back(std::move(listener));
    }
}

MultiDeepLinkListener::~MultiDeepLinkListener() {
    for (std::size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->RemoveObserver(m_forwarders[i]);
}

std::vector<DeeplinkInfo> MultiDeepLinkListener::GetLastData() const {
    std::vector<DeeplinkInfo> all;
    // Records are grouped by listener in construction order, not sorted by arrival.
    for (const auto& listener : m_listeners) {
        std::vector<DeeplinkInfo> part = listener->GetLastData();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

void MultiDeepLinkListener::Dispose() {
    for (const auto& listener : m_listeners) listener->Dispose();
}

}  // namespace Ambrix
