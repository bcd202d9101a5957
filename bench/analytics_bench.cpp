// Cost of reporting analytics: one game event through the start-up's fan-out manager (Firebase
// then AppsFlyer, both ready, over the stand-in SDKs with their buffered event logs), and the
// same fan-out over backends that drop everything, to tell the managers' share from the SDKs'.

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "platform/appsflyer/AppsFlyer.h"
#include "platform/common/EventLog.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "sdk/analytics/AppsFlyerManager.h"
#include "sdk/analytics/BaseAnalyticsManager.h"
#include "sdk/analytics/FirebaseAnalyticsManager.h"
#include "sdk/analytics/MultiAnalyticsManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using namespace Ambrix;

// Event lines go to a folder of the benchmark's own, never to the user's state folder, and on
// to /dev/null: the flushes still make their system calls, but a long run fills no disk.
class ScratchPaths {
public:
    ScratchPaths()
        : m_dir(std::filesystem::temp_directory_path() / ("reefshot-analytics-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_dir);
        engine::Application::ConfigurePaths(m_dir.string());
        engine::Settings::Reset();
        std::error_code ec;
        std::filesystem::create_symlink("/dev/null", engine::standin::common::EventLog::FilePath(), ec);
    }
    ~ScratchPaths() {
        engine::standin::firebase::FirebaseAnalytics::Events().Flush();
        engine::standin::appsflyer::AppsFlyer::Events().Flush();
        engine::Application::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
};

class DropBridge : public IAnalyticsBridge {
public:
    engine::Task<bool> Initialize() override { return engine::Task<bool>::FromResult(true); }
    void LogScreen(const std::optional<std::string>&) override {}
    void LogEvent(const std::string& name, const ParameterMap& parameters) override {
        benchmark::DoNotOptimize(name.data());
        benchmark::DoNotOptimize(parameters.size());
    }
    void PushGameLevel(std::int32_t, const std::string&) override {}
    void PopGameLevel(bool) override {}
    void LogAdRevenue(AdNetwork, const std::string&, double, const std::string&, AdFormat, const std::string&,
                      const ParameterMap&) override {}
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {}
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {}
};

// What the game's soft-currency report sends (six parameters, texts and integers).
void LogSoftCurrency(IAnalyticsManager& analytics, int value) {
    analytics.LogEvent("track_soft_currency", {{"category", "scene_game"},
                                               {"result", "shoot_3"},
                                               {"level", "12"},
                                               {"sink_type", "sink_coin"},
                                               {"source_type", ""},
                                               {"value", value}});
}

void Ready(IAnalyticsManager& analytics, engine::TaskScheduler& scheduler) {
    engine::Task<void> ready = analytics.Initialize(1.0f);
    scheduler.RunPending();
    if (!ready.IsCompletedSuccessfully()) throw std::runtime_error("analytics not ready");
}

void BM_MultiAnalytics_LogEvent(benchmark::State& state) {
    ScratchPaths paths;
    engine::ScopedTaskScheduler scheduler;
    AppsFlyerManager::Builder appsFlyer;
    appsFlyer.DevKey = AppsFlyerManager::DevKeySetting();
    MultiAnalyticsManager analytics({FirebaseAnalyticsManager::Builder().Build(), appsFlyer.Build()});
    Ready(analytics, scheduler);
    int value = 0;
    for (auto _ : state) LogSoftCurrency(analytics, ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiAnalytics_LogEvent);

void BM_MultiAnalytics_LogEvent_DroppingBackends(benchmark::State& state) {
    engine::ScopedTaskScheduler scheduler;
    MultiAnalyticsManager analytics({std::make_shared<BaseAnalyticsManager>(std::make_unique<DropBridge>()),
                                     std::make_shared<BaseAnalyticsManager>(std::make_unique<DropBridge>())});
    Ready(analytics, scheduler);
    analytics.PushParameter("mode", "normal");
    analytics.PushScreen("scene_game");
    int value = 0;
    for (auto _ : state) LogSoftCurrency(analytics, ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiAnalytics_LogEvent_DroppingBackends);

}  // namespace
BENCHMARK_MAIN();
