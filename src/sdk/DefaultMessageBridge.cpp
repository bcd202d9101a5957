#include "sdk/DefaultMessageBridge.h"

#include "engine/async/TaskCompletionSource.h"

#include <stdexcept>
#include <utility>

namespace Ambrix {

DefaultMessageBridge::DefaultMessageBridge(std::shared_ptr<IMessageBridgeImpl> impl) : _impl(std::move(impl)) {}

void DefaultMessageBridge::RegisterHandler(Handler handler, const std::string& tag) {
    if (!_handlers.emplace(tag, std::move(handler)).second) {
        throw std::runtime_error("Failed to register handler: " + tag);
    }
}

void DefaultMessageBridge::UnregisterHandler(const std::string& tag) {
    if (_handlers.erase(tag) == 0) throw std::runtime_error("Failed to deregister handler: " + tag);
}

void DefaultMessageBridge::Dispatch(const std::string& tag, const std::string& message) {
    auto found = _handlers.find(tag);
    if (found == _handlers.end()) throw std::runtime_error("Failed to call handler: " + tag);
    Handler handler = found->second;  // a copy: the handler may unregister itself
    handler(message);
}

std::string DefaultMessageBridge::Call(const std::string& tag, const std::string& message) {
    return _impl ? _impl->Call(tag, message) : std::string();
}

engine::Task<std::string> DefaultMessageBridge::CallAsync(const std::string& tag, const std::string& message) {
    std::string callbackTag = tag + std::to_string(_asyncCallbackCounter);
    _asyncCallbackCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(_asyncCallbackCounter) + 1u);
    engine::TaskCompletionSource<std::string> reply;
    RegisterHandler(
        [this, callbackTag, reply](const std::string& text) mutable {
            UnregisterHandler(callbackTag);
            reply.TrySetResult(text);
        },
        callbackTag);
    Call(tag, callbackTag + "@@" + message);
    return reply.GetTask();
}

}  // namespace Ambrix
