#pragma once
// A multicast event of an advertisement object (loaded, closed, paid...): handlers are added and
// removed by id and run in the order they were added. The list may change while it runs; the
// change applies to the next raise.

#include <functional>
#include <utility>
#include <vector>

namespace engine::standin::admob {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = unsigned;

    /// Adds `handler` (an empty one is ignored and gets id 0).
    HandlerId Add(Handler handler) {
        if (!handler) return 0;
        m_handlers.push_back({m_nextId, std::move(handler)});
        return m_nextId++;
    }
    /// Removes one handler; unknown ids are ignored.
    void Remove(HandlerId id) {
        std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { m_handlers.clear(); }
    int handlerCount() const { return static_cast<int>(m_handlers.size()); }

    /// Calls every handler present when the raise begins.
    void Raise(Args... args) const {
        std::vector<Entry> copy = m_handlers;
        for (const Entry& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        HandlerId id;
        Handler fn;
    };
    std::vector<Entry> m_handlers;
    HandlerId m_nextId = 1;
};

}  // namespace engine::standin::admob
