#pragma once
// The Android transport of the message bridge: calls go to the companion library's message
// bridge class; its call-backs, on whatever thread they arrive, go to the bridge's Receive,
// which delivers them on the main thread.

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
