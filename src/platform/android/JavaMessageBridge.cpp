/*
 * Carries text both ways between the game and the handlers of the Java side, over one
 * mutex-guarded state. Calls into outside code copy their target under the lock, release it, then
 * invoke the copy. A handler or callback can therefore re-enter the bridge without deadlocking on
 * the non-recursive mutex.
 */
#include "platform/android/JavaMessageBridge.h"

#include <map>
#include <mutex>
#include <utility>

namespace engine::standin::android {

namespace {

struct BridgeState {
    std::mutex mutex;  // the Java side may call from its own threads
    std::shared_ptr<JavaMessageBridgeCallback> callback;
    std::map<std::string, JavaMessageBridge::TagHandler> handlers;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

}  // namespace

void JavaMessageBridge::initialize(std::shared_ptr<JavaMessageBridgeCallback> callback) {
    std::lock_guard lock(State().mutex);
    State().callback = std::move(callback);
}

std::string JavaMessageBridge::call(const std::string& tag, const std::string& message) {
    TagHandler handler;
    {
        std::lock_guard lock(State().mutex);
        auto found = State().handlers.find(tag);
        if (found == State().handlers.end()) return {};
        handler = found->second;
    }
    return handler(message);  // outside the lock: a handler may call back at once
}

void JavaMessageBridge::SetTagHandler(const std::string& tag, TagHandler handler) {
    std::lock_guard lock(State().mutex);
    // Invoking an empty std::function throws, so one is never stored; it erases the tag instead.
    if (handler) {
        State().handlers[tag] = std::move(handler);
    } else {
        State().handlers.erase(tag);
    }
}

bool JavaMessageBridge::CallBack(const std::string& tag, const std::string& message) {
    std::shared_ptr<JavaMessageBridgeCallback> callback;
    {
        std::lock_guard lock(State().mutex);
        // The copied shared_ptr keeps the callback object alive through callCpp even if initialize
        // or Reset drops the stored one meanwhile.
        callback = State().callback;
    }
    if (!callback) return false;
    callback->callCpp(tag, message);
    return true;
}

void JavaMessageBridge::Reset() {
    std::lock_guard lock(State().mutex);
    State().callback.reset();
    State().handlers.clear();
}

}  // namespace engine::standin::android
