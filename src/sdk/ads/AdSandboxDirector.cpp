#include "sdk/ads/AdSandboxDirector.h"

#include "sdk/ads/AdMobAccountSettings.h"
#include "sdk/ads/AdMobAdsManager.h"
#include "sdk/ads/AdsManagerExtension.h"

#include "engine/async/Task.h"
#include "engine/ui/Text.h"
#include "platform/admob/AdNetwork.h"

#include <fmt/format.h>

namespace Ambrix {

namespace {

/// Waits (in a routine) until `task` has completed.
engine::WaitUntil Completion(const engine::Task<ShowResult>& task) {
    return engine::WaitUntil{[task] { return task.IsCompleted(); }};
}

std::string Describe(const engine::Task<ShowResult>& task) {
    if (!task.IsCompletedSuccessfully()) return "failed";
    const ShowResult& r = task.Result();
    return r.message.empty() ? ToString(r.result) : fmt::format("{} ({})", ToString(r.result), r.message);
}

}  // namespace

void AdSandboxDirector::Start() {
    AdMobAdsManager::Builder builder;
    AdMobAccountSettings::FromSettings().ApplyTo(builder);
    builder.SetUseAdaptiveBannerAd(true);
    builder.SetBannerAdLoadedCallback([this] { Line("Banner loaded"); });
    m_manager = builder.Build();
    StartRoutine(Script());
    StartRoutine(Viewer());
}

void AdSandboxDirector::OnDestroy() { m_manager.reset(); }

void AdSandboxDirector::Line(std::string text) {
    m_lines.push_back(std::move(text));
    if (!m_status) return;
    std::string all;
    for (const std::string& line : m_lines) all += line + "\n";
    m_status->SetText(all);
}

engine::Routine AdSandboxDirector::Script() {
    Line("Starting the ad network...");
    engine::Task<void> started = m_manager->Initialize(2.0f, [this](bool ok) {
        Line(ok ? "Ad network started" : "Ad network did not start in time");
    });
    m_manager->SetIsBannerAdVisible(true);

    // Show as soon as an interstitial is ready (or after a while, to show the refusal).
    for (float waited = 0; waited < 10 && !m_manager->IsAdLoaded(AdFormat::Interstitial); waited += 0.1f)
        co_await engine::WaitRealtime{0.1f};
    engine::Task<ShowResult> interstitial = AdsManagerExtension::ShowInterstitialAd(*m_manager);
    Line("Interstitial shown");
    co_await Completion(interstitial);
    Line("Interstitial: " + Describe(interstitial));

    co_await engine::WaitRealtime{kPauseBetweenShows};
    for (float waited = 0; waited < 10 && !m_manager->IsAdLoaded(AdFormat::Rewarded); waited += 0.1f)
        co_await engine::WaitRealtime{0.1f};
    engine::Task<ShowResult> rewarded = AdsManagerExtension::ShowRewardedAd(*m_manager);
    Line("Rewarded shown");
    co_await Completion(rewarded);
    Line("Rewarded: " + Describe(rewarded));
}

engine::Routine AdSandboxDirector::Viewer() {
    namespace admob = engine::standin::admob;
    for (;;) {
        co_await engine::WaitUntil{[] {
            admob::AdNetwork& network = admob::AdNetwork::Shared();
            std::optional<admob::AdKind> kind = network.ShowingKind();
            if (!kind || !network.IsShowClosable()) return false;
            return !admob::IsRewardedKind(*kind) || network.IsRewardEarned();
        }};
        co_await engine::WaitRealtime{kViewerDelay};
        admob::AdNetwork::Shared().Close();
    }
}

}  // namespace Ambrix
