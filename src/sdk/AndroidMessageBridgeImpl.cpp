/*
 * Carries messages between the bridge and the companion's Java class. Call forwards directly and
 * returns the answer; incoming messages reach Receive through a Callback installed by the
 * constructor.
 */
#include "sdk/AndroidMessageBridgeImpl.h"

#include "sdk/DefaultMessageBridge.h"

#include "platform/android/JavaMessageBridge.h"

namespace Ambrix {

namespace {

class Callback : public engine::standin::android::JavaMessageBridgeCallback {
public:
    explicit Callback(std::weak_ptr<DefaultMessageBridge> bridge) : m_bridge(std::move(bridge)) {}

    // Any thread: the bridge hands calls from other threads to the main thread itself.
    void callCpp(const std::string& tag, const std::string& message) override {
        // The lock keeps the bridge alive during Receive; a message arriving after its end is
        // dropped.
        if (auto bridge = m_bridge.lock()) bridge->Receive(tag, message);
    }

private:
    std::weak_ptr<DefaultMessageBridge> m_bridge;
};

}  // namespace

AndroidMessageBridgeImpl::AndroidMessageBridgeImpl(const std::shared_ptr<DefaultMessageBridge>& bridge) {
    // The callback is shared with the companion and can outlive this object.
    engine::standin::android::JavaMessageBridge::initialize(std::make_shared<Callback>(bridge));
}

std::string AndroidMessageBridgeImpl::Call(const std::string& tag, const std::string& message) {
    return engine::standin::android::JavaMessageBridge::call(tag, message);
}

}  // namespace Ambrix
