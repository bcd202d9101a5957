/*
 * Loads the shipped configuration texts, turns them into typed records and hands the same texts to
 * the SDK's remote configuration manager as its defaults. The constructor does all of this in a
 * fixed order, with the SDK manager built last. TableResources drives both the loading and the
 * remote keys, and its order links each entry to its loaded text. Init then only awaits the SDK
 * manager and leaves the records as the constructor filled them.
 */
#include "data/FirebaseRemoteConfigManager.h"

#include "data/ConfigReader.h"
#include "engine/app/Log.h"
#include "sdk/analytics/FirebaseRemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace reef {
namespace {

// A member of the remote defaults text as the SDK keeps defaults: bool, 64-bit integer, double
// or text; objects and arrays as their JSON text. A null has no value and is left out.
void AddDefault(Ambrix::ParameterMap& map, const std::string& key, const nlohmann::json& value) {
    // The type of the JSON value picks the type handed to Set, so in the defaults text 1, 1.0,
    // true and "1" are four different kinds of default.
    switch (value.type()) {
        case nlohmann::json::value_t::boolean: map.Set(key, value.get<bool>()); break;
        case nlohmann::json::value_t::number_integer: map.Set(key, value.get<std::int64_t>()); break;
        case nlohmann::json::value_t::number_unsigned:
            // The JSON parser stores a non-negative whole number as unsigned, so a plain 5 arrives
            // here and not in the case above. A number beyond the signed 64-bit maximum goes on as
            // a double, which may round it.
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) map.Set(key, value.get<std::int64_t>());
            else map.Set(key, value.get<double>());
            break;
        case nlohmann::json::value_t::number_float: map.Set(key, value.get<double>()); break;
        case nlohmann::json::value_t::string: map.Set(key, value.get<std::string>()); break;
        case nlohmann::json::value_t::null:
            engine::Log::Warning("remote default \"{}\" is null and is left out", key);
            break;
        // Objects and arrays end up here. dump() without arguments writes them compactly, so the
        // spacing of the source text is lost.
        default: map.Set(key, value.dump()); break;
    }
}

// The shared pointer is taken by value so that the coroutine's frame owns a reference. The SDK
// manager therefore stays alive while the call is suspended, even if the object that started it is
// destroyed.
engine::Task<void> AwaitInitialize(std::shared_ptr<Ambrix::IRemoteConfigManager> manager) {
    co_await manager->Initialize(FirebaseRemoteConfigManager::kInitTimeOut);
}

}  // namespace

const std::vector<FirebaseRemoteConfigManager::TableResource>& FirebaseRemoteConfigManager::TableResources() {
    // Built on the first call and shared afterwards. The constructor walks this list by index next
    // to its own list of texts, so the order may change freely, but an entry's two names must stay
    // together.
    static const std::vector<TableResource> tables = {
        {"Data/fish_config_v2", "fish_config_v2"},
        {"Data/interstitial_config_v2", "interstitial_config_v2"},
        {"Data/level_config_v2", "level_config_v2"},
        {"Data/mission_config_v2", "mission_config_v2"},
        {"Data/shop_config", "shop_config"},
        {"Data/weapon_config", "weapon_config"},
        {"Data/gift_config_v2", "gift_config_v2"},
        {"Data/online_gift_config", "online_gift_config"},
        {"Data/ads_config_v2", "ads_config_v2"},
        {"Data/notification_config", "notification_config"},
        {"Data/wave_gift_config", "wave_gift_config"},
        {"Data/dialog_config", "dialog_config"},
        {"Data/expedition_config", "expedition_config"},
    };
    return tables;
}

