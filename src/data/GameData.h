#pragma once
// The player's persistent record: currencies, item stocks, level stage, tutorial progress, gift
// timers, expedition progress, counters and flags. One instance lives for the whole run, entered
// in the ServiceManager by the start-up sequence; components read and write its fields directly.
//
// Every value lives under its own preferences key (DataFieldId) in engine::PlayerPrefs:
//   - int and float values natively;
//   - flags as the text "True" or "False" (isPlayedExpeditionAnim is an int 0/1);
//   - date-times as DateTime text, "YYYY-MM-DDTHH:MM:SS" in local time;
//   - texts as text;
//   - int arrays as one int per element under key + index ("Collection0", ...) and the count
//     under key + "TotalLength".
// LoadData reads the record (converting a legacy "/gamedata.dat" once); SaveData writes every
// key in one transaction and commits it.
//
// Damaged stored values never stop a load: a flag that is absent or neither "True" nor
// "False" reads as false, a date that does not parse reads as the minimum date, and a legacy item
// that is not a number is skipped. The fixed-length arrays (the two collections of 14 fish
// kinds, the 3 lure targets) always load at their own length, whatever their stored count: a
// damaged count reads the entries up to that length, a short one is padded with zeros, and the
// next save writes a valid count. Other arrays read a negative or absurd count as empty. Each
// damage is logged as a warning.
//
// Some rules read live values of scene components (the fish pool, the task manager, the game
// scene controller, the ad policy). The record reaches them through the ServiceManager by type,
// and calls them through the hooks in Links(), which those components fill in (see
// ComponentLinks). Main-thread only.

#include "data/DataFieldId.h"
#include "data/DateTime.h"
#include "data/Saturating.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reef {

class AdmobManager;
class FishPool;
class MainManager;
class TaskManager;

class GameData {
public:
    /// How the record calls the scene components that its rules name. Each hook is called only
    /// while its component's type is registered in the ServiceManager, with the registered
    /// object. The component's own source fills its hook in once, before it registers, e.g.
    /// `GameData::Links().setNewLevel = [](FishPool& pool, int level) { pool.SetNewLevel(level); };`
    /// A registered component whose hook is empty is a programmer error (asserted).
    struct ComponentLinks {
        /// FishPool::SetNewLevel(level), for SetGameLevel.
        std::function<void(FishPool&, int)> setNewLevel;
        /// MainManager::GetPowerBar(), for SetPowerBar.
        std::function<float(MainManager&)> powerBar;
        /// MainManager's interstitial_count, for SetNumShowInterstitial.
        std::function<int(MainManager&)> interstitialCount;
        /// AdmobManager's watchAd_count, for SetWatchTimes.
        std::function<int(AdmobManager&)> watchAdCount;
    };
    /// The process-wide hooks.
    static ComponentLinks& Links();

    /// The legacy save file, under Application::persistentDataPath().
    static constexpr std::string_view kLegacyFileName = "/gamedata.dat";
    /// Length of the fish-collection arrays.
    static constexpr int kFishKinds = 14;
    /// Targets of the Mystic Lure (the length of mysticFishTotal).
    static constexpr int kMysticTargets = 3;
    /// Entries of the legacy fish collection.
    static constexpr int kOldCollectionSize = 13;

    /// A fresh record: collections of 14 zeros, online-gift claims and mystic targets of 3 zeros,
    /// every other number 0, flags false, texts empty, dates the minimum date.
    GameData();

