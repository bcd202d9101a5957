/*
 * Reads configuration values from Firebase and controls when fetched values become active. The
 * state sits in one core that the coroutines hold by shared pointer, so a start or fetch can
 * finish after the bridge is gone. The start sets the in-app defaults, publishes the service
 * instance and then fetches. Until the instance is published, reads throw, a forced fetch answers
 * false and applying does nothing. Fetched values are activated by applying, by a forced fetch or
 * by a real-time update.
 */
#include "sdk/analytics/FirebaseRemoteConfigBridge.h"

#include "engine/app/Log.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "sdk/analytics/FastLog.h"
#include "sdk/analytics/FirebaseInitializer.h"

#include <fmt/format.h>

#include <cassert>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ambrix::Internal {

namespace fb = engine::standin::firebase;

// The state that can outlive the bridge while a coroutine runs. `_instance` is not owned; it stays
// null until Start has set the defaults, and so marks whether values can be read.
struct FirebaseRemoteConfigBridge::Core {
    RemoteConfigDefaults _defaults;
    fb::FirebaseRemoteConfig* _instance = nullptr;
    bool _isRealTime = false;
    // Holds the fetch time of the data last taken by Apply, not the moment of activation. It
    // starts at the minimum so that the first successful fetch counts as newer.
    engine::WallClock::TimePoint _lastActivateTime = engine::WallClock::TimePoint::min();
    StartFunction start;
    // Set only in real-time mode; the destructor needs it to remove the listener.
    std::optional<fb::FirebaseRemoteConfig::ListenerId> listener;

    fb::FirebaseRemoteConfig& Instance(const std::string& key) const {
        if (!_instance)
            throw std::logic_error(fmt::format("{} \"{}\" read before the remote side was initialized", LogPrefix, key));
        return *_instance;
    }
};

