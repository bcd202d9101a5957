/*
 * Serves configuration values from a local JSON file in three layers: defaults, fetched and
 * active. A fetch, or the polling loop that runs while there are listeners, reads the file into
 * the fetched layer; ActivateAsync copies that to the active one, and GetValue looks in active,
 * then in defaults. The state sits in Core, held by shared pointer, so a waiting fetch keeps it
 * alive while the polling loop holds it only weakly. Let FetchAsync complete before calling
 * ActivateAsync, or the new values are not yet there to activate.
 */
#include "platform/firebase/FirebaseRemoteConfig.h"

#include "engine/app/Application.h"
#include "engine/app/JsonErrors.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/async/Delay.h"
#include "engine/async/TaskScheduler.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <fstream>
#include <map>
#include <sstream>

namespace engine::standin::firebase {

namespace fs = std::filesystem;

namespace {

// Copying and dumping JSON recurse; a configuration has no business nesting deeper than this.
constexpr int kMaxDepth = 64;

struct TooDeep {};

// Existence, time and size together stand for the file's content, so a poll can decide whether to
// read it again without opening it.
struct FileStamp {
    bool exists = false;
    fs::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    std::error_code ec;
    if (!fs::exists(path, ec)) return stamp;
    stamp.exists = true;
    stamp.modified = fs::last_write_time(path, ec);
    stamp.size = fs::file_size(path, ec);
    return stamp;
}


using Values = std::map<std::string, std::string>;

struct ReadResult {
    bool ok = false;
    Values values;
    std::string error;
};

// Defaults become text so that they go through the same ConfigValue conversions as fetched values:
// true becomes "true" and 42 becomes "42".
std::string TextOfDefault(const ConfigDefault& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    return std::get<std::string>(value);
}

}  // namespace

struct FirebaseRemoteConfig::Core {
    Values defaults;
    Values fetched;
    Values active;
    // Raised whenever fetched is replaced; an activation is due while it differs from
    // activatedGeneration.
    std::uint64_t fetchedGeneration = 0;
    std::uint64_t activatedGeneration = 0;
    ConfigInfo info;
    FileStamp lastSeen;
    std::map<ListenerId, UpdateListener> listeners;
    ListenerId nextListener = 1;
    bool polling = false;
    int reads = 0;

    ReadResult ReadFile() {
        ReadResult result;
        const std::string path = FilePath();
        // Stamped before reading, so a file changed during the read differs from the stamp and is
        // read again at the next poll. A file that fails to parse is stamped too, so polling
        // reports it once and not at every tick.
        lastSeen = StampOf(path);
        ++reads;
        if (!lastSeen.exists) {
            result.ok = true;  // a project without parameters
            return result;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        if (in.is_open()) buffer << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            result.error = fmt::format("cannot read {}", path);
            return result;
        }
        const std::string text = std::move(buffer).str();
        std::string error;
        std::optional<Values> values = FirebaseRemoteConfig::ParseProject(path, text, error);
        if (!values) {
            result.error = std::move(error);
            return result;
        }
        result.values = std::move(*values);
        result.ok = true;
        return result;
    }

    // Reads the file unless the last fetch succeeded and is younger than cacheExpiration. With
    // 60000 ms, a call 59 seconds later returns at once and one after 60 seconds reads. Zero
    // always reads, and so does a call after a failure, since the status is then not Success.
    void Fetch(std::chrono::milliseconds cacheExpiration) {
        const WallClock::TimePoint now = WallClock::Now();
        if (info.LastFetchStatus == FetchStatus::Success && cacheExpiration.count() > 0 &&
            now - info.FetchTime < cacheExpiration) {
            return;  // served from the cache
        }
        ReadResult result = ReadFile();
        if (!result.ok) {
            info.LastFetchStatus = FetchStatus::Failure;
            info.LastFetchFailureReason = FetchFailureReason::Error;
            info.LastFetchFailureMessage = result.error;
            Log::Warning("remote config fetch failed: {}; keeping the values fetched before", result.error);
            return;
        }
        fetched = std::move(result.values);
        // Goes up even when the content is the same, so the next ActivateAsync answers true.
        ++fetchedGeneration;
        info.FetchTime = now;
        info.LastFetchStatus = FetchStatus::Success;
        info.LastFetchFailureMessage.clear();
    }

    // Calls a copy of the list, so a listener may add or remove listeners, itself included,
    // without breaking the loop. One removed during the round still gets this call.
    void Notify(const ConfigUpdateEventArgs& args) {
        std::vector<UpdateListener> targets;
        for (const auto& [id, listener] : listeners) targets.push_back(listener);  // listeners may leave
        for (const UpdateListener& listener : targets) listener(args);
    }

