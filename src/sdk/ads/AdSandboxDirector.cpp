/*
 * Runs a scripted ad session and simulates the person watching it. Start builds the manager, then
 * launches two independent coroutines: Script loads and shows ads and logs each outcome, while
 * Viewer polls the shared network and closes whatever is on screen. Script's awaited shows
 * therefore end through Viewer's Close. Both hold a Ref to the director and test it after waiting,
 * because the component can be destroyed in between.
 */
#include "sdk/ads/AdSandboxDirector.h"

#include "sdk/ads/AdMobAccountSettings.h"
#include "sdk/ads/AdMobAdsManager.h"
#include "sdk/ads/AdsManagerExtension.h"

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "engine/ui/Text.h"
#include "platform/admob/AdNetwork.h"

#include <fmt/format.h>

namespace Ambrix {

namespace {

// Expects a finished task: one that threw gives "failed", and a result of Failed with message
// "Failed to show" gives "Failed (Failed to show)".
std::string Describe(const engine::Task<ShowResult>& task) {
    if (!task.IsCompletedSuccessfully()) return "failed";
    const ShowResult& r = task.Result();
    return r.message.empty() ? ToString(r.result) : fmt::format("{} ({})", ToString(r.result), r.message);
}

/// Waits up to `seconds` for `format` to load; false when the director went away meanwhile.
engine::Task<bool> WaitLoaded(engine::Ref<AdSandboxDirector> self, AdFormat format, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        if (!self) co_return false;
        if (self->adsManager()->IsAdLoaded(format)) co_return true;
        co_await engine::Delay(100);
    }
    // Running out of time still answers true, so the caller goes on to show and logs the refusal.
    co_return static_cast<bool>(self);
}

}  // namespace

void AdSandboxDirector::Start() {
    AdMobAdsManager::Builder builder;
    AdMobAccountSettings::FromSettings().ApplyTo(builder);
    builder.SetUseAdaptiveBannerAd(true);
    builder.SetBannerAdLoadedCallback([self = engine::Ref<AdSandboxDirector>(this)] {
        if (self) self->Line("Banner loaded");
    });
    m_manager = builder.Build();
    Script(this).Forget();
    Viewer(this).Forget();
}

void AdSandboxDirector::OnDestroy() { m_manager.reset(); }

void AdSandboxDirector::Line(std::string text) {
    m_lines.push_back(std::move(text));
    // Lines are kept even without a label; the next call with one writes the whole list.
    if (!m_status) return;
    std::string all;
    for (const std::string& line : m_lines) all += line + "\n";
    m_status->SetText(all);
}

engine::Task<void> AdSandboxDirector::Script(engine::Ref<AdSandboxDirector> self) {
    self->Line("Starting the ad network...");
    self->m_manager->Initialize(2.0f, [self](bool ok) {
        if (self) self->Line(ok ? "Ad network started" : "Ad network did not start in time");
    }).Forget();
    self->m_manager->SetIsBannerAdVisible(true);

    // Shown as soon as one is ready (or after a while anyway, to show the refusal).
    if (!co_await WaitLoaded(self, AdFormat::Interstitial, 10)) co_return;
    // This copy keeps the manager alive across the awaits below, even after OnDestroy has reset
    // m_manager.
    std::shared_ptr<IAdsManager> manager = self->m_manager;
    engine::Task<ShowResult> interstitial = AdsManagerExtension::ShowInterstitialAd(*manager);
    self->Line("Interstitial shown");
    // The exception is swallowed here because Describe reads the failure from the task itself.
    try {
        co_await interstitial;
    } catch (...) {
    }
    if (!self) co_return;
    self->Line("Interstitial: " + Describe(interstitial));

    co_await engine::Delay(kPauseBetweenShows * 1000.0);
    if (!co_await WaitLoaded(self, AdFormat::Rewarded, 10)) co_return;
    engine::Task<ShowResult> rewarded = AdsManagerExtension::ShowRewardedAd(*manager);
    self->Line("Rewarded shown");
    try {
        co_await rewarded;
    } catch (...) {
    }
    if (!self) co_return;
    self->Line("Rewarded: " + Describe(rewarded));
}

engine::Task<void> AdSandboxDirector::Viewer(engine::Ref<AdSandboxDirector> self) {
    namespace admob = engine::standin::admob;
    // Negative means no closable ad has been seen yet; otherwise it is the time when one was first
    // seen.
    double readySince = -1;
    while (self) {
        admob::AdNetwork& network = admob::AdNetwork::Shared();
        std::optional<admob::AdKind> kind = network.ShowingKind();
        bool done = kind && network.IsShowClosable() && (!admob::IsRewardedKind(*kind) || network.IsRewardEarned());
        double now = admob::AdNetwork::Now();
        if (!done) {
            readySince = -1;
        } else if (readySince < 0) {
            readySince = now;
        } else if (now - readySince >= kViewerDelay) {
            network.Close();
            // Clearing the time gives the next ad its own full delay.
            readySince = -1;
        }
        co_await engine::Delay(100);
    }
}

}  // namespace Ambrix