namespace {

std::string FormatTime(engine::WallClock::TimePoint time) {
    const engine::LocalDateTime t = engine::WallClock::ToLocal(time);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The in-app defaults as the service keeps them; other types are left out, with a line each.
std::vector<std::pair<std::string, fb::ConfigDefault>> ServiceDefaults(const ParameterMap& defaults) {
    std::vector<std::pair<std::string, fb::ConfigDefault>> out;
    out.reserve(defaults.size());
    for (const auto& [key, value] : defaults) {
        // Each type is tried in turn. 32-bit integers and floats are widened, so the service gets
        // whole numbers as 64-bit integers and fractions as doubles.
        if (const bool* b = value.TryGet<bool>()) {
            out.emplace_back(key, *b);
        } else if (const auto* i = value.TryGet<std::int32_t>()) {
            out.emplace_back(key, std::int64_t(*i));
        } else if (const auto* l = value.TryGet<std::int64_t>()) {
            out.emplace_back(key, *l);
        } else if (const float* f = value.TryGet<float>()) {
            out.emplace_back(key, double(*f));
        } else if (const double* d = value.TryGet<double>()) {
            out.emplace_back(key, *d);
        } else if (const auto* s = value.TryGet<std::string>()) {
            out.emplace_back(key, *s);
        } else {
            FastLog::Warn(fmt::format("{} default \"{}\" holds an unsupported value ({}); left out",
                                      FirebaseRemoteConfigBridge::LogPrefix, key, value.TypeName()));
        }
    }
    return out;
}

void OnConfigUpdate(const std::weak_ptr<FirebaseRemoteConfigBridge::Core>& weak, const fb::ConfigUpdateEventArgs& args) {
    const std::string prefix = FirebaseRemoteConfigBridge::LogPrefix;
    if (args.Error) {
        FastLog::Error(fmt::format("{} Error occurred while listening: {}", prefix, args.Error->message));
        return;
    }
    std::string keys;
    // The separator is added only once there is text before it: keys a and b give "a, b".
    for (const std::string& key : args.UpdatedKeys) keys += (keys.empty() ? "" : ", ") + key;
    FastLog::Info(prefix + " Updated keys: " + keys);
    // The core may be gone by the time an update arrives; the keys are logged even so, but nothing
    // is activated.
    std::shared_ptr<FirebaseRemoteConfigBridge::Core> core = weak.lock();
    if (!core || !core->_instance) return;
    // Logged from the scheduler's frame work, on the main thread, once activation is done.
    core->_instance->ActivateAsync().ContinueWith([prefix](const engine::Task<bool>&) {
        FastLog::Info(prefix + " New remote data has been fetched.");
    });
}

// `_instance` must be set, as it is dereferenced at once; Start and ApplyFetchedData both see to
// that.
engine::Task<void> Apply(std::shared_ptr<FirebaseRemoteConfigBridge::Core> core) {
    fb::FirebaseRemoteConfig& instance = *core->_instance;
    const fb::ConfigInfo& info = instance.Info();
    // Goes on only if the last fetch succeeded and is newer than the one taken before: once a
    // fetch from 10:00 is applied, further calls do nothing until a later fetch succeeds.
    if (info.LastFetchStatus != fb::FetchStatus::Success || !(info.FetchTime > core->_lastActivateTime)) co_return;
    const engine::WallClock::TimePoint fetchTime = info.FetchTime;
    // Recorded before the await, so a second call made while activation is running sees this fetch
    // as taken and returns.
    core->_lastActivateTime = fetchTime;
    co_await instance.ActivateAsync();
    FastLog::Info(fmt::format("{} Remote data loaded and ready. Last fetch time {}", FirebaseRemoteConfigBridge::LogPrefix,
                              FormatTime(fetchTime)));
}

engine::Task<bool> Start(std::shared_ptr<FirebaseRemoteConfigBridge::Core> core) {
    FirebaseRemoteConfigBridge::StartFunction start = core->start;
    // A false answer leaves `_instance` null, so reads keep throwing.
    if (!co_await start()) co_return false;
    fb::FirebaseRemoteConfig& instance = fb::FirebaseRemoteConfig::DefaultInstance();
    co_await instance.SetDefaultsAsync(ServiceDefaults(*core->_defaults));
    // Published only after the defaults are in place, so a reader that gets past the null check
    // can fall back on them.
    core->_instance = &instance;
    if (core->_isRealTime) {
        // A shared pointer in the listener would keep the core alive for as long as the listener
        // stays registered.
        std::weak_ptr<FirebaseRemoteConfigBridge::Core> weak = core;
        core->listener = instance.AddOnConfigUpdateListener(
            [weak](const fb::ConfigUpdateEventArgs& args) { OnConfigUpdate(weak, args); });
    }
    co_await instance.FetchAsync();
    // Real-time mode applies the first fetch at once; otherwise its values wait for
    // ApplyFetchedData or ForceFetch. The answer is true even if the fetch status is not a
    // success, since the defaults can already be read.
    if (core->_isRealTime) co_await Apply(core);
    co_return true;
}

engine::Task<bool> Fetch(std::shared_ptr<FirebaseRemoteConfigBridge::Core> core) {
    const std::string prefix = FirebaseRemoteConfigBridge::LogPrefix;
    if (!core->_instance) {
        FastLog::Error(prefix + " Must initialize first.");
        co_return false;
    }
    fb::FirebaseRemoteConfig& instance = *core->_instance;
    // A zero cache age makes the service contact the backend instead of reusing recently fetched
    // values.
    co_await instance.FetchAsync(std::chrono::milliseconds(0));
    const fb::ConfigInfo& info = instance.Info();
    if (info.LastFetchStatus != fb::FetchStatus::Success) {
        std::string reason = fb::ToString(info.LastFetchFailureReason);
        if (!info.LastFetchFailureMessage.empty()) reason += ": " + info.LastFetchFailureMessage;
        FastLog::Error(fmt::format("{} Fetch failed. {}", prefix, reason));
        co_return false;
    }
    co_await instance.ActivateAsync();
    co_return true;
}

}  // namespace

FirebaseRemoteConfigBridge::FirebaseRemoteConfigBridge(RemoteConfigDefaults defaults, bool isRealTime)
    : FirebaseRemoteConfigBridge(std::move(defaults), isRealTime, [] { return FirebaseInitializer::Initialize(); }) {}

FirebaseRemoteConfigBridge::FirebaseRemoteConfigBridge(RemoteConfigDefaults defaults, bool isRealTime, StartFunction start)
    : m_core(std::make_shared<Core>()) {
    assert(start && "FirebaseRemoteConfigBridge needs a start function");
    // A null map is replaced by an empty one because Start dereferences it.
    m_core->_defaults = defaults ? std::move(defaults) : std::make_shared<const ParameterMap>();
    m_core->_isRealTime = isRealTime;
    m_core->start = std::move(start);
}

FirebaseRemoteConfigBridge::~FirebaseRemoteConfigBridge() {
    if (m_core->_instance && m_core->listener) m_core->_instance->RemoveOnConfigUpdateListener(*m_core->listener);
}

// The coroutine gets the shared core and not `this`, which lets it outlive the bridge.
engine::Task<bool> FirebaseRemoteConfigBridge::Initialize() { return Start(m_core); }

engine::Task<bool> FirebaseRemoteConfigBridge::ForceFetch() { return Fetch(m_core); }

engine::Task<void> FirebaseRemoteConfigBridge::ApplyFetchedData() {
    if (!m_core->_instance) return engine::Task<void>::CompletedTask();
    return Apply(m_core);
}

// Like the three reads below, this goes through Core::Instance and throws std::logic_error, naming
// the key, until Start has published the instance.
bool FirebaseRemoteConfigBridge::GetBool(const std::string& key) { return m_core->Instance(key).GetValue(key).BooleanValue(); }

std::int64_t FirebaseRemoteConfigBridge::GetLong(const std::string& key) {
    return m_core->Instance(key).GetValue(key).LongValue();
}

double FirebaseRemoteConfigBridge::GetDouble(const std::string& key) {
    return m_core->Instance(key).GetValue(key).DoubleValue();
}

std::string FirebaseRemoteConfigBridge::GetString(const std::string& key) {
    return m_core->Instance(key).GetValue(key).StringValue();
}

}  // namespace Ambrix::Internal
