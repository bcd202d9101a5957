#include "engine/ui/UiEvent.h"

#include "engine/app/Log.h"

#include <algorithm>

namespace engine {

UiEvent::ListenerId UiEvent::AddListener(Listener listener) {
    if (!listener) return 0;
    ListenerId id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void UiEvent::RemoveListener(ListenerId id) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [id](const Entry& e) { return e.id == id; }),
                      m_listeners.end());
}

void UiEvent::Invoke(const std::string& where) const {
    // A listener may add or remove listeners, or destroy the owner's object (deferred to the end
    // of the frame, so the copy stays valid).
    std::vector<Entry> snapshot = m_listeners;
    for (const Entry& e : snapshot) {
        try {
            e.fn();
        } catch (const std::exception& ex) {
            Log::Error("{} listener failed: {}", where, ex.what());
        } catch (...) {
            Log::Error("{} listener failed with an unknown error", where);
        }
    }
}

}  // namespace engine
