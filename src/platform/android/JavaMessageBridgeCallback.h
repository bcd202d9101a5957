#pragma once
// Stand-in for the callback interface of the SDK's Android companion library: the Java side
// calls back into the game through it.

#include <string>

namespace engine::standin::android {

class JavaMessageBridgeCallback {
public:
    virtual ~JavaMessageBridgeCallback() = default;
    /// A message from the Java side for the handler of `tag`. May arrive on any thread.
    virtual void callCpp(const std::string& tag, const std::string& message) = 0;
};

}  // namespace engine::standin::android
