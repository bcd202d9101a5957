#include "FuzzTargets.h"

#include "data/ConfigError.h"
#include "data/ConfigReader.h"
#include "data/DateTime.h"
#include "data/GameData.h"
#include "data/SaveTransfer.h"
#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/app/IsoDateTime.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/admob/AdNetworkSettings.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "sdk/EngineDeeplinkListener.h"
#include "sdk/Encryption.h"
#include "sdk/FormatException.h"
#include "sdk/analytics/AdCampaignData.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace reef::fuzz {
namespace {

namespace fs = std::filesystem;

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One folder for the run, made the first time a target needs it and removed when the process
// ends: the readers are fed from memory, and the folder only keeps a stray write away from the
// player's own folders.
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "reefshot-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    // A folder that could not be made is still a folder of its own, never the real one.
    std::string Path() const { return m_path.empty() ? (fs::temp_directory_path() / "reefshot-fuzz").string() : m_path; }

private:
    std::string m_path;
};

const std::string& Folder() {
    static const RunFolder folder;
    static const std::string path = folder.Path();
    return path;
}

#if defined(__clang__)
#define REEF_UNCHECKED __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define REEF_UNCHECKED __attribute__((no_sanitize("address", "undefined")))
#endif

// SQLite's own allocations, from free lists that are never handed back. SQLite is not built
// with the sanitizer, so sending its many blocks through the sanitizer's allocator (a
// quarantine, a fill, a malloc hook each) checked nothing and cost most of every saved record:
// each row saved opens and drops a scratch b-tree for the store's type check. Our own
// allocations still go through the sanitizer.
class SqlitePool {
public:
    /// Before the first store opens; once is enough.
    static void Install() {
        static const bool installed = (InstallNow(), true);
        (void)installed;
    }

private:
    static void InstallNow() {
        static const sqlite3_mem_methods methods = {Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
        // Refused (harmlessly) once SQLite has started; it then keeps its own ways.
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        // No shared counters: they take a mutex on every allocation.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // No bulk block of 20 pages up front for every page cache: a scratch b-tree needs one.
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    }

    // Power-of-two blocks from 16 bytes to 128 KiB, each behind a header naming its class;
    // larger ones come straight from malloc.
    static constexpr int kClasses = 14;
    static constexpr std::size_t kHeader = 16;  // keeps the 8-byte alignment SQLite asks for
    struct FreeBlock {
        FreeBlock* next;
    };
    static inline FreeBlock* s_free[kClasses] = {};

    REEF_UNCHECKED static int ClassOf(std::size_t n) {
        int c = 0;
        while ((std::size_t{16} << c) < n) ++c;
        return c;
    }
    REEF_UNCHECKED static void* Malloc(int n) {
        if (n <= 0) return nullptr;
        const int c = ClassOf(static_cast<std::size_t>(n));
        char* block;
        if (c < kClasses && s_free[c]) {
            block = reinterpret_cast<char*>(s_free[c]);
            s_free[c] = s_free[c]->next;
        } else {
            block = static_cast<char*>(std::malloc(kHeader + (c < kClasses ? std::size_t{16} << c : static_cast<std::size_t>(n))));
            if (!block) return nullptr;
        }
        *reinterpret_cast<std::int64_t*>(block) = c < kClasses ? c : -static_cast<std::int64_t>(n);
        return block + kHeader;
    }
    REEF_UNCHECKED static void Free(void* p) {
        if (!p) return;
        char* block = static_cast<char*>(p) - kHeader;
        const std::int64_t c = *reinterpret_cast<std::int64_t*>(block);
        if (c < 0) {
            std::free(block);
            return;
        }
        auto* f = reinterpret_cast<FreeBlock*>(block);
        f->next = s_free[c];
        s_free[c] = f;
    }
    REEF_UNCHECKED static int Size(void* p) {
        if (!p) return 0;
        const std::int64_t c = *reinterpret_cast<std::int64_t*>(static_cast<char*>(p) - kHeader);
        return c < 0 ? static_cast<int>(-c) : static_cast<int>(std::size_t{16} << c);
    }
    REEF_UNCHECKED static void* Realloc(void* p, int n) {
        if (!p) return Malloc(n);
        const int old = Size(p);
        if (n <= old) return p;
        void* q = Malloc(n);
        if (!q) return nullptr;
        std::memcpy(q, p, static_cast<std::size_t>(std::min(old, n)));
        Free(p);
        return q;
    }
    REEF_UNCHECKED static int Roundup(int n) {
        const int c = ClassOf(static_cast<std::size_t>(n));
        return c < kClasses ? static_cast<int>(std::size_t{16} << c) : n;
    }
    static int Init(void*) { return SQLITE_OK; }
    static void Shutdown(void*) {}
};

// A fresh, quiet world for one input: paths in the run's folder and an empty store in memory.
// The store is opened once and emptied around each input: a fresh SQLite database per input cost
// several times what the readers under test do. Emptying it at the end too leaves nothing of an
// input allocated, which libFuzzer would otherwise take for a leak and run the input again.
struct World {
    World() {
        SqlitePool::Install();
        // No reader under test loads assets: naming the folder spares looking for the real one.
        engine::Application::ConfigurePaths(Folder(), Folder());
        if (!engine::PlayerPrefs::IsOpen() || engine::PlayerPrefs::IsPersistent()) engine::PlayerPrefs::OpenInMemory();
        EmptyStore();
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
    }
    ~World() {
        EmptyStore();
        engine::Settings::Reset();
        engine::Application::Reset();
        ServiceManager::SetServices({});
        GameVariables::Reset();
    }
    static void EmptyStore() {
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
    }
    engine::LogCapture quiet{true};
};

template <class Table>
void ConfigTable(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    try {
        (void)ConfigReader::Parse<Table>("Data/fuzz_table", Text(data, size));
    } catch (const ConfigError&) {
        // the documented refusal: one line naming the table
    }
}

void LegacyFile(const std::uint8_t* data, std::size_t size) {
    World world;
    GameData record;
    record.LoadData(Text(data, size));
    record.SaveData();
}

void SettingsJson(const std::uint8_t* data, std::size_t size) {
    World world;
    engine::Settings::LoadText(Text(data, size));
    (void)engine::standin::admob::AdNetworkSettings::FromSettings();
    (void)engine::Settings::Get<double>("ads_fill", 1.0);
    (void)engine::Settings::Get<int>("target_fps", 60);
    (void)engine::Settings::Get("store_url", "");
}

void AdsOption(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    (void)engine::standin::admob::AdNetworkSettings::Parse(Text(data, size));
}

void RemoteConfig(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    std::string error;
    (void)engine::standin::firebase::FirebaseRemoteConfig::ParseProject("remote_config.json", Text(data, size), error);
}

void DeepLink(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    try {
        (void)Ambrix::EngineDeeplinkListener::Parse(Text(data, size));
    } catch (const Ambrix::FormatException&) {
        // the documented refusal
    }
}

void Deobfuscate(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    try {
        (void)Ambrix::Security::Encryption::DeObfuscate(Text(data, size));
    } catch (const Ambrix::FormatException&) {
        // the documented refusal
    }
}

// A stored record from outside: lines "key=value", a value that reads as a whole number stored
// as an int, one with a '.' as a float, anything else as text; then the record loads and saves.
void Record(const std::uint8_t* data, std::size_t size) {
    World world;
    std::string_view text = Text(data, size);
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        int i = 0;
        float f = 0;
        if (auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
            ec == std::errc() && p == value.data() + value.size() && !value.empty())
            engine::PlayerPrefs::SetInt(key, i);
        else if (auto [q, ec2] = std::from_chars(value.data(), value.data() + value.size(), f);
                 ec2 == std::errc() && q == value.data() + value.size() && value.find('.') != std::string_view::npos)
            engine::PlayerPrefs::SetFloat(key, f);
        else
            engine::PlayerPrefs::SetString(key, value);
    }
    GameData record;
    record.LoadData();
    record.SaveData();
}