    // --- Fields, in declaration order (see DataFieldId for their keys) ---
    int num_show_interstitial = 0;
    DateTime vip_timer_claim_reward;
    DateTime last_played_time;
    DateTime gift_saved_time;
    DateTime last_online_date;
    DateTime first_open_game;
    int watch_ad_n_times = 0;
    int task_completed = 0;
    /// Selected cannon, 1-based; 0 on a fresh record (GetWeaponIndex reads it as 1).
    int weapon_index = 0;
    /// Level stage, 1-based; 0 on a fresh record (GetLevelStage reads it as 1).
    int level = 0;
    float power_bar = 0.0f;
    bool audio_enabled = false;
    std::string stored_language_code;
    std::vector<int> collection;
    std::vector<int> expedition_collection;
    std::vector<int> online_gift_claim_times;
    /// Fish collection read from the legacy file (13 entries, only during a conversion).
    std::vector<int> oldCollection;
    int current_gold = 0;
    int current_shell = 0;
    int current_bomb = 0;
    int current_bait = 0;
    int current_shockgun = 0;
    int current_gold_regen_count = 0;
    int game_played_count = 0;
    int tutorial_state = 0;
    int gift_index = 0;
    int time_left = 0;
    int gift_count = 0;
    int online_gift_time = 0;
    int open_game_times = 0;
    int open_game_times_d1 = 0;
    int open_game_times_d2 = 0;
    int open_game_times_d3 = 0;
    bool isHaveVip = false;
    bool isRated = false;
    bool isTakenVipReward = false;
    bool isNoAd = false;
    /// The legacy file has been converted already (stored).
    bool isLoadOldData = false;
    /// A legacy file exists (set by each load; not stored).
    bool isHaveData = false;
    /// The legacy file was converted in this run (not stored).
    bool isChangingData = false;
    bool isDoneTutorial = false;
    int buy_item_by_ad = 0;
    int hunterLevel = 0;
    int ancientLevel = 0;
    int mysticLevel = 0;
    int hunterFishTotal = 0;
    int ancientFishTotal = 0;
    std::vector<int> mysticFishTotal;
    int mystic_fish_1st = 0;
    int mystic_fish_2nd = 0;
    int mystic_fish_3rd = 0;
    /// 1 once the expedition button's reveal has played (stored as an int, not a flag).
    int isPlayedExpeditionAnim = 0;
    /// Cannon records read from the legacy file (not stored).
    std::vector<int> WeaponPowerList;
    std::vector<int> WeaponSpeedList;
    std::vector<bool> WeaponUnlockList;
    /// Items of the legacy file (not stored).
    std::vector<std::string> DataArray;

    // --- Persistence ---
    /// Loads the record from the preferences store, converting the legacy file when it exists
    /// and has not been converted yet.
    void LoadData();
    /// As LoadData, with `legacyText` read as the legacy file's content; the file itself is not
    /// looked at (the fuzz target feeds the conversion from memory).
    void LoadData(std::string_view legacyText);
    /// Gathers live values (GetData), writes every key and commits the store.
    void SaveData();
    /// Copies live values into the record before a save: the collection, language and sound
    /// (the last two written at once), and, while MainManager is registered, the power bar, the
    /// watched-ad count and the interstitial count.
    void GetData();
    /// Writes online_gift_time under OnlineGiftTime and commits the store.
    void SaveOnlineCountTime();
    /// Sets the keys of what a purchase in the shop buys: the bomb, bait and shock-gun counts and
    /// the coin-regeneration steps (not committed: CommitPurchase commits them with the price).
    void WriteItemStocks() const;
    /// Sets the three relic levels' keys, the same way.
    void WriteExpeditionLevels() const;
    /// stored_language_code = GameVariables::LANGUAGE, written at once (not committed).
    void SetLanguage();
    /// audio_enabled = GameVariables::IS_SOUND, written at once (not committed).
    void SetAudioEnabled();
    /// Copies GameVariables::FISH_COLLECTION into collection (as many entries as both have).
    void SetCollection();
    /// Copies collection into GameVariables::FISH_COLLECTION (as many entries as both have).
    void GetCollection();

    // --- Array encodings (usable by any component for its own keys) ---
    /// Writes `array` as saveName + i per element and saveName + "TotalLength"; an empty array
    /// writes nothing, so earlier entries stay.
    static void ConvertIntArrayToString(std::string_view saveName, const std::vector<int>& array);
    /// Reads baseSaveName + "TotalLength" elements (0 when absent; a negative or absurd count is
    /// logged and read as 0), each from baseSaveName + i (0 when absent).
    static std::vector<int> GetSavedIntArrayFromString(std::string_view baseSaveName);
    /// The float versions of the two above.
    static void ConvertFloatArrayToString(std::string_view saveName, const std::vector<float>& array);
    static std::vector<float> GetSavedFloatArrayFromString(std::string_view baseSaveName);

