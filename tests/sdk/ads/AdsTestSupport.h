/*
 * Replaces the ads code's outer dependencies with objects that record calls and whose answers a
 * test controls. What a test needs after handing a bridge over lives in a shared struct (Script,
 * Record or Units): test and bridge both hold it, so it stays readable when the bridge is owned
 * elsewhere or gone. Pending work is a TaskCompletionSource: the caller receives its task, and the
 * test later sets a result or an exception. A source held in an optional exists from the first
 * waiting call on, so that call must come before its answer.
 */
#pragma once
// Test doubles of the ads SDK's own seams (network and unit bridges, units, analytics, audio,
// log) that the tests script by hand, and the engine fixture of the stand-in network tests.

#include "platform/admob/AdNetworkTestSupport.h"

#include "engine/async/TaskCompletionSource.h"
#include "sdk/NullAudioManager.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/IAdBridge.h"
#include "sdk/ads/IAdListener.h"
#include "sdk/ads/IBannerAdBridge.h"
#include "sdk/ads/IFullScreenAdBridge.h"
#include "sdk/ads/ObservedAd.h"
#include "sdk/analytics/ILogManager.h"
#include "sdk/analytics/NullAnalyticsManager.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ambrix::testing {

using engine::standin::admob::testing::EngineFixture;
using engine::standin::admob::testing::kFrame;
using engine::standin::admob::testing::NetworkFixture;

/// Keeps every line it is given (formatted as "member: message").
class RecordingLogManager : public ILogManager {
public:
    using Interfaces = InterfaceList<ILogManager>;
    engine::Task<void> Initialize(float) override { return engine::Task<void>::CompletedTask(); }
    void Log(const std::string& message, const std::string& memberName, const std::string&, std::int32_t) override {
        lines.push_back(memberName + ": " + message);
    }
    std::vector<std::string> lines;
};

/// A private locator holding a RecordingLogManager, as the AdMob builder makes one.
struct LoggingLocator {
    std::shared_ptr<RecordingLogManager> log = std::make_shared<RecordingLogManager>();
    // Runs while the struct is being constructed and reads log, so log must stay declared above
    // it: members are initialised in declaration order.
    std::shared_ptr<ServiceLocator> locator = [this] {
        auto l = std::make_shared<ServiceLocator>();
        l->Provide(log);
        return l;
    }();
};

/// One analytics call as text, with its parameters.
struct AnalyticsCall {
    std::string name;
    ParameterMap parameters;
};

/// Records events and revenue; its start completes when the test says so (or at once).
class RecordingAnalytics : public NullAnalyticsManager {
public:
    using NullAnalyticsManager::LogEvent;
    // With false, Initialize returns a task that stays pending until the test completes started;
    // with true, started plays no part.
    explicit RecordingAnalytics(bool startsAtOnce = true) : m_startsAtOnce(startsAtOnce) {}
    engine::Task<void> Initialize(float) override {
        ++initializeCalls;
        return m_startsAtOnce ? engine::Task<void>::CompletedTask() : started.GetTask();
    }
    void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
    // Stores a copy of the map, because the caller passes a non-const reference and may change its
    // own map afterwards.
    void LogEvent(const std::string& name, ParameterMap& parameters) override { events.push_back({name, parameters}); }
    void LogAdRevenue(AdNetwork network, const std::string& source, double value, const std::string& currency,
                      AdFormat format, const std::string& unit) override {
        revenue.push_back({network, source, value, currency, format, unit});
    }

    // LogAdRevenue fills this by position, so the fields must keep the order of its braces. Three
    // of them are strings: swapping source and currency, for example, would still compile and mix
    // up the records.
    struct Revenue {
        AdNetwork network;
        std::string source;
        double value;
        std::string currency;
        AdFormat format;
        std::string unit;
    };
    int initializeCalls = 0;
    std::vector<AnalyticsCall> events;
    std::vector<Revenue> revenue;
    engine::TaskCompletionSource<void> started;

private:
    bool m_startsAtOnce;
};

/// A do-nothing audio manager that starts when the test says so.
class PendingAudio : public NullAudioManager {
public:
    // Ends when the test sets a result or an exception on started, so it can play a slow start as
    // well as a failed one.
    engine::Task<void> Initialize() override { return started.GetTask(); }
    engine::TaskCompletionSource<void> started;
};