// A save brought in with --import-save, into a store of its own (opened once, emptied after
// each input like the world's).
void SaveImport(const std::uint8_t* data, std::size_t size) {
    SqlitePool::Install();
    static engine::PrefsStore store;
    if (!store.IsOpen()) store.OpenInMemory();
    engine::LogCapture quiet(true);
    (void)reef::ImportSaveText(store, Text(data, size), "save.json");
    store.DeleteAll();
    store.Save();
}

void CampaignData(const std::uint8_t* data, std::size_t size) {
    try {
        (void)Ambrix::AdCampaigns::AdCampaignData::FromJson(std::string(Text(data, size)));
    } catch (const std::invalid_argument&) {
        // the documented refusal
    }
}

void RecordDate(const std::uint8_t* data, std::size_t size) {
    if (std::optional<DateTime> date = DateTime::Parse(Text(data, size))) {
        // What reads back must write out the same way and read back to the same value.
        if (DateTime::Parse(date->ToString()) != date) std::abort();
    }
}

void InputScriptText(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    (void)engine::ParseInputScript(Text(data, size));
}

void ClockOption(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet(true);
    (void)engine::ParseIsoDateTime(Text(data, size));
}

}  // namespace

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"legacy_file", LegacyFile},
        {"config_ad", ConfigTable<AdConfig>},
        {"config_fish", ConfigTable<Fishes>},
        {"config_level", ConfigTable<LevelConfig>},
        {"config_mission", ConfigTable<ConfigMission>},
        {"config_shop", ConfigTable<ConfigShop>},
        {"config_weapon", ConfigTable<ConfigWeapon>},
        {"config_gift", ConfigTable<GiftConfig>},
        {"config_online_gift", ConfigTable<OnlineGiftConfig>},
        {"config_notification", ConfigTable<ConfigNotification>},
        {"config_wave", ConfigTable<WaveConfig>},
        {"config_dialog", ConfigTable<DialogConfig>},
        {"config_expedition", ConfigTable<ExpeditionConfig>},
        {"settings_json", SettingsJson},
        {"ads_option", AdsOption},
        {"remote_config", RemoteConfig},
        {"deep_link", DeepLink},
        {"deobfuscate", Deobfuscate},
        {"record", Record},
        {"record_date", RecordDate},
        {"input_script", InputScriptText},
        {"clock_option", ClockOption},
        {"import_save", SaveImport},
        {"campaign_data", CampaignData},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace reef::fuzz