    // --- Rules ---
    /// current_gold += value (with four debug lines).
    void AddMoreGold(int value);
    /// current_shell += value.
    void AddMoreShell(int value);
    /// Adds `value` to 0 bombs, 1 baits, 2 shock guns, 3 gold, 4 shells; other indexes do nothing.
    void AddMoreItem(int index, int value);
    /// Sets 0 bombs, 1 baits, 2 shock guns, 3 coin-regeneration count; other indexes do nothing.
    void SetItem(int index, int value);
    void SetCurrentGold(int value) { current_gold = value; }
    void SetCurrentShell(int value) { current_shell = value; }
    /// level = amount, or 1 when amount < 2; then tells a registered FishPool SetNewLevel(level).
    void SetGameLevel(int amount);
    /// level, first raised to 1 when it is 0 or less.
    int GetLevelStage();
    /// weapon_index, first raised to 1 when it is 0 or less.
    int GetWeaponIndex();
    /// Called when the player switches cannons; stores nothing (weapon_index changes only
    /// through the legacy conversion).
    void SetGunIndex(int index);
    /// 0 while the store has no HunterLevel entry; else the relic level of index 0, 1, 2 (0 for others).
    int GetExpeditionLevel(int index) const;
    /// Sets the relic level of index 0, 1 or 2; other indexes do nothing.
    void SetExpeditionLevel(int value, int index);
    /// expedition_collection[id] += 1 (ids outside the array are logged and ignored).
    void UpdateExpeditionCollection(int id);
    void SetHunterFishTotal(int value) { hunterFishTotal = value; }
    /// ancientFishTotal += value.
    void SetAncientFishTotal(int value) { ancientFishTotal = SaturatingAdd(ancientFishTotal, value); }
    void SetMysticFishTotal(std::vector<int> array) { mysticFishTotal = std::move(array); }
    /// Adds 1 to mystic_fish_1st, _2nd or _3rd for index 0, 1, 2.
    void SetMysticFishProgress(int index);
    /// mystic_fish_1st, _2nd or _3rd for index 0, 1, 2; 0 for other indexes.
    int GetMysticFishProgress(int index) const;
    bool GetIsPlayedExpeditionAnim() const { return isPlayedExpeditionAnim == 1; }
    /// Regeneration limit minus gold: BaseCoinRegenLimit + CoinRegenUpgradePerCount × count −
    /// current_gold, from the registered FirebaseRemoteConfigManager's shop table.
    int GetCoinRegenValue() const;
    /// BaseCoinRegenLimit + CoinRegenUpgradePerCount × current_gold_regen_count.
    int GetCurrentCoinRegenValue() const;
    void AddOpenGameTimes() { open_game_times = SaturatingAdd(open_game_times, 1); }
    void SetOpenTimes(int value) { open_game_times = SaturatingAdd(open_game_times, value); }
    void SetDay1(int value) { open_game_times_d1 = SaturatingAdd(open_game_times_d1, value); }
    void SetDay2(int value) { open_game_times_d2 = SaturatingAdd(open_game_times_d2, value); }
    void SetDay3(int value) { open_game_times_d3 = SaturatingAdd(open_game_times_d3, value); }
    /// open_game_times_d1, _d2, _d3 for index 1, 2, 3; 1 for any other index.
    int GetDayOpen(int index) const;
    void SetGiftCount(int value) { gift_count = SaturatingAdd(gift_count, value); }
    void SetBuyItemByAd(int value) { buy_item_by_ad = SaturatingAdd(buy_item_by_ad, value); }
    /// task_completed = the registered TaskManager's taskCompleted_count.
    void SetTask();
    void SetTaskValue(int value) { task_completed = value; }
    /// power_bar = the registered MainManager's GetPowerBar().
    void SetPowerBar();
    /// watch_ad_n_times = the registered AdmobManager's watchAd_count.
    void SetWatchTimes();
    /// num_show_interstitial = the registered MainManager's interstitial_count.
    void SetNumShowInterstitial();