    void CheckForUpdate() {
        const std::string path = FilePath();
        if (StampOf(path) == lastSeen) return;
        ReadResult result = ReadFile();
        if (!result.ok) {
            ConfigUpdateEventArgs args;
            args.Error = RemoteConfigError{result.error};
            Notify(args);
            return;
        }
        // New and altered keys come first, then those that vanished. If fetched holds a=1 and b=2
        // and the file now has b=3 and c=4, the list is b, c, a.
        std::vector<std::string> changed;
        for (const auto& [key, text] : result.values) {
            auto it = fetched.find(key);
            if (it == fetched.end() || it->second != text) changed.push_back(key);
        }
        for (const auto& [key, text] : fetched)
            if (!result.values.count(key)) changed.push_back(key);
        // A file rewritten with the same values is not an update; lastSeen has already moved on,
        // so it is not read again.
        if (changed.empty()) return;
        fetched = std::move(result.values);
        ++fetchedGeneration;
        info.FetchTime = WallClock::Now();
        info.LastFetchStatus = FetchStatus::Success;
        info.LastFetchFailureMessage.clear();
        ConfigUpdateEventArgs args;
        args.UpdatedKeys = std::move(changed);
        Notify(args);
    }
};

namespace {

std::unique_ptr<FirebaseRemoteConfig>& Instance() {
    static std::unique_ptr<FirebaseRemoteConfig> instance;
    return instance;
}

// Clears the polling flag when the loop ends, also when its scheduler destroys it unresumed.
struct PollingFlag {
    std::weak_ptr<FirebaseRemoteConfig::Core> core;
    ~PollingFlag() {
        if (auto alive = core.lock()) alive->polling = false;
    }
};

// The strong pointer lives only within one round, so the loop does not keep Core alive during the
// wait. After the last listener leaves, the loop ends at its next tick; a listener added before
// then is served by the same loop.
Task<void> PollFile(std::weak_ptr<FirebaseRemoteConfig::Core> weak) {
    PollingFlag flag{weak};
    for (;;) {
        co_await Delay(FirebaseRemoteConfig::RealtimePollSeconds * 1000.0);
        std::shared_ptr<FirebaseRemoteConfig::Core> core = weak.lock();
        if (!core || core->listeners.empty()) co_return;
        core->CheckForUpdate();
    }
}

// Owns Core through the wait, so a reset meanwhile leaves this fetch working on the old one. The
// age of the cache is judged after the wait, in Fetch.
Task<void> FetchAfterLatency(std::shared_ptr<FirebaseRemoteConfig::Core> core, std::chrono::milliseconds cache) {
    const double latencyMs = Settings::Get<double>("remote_config_fetch_delay_ms", 0.0);
    if (latencyMs > 0.0) co_await Delay(latencyMs);
    core->Fetch(cache);
}

}  // namespace

std::string ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return "Error";
}

FirebaseRemoteConfig::FirebaseRemoteConfig() : m_core(std::make_shared<Core>()) {}

FirebaseRemoteConfig::~FirebaseRemoteConfig() = default;

FirebaseRemoteConfig& FirebaseRemoteConfig::DefaultInstance() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<FirebaseRemoteConfig>();
    return *instance;
}

void FirebaseRemoteConfig::ResetDefaultInstanceForTests() {
    // A new core: the old one's polling loop sees it go and stops.
    DefaultInstance().m_core = std::make_shared<Core>();
}

Task<void> FirebaseRemoteConfig::SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) {
    // Each call replaces the whole set; keys from an earlier call do not stay.
    m_core->defaults.clear();
    for (const auto& [key, value] : defaults) m_core->defaults[key] = TextOfDefault(value);
    return Task<void>::CompletedTask();
}

Task<void> FirebaseRemoteConfig::FetchAsync() { return FetchAsync(DefaultCacheExpiration); }

Task<void> FirebaseRemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    return FetchAfterLatency(m_core, cacheExpiration);
}

Task<bool> FirebaseRemoteConfig::ActivateAsync() {
    Core& core = *m_core;
    // Two fetches before one activation raise the fetched count by two, yet one call catches up
    // and the next answers false.
    if (core.activatedGeneration == core.fetchedGeneration) return Task<bool>::FromResult(false);
    core.active = core.fetched;
    core.activatedGeneration = core.fetchedGeneration;
    return Task<bool>::FromResult(true);
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = m_core->active.find(key); it != m_core->active.end())
        return ConfigValue(key, it->second, ValueSource::RemoteValue);
    if (auto it = m_core->defaults.find(key); it != m_core->defaults.end())
        return ConfigValue(key, it->second, ValueSource::DefaultValue);
    return ConfigValue(key, "", ValueSource::StaticValue);
}

const ConfigInfo& FirebaseRemoteConfig::Info() const { return m_core->info; }

FirebaseRemoteConfig::ListenerId FirebaseRemoteConfig::AddOnConfigUpdateListener(UpdateListener listener) {
    Core& core = *m_core;
    const ListenerId id = core.nextListener++;
    core.listeners.emplace(id, std::move(listener));
    if (!core.polling) {
        // The listener stays registered even without a scheduler, and polling stays false, so a
        // later call with one starts the loop for both.
        if (!TaskScheduler::Current()) {
            Log::Warning("remote config: no task scheduler, so no real-time updates");
        } else {
            // Changes before this moment are what the next fetch is for, not an update.
            if (core.reads == 0) core.lastSeen = StampOf(FilePath());
            core.polling = true;
            PollFile(m_core).Forget();
        }
    }
    return id;
}

// An unknown id is ignored, and the polling loop notices an empty list by itself.
void FirebaseRemoteConfig::RemoveOnConfigUpdateListener(ListenerId id) { m_core->listeners.erase(id); }

std::string FirebaseRemoteConfig::FilePath() {
    return (fs::path(Application::configPath()) / "remote_config.json").string();
}

int FirebaseRemoteConfig::FileReads() const { return m_core->reads; }

}  // namespace engine::standin::firebase
