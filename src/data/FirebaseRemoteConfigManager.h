#pragma once
// The game's configuration manager (not the SDK's remote configuration manager of the same
// name, Ambrix::FirebaseRemoteConfigManager). Construction reads every table text under
// "Data/" once, parses it into its record and keeps the records for the whole run; components
// read them straight from the fields (GetService<FirebaseRemoteConfigManager>()->configFish).
//
// It also hands the same texts, under their remote keys, as defaults to the SDK's remote
// configuration manager, together with the members of "Data/remote_config_defaults". Nothing
// fetched is ever read back: the tables keep their local values for the run.
//
// A missing text, or one that does not parse, does not fit its record or has a short
// indexed array (ConfigReader::CheckLengths), makes the constructor
// throw ConfigError (one line naming the resource and the position); the start-up sequence ends
// there. Main-thread only.

#include "data/AdConfig.h"
#include "data/ConfigError.h"
#include "data/ConfigMission.h"
#include "data/ConfigNotification.h"
#include "data/ConfigShop.h"
#include "data/ConfigWeapon.h"
#include "data/DialogConfig.h"
#include "data/ExpeditionConfig.h"
#include "data/Fishes.h"
#include "data/GiftConfig.h"
#include "data/LevelConfig.h"
#include "data/OnlineGiftConfig.h"
#include "data/WaveConfig.h"
#include "engine/async/Task.h"
#include "sdk/analytics/ParameterMap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ambrix {
class IRemoteConfigManager;
}

namespace reef {

class FirebaseRemoteConfigManager {
public:
    /// One table text: its resource and the key it is handed to the remote defaults under.
    struct TableResource {
        std::string_view resource;
        std::string_view remoteKey;
    };
    /// The thirteen table texts, in reading order ("ads_config_v2" is handed on, not parsed).
    static const std::vector<TableResource>& TableResources();
    /// The text whose members become remote defaults of their own names.
    static constexpr std::string_view kRemoteDefaultsResource = "Data/remote_config_defaults";

    /// Seconds Init gives the SDK manager to become ready.
    static constexpr float kInitTimeOut = 1.0f;

    /// Reads and parses every text and builds the SDK manager over the defaults (see the top of
    /// this file); throws ConfigError.
    FirebaseRemoteConfigManager();
    ~FirebaseRemoteConfigManager();
    FirebaseRemoteConfigManager(const FirebaseRemoteConfigManager&) = delete;
    FirebaseRemoteConfigManager& operator=(const FirebaseRemoteConfigManager&) = delete;

    /// Starts the SDK manager's initialisation (time-out kInitTimeOut) and returns at once; the
    /// returned task completes when it has. The start-up sequence does not await it, and
    /// nothing is read back into the tables.
    engine::Task<void> Init();

    // The tables, in declaration order.
    AdConfig configAd;
    Fishes configFish;
    LevelConfig configLevel;
    ConfigMission configMission;
    ConfigShop configShop;
    ConfigWeapon configWeapon;
    GiftConfig configGift;
    OnlineGiftConfig configOnlineGift;
    ConfigNotification configNotification;
    WaveConfig configWave;
    DialogConfig configDialog;
    ExpeditionConfig configExpedition;

    const Fishes& GetConfigFish() const { return configFish; }
    const AdConfig& GetConfigAd() const { return configAd; }
    const LevelConfig& GetConfigLevel() const { return configLevel; }
    const ConfigMission& GetConfigMission() const { return configMission; }
    const ConfigShop& GetConfigShop() const { return configShop; }
    const ConfigWeapon& GetConfigWeapon() const { return configWeapon; }
    const GiftConfig& GetConfigGift() const { return configGift; }
    const OnlineGiftConfig& GetConfigOnlineGift() const { return configOnlineGift; }
    const WaveConfig& GetConfigWave() const { return configWave; }
    const DialogConfig& GetConfigDialog() const { return configDialog; }
    const ExpeditionConfig& GetExpeditionConfig() const { return configExpedition; }

    /// One flag per text: false exactly when the text is "0".
    static std::vector<bool> GetBoolArray(const std::vector<std::string>& stringArray);

    /// The defaults handed to the SDK manager: the members of "Data/remote_config_defaults",
    /// then every table text (as a string) under its remote key, replacing a member of that name.
    const Ambrix::ParameterMap& RemoteDefaults() const { return m_remoteDefaults; }
    /// The SDK's remote configuration manager built over RemoteDefaults().
    Ambrix::IRemoteConfigManager& RemoteConfigManager() const { return *_remoteConfigManager; }

private:
    Ambrix::ParameterMap m_remoteDefaults;
    // Shared with the Init routine, which may outlive a lookup of this manager.
    std::shared_ptr<Ambrix::IRemoteConfigManager> _remoteConfigManager;
};

}  // namespace reef
