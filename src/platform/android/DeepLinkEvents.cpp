/*
 * Keeps one process-wide URL and an ordered list of numbered listeners. Activate stores the URL
 * before it calls them, so a listener that reads AbsoluteUrl already finds the new value.
 * SetAbsoluteUrl changes the URL without telling anyone.
 */
#include "platform/android/DeepLinkEvents.h"

#include "engine/app/Log.h"

#include <exception>
#include <utility>
#include <vector>

namespace engine::standin::android {

namespace {

struct Events {
    std::string url;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, DeepLinkEvents::Listener>> listeners;
};

Events& State() {
    static Events events;
    return events;
}

}  // namespace

std::string DeepLinkEvents::AbsoluteUrl() { return State().url; }

void DeepLinkEvents::SetAbsoluteUrl(std::string url) { State().url = std::move(url); }

std::uint64_t DeepLinkEvents::Subscribe(Listener listener) {
    // Ids start at 1 and Reset leaves the counter alone, so an id kept from before a reset cannot
    // remove a newer listener.
    std::uint64_t id = State().nextId++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void DeepLinkEvents::Unsubscribe(std::uint64_t id) {
    std::erase_if(State().listeners, [id](const auto& entry) { return entry.first == id; });
}

void DeepLinkEvents::Activate(const std::string& url) {
    State().url = url;
    // The copy fixes who is called: a listener removed during the round still gets this URL, and
    // one added waits for the next activation.
    auto listeners = State().listeners;  // a listener may unsubscribe
    for (const auto& [id, listener] : listeners) {
        try {
            listener(url);
        } catch (const std::exception& error) {
            engine::Log::Error("deep link listener failed: {}", error.what());
        } catch (...) {
            engine::Log::Error("deep link listener failed");
        }
    }
}

std::size_t DeepLinkEvents::ListenerCount() { return State().listeners.size(); }

void DeepLinkEvents::Reset() {
    State().url.clear();
    State().listeners.clear();
}

}  // namespace engine::standin::android
