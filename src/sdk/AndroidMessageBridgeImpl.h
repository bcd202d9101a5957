#pragma once
// The Android transport of the message bridge: calls go to the companion library's message
// bridge class; its call-backs are handed to the bridge's Dispatch on the main thread (at once
// when they arrive on it, otherwise through the task scheduler current at creation).

#include "sdk/IMessageBridgeImpl.h"

#include <memory>
#include <string>

namespace Ambrix {

class DefaultMessageBridge;

class AndroidMessageBridgeImpl : public IMessageBridgeImpl {
public:
    /// Initialises the companion's bridge class with a call-back into `bridge`, which must
    /// outlive the companion's use of it (the bridge is kept by a weak reference).
    explicit AndroidMessageBridgeImpl(const std::shared_ptr<DefaultMessageBridge>& bridge);

    /// The companion's `call(tag, message)`.
    std::string Call(const std::string& tag, const std::string& message) override;
};

}  // namespace Ambrix
