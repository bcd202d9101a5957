/*
 * Keeps the player's record in step with three other places: the PlayerPrefs store, the live
 * values in GameVariables and the running managers, and a legacy save text. Loading goes through
 * LoadRecord, which converts the legacy text first and then reads the store, so a returning
 * player's stored values replace converted ones. Saving runs the other way: SaveData has GetData
 * pull the live values into the record, then writes the fields and calls PlayerPrefs::Save. The
 * gold, item and expedition methods change fields in memory, and those changes reach the store
 * when a later write method runs. GameData::Links() must be filled in before the methods that ask
 * FishPool, MainManager or AdmobManager are used.
 */
#include "data/GameData.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "data/Saturating.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/TaskManager.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <type_traits>

namespace reef {
namespace {

using engine::Log;
using engine::PlayerPrefs;
using Id = DataFieldId;

// Longest array the store is trusted to hold; a larger count is damage, not data.
constexpr int kMaxStoredArrayLength = 1 << 16;

std::string Key(Id id) { return std::string(ToKey(id)); }

std::string_view Trim(std::string_view s) {
    // The range is half open, so a text of blanks alone ends with begin equal to end and gives an
    // empty view. The result points into the caller's text and must not outlive it.
    size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

// "True"/"False" in any case, with surrounding blanks, as the stored flags are read back.
std::optional<bool> ParseFlag(std::string_view text) {
    std::string t(Trim(text));
    // The lambda takes an unsigned char because std::tolower is undefined for a negative char
    // other than EOF, and a damaged store may hold bytes above 127.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

// A decimal 32-bit integer with optional sign and surrounding blanks; nothing else.
std::optional<int> ParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Requiring the parse to end at the last character is what rejects trailing text: "12" gives
    // 12, while "12a" stops after two characters and gives nothing. A number too large for int,
    // such as 2147483648, sets an error code and gives nothing too, rather than a wrapped value.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// A decimal number with '.' as the separator, whatever the locale.
std::optional<double> ParseDecimal(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double value = 0;
    // The floating-point form of std::from_chars also accepts "inf" and "nan", so a caller that
    // needs a finite number has to test for that itself, as the legacy conversion does.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// These are the two words ParseFlag recognises after lowering the case; a different word here
// would make saved flags read back as False with a warning.
const char* FlagText(bool value) { return value ? "True" : "False"; }

// What a stored value is, for a warning: its kind and (the start of) its value.
std::string DescribeStored(const std::string& key) {
    // The whole store is fetched so that the value can be shown in the kind it was really stored
    // as, which a typed getter would hide. The result is kept in a local so that the iterator and
    // the references taken from it stay valid to the end of the function.
    const auto all = PlayerPrefs::Store().All();
    const auto it = all.find(key);
    if (it == all.end()) return "nothing";
    if (const int* i = std::get_if<int>(&it->second)) return fmt::format("the whole number {}", *i);
    if (const float* f = std::get_if<float>(&it->second)) return fmt::format("the number {}", *f);
    // Reached once int and float are ruled out. A further kind added to the store's variant would
    // make this std::get throw, so it would need its own branch above.
    const std::string& text = std::get<std::string>(it->second);
    constexpr size_t kShown = 60;
    if (text.size() <= kShown) return fmt::format("\"{}\"", text);
    return fmt::format("\"{}...\" ({} bytes)", text.substr(0, kShown), text.size());
}

// A flag read without a presence test: absent or unreadable text is false, with a warning.
bool ReadFlag(Id id) {
    const std::string key = Key(id);
    if (!PlayerPrefs::HasKey(key)) {
        Log::Warning("stored flag {} is absent; read as False", key);
        return false;
    }
    std::string text = PlayerPrefs::GetString(key);
    if (std::optional<bool> flag = ParseFlag(text)) return *flag;
    Log::Warning("stored flag {} holds {}, not True or False; read as False", key, DescribeStored(key));
    return false;
}

// A date-time text; absent or unreadable text is the minimum date, with a warning.
DateTime ReadDate(Id id) {
    const std::string key = Key(id);
    std::string text = PlayerPrefs::GetString(key);
    if (std::optional<DateTime> date = DateTime::Parse(text)) return *date;
    Log::Warning("stored date {} holds {}, not a date-time; read as the minimum date", key, DescribeStored(key));
    return DateTime::MinValue();
}

// The range of every stored whole number the record reads, beside the reader. A value outside
// (a damaged or hand-edited store) is brought to the nearer end with a warning.
struct StoredRange {
    Id id;
    int low;
    int high;
};
constexpr int kMaxStoredCount = 1'000'000;
// A row ending at INT_MAX corrects negative values alone, so a stored gold of -5 becomes 0. A
// stored level of 12000 becomes 9999. An id without a row is returned by ReadInt as it was stored,
// and the coin-regeneration steps and relic levels get their bounds from ReadRegenSteps and
// ReadRelicLevel instead.
constexpr StoredRange kStoredRanges[] = {
    {Id::CurrentGold, 0, INT_MAX},
    {Id::CurrentShell, 0, INT_MAX},
    {Id::CurrentBait, 0, kMaxStoredCount},
    {Id::CurrentBomb, 0, kMaxStoredCount},
    {Id::CurrentShockGun, 0, kMaxStoredCount},
    {Id::Level, 0, 9999},      // 0 only before the first save
    {Id::WeaponIndex, 0, 9},   // the chosen cannon, 1 to 9 (0 before the first save)
    {Id::GamePlayedCount, 0, INT_MAX},
    {Id::WatchAdTimes, 0, INT_MAX},
    {Id::NumShowInterstitial, 0, INT_MAX},
    {Id::TaskCompleted, 0, INT_MAX},
    {Id::BuyItemByAd, 0, INT_MAX},
    {Id::OpenGameTimes, 0, INT_MAX},
};

int ReadInt(Id id) {
    const int value = PlayerPrefs::GetInt(ToKey(id));
    for (const StoredRange& r : kStoredRanges) {
        // Skips rows of other ids and also the matching row when the value fits; in both cases the
        // loop runs out and the value is returned unchanged below.
        if (r.id != id || (value >= r.low && value <= r.high)) continue;
        const int bounded = std::clamp(value, r.low, r.high);
        Log::Warning("stored {} is {}, outside {}..{}; {} is used", ToKey(id), value, r.low, r.high, bounded);
        return bounded;
    }
    return value;
}
// Changes the stored value without calling PlayerPrefs::Save, so a caller that wants the change
// flushed must call that after its last write.
void WriteInt(Id id, int value) { PlayerPrefs::SetInt(ToKey(id), value); }
void WriteFlag(Id id, bool value) { PlayerPrefs::SetString(ToKey(id), FlagText(value)); }
void WriteDate(Id id, DateTime value) { PlayerPrefs::SetString(ToKey(id), value.ToString()); }
bool Has(Id id) { return PlayerPrefs::HasKey(ToKey(id)); }
// An array is stored as one number per entry plus a count: an array named X with three entries
// uses the keys X0, X1, X2 and XTotalLength. Nothing is stored under X itself, so a presence test
// for an array has to use this key.
std::string LengthKey(std::string_view name) { return fmt::format("{}TotalLength", name); }

// The stored element count of an array, 0 when absent; damage reads as 0.
int ReadArrayLength(std::string_view name) {
    const std::string key = LengthKey(name);
    int length = PlayerPrefs::GetInt(key);
    // The check comes before any caller sizes a vector from the count: a negative count cast to
    // size_t would ask for an enormous allocation, and a huge positive one would read thousands of
    // entries that do not exist.
    if (length < 0 || length > kMaxStoredArrayLength) {
        Log::Warning("stored array {} claims {} entries; read as empty", name, length);
        return 0;
    }
    return length;
}

// The coin-regeneration steps bought raise the regeneration limit one step each; a negative
// stored count (a damaged save) would put the limit below its base, so it reads as none.
int ReadRegenSteps() {
    const int stored = ReadInt(Id::CoinRegen);
    if (stored >= 0) return stored;
    Log::Warning("stored coin-regeneration steps {} is {}; read as 0", ToKey(Id::CoinRegen), stored);
    return 0;
}

// A relic level indexes its relic's tables (levels 0 to levels - 1): a stored value outside
// them (a damaged or edited save) is clamped, so it can never index past a table.
int ReadRelicLevel(Id id, int levels) {
    const int stored = ReadInt(id);
    // With 5 levels the valid values are 0 to 4, so a stored 7 becomes 4 and -1 becomes 0.
    // std::clamp needs levels to be at least 1, otherwise its upper bound would lie below its
    // lower one.
    const int clamped = std::clamp(stored, 0, levels - 1);
    if (clamped != stored)
        Log::Warning("stored relic level {} is {}, outside 0 to {}; read as {}", ToKey(id), stored, levels - 1, clamped);
    return clamped;
}

// An array whose length the record fixes (the fish kinds, the lure targets): exactly `length`
// entries, whatever the stored count says. A damaged count is logged and the entries are read
// up to the real length; a short one is padded with zeros. The next save writes a valid count.
std::vector<int> ReadFixedIntArray(std::string_view name, int length) {
    const std::string key = LengthKey(name);
    const int stored = PlayerPrefs::GetInt(key);
    // With a length of 14, a stored count of 5 reads five entries and leaves nine zeros, while a
    // count of 20 reads just the first 14.
    int readable = std::min(stored, length);
    if (stored < 0 || stored > kMaxStoredArrayLength) {
        Log::Warning("stored array {} claims {} entries; reading its {} entries", name, stored, length);
        // A count beyond the bounds says nothing about the entries themselves, so they are all
        // tried at the real length and the player's progress is kept if they are intact.
        readable = length;
    }
    std::vector<int> out(static_cast<size_t>(length), 0);
    for (int i = 0; i < readable; ++i) out[static_cast<size_t>(i)] = PlayerPrefs::GetInt(fmt::format("{}{}", name, i));
    return out;
}

// Dereferences the service without a test, so the configuration manager must be registered before
// anything here asks for the coin-regeneration limit.
const FirebaseRemoteConfigManager& Config() { return *ServiceManager::GetService<FirebaseRemoteConfigManager>(); }

}  // namespace

// One set of links is shared by every GameData, created on the first call. The returned reference
// is writable, and that is how the links get filled in; until then the methods using them assert
// in debug builds and do nothing in release builds.
GameData::ComponentLinks& GameData::Links() {
    static ComponentLinks links;
    return links;
}

// The arrays get their full size with zeros here, so that indexing and copying work on a new
// record before anything is loaded. The collections and the lure totals keep these sizes on
// loading because ReadFixedIntArray is used for them.
GameData::GameData()
    : collection(kFishKinds, 0),
      expedition_collection(kFishKinds, 0),
      online_gift_claim_times(3, 0),
      mysticFishTotal(kMysticTargets, 0) {}

// ---------------------------------------------------------------------------------------------
// Array encodings

void GameData::ConvertIntArrayToString(std::string_view saveName, const std::vector<int>& array) {
    // An empty array writes nothing at all, so a count and entries already in the store stay as
    // they are.
    if (array.empty()) return;
    for (size_t i = 0; i < array.size(); ++i) PlayerPrefs::SetInt(fmt::format("{}{}", saveName, i), array[i]);
    // When the array is shorter than the one stored before, the old entries past the new end
    // remain in the store, but the new count keeps readers from reaching them.
    PlayerPrefs::SetInt(LengthKey(saveName), static_cast<int>(array.size()));
}

std::vector<int> GameData::GetSavedIntArrayFromString(std::string_view baseSaveName) {
    // The count has already been checked by ReadArrayLength, so the size is at most 65536. An
    // absent or damaged count gives an empty vector, unlike ReadFixedIntArray, which pads to a
    // length fixed by the record.
    std::vector<int> out(static_cast<size_t>(ReadArrayLength(baseSaveName)));
    for (size_t i = 0; i < out.size(); ++i) out[i] = PlayerPrefs::GetInt(fmt::format("{}{}", baseSaveName, i));
    return out;
}

void GameData::ConvertFloatArrayToString(std::string_view saveName, const std::vector<float>& array) {
    if (array.empty()) return;
    for (size_t i = 0; i < array.size(); ++i) PlayerPrefs::SetFloat(fmt::format("{}{}", saveName, i), array[i]);
    PlayerPrefs::SetInt(LengthKey(saveName), static_cast<int>(array.size()));
}

std::vector<float> GameData::GetSavedFloatArrayFromString(std::string_view baseSaveName) {
    std::vector<float> out(static_cast<size_t>(ReadArrayLength(baseSaveName)));
    for (size_t i = 0; i < out.size(); ++i) out[i] = PlayerPrefs::GetFloat(fmt::format("{}{}", baseSaveName, i));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Load

void GameData::LoadData() {
    // 1. The legacy file.
    const std::optional<std::string> legacy = ReadLegacyFile();
    // An absent file and an empty one are kept apart: no file gives std::nullopt and no
    // conversion, while an empty file still counts as legacy data and can lead to a conversion
    // that yields the plain defaults.
    LoadRecord(legacy ? std::optional<std::string_view>(*legacy) : std::nullopt);
}

// Runs the same load on a text the caller already holds, without looking for the file. Any text
// given this way counts as legacy data, even an empty one.
void GameData::LoadData(std::string_view legacyText) { LoadRecord(legacyText); }

// The order of the steps matters. Conversion comes before the store is read, because it starts by
// overwriting the record with defaults; run later, it would wipe out the values just loaded.
void GameData::LoadRecord(std::optional<std::string_view> legacyText) {
    isHaveData = legacyText.has_value();
    if (isHaveData) SplitLegacyText(*legacyText);

    // 2, 3.
    game_played_count = ReadInt(Id::GamePlayedCount);
    Log::Debug("game_played_count {}", game_played_count);
    // Read for a returning player alone. On a first run the flag has not been saved yet, and
    // reading it would log a warning for a normal situation, so the field keeps its initial value.
    if (game_played_count > 0) isLoadOldData = ReadFlag(Id::IsLoadOldData);

    // 4.
    if (isHaveData && !isLoadOldData) ConvertLegacyData();

    // 5. Read for every player.
    gift_count = ReadInt(Id::GiftCount);
    time_left = ReadInt(Id::GiftTimeLeft);
    // The fields guarded by Has keep their initial value when nothing is stored. Without the guard
    // an absent date would become the minimum date with a warning, and an absent number would
    // replace the initial value.
    if (Has(Id::GiftSavedTime)) gift_saved_time = ReadDate(Id::GiftSavedTime);
    gift_index = ReadInt(Id::GiftIndex);
    online_gift_time = ReadInt(Id::OnlineGiftTime);
    if (Has(Id::OpenGameTimes)) open_game_times = ReadInt(Id::OpenGameTimes);
    if (Has(Id::LastOnlineDate)) last_online_date = ReadDate(Id::LastOnlineDate);
    online_gift_claim_times = GetSavedIntArrayFromString(ToKey(Id::OnlineGiftClaimTimes));
    // The bound is taken from the level count of this relic's own table, so a table that gains or
    // loses levels moves the accepted range with it.
    if (Has(Id::HunterLevel)) hunterLevel = ReadRelicLevel(Id::HunterLevel, ExpeditionConfig::kHunterLevels);
    if (Has(Id::AncientLevel)) ancientLevel = ReadRelicLevel(Id::AncientLevel, ExpeditionConfig::kAncientLevels);
    if (Has(Id::MysticLevel)) mysticLevel = ReadRelicLevel(Id::MysticLevel, ExpeditionConfig::kMysticLevels);
    if (Has(Id::HunterFishTotal)) hunterFishTotal = ReadInt(Id::HunterFishTotal);
    if (Has(Id::AncientFishTotal)) ancientFishTotal = ReadInt(Id::AncientFishTotal);
    // Tests the count's key, since an array stores nothing under its own name and a plain Has
    // would report it missing.
    if (PlayerPrefs::HasKey(LengthKey(ToKey(Id::MysticFishTotal))))
        mysticFishTotal = ReadFixedIntArray(ToKey(Id::MysticFishTotal), kMysticTargets);
    if (Has(Id::MysticFish1st)) mystic_fish_1st = ReadInt(Id::MysticFish1st);
    if (Has(Id::MysticFish2nd)) mystic_fish_2nd = ReadInt(Id::MysticFish2nd);
    if (Has(Id::MysticFish3rd)) mystic_fish_3rd = ReadInt(Id::MysticFish3rd);
    if (Has(Id::IsPlayedExpeditionAnim)) isPlayedExpeditionAnim = ReadInt(Id::IsPlayedExpeditionAnim);

    // 6. A returning player.
    if (game_played_count > 0) {
        isHaveVip = ReadFlag(Id::IsHaveVip);
        isRated = ReadFlag(Id::RatedApp);
        isTakenVipReward = ReadFlag(Id::IsTakenVipReward);
        audio_enabled = ReadFlag(Id::CommonAudioEnabled);
        isNoAd = ReadFlag(Id::IsNoAd);
        isDoneTutorial = Has(Id::IsDoneTutorial) ? ReadFlag(Id::IsDoneTutorial) : false;
        tutorial_state = Has(Id::TutorialState) ? ReadInt(Id::TutorialState) : 0;
        open_game_times_d1 = ReadInt(Id::OpenDay1);
        open_game_times_d2 = ReadInt(Id::OpenDay2);
        open_game_times_d3 = ReadInt(Id::OpenDay3);
        first_open_game = Has(Id::FirstOpenGameTime) ? ReadDate(Id::FirstOpenGameTime) : DateTime::Now();
        // The game reads sound and language from GameVariables, and SaveData copies them back from
        // there, so both must be set on loading or the next save would overwrite the stored
        // choice.
        GameVariables::IS_SOUND = audio_enabled;
        current_gold_regen_count = ReadRegenSteps();
        current_gold = ReadInt(Id::CurrentGold);
        current_shell = ReadInt(Id::CurrentShell);
        current_bait = ReadInt(Id::CurrentBait);
        current_bomb = ReadInt(Id::CurrentBomb);
        current_shockgun = ReadInt(Id::CurrentShockGun);
        buy_item_by_ad = ReadInt(Id::BuyItemByAd);
        level = ReadInt(Id::Level);
        task_completed = ReadInt(Id::TaskCompleted);
        watch_ad_n_times = ReadInt(Id::WatchAdTimes);
        num_show_interstitial = ReadInt(Id::NumShowInterstitial);
        weapon_index = ReadInt(Id::WeaponIndex);
        game_played_count = ReadInt(Id::GamePlayedCount);
        power_bar = PlayerPrefs::GetFloat(ToKey(Id::PowerBar));
        Log::Debug("load power bar: {}", power_bar);
        stored_language_code = PlayerPrefs::GetString(ToKey(Id::StoredLanguageCode));
        GameVariables::LANGUAGE = stored_language_code;
        // The claim date matters to a VIP player alone; for others the field keeps its current
        // value.
        if (isHaveVip) vip_timer_claim_reward = ReadDate(Id::VipClaimReward);
        last_played_time = ReadDate(Id::LastPlayedTime);
        collection = ReadFixedIntArray(ToKey(Id::Collection), kFishKinds);
        if (PlayerPrefs::HasKey(LengthKey(ToKey(Id::ExpeditionCollection))))
            expedition_collection = ReadFixedIntArray(ToKey(Id::ExpeditionCollection), kFishKinds);
        // Publishes the loaded counts to GameVariables::FISH_COLLECTION. It must follow the read
        // above, and the next save depends on it, because SetCollection copies that list back over
        // this array.
        GetCollection();
    }

    // 7.
    Log::Debug("LoadComplete {}", current_gold);
}

// ---------------------------------------------------------------------------------------------
// Save

void GameData::GetData() {
    SetCollection();
    SetLanguage();
    SetAudioEnabled();
    // Saving can happen while the main scene's manager does not exist. The power bar and the two
    // ad counts then keep the values the record already has. The ad count taken from AdmobManager
    // sits under the same test.
    if (ServiceManager::ServiceAvailable<MainManager>()) {
        SetPowerBar();
        SetWatchTimes();
        SetNumShowInterstitial();
    }
}

void GameData::SaveData() {
    WriteFlag(Id::IsLoadOldData, isLoadOldData);
    // Has to come before the writes below, since it refreshes the collection, power bar and ad
    // counts that they store. The completed-task count is not refreshed here: SetTask must have
    // been called beforehand for a new count to be saved.
    GetData();

    WriteInt(Id::CoinRegen, current_gold_regen_count);
    WriteInt(Id::CurrentBait, current_bait);
    WriteInt(Id::CurrentBomb, current_bomb);
    WriteInt(Id::CurrentGold, current_gold);
    WriteInt(Id::CurrentShockGun, current_shockgun);
    WriteInt(Id::CurrentShell, current_shell);
    WriteInt(Id::Level, level);
    WriteInt(Id::TaskCompleted, task_completed);
    WriteInt(Id::WatchAdTimes, watch_ad_n_times);
    WriteInt(Id::NumShowInterstitial, num_show_interstitial);
    WriteInt(Id::WeaponIndex, weapon_index);
    WriteInt(Id::GamePlayedCount, game_played_count);
    WriteInt(Id::TutorialState, tutorial_state);
    WriteInt(Id::GiftIndex, gift_index);
    WriteInt(Id::GiftTimeLeft, time_left);
    WriteInt(Id::GiftCount, gift_count);
    WriteInt(Id::OnlineGiftTime, online_gift_time);
    WriteInt(Id::OpenGameTimes, open_game_times);
    WriteInt(Id::OpenDay1, open_game_times_d1);
    WriteInt(Id::OpenDay2, open_game_times_d2);
    WriteInt(Id::OpenDay3, open_game_times_d3);
    WriteInt(Id::BuyItemByAd, buy_item_by_ad);
    WriteInt(Id::HunterLevel, hunterLevel);
    WriteInt(Id::AncientLevel, ancientLevel);
    WriteInt(Id::MysticLevel, mysticLevel);
    WriteInt(Id::HunterFishTotal, hunterFishTotal);
    WriteInt(Id::AncientFishTotal, ancientFishTotal);
    WriteInt(Id::MysticFish1st, mystic_fish_1st);
    WriteInt(Id::MysticFish2nd, mystic_fish_2nd);
    WriteInt(Id::MysticFish3rd, mystic_fish_3rd);
    WriteInt(Id::IsPlayedExpeditionAnim, isPlayedExpeditionAnim);

    ConvertIntArrayToString(ToKey(Id::Collection), collection);
    ConvertIntArrayToString(ToKey(Id::ExpeditionCollection), expedition_collection);
    ConvertIntArrayToString(ToKey(Id::OnlineGiftClaimTimes), online_gift_claim_times);
    ConvertIntArrayToString(ToKey(Id::MysticFishTotal), mysticFishTotal);

    PlayerPrefs::SetFloat(ToKey(Id::PowerBar), power_bar);

    WriteDate(Id::LastPlayedTime, last_played_time);
    WriteDate(Id::GiftSavedTime, gift_saved_time);
    WriteDate(Id::LastOnlineDate, last_online_date);
    WriteDate(Id::FirstOpenGameTime, first_open_game);
    WriteDate(Id::VipClaimReward, vip_timer_claim_reward);

    WriteFlag(Id::CommonAudioEnabled, audio_enabled);
    WriteFlag(Id::IsHaveVip, isHaveVip);
    WriteFlag(Id::RatedApp, isRated);
    WriteFlag(Id::IsNoAd, isNoAd);
    WriteFlag(Id::IsTakenVipReward, isTakenVipReward);
    WriteFlag(Id::IsDoneTutorial, isDoneTutorial);

    PlayerPrefs::SetString(ToKey(Id::StoredLanguageCode), stored_language_code);
    // Called once after the last write, so that one flush covers the whole record.
    PlayerPrefs::Save();
}

// Stores the online time alone, without GetData or the other fields, so it is cheap enough to call
// often and leaves unsaved changes elsewhere in the record unsaved.
void GameData::SaveOnlineCountTime() {
    WriteInt(Id::OnlineGiftTime, online_gift_time);
    PlayerPrefs::Save();
}

// Writes the four values that SetItem can change. PlayerPrefs::Save is not called here, so
// flushing is left to the caller or to a later save.
void GameData::WriteItemStocks() const {
    WriteInt(Id::CurrentBomb, current_bomb);
    WriteInt(Id::CurrentBait, current_bait);
    WriteInt(Id::CurrentShockGun, current_shockgun);
    WriteInt(Id::CoinRegen, current_gold_regen_count);
}

void GameData::WriteExpeditionLevels() const {
    // HunterLevel also marks the relic levels as stored (GetExpeditionLevel reads 0 without it).
    WriteInt(Id::HunterLevel, hunterLevel);
    WriteInt(Id::AncientLevel, ancientLevel);
    WriteInt(Id::MysticLevel, mysticLevel);
}

void GameData::SetLanguage() {
    stored_language_code = GameVariables::LANGUAGE;
    PlayerPrefs::SetString(ToKey(Id::StoredLanguageCode), stored_language_code);
}

void GameData::SetAudioEnabled() {
    audio_enabled = GameVariables::IS_SOUND;
    WriteFlag(Id::CommonAudioEnabled, audio_enabled);
}

// Copies from the live list into the record; GetCollection copies the other way. Taking the
// shorter of the two sizes keeps both copies within bounds, and record entries past the live
// list's end keep their old counts.
void GameData::SetCollection() {
    const size_t n = std::min(collection.size(), GameVariables::FISH_COLLECTION.size());
    std::copy_n(GameVariables::FISH_COLLECTION.begin(), n, collection.begin());
}

void GameData::GetCollection() {
    const size_t n = std::min(collection.size(), GameVariables::FISH_COLLECTION.size());
    std::copy_n(collection.begin(), n, GameVariables::FISH_COLLECTION.begin());
}

// ---------------------------------------------------------------------------------------------
// Migration of the legacy save

std::optional<std::string> GameData::ReadLegacyFile() const {
    const std::string folder = engine::Application::persistentDataPath();
    Log::Debug("PATH is {}", folder);
    // No separator is inserted, so the file name constant or the folder text has to supply it.
    const std::string file = folder + std::string(kLegacyFileName);
    std::error_code ec;
    // The error-code form reports a missing or inaccessible path as false instead of throwing.
    // Folders and other non-files are treated as absent as well.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Unreadable counts as absent: nothing can be converted from it.
        Log::Warning("the legacy save {} cannot be read; it is left as it is", file);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void GameData::SplitLegacyText(std::string_view text) {
    std::string_view all = Trim(text);
    DataArray.clear();
    size_t start = 0;
    // The loop runs one step past the last character so that the text after the final separator is
    // also added. The end test stands first in the condition below because all[i] must not be read
    // at that step.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == ',' || all[i] == '{' || all[i] == '}') {
            // The text {"20":"500","12":"3"} yields four pieces: an empty one before the brace,
            // "20":"500", "12":"3" and an empty one after the closing brace. The empty pieces are
            // left in, and ConvertLegacyData passes over them.
            DataArray.emplace_back(all.substr(start, i - start));
            start = i + 1;
        }
    }
    Log::Debug("GetOldData");
}

// Sets the base that the legacy items are laid over: a value the file lacks, or holds in
// unreadable form, keeps its default. A file without a "22" item, for instance, leaves the player
// with 3 bombs.
void GameData::SetDefaultData() {
    isHaveVip = false;
    isRated = false;
    isTakenVipReward = false;
    isNoAd = false;
    audio_enabled = false;
    isDoneTutorial = false;
    GameVariables::IS_SOUND = false;
    stored_language_code = GameVariables::ENGLISH;
    GameVariables::LANGUAGE = GameVariables::ENGLISH;
    current_gold = 0;
    current_shell = 0;
    current_bomb = 3;
    current_bait = 3;
    current_shockgun = 3;
    current_gold_regen_count = 0;
    level = 1;
    power_bar = 0.0f;
    weapon_index = 1;
    task_completed = 0;
    watch_ad_n_times = 0;
    num_show_interstitial = 0;
    tutorial_state = 0;
    gift_index = 0;
    time_left = 9000;
    online_gift_claim_times.assign(3, 0);
    GetCollection();
    // The weapon lists are filled by appending, so a second conversion on the same record would
    // double them if they were not emptied first.
    WeaponPowerList.clear();
    WeaponSpeedList.clear();
    WeaponUnlockList.clear();
    // The list must have its full size before any item is applied, because fish items are checked
    // against that size and then assigned by index.
    oldCollection.assign(kOldCollectionSize, 0);
}

// Lays the items over the defaults in file order, so when a single-valued item appears twice the
// later one wins.
void GameData::ConvertLegacyData() {
    SetDefaultData();
    for (const std::string& raw : DataArray) {
        if (raw.empty()) continue;
        ApplyLegacyItem(raw);
    }
    isChangingData = true;
    // The converted fish counts go to the live list rather than to the record's own collection
    // array; the next SaveData brings them in through SetCollection. Copying the smaller of the
    // two sizes keeps it within both.
    std::copy_n(oldCollection.begin(), std::min<size_t>(oldCollection.size(), GameVariables::FISH_COLLECTION.size()),
                GameVariables::FISH_COLLECTION.begin());
    Log::Debug("DONE OLD DATA");
}

namespace {

// The range of every number the legacy file holds, by tag. A value outside is brought to the
// nearer end with a warning: the file is the player's own progress, so nothing is dropped.
struct LegacyRange {
    std::string_view tag;
    long long low;
    long long high;
};
constexpr int kLegacyMaxCount = 1'000'000;  // ads watched, items held, regenerations
// These bounds apply to values as the file writes them, before any conversion. The chosen cannon,
// for example, is bounded to 0 to 8 here and becomes 1 to 9 once one is added, which matches the
// range of the stored weapon index.
constexpr LegacyRange kLegacyRanges[] = {
    {"20", 0, INT_MAX},          // gold
    {"21", 0, INT_MAX},          // shells
    {"12", 0, kLegacyMaxCount},  // rewarded ads watched
    {"19", 0, kLegacyMaxCount},  // interstitials shown
    {"22", 0, kLegacyMaxCount},  // bombs
    {"23", 0, kLegacyMaxCount},  // baits
    {"24", 0, kLegacyMaxCount},  // shock guns
    {"25", 0, kLegacyMaxCount},  // coin regenerations
    {"26", 1, 20},               // a cannon's power level
    {"27", 1, 20},               // a cannon's speed level
    {"Le", 1, 9999},             // level
    {"We", 0, 8},                // chosen cannon, 0-based in the file
    {"Ki", 0, INT_MAX},          // fish caught of one kind
    {"Co", 0, INT_MAX},          // tasks completed (and the audio flag)
};

// The pointer refers to the constant table and stays valid for the whole run. Null means the tag
// has no row, and its number is then limited to what an int can hold.
const LegacyRange* LegacyRangeOf(std::string_view tag) {
    for (const LegacyRange& r : kLegacyRanges)
        if (r.tag == tag) return &r;
    return nullptr;
}

// An item's text for a warning, cut short: a damaged file may hold one enormous item.
std::string ShortItem(std::string_view item) {
    constexpr size_t kShown = 80;
    if (item.size() <= kShown) return std::string(item);
    return fmt::format("{}... ({} bytes)", item.substr(0, kShown), item.size());
}

}  // namespace

void GameData::ApplyLegacyItem(const std::string& raw) {
    // An item reads "KEY":"VALUE". The tag is the key's first two characters.
    const std::string_view item = Trim(raw);
    const size_t colon = item.find(':');
    // Three characters are the least that hold an opening quote and a two-character tag, so the
    // substr below stays in range. The first colon separates key from value; later colons belong
    // to the value.
    if (item.size() < 3 || colon == std::string_view::npos) {
        if (!item.empty()) Log::Warning("legacy save item \"{}\" is not a key and a value; skipped", item);
        return;
    }
    // Starts at 1 to step over the opening quote: for "20":"500" the tag is 20.
    const std::string_view tag = item.substr(1, 2);
    const std::string_view keyPart = item.substr(0, colon);
    const std::string_view written = Trim(item.substr(colon + 1));
    if (written.empty()) {
        Log::Warning("legacy save item \"{}\" has no value; skipped", ShortItem(item));
        return;
    }
    // Values are quoted; a bare number (written by hand, or by another tool) is read as it is.
    const bool quoted = written.size() >= 2 && written.front() == '"' && written.back() == '"';
    // The length test on the line before matters here: a value that is a single quote character
    // would satisfy both the front and back tests, and its size minus 2 would wrap around.
    const std::string_view value = quoted ? written.substr(1, written.size() - 2) : written;
    const LegacyRange* range = LegacyRangeOf(tag);
    // Takes a long long so that a number too large for int can still be seen as out of range and
    // brought to the nearer end. A chosen cannon of 12 becomes 8, and a gold value of 3000000000
    // becomes INT_MAX.
    auto bounded = [&](long long v) -> int {
        if (!range || (v >= range->low && v <= range->high)) return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        const long long b = std::clamp(v, range->low, range->high);
        Log::Warning("legacy save item \"{}\" holds {}, outside {}..{}; {} is used", ShortItem(item), v, range->low,
                     range->high, b);
        return static_cast<int>(b);
    };

    // A value that is not a number loses only this item, never the rest of the record.
    auto integer = [&]() -> std::optional<int> {
        std::string_view t = Trim(value);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        long long v = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        const bool whole = !t.empty() && end == t.data() + t.size();
        // When the digits overflow even a long long, from_chars still moves past all of them but
        // leaves v unset, so the sign decides the extreme to use. The item is then bounded like
        // any other large number instead of being dropped.
        if (whole && ec == std::errc::result_out_of_range) v = t.front() == '-' ? LLONG_MIN : LLONG_MAX;
        else if (!whole || ec != std::errc()) {
            Log::Warning("legacy save item \"{}\" does not hold a whole number; skipped", ShortItem(item));
            return std::nullopt;
        }
        return bounded(v);
    };
    auto decimal = [&]() -> std::optional<double> {
        std::optional<double> v = ParseDecimal(value);
        // Rejects "inf" and "nan", which parse as valid doubles but would make the level
        // conversion and the power bar meaningless.
        if (!v || !std::isfinite(*v)) {
            Log::Warning("legacy save item \"{}\" does not hold a number; skipped", ShortItem(item));
            return std::nullopt;
        }
        return v;
    };

    // Leaves the field alone when the value cannot be read, so the default from SetDefaultData
    // stands.
    auto setInt = [&](int& field, const char* name) {
        if (std::optional<int> v = integer()) {
            field = *v;
            Log::Debug("{}  load {}", name, *v);
        }
    };
    auto setFlag = [&](bool& field, const char* name) {
        if (std::optional<int> v = integer()) {
            // 1 is true and any other number is false; text that is not a number leaves the flag
            // at its default.
            field = *v == 1;
            Log::Debug("{}  load {}", name, *v);
        }
    };
    // Adds to the end, so a list's order is the order of its items in the file. The compile-time
    // branch turns numbers into flags for a list of bool, with 1 as true, and keeps the number for
    // other lists.
    auto append = [&](auto& list, const char* name) {
        if (std::optional<int> v = integer()) {
            if constexpr (std::is_same_v<std::decay_t<decltype(list)>, std::vector<bool>>) {
                list.push_back(*v == 1);
            } else {
                list.push_back(*v);
            }
            Log::Debug("{}  load {}", name, *v);
        }
    };

    // Tags not listed in this chain change nothing and log nothing, so unknown items in a file do
    // not stop the conversion.
    if (tag == "20") {
        setInt(current_gold, "current_gold");
    } else if (tag == "12") {
        setInt(watch_ad_n_times, "watch_ad_n_times");
    } else if (tag == "14") {
        setFlag(isRated, "isRated");
    } else if (tag == "19") {
        setInt(num_show_interstitial, "num_show_interstitial");
    } else if (tag == "21") {
        setInt(current_shell, "current_shell");
    } else if (tag == "22") {
        setInt(current_bomb, "current_bomb");
    } else if (tag == "23") {
        setInt(current_bait, "current_bait");
    } else if (tag == "24") {
        setInt(current_shockgun, "current_shockgun");
    } else if (tag == "25") {
        setInt(current_gold_regen_count, "current_gold_regen_count");
    } else if (tag == "26") {
        append(WeaponPowerList, "WeaponPowerList");
    } else if (tag == "27") {
        append(WeaponSpeedList, "WeaponSpeedList");
    } else if (tag == "28") {
        append(WeaponUnlockList, "WeaponUnlockList");
    } else if (tag == "Le") {
        if (std::optional<double> v = decimal()) {
            const double whole = std::trunc(*v);
            // The level may be written as a decimal, so 12.7 becomes 12 before it is bounded. The
            // comparisons with 9e18 come first because converting a double outside the range of
            // long long is undefined behaviour; such values go to the extreme and are then bounded
            // to 1 or 9999.
            level = bounded(whole <= -9e18 ? LLONG_MIN : whole >= 9e18 ? LLONG_MAX : static_cast<long long>(whole));
            Log::Debug("level  load {}", level);
        }
    } else if (tag == "Co") {
        // Two different keys share the tag Co, so the longer word in the item decides between the
        // audio flag and the completed-task count. An item with neither word is ignored.
        if (item.find("Common") != std::string_view::npos) setFlag(audio_enabled, "audio_enabled");
        else if (item.find("Completed") != std::string_view::npos) setInt(task_completed, "task_completed");
    } else if (tag == "St") {
        stored_language_code = std::string(value);
        // The text "en" selects English and any other text Vietnamese. The record holds the file's
        // own text until the next SetLanguage replaces it with the LANGUAGE value chosen here.
        GameVariables::LANGUAGE = value == "en" ? GameVariables::ENGLISH : GameVariables::VIETNAMESE;
        Log::Debug("stored_language_code  load {}", value);
    } else if (tag == "Po") {
        if (std::optional<double> v = decimal()) {
            power_bar = static_cast<float>(*v);
            Log::Debug("power_bar  load {}", power_bar);
        }
    } else if (tag == "We") {
        if (std::optional<int> v = integer()) {
            // The file counts cannons from 0 and the record from 1, so a stored 3 becomes weapon
            // 4. The value was already bounded to 0 to 8, so the sum cannot pass 9.
            weapon_index = *v + 1;
            Log::Debug("weapon_index  load {}", weapon_index);
        }
    } else if (tag == "Ki") {
        // The key is a quote, eight characters, a decimal index and a quote: "KillFish12".
        std::optional<int> index;
        // For "KillFish12" with its quotes the key is 12 characters long, so the index is the 2
        // characters from position 9. A length above 10 guarantees at least one character there
        // and keeps the subtraction from wrapping.
        if (keyPart.size() > 10) index = ParseInt(keyPart.substr(9, keyPart.size() - 10));
        if (!index || *index < 0 || *index >= static_cast<int>(oldCollection.size())) {
            Log::Warning("legacy save item \"{}\" names no fish of the collection; skipped", item);
            return;
        }
        if (std::optional<int> v = integer()) {
            oldCollection[static_cast<size_t>(*index)] = *v;
            Log::Debug("oldCollection[{}]  load {}", *index, *v);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Rules

void GameData::AddMoreGold(int value) {
    Log::Debug("--------------------------------------------");
    Log::Debug("CurrentGold {}", current_gold);
    Log::Debug("value {}", value);
    // SaturatingAdd stands in for a plain + because overflow of a signed int is undefined
    // behaviour and large rewards can come on top of a large balance.
    current_gold = SaturatingAdd(current_gold, value);
    Log::Debug("CurrentGold FIMNAL {}", current_gold);
}

void GameData::AddMoreShell(int value) {
    current_shell = SaturatingAdd(current_shell, value);
    Log::Debug("CurrentShell {}", current_shell);
}

// Index 3 is gold here, but in SetItem it is the number of coin-regeneration steps, so an index
// cannot be passed from one method to the other unchecked. An unknown index changes nothing.
void GameData::AddMoreItem(int index, int value) {
    switch (index) {
        case 0: current_bomb = SaturatingAdd(current_bomb, value); break;
        case 1: current_bait = SaturatingAdd(current_bait, value); break;
        case 2: current_shockgun = SaturatingAdd(current_shockgun, value); break;
        case 3: current_gold = SaturatingAdd(current_gold, value); break;
        case 4: current_shell = SaturatingAdd(current_shell, value); break;
        default: break;
    }
}

// Replaces the stock instead of adding to it and applies no bounds. The new value stays in memory
// until WriteItemStocks or SaveData stores it.
void GameData::SetItem(int index, int value) {
    switch (index) {
        case 0: current_bomb = value; break;
        case 1: current_bait = value; break;
        case 2: current_shockgun = value; break;
        case 3: current_gold_regen_count = value; break;
        default: break;
    }
}

void GameData::SetGameLevel(int amount) {
    // Any amount below 2, including 0 and negatives, becomes level 1, so the record and the fish
    // pool get a level of at least 1.
    level = amount < 2 ? 1 : amount;
    // Without a fish pool the level is still recorded, and this method sends no later notice; a
    // pool created afterwards has to take the level from the record.
    if (!ServiceManager::ServiceAvailable<FishPool>()) return;
    FishPool* pool = ServiceManager::GetService<FishPool>();
    assert(Links().setNewLevel && "FishPool has no GameData link: fill in GameData::Links()");
    if (pool && Links().setNewLevel) Links().setNewLevel(*pool, level);
}

int GameData::GetLevelStage() {
    // Repairs the field as well as the returned value: a record that still holds 0 before its
    // first save is set to level 1, and a later save stores that.
    if (level <= 0) level = 1;
    return level;
}

int GameData::GetWeaponIndex() {
    // Same repair as for the level: 0 stands for no choice saved yet and becomes cannon 1, so
    // callers get an index of 1 or more.
    if (weapon_index <= 0) weapon_index = 1;
    return weapon_index;
}

void GameData::SetGunIndex(int index) { (void)index; }

int GameData::GetExpeditionLevel(int index) const {
    // The test looks at the store, not the record. After SetExpeditionLevel on a new save this
    // still returns 0 until WriteExpeditionLevels or SaveData has stored the levels.
    if (!Has(Id::HunterLevel)) return 0;
    switch (index) {
        case 0: return hunterLevel;
        case 1: return ancientLevel;
        case 2: return mysticLevel;
        default: return 0;
    }
}

// Takes the level as given. The clamp to the relic's table is applied on loading, so a caller must
// pass a level within the table for code that indexes by it during this run.
void GameData::SetExpeditionLevel(int value, int index) {
    switch (index) {
        case 0: hunterLevel = value; break;
        case 1: ancientLevel = value; break;
        case 2: mysticLevel = value; break;
        default: break;
    }
}

void GameData::UpdateExpeditionCollection(int id) {
    // An id outside the array is logged and ignored, since indexing with it would write outside
    // the vector.
    if (id < 0 || id >= static_cast<int>(expedition_collection.size())) {
        Log::Warning("UpdateExpeditionCollection: fish {} is outside the collection of {}", id,
                     expedition_collection.size());
        return;
    }
    int& count = expedition_collection[static_cast<size_t>(id)];
    count = SaturatingAdd(count, 1);
}

void GameData::SetMysticFishProgress(int index) {
    switch (index) {
        case 0: mystic_fish_1st = SaturatingAdd(mystic_fish_1st, 1); break;
        case 1: mystic_fish_2nd = SaturatingAdd(mystic_fish_2nd, 1); break;
        case 2: mystic_fish_3rd = SaturatingAdd(mystic_fish_3rd, 1); break;
        default: break;
    }
}

int GameData::GetMysticFishProgress(int index) const {
    switch (index) {
        case 0: return mystic_fish_1st;
        case 1: return mystic_fish_2nd;
        case 2: return mystic_fish_3rd;
        default: return 0;
    }
}

// The amount of gold still missing up to the regeneration limit. With a limit of 2000 and 1400
// gold it is 600; with 2500 gold it is -500, so callers must expect zero or a negative number once
// the limit is reached.
int GameData::GetCoinRegenValue() const { return SaturatingSub(GetCurrentCoinRegenValue(), current_gold); }

int GameData::GetCurrentCoinRegenValue() const {
    const ConfigShop& shop = Config().configShop;
    // The limit grows linearly with the steps bought: a base of 1000 with 500 per step and 2 steps
    // gives 2000. ReadRegenSteps turns a negative stored count into 0 so that a loaded record
    // cannot fall below the base.
    return SaturatingAdd(shop.BaseCoinRegenLimit, SaturatingMul(shop.CoinRegenUpgradePerCount, current_gold_regen_count));
}

// Days count from 1, unlike the zero-based indices of the expedition and item methods. Any other
// day returns 1 rather than 0.
int GameData::GetDayOpen(int index) const {
    switch (index) {
        case 1: return open_game_times_d1;
        case 2: return open_game_times_d2;
        case 3: return open_game_times_d3;
        default: return 1;
    }
}

void GameData::SetTask() {
    // Keeps the previous count when no task manager exists, so a save made outside the game scene
    // does not reset it to 0.
    if (const TaskManager* tasks = ServiceManager::GetService<TaskManager>()) task_completed = tasks->GetCount();
}

void GameData::SetPowerBar() {
    MainManager* main = ServiceManager::GetService<MainManager>();
    assert(Links().powerBar && "MainManager has no GameData link: fill in GameData::Links()");
    // The value is fetched through the link instead of calling a MainManager member here. If the
    // manager or the link is missing, the record keeps its last power bar, and SaveData writes
    // that one.
    if (main && Links().powerBar) power_bar = Links().powerBar(*main);
}

void GameData::SetWatchTimes() {
    AdmobManager* ads = ServiceManager::GetService<AdmobManager>();
    assert(Links().watchAdCount && "AdmobManager has no GameData link: fill in GameData::Links()");
    // Overwrites the record's count with the ad manager's own, so that manager's number is what
    // gets saved whenever it is present.
    if (ads && Links().watchAdCount) watch_ad_n_times = Links().watchAdCount(*ads);
}

void GameData::SetNumShowInterstitial() {
    MainManager* main = ServiceManager::GetService<MainManager>();
    assert(Links().interstitialCount && "MainManager has no GameData link: fill in GameData::Links()");
    if (main && Links().interstitialCount) num_show_interstitial = Links().interstitialCount(*main);
}

}  // namespace reef
