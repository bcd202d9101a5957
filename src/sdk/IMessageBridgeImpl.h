#pragma once
// The raw transport of a message bridge: one text call to the native side.

#include <string>

namespace Ambrix {

class IMessageBridgeImpl {
public:
    virtual ~IMessageBridgeImpl() = default;
    /// The native side's immediate answer to `message` under `tag`.
    virtual std::string Call(const std::string& tag, const std::string& message) = 0;
};

}  // namespace Ambrix
