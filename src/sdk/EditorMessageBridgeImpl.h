#pragma once
// The desktop transport of the message bridge: there is no native side, so every call is
// answered with the empty text and nothing ever calls back.

#include "sdk/IMessageBridgeImpl.h"

namespace Ambrix {

class EditorMessageBridgeImpl : public IMessageBridgeImpl {
public:
    /// The empty text.
    std::string Call(const std::string&, const std::string&) override { return {}; }
};

}  // namespace Ambrix
