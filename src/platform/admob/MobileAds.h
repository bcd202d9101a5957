#pragma once
// The stand-in network's start-up and run-wide calls, shaped like the device SDK's static
// facade. Every call goes to AdNetwork::Shared().

#include "platform/admob/AdError.h"
#include "platform/admob/AdRequest.h"

#include <functional>

namespace engine::standin::admob {

class MobileAds {
public:
    /// Starts the network; `onComplete` is raised once it has started.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    /// True: every advertisement event is raised on the main thread (through its task queue).
    static void RaiseAdEventsOnUnityMainThread(bool value);
    /// Settings of every later request (test devices).
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    /// Opens the network's inspector screen; `onClosed` gets null, or the error it closed with.
    static void OpenAdInspector(std::function<void(const AdInspectorError*)> onClosed);

    class Utils {
    public:
        /// Pixels per dp of this device.
        static float GetDeviceScale();
    };
};

}  // namespace engine::standin::admob
