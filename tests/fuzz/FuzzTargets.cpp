#include "FuzzTargets.h"

#include "data/ConfigError.h"
#include "data/ConfigReader.h"
#include "data/DateTime.h"
#include "data/GameData.h"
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
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace reef::fuzz {
namespace {

namespace fs = std::filesystem;

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One folder for the run's files (settings.json, the legacy file), made once.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "reefshot-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string());
    }();
    return folder;
}

void WriteFile(const std::string& name, std::string_view text) {
    std::ofstream out(fs::path(Folder()) / name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A fresh, quiet world for one input: paths in the run's folder, an empty store in memory.
struct World {
    World() {
        engine::Application::ConfigurePaths(Folder());
        engine::PlayerPrefs::OpenInMemory();
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
    }
    ~World() {
        engine::PlayerPrefs::CloseDiscarding();
        engine::Settings::Reset();
        engine::Application::Reset();
        ServiceManager::SetServices({});
        GameVariables::Reset();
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
    std::string name(GameData::kLegacyFileName.substr(1));
    WriteFile(name, Text(data, size));
    GameData record;
    record.LoadData();
    record.SaveData();
    fs::remove(fs::path(Folder()) / name);
}

void SettingsJson(const std::uint8_t* data, std::size_t size) {
    World world;
    WriteFile("settings.json", Text(data, size));
    engine::Settings::Load();
    (void)engine::standin::admob::AdNetworkSettings::FromSettings();
    (void)engine::Settings::Get<double>("ads_fill", 1.0);
    (void)engine::Settings::Get<int>("target_fps", 60);
    (void)engine::Settings::Get("store_url", "");
    fs::remove(fs::path(Folder()) / "settings.json");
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
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace reef::fuzz
