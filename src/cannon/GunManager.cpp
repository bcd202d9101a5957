/*
 * Decides where the cannons' levels and locks come from, repairs what it reads, and answers
 * questions about damage, speed and open cannons from the result. Init fills the two base lists
 * first, because the legacy and default loaders count cannons by BaseDamage; it then picks one
 * source and lets CompleteRecords bring the list to exactly nine. Gun calls Init itself, so the
 * getters built on it work before Start has run. Saving goes the other way: WriteGuns sets the
 * keys from memory and SaveGun adds the commit.
 */
#include "cannon/GunManager.h"

#include "cannon/CannonLookups.h"
#include "data/ConfigWeapon.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

namespace reef {
namespace {

using engine::PlayerPrefs;

/// A record count read from the store that no save of ours can have written.
constexpr int kMaxStoredRecords = 64;

/// The table's values, with the built-in value of each cannon the table has no entry for.
std::vector<int> WithBuiltIns(const std::vector<int>& table, const std::array<int, GunManager::kGunCount>& builtIn,
                              const char* what) {
    // Starts from the built-ins and overwrites as far as both lists reach, so the result has nine
    // values whatever the table holds. Three damages 7, 11, 15 give 7, 11, 15, 18, 22 and so on;
    // an empty table gives no warning.
    std::vector<int> out(builtIn.begin(), builtIn.end());
    if (!table.empty() && table.size() != out.size())
        engine::Log::Warning("The weapon table's {} has {} entries for {} cannons; the rest keep their built-in values",
                             what, table.size(), out.size());
    for (size_t i = 0; i < out.size() && i < table.size(); ++i) out[i] = table[i];
    return out;
}

// Keeps a level within 0 to 20: 25 becomes 20 and -3 becomes 0, while 0 itself passes without a
// warning.
int ClampLevel(int value, int index, const char* what) {
    if (value >= 0 && value <= GunManager::kMaxLevel) return value;
    int clamped = std::clamp(value, 0, GunManager::kMaxLevel);
    engine::Log::Warning("Stored {} level {} of cannon {} is out of range; using {}", what, value, index + 1, clamped);
    return clamped;
}

}  // namespace

// LoadStored and WriteGuns both build their keys here; another format would leave existing saves
// unread.
std::string GunManager::Key(int index, std::string_view item) { return fmt::format("gun{}{}", index, item); }

std::string GunManager::CountKey() { return "gunTotalLength"; }

void GunManager::Awake() { ServiceManager::AddService<GunManager>(this); }

void GunManager::Start() { Init(); }

void GunManager::OnDestroy() { ServiceManager::RemoveService<GunManager>(this); }

void GunManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    engine::Log::Info("SaveGun");
    SaveGun();
}

void GunManager::OnApplicationQuit() { SaveGun(); }

void GunManager::Init() {
    if (m_loaded) return;
    // Set before any work, so a call that comes back to Init during the load returns at once.
    m_loaded = true;
    m_gameData = cannon::Registered<GameData>();
    const ConfigWeapon& table = cannon::WeaponTable();
    BaseDamage = WithBuiltIns(table.baseDamage, kBuiltInDamage, "baseDamage");
    BaseSpeed = WithBuiltIns(table.baseSpeed, kBuiltInSpeed, "baseSpeed");

    m_gunStats.clear();
    // The converting run first: by now the controller has already counted it as played.
    if (m_gameData && m_gameData->GetChangingData()) {
        LoadLegacy(*m_gameData);
    } else if (m_gameData && m_gameData->GetGamePlayedCount() > 0) {
        LoadStored();
        // LoadStored leaves the list empty when the count is 0 or rejected.
        if (m_gunStats.empty()) UseDefaults();
    } else {
        UseDefaults();
    }
    CompleteRecords();

    totalUpgrade = 0;
    // A fresh cannon adds 1 + 1 - 2 = 0; Power 4 and Speed 3 add 5.
    for (const GunStats& gun : m_gunStats) totalUpgrade += gun.Power + gun.Speed - 2;
    engine::Log::Info("totalUpgrade {}", totalUpgrade);
}