// A ConfigError from any step leaves the constructor, so no object with only some of its tables
// filled can exist.
FirebaseRemoteConfigManager::FirebaseRemoteConfigManager() {
    // 2. The remote defaults of their own names.
    const nlohmann::json defaults =
        ConfigReader::ParseObject(kRemoteDefaultsResource, ConfigReader::LoadText(kRemoteDefaultsResource));

    // 3. Every table text, in order.
    std::vector<std::string> texts;
    texts.reserve(TableResources().size());
    for (const TableResource& table : TableResources()) texts.push_back(ConfigReader::LoadText(table.resource));
    // Returns a reference into texts, which no longer grows at this point, so the reference stays
    // valid through the parsing below. The search compares resource names, so the parse order need
    // not follow the list order.
    auto textOf = [&](std::string_view resource) -> const std::string& {
        for (size_t i = 0; i < TableResources().size(); ++i)
            if (TableResources()[i].resource == resource) return texts[i];
        return texts.front();  // unreachable: every resource below is in the table
    };

    // 4. Parse each text into its record: fish, ad, level, mission, shop, weapon, gift, online
    // gift, notification, wave, dialog, expedition. ads_config_v2 is only handed on.
    configFish = ConfigReader::Load<Fishes>("Data/fish_config_v2", textOf("Data/fish_config_v2"));
    // The ad record comes from the interstitial text. The separate ads_config_v2 text gets no Load
    // call, so a fault in its JSON is not noticed here.
    configAd = ConfigReader::Load<AdConfig>("Data/interstitial_config_v2", textOf("Data/interstitial_config_v2"));
    configLevel = ConfigReader::Load<LevelConfig>("Data/level_config_v2", textOf("Data/level_config_v2"));
    configMission = ConfigReader::Load<ConfigMission>("Data/mission_config_v2", textOf("Data/mission_config_v2"));
    configShop = ConfigReader::Load<ConfigShop>("Data/shop_config", textOf("Data/shop_config"));
    configWeapon = ConfigReader::Load<ConfigWeapon>("Data/weapon_config", textOf("Data/weapon_config"));
    configGift = ConfigReader::Load<GiftConfig>("Data/gift_config_v2", textOf("Data/gift_config_v2"));
    configOnlineGift =
        ConfigReader::Load<OnlineGiftConfig>("Data/online_gift_config", textOf("Data/online_gift_config"));
    configNotification =
        ConfigReader::Load<ConfigNotification>("Data/notification_config", textOf("Data/notification_config"));
    configWave = ConfigReader::Load<WaveConfig>("Data/wave_gift_config", textOf("Data/wave_gift_config"));
    configDialog = ConfigReader::Load<DialogConfig>("Data/dialog_config", textOf("Data/dialog_config"));
    configExpedition =
        ConfigReader::Load<ExpeditionConfig>("Data/expedition_config", textOf("Data/expedition_config"));

    // 5. The table texts under their remote keys, over any member of the same name.
    for (const auto& [key, value] : defaults.items()) AddDefault(m_remoteDefaults, key, value);
    // Uses texts[i] for entry i, which holds because the loading loop pushed exactly one text per
    // entry in the same order. The raw text is passed, not the parsed record, so members that a
    // record ignores still reach the SDK.
    for (size_t i = 0; i < TableResources().size(); ++i)
        m_remoteDefaults.Set(std::string(TableResources()[i].remoteKey), texts[i]);

    // 6. The SDK's manager over those defaults.
    Ambrix::FirebaseRemoteConfigManager::Builder builder;
    builder.Defaults = m_remoteDefaults;
    // Coming last, this runs only when every table has parsed and passed its length checks.
    _remoteConfigManager = builder.Build();
}

FirebaseRemoteConfigManager::~FirebaseRemoteConfigManager() = default;

// Passes a copy of the shared pointer, so the returned task does not depend on this object's
// lifetime.
engine::Task<void> FirebaseRemoteConfigManager::Init() { return AwaitInitialize(_remoteConfigManager); }

std::vector<bool> FirebaseRemoteConfigManager::GetBoolArray(const std::vector<std::string>& stringArray) {
    std::vector<bool> out;
    out.reserve(stringArray.size());
    // Only the exact text "0" is false. "1", "false", "00" and an empty string all count as true.
    // The result has one entry per input in the same order, so an empty list gives an empty list.
    for (const std::string& text : stringArray) out.push_back(text != "0");
    return out;
}

}  // namespace reef
