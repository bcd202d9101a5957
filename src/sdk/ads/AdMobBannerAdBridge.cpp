/*
 * Drives one AdMob banner view from creation to destruction. Initialize builds the view,
 * subscribes to its events and starts the load; loaded events then update the state that IsLoaded
 * and Size report. Visibility and position calls do nothing before Initialize or after Dispose.
 */
#include "sdk/ads/AdMobBannerAdBridge.h"

#include "platform/admob/MobileAds.h"

#include <stdexcept>

namespace Ambrix::Internal {

namespace admob = engine::standin::admob;

AdMobBannerAdBridge::AdMobBannerAdBridge(std::string id, bool isAdaptive, bool isRect, IAdMobAdListener& listener)
    : _id(std::move(id)), _isAdaptive(isAdaptive), _isRect(isRect), _listener(listener) {}

AdMobBannerAdBridge::~AdMobBannerAdBridge() { Dispose(); }

void AdMobBannerAdBridge::Initialize(std::function<void(bool loaded, const std::string& message)> loadCallback) {
    // The rectangle flag wins over the adaptive one.
    admob::AdSize size = _isRect       ? admob::AdSize::MediumRectangle()
                         : _isAdaptive ? admob::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                                             admob::AdSize::kFullWidth)
                                       : admob::AdSize::Banner();
    _ad = std::make_unique<admob::BannerView>(_id, size, admob::AdPosition::Bottom);
    // Handlers are added before LoadAd at the end, so no early event is missed.
    _ad->OnBannerAdLoaded.Add([this, loadCallback] {
        _isLoaded = true;
        // The size is read again on each loaded event, because it may differ between loads.
        _size = {_ad->GetWidthInPixels(), _ad->GetHeightInPixels()};
        if (loadCallback) loadCallback(true, "");
    });
    _ad->OnBannerAdLoadFailed.Add([loadCallback](const admob::LoadAdError& error) {
        if (loadCallback) loadCallback(false, error.GetMessage());
    });
    _ad->OnAdPaid.Add([this](const admob::AdValue& value) {
        // The adapter can be null; the impression is then still reported, with an empty source
        // name.
        const admob::AdapterResponseInfo* source = _ad->GetResponseInfo().GetLoadedAdapterResponseInfo();
        _listener.OnAdPaid(value.value, value.currencyCode, _isRect ? AdFormat::Rect : AdFormat::Banner, _id,
                           source ? source->adSourceName : std::string());
    });
    _ad->LoadAd(admob::AdRequest{});
}

void AdMobBannerAdBridge::SetVisible(bool visible) {
    if (!_ad) return;
    if (visible) {
        _ad->Show();
    } else {
        _ad->Hide();
    }
}

void AdMobBannerAdBridge::SetPosition(engine::Vector2 position) {
    if (!_ad) return;
    // At a scale of 2.5, x = 301 pixels gives 120.4, which is cut to 120.
    float scale = admob::MobileAds::Utils::GetDeviceScale();
    _ad->SetPosition(static_cast<int>(position.x / scale), static_cast<int>(position.y / scale));
}

void AdMobBannerAdBridge::SetPosition(AdPosition position) {
    if (!_ad) return;
    switch (position) {
        case AdPosition::Top: _ad->SetPosition(admob::AdPosition::Top); return;
        case AdPosition::Bottom: _ad->SetPosition(admob::AdPosition::Bottom); return;
    }
    // Reached when a number outside the enum was cast to AdPosition.
    throw std::out_of_range("position");
}

void AdMobBannerAdBridge::Dispose() {
    // The null check makes a repeated call harmless, including the one from the destructor after
    // an explicit Dispose.
    if (!_ad) return;
    _ad->Destroy();
    _ad.reset();
}

}  // namespace Ambrix::Internal
