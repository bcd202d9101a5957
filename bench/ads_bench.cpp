// How fast a full-screen advertisement reaches the screen once it has loaded: from the show
// request to the network's overlay canvas being active in the scene graph, through the whole SDK
// path (ads manager, blocking layer, auto-load wrapper, unit, AdMob bridge, stand-in network),
// and through the stand-in network alone. The "frames" counter is the number of frames stepped
// between the request and the overlay being visible: it must stay 0 (on screen in the frame of
// the request, drawn by that frame's render).

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "platform/admob/AdNetwork.h"
#include "platform/admob/InterstitialAd.h"
#include "sdk/ads/AdMobAdsManager.h"
#include "sdk/ads/AdsManagerExtension.h"
#include "sdk/analytics/NullAnalyticsManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace admob = engine::standin::admob;
constexpr double kFrame = 1.0 / 60.0;

admob::AdNetworkSettings FastNetwork() {
    admob::AdNetworkSettings s;
    s.latencySeconds = 0;
    s.closeDelaySeconds = 0;
    s.bannerRefreshSeconds = 0;
    return s;
}

/// An engine wired as the frame driver wires it, with a network that answers at once.
struct World {
    World() {
        engine::Settings::Reset();
        engine::TaskScheduler* tasks = &scheduler;
        engine.AddPhaseHook(engine::FramePhase::Tasks, [tasks] {
            tasks->SetTime(engine::Time::unscaledTimeAsDouble());
            tasks->RunPending();
        });
        engine::EventSystem::Install(engine);
        network.SetRaiseAdEventsOnMainThread(true);
    }
    void Frame() { engine.Step(kFrame); }
    template <class Pred>
    void Until(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    }

    engine::Engine engine;
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    engine::ScopedTaskScheduler scheduler;
    admob::AdNetwork network{FastNetwork()};
};

void BM_Ads_ShowToOverlay_ThroughSdk(benchmark::State& state) {
    World world;
    Ambrix::AdMobAdsManager::Builder builder;
    builder.SetInterstitialAdId("bench/interstitial").SetAnalyticsManager(std::make_shared<Ambrix::NullAnalyticsManager>());
    std::shared_ptr<Ambrix::IAdsManager> manager = builder.Build();
    manager->Initialize(1.0f).Forget();
    long long framesToOverlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Loaded, and out of the previous show's one-second lock.
        world.Until([&] { return manager->IsAdLoaded(Ambrix::AdFormat::Interstitial); });
        for (int i = 0; i < 70; ++i) world.Frame();
        long long before = engine::Time::frameCount();
        state.ResumeTiming();

        engine::Task<Ambrix::ShowResult> show = Ambrix::AdsManagerExtension::ShowInterstitialAd(*manager);
        benchmark::DoNotOptimize(world.network.OverlayVisible());

        state.PauseTiming();
        while (!world.network.OverlayVisible() && engine::Time::frameCount() - before < 60) world.Frame();
        framesToOverlay += engine::Time::frameCount() - before;
        world.network.CompleteShow();
        world.network.Close();
        world.Until([&] { return show.IsCompleted(); });
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(framesToOverlay), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Ads_ShowToOverlay_ThroughSdk)->Unit(benchmark::kMicrosecond);

void BM_Ads_ShowToOverlay_NetworkOnly(benchmark::State& state) {
    World world;
    long long framesToOverlay = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<admob::InterstitialAd> ad;
        admob::InterstitialAd::Load("bench/interstitial", admob::AdRequest{},
                                    [&](std::shared_ptr<admob::InterstitialAd> loaded, const admob::LoadAdError*) {
                                        ad = std::move(loaded);
                                    });
        world.Until([&] { return ad != nullptr; });
        long long before = engine::Time::frameCount();
        state.ResumeTiming();

        ad->Show();
        benchmark::DoNotOptimize(world.network.OverlayVisible());

        state.PauseTiming();
        while (!world.network.OverlayVisible() && engine::Time::frameCount() - before < 60) world.Frame();
        framesToOverlay += engine::Time::frameCount() - before;
        world.network.CompleteShow();
        world.network.Close();
        world.Frame();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(framesToOverlay), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Ads_ShowToOverlay_NetworkOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
