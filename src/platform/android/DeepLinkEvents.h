#pragma once
// Stand-in for the engine's deep-link delivery: the URL the app was launched through and an
// event raised when the app is opened through another URL while it runs. The host (command
// line) or a test sets and raises them. Main-thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace engine::standin::android {

class DeepLinkEvents {
public:
    using Listener = std::function<void(const std::string& url)>;

    /// The launch URL; empty when the app was not started through one.
    static std::string AbsoluteUrl();
    /// Sets the launch URL (host, tests).
    static void SetAbsoluteUrl(std::string url);

    /// Adds a listener of deep-link activations; returns its id for Unsubscribe.
    static std::uint64_t Subscribe(Listener listener);
    /// Removes a listener; unknown ids are ignored.
    static void Unsubscribe(std::uint64_t id);
    /// Makes `url` the launch URL and calls every listener with it, in subscription order. A
    /// listener's error is logged and the others are still called.
    static void Activate(const std::string& url);
    /// Listeners subscribed now.
    static std::size_t ListenerCount();
    /// Clears the URL and the listeners (tests).
    static void Reset();
};

}  // namespace engine::standin::android
