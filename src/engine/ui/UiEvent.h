#pragma once
// A list of callbacks with no arguments, such as a button's click. Listeners run in the order
// they were added; the list may change while it runs (the change applies to the next call).

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UiEvent {
public:
    using Listener = std::function<void()>;
    using ListenerId = unsigned;

    /// Adds `listener` (a null one is ignored and gets id 0); the id removes it again.
    ListenerId AddListener(Listener listener);
    /// Removes one listener; unknown ids are ignored.
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

    /// Calls every listener present when the call begins. A listener that throws is logged with
    /// `where` and the others still run.
    void Invoke(const std::string& where = "UI event") const;

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 1;
};

}  // namespace engine
