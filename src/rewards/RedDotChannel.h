#pragma once
// A red-dot channel: a shared event carrying true ("something waits here") or false to its
// listeners. The timed gift and the online gift each raise on their own channel; the menu's
// buttons show their red dot while the last value raised is true. The last value outlives the
// scene (a listener that joins later sees it at once). Main-thread only.

#include <functional>
#include <vector>

namespace reef {

class RedDotChannel {
public:
    using Listener = std::function<void(bool)>;

    /// The timed gift's channel and the online gift's.
    static RedDotChannel& Gift();
    static RedDotChannel& Online();

    /// Stores `value` and tells every listener, in joining order.
    void Raise(bool value);
    /// The last value raised (false before any).
    bool Value() const { return m_value; }
    /// Adds a listener and calls it with the current value; returns its id for Leave.
    int Join(Listener listener);
    void Leave(int id);

    /// Back to false with no listeners (a fresh run, tests).
    void Reset();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
    bool m_value = false;
};

}  // namespace reef