/// A full-screen bridge whose loads and shows the test answers.
class ScriptedFullScreenBridge : public IFullScreenAdBridge {
public:
    struct Script {
        int loads = 0;
        int shows = 0;
        // What IsLoaded reports. An answered load overwrites it, and a test may also set it
        // directly.
        bool loaded = false;
        AdResult loadCode = AdResult::Completed;
        std::vector<double> loadTimes;  ///< scheduler time of each load request
        /// Answers of the coming loads, in order; when empty, a load waits for `pendingLoad`.
        std::deque<AdLoadResult> answers;
        // Empty until a load finds no queued answer. A completion source serves one task, so a
        // waiting load gets a new one.
        std::optional<engine::TaskCompletionSource<AdLoadResult>> pendingLoad;
        std::optional<engine::TaskCompletionSource<ShowResult>> pendingShow;
        // Makes Show return a task that has already failed; the call itself does not throw, unlike
        // ScriptedFullScreenAd with throwOnShow.
        bool showThrows = false;
        bool disposed = false;
    };
    explicit ScriptedFullScreenBridge(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    AdResult LoadAdCode() const override { return m_script->loadCode; }
    AdResult ShowAdCode() const override { return AdResult::NotConfigured; }
    void Initialize() override {}
    bool IsLoaded() const override { return m_script->loaded; }
    // Counts the request, then takes the next queued answer or waits. With answers holding a
    // failed and a successful load, the first call completes at once and leaves loaded false, the
    // second completes at once and sets it true, and the third waits for pendingLoad.
    engine::Task<AdLoadResult> Load() override {
        ++m_script->loads;
        // Dereferences the current scheduler, so one must be in place before a load is requested.
        m_script->loadTimes.push_back(engine::TaskScheduler::Current()->Time());
        if (!m_script->answers.empty()) {
            AdLoadResult answer = m_script->answers.front();
            m_script->answers.pop_front();
            m_script->loaded = answer.loaded;
            return engine::Task<AdLoadResult>::FromResult(answer);
        }
        // Replaces the source of an earlier waiting load, which the test can then no longer answer
        // through pendingLoad. Answer one waiting load before the next is requested.
        m_script->pendingLoad.emplace();
        std::shared_ptr<Script> script = m_script;
        engine::Task<AdLoadResult> task = m_script->pendingLoad->GetTask();
        return Then(task, script);
    }
    engine::Task<ShowResult> Show() override {
        ++m_script->shows;
        if (m_script->showThrows) return engine::Task<ShowResult>::FromException(std::runtime_error("show broke"));
        m_script->pendingShow.emplace();
        return m_script->pendingShow->GetTask();
    }
    void Dispose() override { m_script->disposed = true; }

private:
    // Updates loaded once the test has answered, before the caller's task completes. It is static
    // and takes its arguments by value, so the coroutine frame keeps the script alive and does not
    // depend on the bridge still existing.
    static engine::Task<AdLoadResult> Then(engine::Task<AdLoadResult> task, std::shared_ptr<Script> script) {
        // If the test sets an exception instead, it leaves here and loaded keeps its former value.
        AdLoadResult answer = co_await task;
        script->loaded = answer.loaded;
        co_return answer;
    }
    std::shared_ptr<Script> m_script;
};

/// A banner bridge that records what the unit asks of it.
class RecordingBannerBridge : public IBannerAdBridge {
public:
    struct Record {
        // Empty until the bridge is initialised.
        std::function<void(bool, const std::string&)> loadCallback;
        bool loaded = false;
        engine::Vector2 size{};
        std::vector<bool> visibility;
        std::vector<std::string> placements;  ///< "top", "bottom" or "x,y"
    };
    explicit RecordingBannerBridge(std::shared_ptr<Record> record) : m_record(std::move(record)) {}