void GunManager::LoadStored() {
    int count = PlayerPrefs::GetInt(CountKey(), 0);
    // A count from 10 to 64 is still read and trimmed later by CompleteRecords; one outside 0 to
    // 64 discards the stored records as a whole.
    if (count < 0 || count > kMaxStoredRecords) {
        engine::Log::Warning("Stored cannon record count {} is not plausible; using the default records", count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        GunStats gun;
        gun.Power = ClampLevel(PlayerPrefs::GetInt(Key(i, gunItem[1])), i, "power");
        gun.Speed = ClampLevel(PlayerPrefs::GetInt(Key(i, gunItem[2])), i, "speed");
        gun.gunLevel = PlayerPrefs::GetInt(Key(i, gunItem[0]));
        // The position decides, since Gun looks records up by position; the stored index is only
        // checked against it.
        if (gun.gunLevel != i) {
            if (gun.gunLevel != 0 || i != 0)
                engine::Log::Warning("Stored cannon record {} names cannon index {}; reading it as {}", i,
                                     gun.gunLevel, i);
            gun.gunLevel = i;
        }
        std::string lock = PlayerPrefs::GetString(Key(i, gunItem[3]));
        if (lock == "True") {
            gun.isLocked = true;
        } else if (lock == "False") {
            gun.isLocked = false;
        } else {
            gun.isLocked = DefaultRecord(i).isLocked;
            engine::Log::Warning("Stored lock flag '{}' of cannon {} is not True or False; using {}", lock, i + 1,
                                 gun.isLocked ? "True" : "False");
        }
        m_gunStats.push_back(gun);
    }
}

void GunManager::LoadLegacy(GameData& data) {
    const std::vector<int>& power = data.GetPowerList();
    const std::vector<int>& speed = data.GetSpeedList();
    const std::vector<bool>& unlocked = data.GetUnlockList();
    for (int i = 0; i < static_cast<int>(BaseDamage.size()); ++i) {
        // Starts from the default, so a legacy list that is too short leaves the remaining cannons
        // at level 1 with their usual lock.
        GunStats gun = DefaultRecord(i);
        const auto at = static_cast<size_t>(i);
        if (at < power.size()) gun.Power = ClampLevel(power[at], i, "power");
        if (at < speed.size()) gun.Speed = ClampLevel(speed[at], i, "speed");
        // The legacy list says unlocked and the record says locked, hence the negation.
        if (at < unlocked.size()) gun.isLocked = !unlocked[at];
        engine::Log::Info("gun {} isLock {}", i, gun.isLocked ? "True" : "False");
        m_gunStats.push_back(gun);
    }
}

void GunManager::UseDefaults() {
    m_gunStats.clear();
    for (int i = 0; i < static_cast<int>(BaseDamage.size()); ++i) m_gunStats.push_back(DefaultRecord(i));
}

GunStats GunManager::DefaultRecord(int index) {
    GunStats gun;
    gun.gunLevel = index;
    gun.Power = 1;
    gun.Speed = 1;
    // True above index 6, so only 7 and 8 start locked.
    gun.isLocked = index > kGunCount - 3;
    return gun;
}

void GunManager::CompleteRecords() {
    if (static_cast<int>(m_gunStats.size()) > kGunCount) {
        engine::Log::Warning("{} cannon records stored for {} cannons; the extra ones are dropped", m_gunStats.size(),
                             kGunCount);
        m_gunStats.resize(kGunCount);
    }
    if (static_cast<int>(m_gunStats.size()) < kGunCount) {
        engine::Log::Warning("{} cannon records stored for {} cannons; the missing ones start fresh", m_gunStats.size(),
                             kGunCount);
        for (int i = static_cast<int>(m_gunStats.size()); i < kGunCount; ++i) m_gunStats.push_back(DefaultRecord(i));
    }
}

// Returns the record itself, so a caller can change it. Init computes totalUpgrade, which does not
// follow such a change by itself.
GunStats& GunManager::Gun(int index) {
    Init();
    assert(index >= 0 && index < kGunCount && "cannon index is 0 to 8");
    // Where assert is compiled out, at still throws std::out_of_range for a bad index.
    return m_gunStats.at(static_cast<size_t>(index));
}

float GunManager::GetTrueDamage(int index) {
    // Must come before BaseDamage is read, because Gun runs Init, which fills that list. Base 6 at
    // Power 1 gives 6 × 1.05 = 6.3; level 20 doubles the base.
    const GunStats& gun = Gun(index);
    return static_cast<float>(BaseDamage.at(static_cast<size_t>(index))) *
           (1.0f + 0.05f * static_cast<float>(gun.Power));
}

float GunManager::GetTrueSpeed(int index) {
    const GunStats& gun = Gun(index);
    return static_cast<float>(BaseSpeed.at(static_cast<size_t>(index))) *
           (1.0f + 0.05f * static_cast<float>(gun.Speed));
}

int GunManager::GetUnLockGun() {
    Init();
    // Gun takes an index from 0, while the result is a number from 1. An open cannon 9 gives 9
    // even if cannon 8 is locked.
    if (!Gun(8).isLocked) return 9;
    if (!Gun(7).isLocked) return 8;
    return 7;
}

void GunManager::SaveGun() {
    if (!m_loaded) return;  // nothing of ours has been read, so nothing may overwrite the store
    WriteGuns();
    if (!PlayerPrefs::Save()) engine::Log::Error("The cannon records could not be committed to the store");
}

void GunManager::WriteGuns() {
    if (!m_loaded) return;
    for (size_t i = 0; i < m_gunStats.size(); ++i) {
        const GunStats& gun = m_gunStats[i];
        const int index = static_cast<int>(i);
        PlayerPrefs::SetInt(Key(index, gunItem[0]), gun.gunLevel);
        PlayerPrefs::SetInt(Key(index, gunItem[1]), gun.Power);
        PlayerPrefs::SetInt(Key(index, gunItem[2]), gun.Speed);
        PlayerPrefs::SetString(Key(index, gunItem[3]), gun.isLocked ? "True" : "False");
    }
    PlayerPrefs::SetInt(CountKey(), static_cast<int>(m_gunStats.size()));
}

}  // namespace reef