    // --- Plain setters and getters ---
    void SetGiftIndex(int value) { gift_index = value; }
    void SetGiftTimeLeft(int value) { time_left = value; }
    void SetGiftSavedTime(DateTime value) { gift_saved_time = value; }
    void SetOnlineGiftTime(int value) { online_gift_time = value; }
    void SetOnlineClaimedTimes(std::vector<int> value) { online_gift_claim_times = std::move(value); }
    void SetOnlineDate(DateTime value) { last_online_date = value; }
    void SetIsNoAd(bool value) { isNoAd = value; }
    void SetIsDoneTutorial(bool value) { isDoneTutorial = value; }
    void SetTutorialState(int value) { tutorial_state = value; }
    void SetIsTakenVIP(bool value) { isTakenVipReward = value; }
    void SetRatedApp(bool value) { isRated = value; }
    void SetVip(bool value) { isHaveVip = value; }
    void SetIsLoadData(bool value) { isLoadOldData = value; }
    void SetGamePlayedCount(int value) { game_played_count = value; }
    void SetDateClaim(DateTime value) { vip_timer_claim_reward = value; }
    void SetDateLastPlayed(DateTime value) { last_played_time = value; }
    void SetFirstOpenGameTime(DateTime value) { first_open_game = value; }
    void SetIsPlayedExpeditionAnim(int value) { isPlayedExpeditionAnim = value; }

    int GetCurrentGold() const { return current_gold; }
    int GetCurrentShell() const { return current_shell; }
    int GetCurrentBomb() const { return current_bomb; }
    int GetCurrentBait() const { return current_bait; }
    int GetCurrentShockGun() const { return current_shockgun; }
    int GetCurrentCoinRegen() const { return current_gold_regen_count; }
    int GetGamePlayedCount() const { return game_played_count; }
    int GetTutorialState() const { return tutorial_state; }
    bool GetIsDoneTutorial() const { return isDoneTutorial; }
    int GetTaskCompleted() const { return task_completed; }
    float GetPowerBar() const { return power_bar; }
    int GetNumShowInterstitial() const { return num_show_interstitial; }
    int GetWatchAdCount() const { return watch_ad_n_times; }
    int GetBuyItemByAd() const { return buy_item_by_ad; }
    bool GetIsNoAd() const { return isNoAd; }
    bool GetRatedApp() const { return isRated; }
    bool GetIsTakenVipReward() const { return isTakenVipReward; }
    int GetGiftIndex() const { return gift_index; }
    int GetGiftTimeLeft() const { return time_left; }
    int GetGiftCount() const { return gift_count; }
    DateTime GetGiftSavedTime() const { return gift_saved_time; }
    int GetOnlineGiftTime() const { return online_gift_time; }
    const std::vector<int>& GetOnlineClaimedTimes() const { return online_gift_claim_times; }
    DateTime GetLastOnlineDate() const { return last_online_date; }
    DateTime GetLastPlayedTime() const { return last_played_time; }
    DateTime GetFirstOpenGameTime() const { return first_open_game; }
    DateTime GetVipClaimedTime() const { return vip_timer_claim_reward; }
    int GetOpenGameTimes() const { return open_game_times; }
    const std::vector<int>& GetExpeditionCollection() const { return expedition_collection; }
    int GetHunterFishTotal() const { return hunterFishTotal; }
    int GetAncientFishTotal() const { return ancientFishTotal; }
    const std::vector<int>& GetMysticFishTotal() const { return mysticFishTotal; }
    bool GetChangingData() const { return isChangingData; }
    const std::vector<int>& GetPowerList() const { return WeaponPowerList; }
    const std::vector<int>& GetSpeedList() const { return WeaponSpeedList; }
    const std::vector<bool>& GetUnlockList() const { return WeaponUnlockList; }

private:
    // Migration of the legacy save file.
    /// The legacy file's content; nothing when it is absent or unreadable (logged).
    std::optional<std::string> ReadLegacyFile() const;
    void SplitLegacyText(std::string_view text);
    /// LoadData's steps, with the legacy file's content when there is one.
    void LoadRecord(std::optional<std::string_view> legacyText);
    void SetDefaultData();
    void ConvertLegacyData();
    void ApplyLegacyItem(const std::string& item);
};

}  // namespace reef