    void Initialize(std::function<void(bool, const std::string&)> loadCallback) override {
        m_record->loadCallback = std::move(loadCallback);
    }
    bool IsLoaded() const override { return m_record->loaded; }
    engine::Vector2 Size() const override { return m_record->size; }
    void SetVisible(bool visible) override { m_record->visibility.push_back(visible); }
    void SetPosition(engine::Vector2 p) override {
        // The casts drop the fraction, so a position of (10.9, 20.2) is recorded as "10,20".
        m_record->placements.push_back(std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
    // Any value other than Top is recorded as "bottom".
    void SetPosition(AdPosition p) override { m_record->placements.push_back(p == AdPosition::Top ? "top" : "bottom"); }
    float GetDensity() override { return 0; }
    void Dispose() override {}

    /// The network answers a load.
    void Loaded(engine::Vector2 size) {
        // State is set before the callback runs, so a unit that asks for IsLoaded or Size inside
        // it sees the finished load. Initialize must have stored a callback first.
        m_record->loaded = true;
        m_record->size = size;
        m_record->loadCallback(true, "");
    }

private:
    std::shared_ptr<Record> m_record;
};

/// A full-screen unit whose shows the test answers, for the manager tests.
class ScriptedFullScreenAd : public ObservedAd<IFullScreenAd> {
public:
    bool IsLoaded() const override { return loaded; }
    void Initialize() override { ++initializeCalls; }
    // Answers from the current flag and tells the observers nothing; LoadsNow is the way to send
    // them an outcome.
    engine::Task<bool> Load() override { return engine::Task<bool>::FromResult(loaded); }
    void Dispose() override {}
    AdResult LoadAdCode() const override { return AdResult::Completed; }
    AdResult ShowAdCode() const override { return AdResult::Completed; }
    engine::Task<ShowResult> Show() override {
        ++shows;
        // Throws out of the call itself, after counting the show and before making a new pending
        // source. Callers therefore have to handle an exception as well as a failed task.
        if (throwOnShow) throw std::runtime_error("show broke");
        pending.emplace();
        return pending->GetTask();
    }
    /// The test ends the show in progress.
    void Finish(ShowResult result) { pending->SetResult(std::move(result)); }
    // Fails the show after its task was handed out. Like Finish, it needs an earlier Show that did
    // not throw, since pending is empty before that.
    void Fail() { pending->SetException(std::make_exception_ptr(std::runtime_error("show broke"))); }
    // Sets the flag before dispatching, so an observer that queries the unit finds it in agreement
    // with the outcome.
    void LoadsNow(bool ok) {
        loaded = ok;
        if (ok) {
            DispatchLoaded();
        } else {
            DispatchFailedToLoad("No fill.");
        }
    }

    bool loaded = true;
    bool throwOnShow = false;
    int shows = 0;
    int initializeCalls = 0;
    std::optional<engine::TaskCompletionSource<ShowResult>> pending;
};

/// A network bridge whose start the test answers; it creates scripted full-screen units and
/// do-nothing banners.
class ScriptedAdBridge : public IAdBridge {
public:
    struct Units {
        std::map<AdFormat, std::shared_ptr<ScriptedFullScreenAd>> fullScreen;
        engine::TaskCompletionSource<bool> started;
        // Not owned. It is null until the bridge is initialised and then valid as long as the
        // listener itself lives.
        IAdListener* listener = nullptr;
    };
    explicit ScriptedAdBridge(std::shared_ptr<Units> units) : m_units(std::move(units)) {}

    engine::Task<bool> Initialize(IAdListener& listener) override {
        m_units->listener = &listener;
        return m_units->started.GetTask();
    }
    engine::Task<void> OpenInspector() override { return engine::Task<void>::CompletedTask(); }
    std::shared_ptr<IBannerAd> CreateBannerAd() override;
    std::shared_ptr<IBannerAd> CreateRectAd() override;
    std::shared_ptr<IFullScreenAd> CreateAppOpenAd() override { return Make(AdFormat::AppOpen); }
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd() override { return Make(AdFormat::Interstitial); }
    std::shared_ptr<IFullScreenAd> CreateRewardedInterstitialAd() override { return Make(AdFormat::RewardedInterstitial); }
    std::shared_ptr<IFullScreenAd> CreateRewardedAd() override { return Make(AdFormat::Rewarded); }

private:
    std::shared_ptr<IFullScreenAd> Make(AdFormat format) {
        auto ad = std::make_shared<ScriptedFullScreenAd>();
        // Kept under its concrete type so that a test can reach the script of a unit the manager
        // owns. Creating the same format again replaces the entry, and the test then sees the
        // newer unit.
        m_units->fullScreen[format] = ad;
        return ad;
    }
    std::shared_ptr<Units> m_units;
};

}  // namespace Ambrix::testing
