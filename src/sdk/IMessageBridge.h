#pragma once
// A text message channel to the native side: calls name a tag and pass one text; the native
// side answers at once, or later by calling back a handler registered under a tag.

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace Ambrix {

class IMessageBridge {
public:
    using Handler = std::function<void(const std::string& message)>;

    virtual ~IMessageBridge() = default;
    /// Handles the native side's calls under `tag`. Throws std::runtime_error "Failed to
    /// register handler: <tag>" when the tag already has one.
    virtual void RegisterHandler(Handler handler, const std::string& tag) = 0;
    /// Throws std::runtime_error "Failed to deregister handler: <tag>" when the tag has none.
    virtual void UnregisterHandler(const std::string& tag) = 0;
    /// The native side's immediate answer.
    virtual std::string Call(const std::string& tag, const std::string& message) = 0;
    /// The native side's later answer, given back under a one-off reply tag.
    virtual engine::Task<std::string> CallAsync(const std::string& tag, const std::string& message) = 0;
};

}  // namespace Ambrix
