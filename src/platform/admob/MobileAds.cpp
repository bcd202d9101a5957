/*
 * Forwards start-up and run-wide settings to the shared network and keeps no state here, so
 * whatever is set through these calls lives in that network.
 */
#include "platform/admob/MobileAds.h"

#include "platform/admob/AdNetwork.h"

namespace engine::standin::admob {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdNetwork::Shared().Initialize(std::move(onComplete));
}

void MobileAds::RaiseAdEventsOnUnityMainThread(bool value) { AdNetwork::Shared().SetRaiseAdEventsOnMainThread(value); }

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    AdNetwork::Shared().SetRequestConfiguration(configuration);
}

// Returns a copy: changing it has no effect until it is handed back to SetRequestConfiguration.
RequestConfiguration MobileAds::GetRequestConfiguration() { return AdNetwork::Shared().GetRequestConfiguration(); }

void MobileAds::OpenAdInspector(std::function<void(const AdInspectorError*)> onClosed) {
    AdNetwork::Shared().OpenAdInspector(std::move(onClosed));
}

float MobileAds::Utils::GetDeviceScale() { return AdNetwork::Shared().DeviceScale(); }

}  // namespace engine::standin::admob
