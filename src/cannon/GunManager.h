#pragma once
// The upgrade records of the nine cannons: power and speed levels (1 to 20) and the lock flag.
// Cannons 1 to 7 are open from the start; 8 and 9 are bought with gold on the upgrade screen.
// The records turn into the cannon's damage and bullet speed, and live in the preferences store
// under keys of their own:
//
//   "gun" + i + "level"   the record's index i (0 to 8), an integer
//   "gun" + i + "power"   Power, an integer
//   "gun" + i + "speed"   Speed, an integer
//   "gun" + i + "islock"  isLocked, the text "True" or "False"
//   "gunTotalLength"      the number of records
//
// The manager enters the ServiceManager when it wakes and leaves when destroyed. It loads its
// records when the scene starts, or earlier on the first question asked of it (the cannon asks
// for damage, speed and the highest open cannon when it starts, whatever the start order).
// Saving commits the store: after every purchase, on pause and on quit.
//
// Damaged stored values never stop a load: a count that is negative or too large, a lock text
// that is neither "True" nor "False", levels outside 0 to 20 and a missing record are logged and
// replaced by the default of that cannon. Main-thread only.

#include "cannon/GunStats.h"
#include "engine/core/Component.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace reef {

class GameData;

class GunManager : public engine::Component {
public:
    /// Cannons on the field.
    static constexpr int kGunCount = 9;
    /// Highest power and speed level.
    static constexpr int kMaxLevel = 20;
    /// Cannons open from the start (the last two are bought).
    static constexpr int kOpenGuns = kGunCount - 2;
    /// Built-in damage and speed bases, used where the weapon table has no entry.
    static constexpr std::array<int, kGunCount> kBuiltInDamage{6, 10, 14, 18, 22, 26, 32, 40, 50};
    static constexpr std::array<int, kGunCount> kBuiltInSpeed{10, 10, 10, 9, 9, 9, 8, 8, 8};
    /// Key suffixes of a record, in the order level, power, speed, lock.
    static constexpr std::array<std::string_view, 4> gunItem{"level", "power", "speed", "islock"};

    /// "gun" + index + item, e.g. Key(3, "power") = "gun3power".
    static std::string Key(int index, std::string_view item);
    /// "gunTotalLength".
    static std::string CountKey();

    /// The records, one per cannon in cannon order (filled by Init).
    std::vector<GunStats> m_gunStats;
    /// Damage and speed bases per cannon, from the weapon table (built-in values where it has none).
    std::vector<int> BaseDamage;
    std::vector<int> BaseSpeed;
    /// Upgrades bought over all cannons: the sum of (Power + Speed − 2).
    int totalUpgrade = 0;

    /// Enters the ServiceManager.
    void Awake() override;
    /// Loads the records (unless already loaded).
    void Start() override;
    /// Leaves the ServiceManager.
    void OnDestroy() override;
    /// On pause (not on resume): logs "SaveGun" and saves.
    void OnApplicationPause(bool paused) override;
    /// Saves.
    void OnApplicationQuit() override;

    /// Loads the records once: stored ones for a returning player, the legacy lists after a
    /// legacy conversion, else the defaults; then counts totalUpgrade. Later calls do nothing.
    void Init();
    /// True once Init has run.
    bool IsLoaded() const { return m_loaded; }

    /// BaseDamage[index] × (1 + 0.05 × Power), in single precision. `index` is 0 to 8.
    float GetTrueDamage(int index);
    /// BaseSpeed[index] × (1 + 0.05 × Speed), world units per second. `index` is 0 to 8.
    float GetTrueSpeed(int index);
    /// The highest usable cannon: 9 when cannon 9 is open, else 8 when cannon 8 is open, else 7.
    int GetUnLockGun();
    /// The record of cannon `index` (0 to 8).
    GunStats& Gun(int index);
    /// Writes every record and the count, then commits the store.
    void SaveGun();
    /// Sets every cannon's keys without committing (a purchase commits them with its price).
    void WriteGuns();

private:
    void LoadStored();
    void LoadLegacy(GameData& data);
    void UseDefaults();
    static GunStats DefaultRecord(int index);
    /// Fills missing cannons with their defaults and drops extra ones (each logged).
    void CompleteRecords();

    GameData* m_gameData = nullptr;
    bool m_loaded = false;
};

}  // namespace reef
