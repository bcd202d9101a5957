/*
 * Keeps the last raised value and a list of listeners under rising ids, and passes values on to
 * them.
 */
#include "rewards/RedDotChannel.h"

#include <algorithm>

namespace reef {

RedDotChannel& RedDotChannel::Gift() {
    static RedDotChannel channel;
    return channel;
}

RedDotChannel& RedDotChannel::Online() {
    static RedDotChannel channel;
    return channel;
}

void RedDotChannel::Raise(bool value) {
    // Stored before the loop, so a listener that joins during it gets the new value from Join.
    m_value = value;
    // A listener may leave while it is told: tell a copy.
    const std::vector<Entry> listeners = m_listeners;
    for (const Entry& e : listeners)
        if (e.listener) e.listener(value);
}

int RedDotChannel::Join(Listener listener) {
    const int id = m_nextId++;
    m_listeners.push_back({id, listener});
    if (listener) listener(m_value);
    return id;
}

void RedDotChannel::Leave(int id) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [id](const Entry& e) { return e.id == id; }),
                      m_listeners.end());
}

void RedDotChannel::Reset() {
    // The id counter runs on, so an old id cannot remove a later listener.
    m_listeners.clear();
    m_value = false;
}

}  // namespace reef
