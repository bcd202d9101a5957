#include "sdk/AndroidMessageBridgeImpl.h"

#include "sdk/DefaultMessageBridge.h"

#include "engine/app/Log.h"
#include "engine/async/TaskScheduler.h"
#include "platform/android/JavaMessageBridge.h"

#include <exception>
#include <thread>

namespace Ambrix {

namespace {

class Callback : public engine::standin::android::JavaMessageBridgeCallback {
public:
    explicit Callback(std::weak_ptr<DefaultMessageBridge> bridge)
        : m_bridge(std::move(bridge)), m_mainThread(std::this_thread::get_id()),
          m_scheduler(engine::TaskScheduler::Current()) {}

    void callCpp(const std::string& tag, const std::string& message) override {
        if (std::this_thread::get_id() == m_mainThread || !m_scheduler) {
            Dispatch(m_bridge, tag, message);
            return;
        }
        m_scheduler->Post([bridge = m_bridge, tag, message] { Dispatch(bridge, tag, message); });
    }

private:
    static void Dispatch(const std::weak_ptr<DefaultMessageBridge>& weak, const std::string& tag,
                         const std::string& message) {
        if (auto bridge = weak.lock()) bridge->Dispatch(tag, message);
    }

    std::weak_ptr<DefaultMessageBridge> m_bridge;
    std::thread::id m_mainThread;
    engine::TaskScheduler* m_scheduler;
};

}  // namespace

AndroidMessageBridgeImpl::AndroidMessageBridgeImpl(const std::shared_ptr<DefaultMessageBridge>& bridge) {
    engine::standin::android::JavaMessageBridge::initialize(std::make_shared<Callback>(bridge));
}

std::string AndroidMessageBridgeImpl::Call(const std::string& tag, const std::string& message) {
    return engine::standin::android::JavaMessageBridge::call(tag, message);
}

}  // namespace Ambrix
