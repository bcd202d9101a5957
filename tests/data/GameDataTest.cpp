/*
 * Exercises the player record's save, load and update rules against the preferences store, reading
 * back both the record's fields and the raw keys. SaveData first gathers the fish collection,
 * language and sound setting from GameVariables, then writes the store; LoadData reads the store,
 * brings damaged or out-of-range values into range with a warning, and passes those three back to
 * GameVariables. Because the store and GameVariables are shared state, tests that prove a reload
 * restart the store or reset the variables in between. A LogCapture is created before the call
 * whose messages it is to hold.
 */
#include "data/GameData.h"

#include "data/DataTestSupport.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace reef {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using test::GameWorldTest;

using GameDataTest = GameWorldTest;

// Takes real calendar dates only, because the optional that FromParts returns is dereferenced
// without a check.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return *DateTime::FromParts(y, mo, d, h, mi, s); }

// Every field that the store keeps, compared one by one so a failure names the field.
void ExpectSameStoredFields(const GameData& a, const GameData& b) {
// One token gives both the member access and, through #field, the label in the failure text.
// EXPECT rather than ASSERT lets a single run report every field that differs.
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    // The list is kept by hand. A new stored field needs a line here and a value in FullRecord, or
    // the round-trip test will not notice when it is lost.
    SAME(num_show_interstitial);
    SAME(vip_timer_claim_reward);
    SAME(last_played_time);
    SAME(gift_saved_time);
    SAME(last_online_date);
    SAME(first_open_game);
    SAME(watch_ad_n_times);
    SAME(task_completed);
    SAME(weapon_index);
    SAME(level);
    SAME(power_bar);
    SAME(audio_enabled);
    SAME(stored_language_code);
    SAME(collection);
    SAME(expedition_collection);
    SAME(online_gift_claim_times);
    SAME(current_gold);
    SAME(current_shell);
    SAME(current_bomb);
    SAME(current_bait);
    SAME(current_shockgun);
    SAME(current_gold_regen_count);
    SAME(game_played_count);
    SAME(tutorial_state);
    SAME(gift_index);
    SAME(time_left);
    SAME(gift_count);
    SAME(online_gift_time);
    SAME(open_game_times);
    SAME(open_game_times_d1);
    SAME(open_game_times_d2);
    SAME(open_game_times_d3);
    SAME(isHaveVip);
    SAME(isRated);
    SAME(isTakenVipReward);
    SAME(isNoAd);
    SAME(isLoadOldData);
    SAME(isDoneTutorial);
    SAME(buy_item_by_ad);
    SAME(hunterLevel);
    SAME(ancientLevel);
    SAME(mysticLevel);
    SAME(hunterFishTotal);
    SAME(ancientFishTotal);
    SAME(mysticFishTotal);
    SAME(mystic_fish_1st);
    SAME(mystic_fish_2nd);
    SAME(mystic_fish_3rd);
    SAME(isPlayedExpeditionAnim);
#undef SAME
}

// A returning player with a distinct value in every stored field.
GameData FullRecord() {
    // collection, stored_language_code and audio_enabled are left out on purpose: SaveData
    // overwrites them from GameVariables, so a test that cares about them sets the variables
    // instead.
    GameData d;
    d.num_show_interstitial = 11;
    // Single-digit parts show whether the stored text is zero-padded: this date must be written as
    // 2026-03-04T05:06:07.
    d.vip_timer_claim_reward = At(2026, 3, 4, 5, 6, 7);
    d.last_played_time = At(2026, 12, 23, 14, 5, 9);
    d.gift_saved_time = At(2026, 12, 22, 8, 0, 1);
    d.last_online_date = At(2026, 12, 21, 23, 59, 59);
    d.first_open_game = At(2025, 1, 1);
    d.watch_ad_n_times = 12;
    d.task_completed = 13;
    // Values with a load-time range must lie inside it, or the reload would return a clamped
    // number and the comparison would fail. Here the range is 0 to 9.
    d.weapon_index = 4;
    d.level = 15;
    // 0.625 is 5/8, which a binary float holds exactly, so the tests can compare it with plain
    // equality.
    d.power_bar = 0.625f;
    // Each entry is its index plus one, so entries written or read under a shifted index would
    // show up.
    d.expedition_collection = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    d.online_gift_claim_times = {1, 0, 1};
    d.current_gold = 12345;
    d.current_shell = 678;
    d.current_bomb = 9;
    d.current_bait = 8;
    d.current_shockgun = 7;
    d.current_gold_regen_count = 6;
    d.game_played_count = 5;
    d.tutorial_state = 13;
    d.gift_index = 2;
    d.time_left = 321;
    d.gift_count = 17;
    d.online_gift_time = 1200;
    d.open_game_times = 40;
    d.open_game_times_d1 = 3;
    d.open_game_times_d2 = 4;
    d.open_game_times_d3 = 5;
    d.isHaveVip = true;
    d.isRated = true;
    // One false among the true flags, so the record also carries the "False" text through the
    // store.
    d.isTakenVipReward = false;
    d.isNoAd = true;
    d.isLoadOldData = true;
    d.isDoneTutorial = true;
    d.buy_item_by_ad = 3;
    // Relic levels must stay within the tables' limits of 3, 5 and 3, since loading clamps
    // anything above them.
    d.hunterLevel = 2;
    d.ancientLevel = 4;
    d.mysticLevel = 1;
    d.hunterFishTotal = 21;
    d.ancientFishTotal = 22;
    d.mysticFishTotal = {10, 11, 12};
    d.mystic_fish_1st = 1;
    d.mystic_fish_2nd = 2;
    d.mystic_fish_3rd = 3;
    d.isPlayedExpeditionAnim = 1;
    return d;
}

TEST_F(GameDataTest, FreshInstallKeepsConstructionValues) {
    GameData d;
    d.LoadData();
    EXPECT_EQ(d.game_played_count, 0);
    EXPECT_EQ(d.current_gold, 0);
    EXPECT_EQ(d.current_bomb, 0);  // no migration defaults (3 bombs) for a new player
    EXPECT_EQ(d.time_left, 0);     // nor their 9000-second gift timer
    // The raw field is checked before GetLevelStage is called, because that getter does not just
    // report 1 for a level of 0, it also writes the 1 into the record.
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.GetLevelStage(), 1);
    EXPECT_EQ(d.GetWeaponIndex(), 1);
    // The claim list starts empty because it has no fixed length, unlike the two 14-entry
    // collections and the three mystic totals, which start as zeros.
    EXPECT_TRUE(d.online_gift_claim_times.empty());
    EXPECT_EQ(d.collection, std::vector<int>(14, 0));
    EXPECT_EQ(d.expedition_collection, std::vector<int>(14, 0));
    EXPECT_EQ(d.mysticFishTotal, std::vector<int>(3, 0));
    EXPECT_TRUE(d.last_played_time.IsMinValue());
    // Both flags stay false when the load finds neither a stored record nor a legacy save to
    // convert.
    EXPECT_FALSE(d.isHaveData);
    EXPECT_FALSE(d.isChangingData);
    EXPECT_EQ(GameVariables::LANGUAGE, "english");
    EXPECT_TRUE(GameVariables::IS_SOUND);
}

TEST_F(GameDataTest, SaveAndReloadRestoresTheWholeRecord) {
    GameData saved = FullRecord();
    // The live collection is deliberately unlike the zeros in the record, so the check after the
    // save can tell which of the two was written.
    GameVariables::FISH_COLLECTION = {5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2};
    GameVariables::LANGUAGE = "vietnamese";
    GameVariables::IS_SOUND = false;
    saved.SaveData();
    // The gather step took the live values.
    EXPECT_EQ(saved.collection, std::vector<int>({5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(saved.stored_language_code, "vietnamese");
    EXPECT_FALSE(saved.audio_enabled);

    // A new run: fresh game variables, the store reopened from its file.
    GameVariables::Reset();
    // Resetting the variables and reopening the store removes the copies left in memory. Without
    // both steps the checks below could pass on leftovers instead of on what reached the file.
    RestartStore();
    GameData loaded;
    LogCapture log;
    loaded.LoadData();
    // The saved record is a fair reference only after SaveData, which has by then filled its
    // collection, language and sound fields from the live values.
    ExpectSameStoredFields(saved, loaded);
    // No warning means that every value was found under its key, had the right kind and lay within
    // its range.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The load also pushes the language, sound setting and collection back into the game
    // variables, which the reset had returned to their defaults.
    EXPECT_EQ(GameVariables::LANGUAGE, "vietnamese");
    EXPECT_FALSE(GameVariables::IS_SOUND);
    EXPECT_EQ(GameVariables::FISH_COLLECTION[0], 5);
    EXPECT_EQ(GameVariables::FISH_COLLECTION[13], 2);
}

TEST_F(GameDataTest, StoredEncodings) {
    GameData d = FullRecord();
    d.isTakenVipReward = false;
    // The minimum date stands for "never" and has to survive as ordinary text, not as a missing
    // key.
    d.first_open_game = DateTime::MinValue();
    GameVariables::FISH_COLLECTION.fill(7);
    d.SaveData();

    // Flags are stored as the words True and False, not as numbers, and dates as text without a
    // zone or fractions of a second.
    EXPECT_EQ(PlayerPrefs::GetString("IsHaveVip"), "True");
    EXPECT_EQ(PlayerPrefs::GetString("IsTakenVipReward"), "False");
    EXPECT_EQ(PlayerPrefs::GetString("IsLoadOldData"), "True");
    EXPECT_EQ(PlayerPrefs::GetInt("IsPlayedExpeditionAnim"), 1);  // an int, not a flag text
    EXPECT_EQ(PlayerPrefs::GetString("LastPlayedTime"), "2026-12-23T14:05:09");
    EXPECT_EQ(PlayerPrefs::GetString("FirstOpenGameTime"), "0001-01-01T00:00:00");
    EXPECT_EQ(PlayerPrefs::GetFloat("PowerBar"), 0.625f);
    EXPECT_EQ(PlayerPrefs::GetString("StoredLanguageCode"), "english");
    EXPECT_EQ(PlayerPrefs::GetInt("CollectionTotalLength"), 14);
    EXPECT_EQ(PlayerPrefs::GetInt("Collection0"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Collection13"), 7);
    // Fourteen entries use the suffixes 0 to 13, so a key with suffix 14 would mean that the save
    // wrote one too many.
    EXPECT_FALSE(PlayerPrefs::HasKey("Collection14"));
    // The count key is the array's name followed by TotalLength. This array's name already ends in
    // Total, hence the doubled word.
    EXPECT_EQ(PlayerPrefs::GetInt("MysticFishTotalTotalLength"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("MysticFishTotal2"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenDay2"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenDay3"), 5);
}

// The stored key names are what existing players' saves hold: spelt out here, not through the
// record's own key table, so a misspelt or renamed key fails instead of silently resetting them.
TEST_F(GameDataTest, AFullSaveWritesEveryFieldUnderItsLiteralKey) {
    using engine::PrefValue;
    // FullRecord holds different numbers in neighbouring fields, so two keys swapped by mistake
    // would mostly show up as wrong values and not just as missing names.
    GameData d = FullRecord();
    GameVariables::FISH_COLLECTION = {5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2};
    GameVariables::LANGUAGE = "vietnamese";
    GameVariables::IS_SOUND = false;
    d.SaveData();
    // Expected values are given as the kind the save writes: int, float or text. For arrays the
    // count and a single entry stand for the rest. Keys outside this list are not looked at, so a
    // newly stored field has to be added by hand.
    const std::vector<std::pair<const char*, PrefValue>> keys = {
        {"NumShowInterstitial", 11},
        {"VipClaimReward", std::string("2026-03-04T05:06:07")},
        {"LastPlayedTime", std::string("2026-12-23T14:05:09")},
        {"GiftSavedTime", std::string("2026-12-22T08:00:01")},
        {"LastOnlineDate", std::string("2026-12-21T23:59:59")},
        {"FirstOpenGameTime", std::string("2025-01-01T00:00:00")},
        {"WatchAdTimes", 12},
        {"TaskCompleted", 13},
        {"WeaponIndex", 4},
        {"Level", 15},
        {"PowerBar", 0.625f},
        {"CommonAudioEnabled", std::string("False")},
        {"StoredLanguageCode", std::string("vietnamese")},
        {"CollectionTotalLength", 14},
        {"Collection0", 5},
        {"ExpeditionCollectionTotalLength", 14},
        {"ExpeditionCollection13", 14},
        {"OnlineGiftClaimTimesTotalLength", 3},
        {"OnlineGiftClaimTimes2", 1},
        {"CurrentGold", 12345},
        {"CurrentShell", 678},
        {"CurrentBomb", 9},
        {"CurrentBait", 8},
        {"CurrentShockGun", 7},
        {"CoinRegen", 6},
        {"GamePlayedCount", 5},
        {"TutorialState", 13},
        {"GiftIndex", 2},
        {"GiftTimeLeft", 321},
        {"GiftCount", 17},
        {"OnlineGiftTime", 1200},
        {"OpenGameTimes", 40},
        {"OpenDay1", 3},
        {"OpenDay2", 4},
        {"OpenDay3", 5},
        {"IsHaveVip", std::string("True")},
        {"RatedApp", std::string("True")},
        {"IsTakenVipReward", std::string("False")},
        {"IsNoAd", std::string("True")},
        {"IsLoadOldData", std::string("True")},
        {"IsDoneTutorial", std::string("True")},
        {"BuyItemByAd", 3},
        {"HunterLevel", 2},
        {"AncientLevel", 4},
        {"MysticLevel", 1},
        {"HunterFishTotal", 21},
        {"AncientFishTotal", 22},
        {"MysticFishTotalTotalLength", 3},
        {"MysticFishTotal0", 10},
        {"MysticFish1st", 1},
        {"MysticFish2nd", 2},
        {"MysticFish3rd", 3},
        {"IsPlayedExpeditionAnim", 1},
    };
    // One copy of the whole store is taken up front and every lookup goes to that copy.
    const std::map<std::string, PrefValue> stored = PlayerPrefs::All();
    for (const auto& [key, value] : keys) {
        auto found = stored.find(key);
        // This has to be an ASSERT: after a miss, found is the end iterator and must not be
        // dereferenced on the next line. It also ends the test at the first missing key.
        ASSERT_NE(found, stored.end()) << key << " is not in the store";
        EXPECT_EQ(found->second, value) << key;
    }
}

TEST_F(GameDataTest, IntArraysWithTotalLength) {
    // Writes Arr0, Arr1 and Arr2 plus ArrTotalLength. Both helpers are static and need only the
    // store, not a record.
    GameData::ConvertIntArrayToString("Arr", {4, 5, 6});
    EXPECT_EQ(GameData::GetSavedIntArrayFromString("Arr"), std::vector<int>({4, 5, 6}));
    // An empty array writes nothing: the earlier entries and count stay.
    GameData::ConvertIntArrayToString("Arr", {});
    EXPECT_EQ(GameData::GetSavedIntArrayFromString("Arr"), std::vector<int>({4, 5, 6}));
    // A shorter array leaves the tail entries behind but only its own count is read.
    GameData::ConvertIntArrayToString("Arr", {9});
    // The count is now 1, so reading stops after Arr0 even though Arr1 and Arr2 still exist.
    EXPECT_EQ(GameData::GetSavedIntArrayFromString("Arr"), std::vector<int>({9}));
    EXPECT_EQ(PlayerPrefs::GetInt("Arr2"), 6);
    // Never saved: empty. A count with missing elements: zeros there.
    EXPECT_TRUE(GameData::GetSavedIntArrayFromString("Never").empty());
    // Builds a damaged array by hand: the count promises three entries but only the middle one
    // exists, so the read gives 0, 8, 0.
    PlayerPrefs::SetInt("GapTotalLength", 3);
    PlayerPrefs::SetInt("Gap1", 8);
    EXPECT_EQ(GameData::GetSavedIntArrayFromString("Gap"), std::vector<int>({0, 8, 0}));

    // Floats follow the same layout of entries and count. Both numbers are exact in binary, so the
    // vectors can be compared directly.
    GameData::ConvertFloatArrayToString("F", {0.5f, 1.25f});
    EXPECT_EQ(GameData::GetSavedFloatArrayFromString("F"), std::vector<float>({0.5f, 1.25f}));
}

TEST_F(GameDataTest, ExpeditionArraysSurviveARestart) {
    GameData d;
    d.game_played_count = 1;
    // A new record already holds 14 zeros here, so index 3 can be written without resizing first.
    d.expedition_collection[3] = 10;
    d.mysticFishTotal = {7, 8, 9};
    d.SaveData();
    RestartStore();
    GameData loaded;
    loaded.LoadData();
    EXPECT_EQ(loaded.expedition_collection[3], 10);
    EXPECT_EQ(loaded.expedition_collection.size(), 14u);
    EXPECT_EQ(loaded.mysticFishTotal, std::vector<int>({7, 8, 9}));
}

// A relic level indexes its relic's tables: a stored level outside them reads as the nearest
// level the tables hold, with a warning, and levels inside load as stored.
TEST_F(GameDataTest, StoredRelicLevelsAreClampedToTheirTables) {
    // The first three numbers are what the store holds, the next three what must be read back, in
    // the order of expedition indexes 0, 1 and 2.
    struct Case {
        int hunter, ancient, mystic;
        int hunterRead, ancientRead, mysticRead;
        bool warned;
    };
    for (const Case& c : {
             // The highest allowed levels are 3, 5 and 3. Each level is clamped on its own: in the
             // last case 2147483647 becomes 5 while the 2 and the 1 beside it are kept.
             Case{3, 5, 3, 3, 5, 3, false},
             Case{0, 0, 0, 0, 0, 0, false},
             Case{4, 6, 4, 3, 5, 3, true},
             Case{-1, -7, 99, 0, 0, 3, true},
             Case{2, 2147483647, 1, 2, 5, 1, true},
         }) {
        SCOPED_TRACE(::testing::Message() << c.hunter << " " << c.ancient << " " << c.mystic);
        // Each round overwrites the same three keys, so nothing from the round before is left to
        // clear.
        engine::PlayerPrefs::SetInt("HunterLevel", c.hunter);
        engine::PlayerPrefs::SetInt("AncientLevel", c.ancient);
        engine::PlayerPrefs::SetInt("MysticLevel", c.mystic);
        // A new capture for every case keeps a warning from an earlier case from satisfying this
        // one.
        engine::LogCapture log;
        GameData d;
        d.LoadData();
        EXPECT_EQ(d.GetExpeditionLevel(0), c.hunterRead);
        EXPECT_EQ(d.GetExpeditionLevel(1), c.ancientRead);
        EXPECT_EQ(d.GetExpeditionLevel(2), c.mysticRead);
        // Comparing with the expected flag checks both directions: a clamped level must warn, and
        // levels inside the tables must stay silent.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "stored relic level"), c.warned);
    }
}

TEST_F(GameDataTest, NegativeStoredRegenerationStepsReadAsNone) {
    for (int stored : {-4, 0, 3}) {
        SCOPED_TRACE(stored);
        GameData d;
        d.game_played_count = 1;
        // The save writes -4 unchanged; it is the load that raises it to 0. This is why the
        // warning is looked for after the reload.
        d.current_gold_regen_count = stored;
        d.SaveData();
        RestartStore();
        // Starts after the save and the restart, so it holds messages from the load alone.
        engine::LogCapture log;
        GameData loaded;
        loaded.LoadData();
        EXPECT_EQ(loaded.current_gold_regen_count, std::max(stored, 0));
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "coin-regeneration steps"), stored < 0);
    }
}

TEST_F(GameDataTest, MissingFirstOpenTimeReadsAsNow) {
    // The fake clock has to be in place before LoadData runs, since the load asks for the current
    // time when FirstOpenGameTime is missing.
    engine::FakeWallClock clock;
    clock.SetLocal(2026, 6, 1, 9, 30, 0);
    // Only the play count is stored, so the first-open time is absent, not unreadable.
    PlayerPrefs::SetInt("GamePlayedCount", 2);
    GameData d;
    {
        LogCapture log;
        d.LoadData();
    }
    EXPECT_EQ(d.first_open_game, At(2026, 6, 1, 9, 30, 0));
}

TEST_F(GameDataTest, StoredNumbersOutsideTheirRangeAreClampedWithAWarning) {
    PlayerPrefs::SetInt("GamePlayedCount", 2);
    // A live balance may go below zero, as the rule on currencies further down shows, but a stored
    // one is raised to 0 when it is loaded.
    PlayerPrefs::SetInt("CurrentGold", -2147483067);
    PlayerPrefs::SetInt("WeaponIndex", 100);
    PlayerPrefs::SetInt("Level", INT_MAX);
    // A value inside its range serves as the control: it must load as 7 and must not be named in a
    // warning.
    PlayerPrefs::SetInt("CurrentBomb", 7);
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_EQ(d.current_gold, 0);
    EXPECT_EQ(d.weapon_index, 9);
    EXPECT_EQ(d.level, 9999);
    EXPECT_EQ(d.current_bomb, 7);
    // The warning names the key, the value found and the allowed range, so a log is enough to tell
    // what was changed.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored CurrentGold is -2147483067, outside 0..2147483647"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored WeaponIndex is 100, outside 0..9"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "CurrentBomb"));
}

TEST_F(GameDataTest, WalletsAndCountsStopAtTheEndsInsteadOfWrapping) {
    // add first puts the field at or near its limit and then pushes past it; field reads the
    // result back for comparison with expected.
    struct Step {
        const char* what;
        std::function<void(GameData&)> add;
        std::function<int(const GameData&)> field;
        int expected;
    };
    // Adding must saturate, because overflow of a signed int is undefined in C++. Examples:
    // INT_MAX - 5 plus 1000 ends at INT_MAX, and INT_MIN + 1 minus 10 ends at INT_MIN.
    const Step steps[] = {
        {"gold", [](GameData& d) { d.current_gold = INT_MAX - 5; d.AddMoreGold(1000); },
         [](const GameData& d) { return d.current_gold; }, INT_MAX},
        {"shells", [](GameData& d) { d.current_shell = INT_MAX; d.AddMoreShell(1); },
         [](const GameData& d) { return d.current_shell; }, INT_MAX},
        {"gold taken", [](GameData& d) { d.current_gold = INT_MIN + 1; d.AddMoreGold(-10); },
         [](const GameData& d) { return d.current_gold; }, INT_MIN},
        {"bombs", [](GameData& d) { d.current_bomb = INT_MAX; d.AddMoreItem(0, 3); },
         [](const GameData& d) { return d.current_bomb; }, INT_MAX},
        {"gold as an item", [](GameData& d) { d.current_gold = INT_MAX; d.AddMoreItem(3, 7); },
         [](const GameData& d) { return d.current_gold; }, INT_MAX},
        {"openings", [](GameData& d) { d.open_game_times = INT_MAX; d.AddOpenGameTimes(); d.SetOpenTimes(2); },
         [](const GameData& d) { return d.open_game_times; }, INT_MAX},
        {"openings of day 1", [](GameData& d) { d.open_game_times_d1 = INT_MAX; d.SetDay1(1); },
         [](const GameData& d) { return d.open_game_times_d1; }, INT_MAX},
        {"openings of day 2", [](GameData& d) { d.open_game_times_d2 = INT_MAX; d.SetDay2(1); },
         [](const GameData& d) { return d.open_game_times_d2; }, INT_MAX},
        {"openings of day 3", [](GameData& d) { d.open_game_times_d3 = INT_MAX; d.SetDay3(1); },
         [](const GameData& d) { return d.open_game_times_d3; }, INT_MAX},
        {"gifts", [](GameData& d) { d.gift_count = INT_MAX; d.SetGiftCount(1); },
         [](const GameData& d) { return d.gift_count; }, INT_MAX},
        {"items by advertisement", [](GameData& d) { d.buy_item_by_ad = INT_MAX; d.SetBuyItemByAd(1); },
         [](const GameData& d) { return d.buy_item_by_ad; }, INT_MAX},
        {"marlins", [](GameData& d) { d.ancientFishTotal = INT_MAX - 1; d.SetAncientFishTotal(5); },
         [](const GameData& d) { return d.ancientFishTotal; }, INT_MAX},
        {"mystic sharks", [](GameData& d) { d.mystic_fish_1st = INT_MAX; d.SetMysticFishProgress(0); },
         [](const GameData& d) { return d.mystic_fish_1st; }, INT_MAX},
        {"mystic marlins", [](GameData& d) { d.mystic_fish_3rd = INT_MAX; d.SetMysticFishProgress(2); },
         [](const GameData& d) { return d.mystic_fish_3rd; }, INT_MAX},
        {"expedition collection", [](GameData& d) { d.expedition_collection[4] = INT_MAX; d.UpdateExpeditionCollection(4); },
         [](const GameData& d) { return d.expedition_collection[4]; }, INT_MAX},
    };
    for (const Step& c : steps) {
        SCOPED_TRACE(c.what);
        // Each step gets its own record, so a field left at its limit cannot affect the next step.
        GameData d;
        c.add(d);
        EXPECT_EQ(c.field(d), c.expected);
    }
}

TEST_F(GameDataTest, AStoredValueOfTheWrongKindIsNamedByWhatItHolds) {
    // put stores the bad value, and says is the part of the warning that must describe it.
    struct Stored {
        std::function<void()> put;
        const char* says;
    };
    // A number of the wrong kind is described as a number, short text is quoted, and very long
    // text is given by its size: 5000 characters appear as "(5000 bytes)".
    for (const Stored& c : {Stored{[] { PlayerPrefs::SetInt("LastPlayedTime", 1700000000); }, "the whole number 1700000000"},
                            Stored{[] { PlayerPrefs::SetString("LastPlayedTime", "yesterday"); }, "\"yesterday\""},
                            Stored{[] { PlayerPrefs::SetString("LastPlayedTime", std::string(5000, '9')); }, "(5000 bytes)"}}) {
        SCOPED_TRACE(c.says);
        PlayerPrefs::SetInt("GamePlayedCount", 2);
        c.put();
        GameData d;
        LogCapture log;
        d.LoadData();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored date LastPlayedTime holds "));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.says));
        // Every message stays under 300 characters, so even the 5000-byte value cannot flood the
        // log.
        for (const auto& e : log.Entries()) EXPECT_LT(e.text.size(), 300u) << e.text;
    }
}

// One rule of the record: what to do to a record and what it must hold afterwards.
struct RuleCase {
    const char* name;
    std::function<void(GameData&)> act;
    // The record is not const here because some checks change it: GetLevelStage and GetWeaponIndex
    // write the raised value back, and other checks save or set a flag.
    std::function<void(GameData&)> check;
};

TEST_F(GameDataTest, Rules) {
    const std::vector<RuleCase> cases = {
        {"SetGameLevel(0) is level 1", [](GameData& d) { d.SetGameLevel(0); }, [](GameData& d) { EXPECT_EQ(d.level, 1); }},
        {"SetGameLevel(1) is level 1", [](GameData& d) { d.SetGameLevel(1); }, [](GameData& d) { EXPECT_EQ(d.level, 1); }},
        {"SetGameLevel(-4) is level 1", [](GameData& d) { d.SetGameLevel(-4); }, [](GameData& d) { EXPECT_EQ(d.level, 1); }},
        {"SetGameLevel(2) is level 2", [](GameData& d) { d.SetGameLevel(2); }, [](GameData& d) { EXPECT_EQ(d.level, 2); }},
        {"GetLevelStage raises 0 to 1", [](GameData& d) { EXPECT_EQ(d.GetLevelStage(), 1); },
         [](GameData& d) { EXPECT_EQ(d.level, 1); }},
        {"GetWeaponIndex raises -2 to 1", [](GameData& d) { d.weapon_index = -2; EXPECT_EQ(d.GetWeaponIndex(), 1); },
         [](GameData& d) { EXPECT_EQ(d.weapon_index, 1); }},
        {"SetGunIndex stores nothing", [](GameData& d) { d.weapon_index = 3; d.SetGunIndex(7); },
         [](GameData& d) { EXPECT_EQ(d.weapon_index, 3); }},
        {"AddMoreItem by index",
         [](GameData& d) { for (int i = 0; i <= 5; ++i) d.AddMoreItem(i, 10 + i); },
         [](GameData& d) {
             // AddMoreItem maps 0 to 4 to bombs, bait, shock guns, gold and shells, and each
             // amount is 10 plus its index. Index 5 must not reach the regeneration count, which
             // stays 0.
             EXPECT_EQ(d.current_bomb, 10);
             EXPECT_EQ(d.current_bait, 11);
             EXPECT_EQ(d.current_shockgun, 12);
             EXPECT_EQ(d.current_gold, 13);
             EXPECT_EQ(d.current_shell, 14);
             EXPECT_EQ(d.current_gold_regen_count, 0);
         }},
        {"SetItem by index; 4 changes nothing",
         [](GameData& d) { for (int i = 0; i <= 4; ++i) d.SetItem(i, 20 + i); },
         [](GameData& d) {
             // SetItem shares the first three indexes with AddMoreItem but then differs: 3 sets
             // the regeneration count, not gold, and 4 changes nothing. Do not swap one call for
             // the other.
             EXPECT_EQ(d.current_bomb, 20);
             EXPECT_EQ(d.current_bait, 21);
             EXPECT_EQ(d.current_shockgun, 22);
             EXPECT_EQ(d.current_gold_regen_count, 23);
             EXPECT_EQ(d.current_shell, 0);
         }},
        {"currencies are never clamped", [](GameData& d) { d.AddMoreGold(-50); d.AddMoreShell(-3); },
         [](GameData& d) {
             // Spending more than is held leaves a debt in the live record: 0 minus 50 is -50.
             EXPECT_EQ(d.current_gold, -50);
             EXPECT_EQ(d.current_shell, -3);
         }},
        {"GetDayOpen by index, 1 elsewhere",
         [](GameData& d) { d.SetDay1(2); d.SetDay2(3); d.SetDay3(4); d.SetDay3(1); },
         [](GameData& d) {
             // The day setters add to what is there, so day 3 holds 4 + 1 = 5. Indexes outside 1
             // to 3 give 1, not 0.
             EXPECT_EQ(d.GetDayOpen(0), 1);
             EXPECT_EQ(d.GetDayOpen(1), 2);
             EXPECT_EQ(d.GetDayOpen(2), 3);
             EXPECT_EQ(d.GetDayOpen(3), 5);
             EXPECT_EQ(d.GetDayOpen(4), 1);
         }},
        {"accumulating setters add", [](GameData& d) {
             d.SetGiftCount(2); d.SetGiftCount(3); d.SetBuyItemByAd(1); d.SetBuyItemByAd(1);
             d.SetOpenTimes(4); d.AddOpenGameTimes(); d.SetAncientFishTotal(5); d.SetAncientFishTotal(6);
             // This setter replaces its value, unlike the ones around it: 5 and then 6 leaves 6,
             // while the same two calls on the ancient total give 11.
             d.SetHunterFishTotal(5); d.SetHunterFishTotal(6);
         },
         [](GameData& d) {
             EXPECT_EQ(d.gift_count, 5);
             EXPECT_EQ(d.buy_item_by_ad, 2);
             EXPECT_EQ(d.open_game_times, 5);
             EXPECT_EQ(d.ancientFishTotal, 11);
             EXPECT_EQ(d.hunterFishTotal, 6);
         }},
        {"relic levels by index; 3 does nothing",
         [](GameData& d) { d.SetExpeditionLevel(2, 0); d.SetExpeditionLevel(4, 1); d.SetExpeditionLevel(1, 2); d.SetExpeditionLevel(9, 3); },
         [](GameData& d) {
             // Not stored yet: every index reads 0 until a save writes HunterLevel.
             for (int i = 0; i < 4; ++i) EXPECT_EQ(d.GetExpeditionLevel(i), 0) << i;
             // The setters take the level first and the index second, and change only the record.
             // The getter depends on the stored HunterLevel key, so this save is what makes the
             // new levels visible.
             d.SaveData();
             EXPECT_EQ(d.GetExpeditionLevel(0), 2);
             EXPECT_EQ(d.GetExpeditionLevel(1), 4);
             EXPECT_EQ(d.GetExpeditionLevel(2), 1);
             EXPECT_EQ(d.GetExpeditionLevel(3), 0);
         }},
        {"mystic progress by index",
         [](GameData& d) { d.SetMysticFishProgress(0); d.SetMysticFishProgress(2); d.SetMysticFishProgress(2); d.SetMysticFishProgress(5); },
         [](GameData& d) {
             // Each call adds one to the counter chosen by the index; the call with index 5 is
             // ignored and reading index 3 gives 0.
             EXPECT_EQ(d.GetMysticFishProgress(0), 1);
             EXPECT_EQ(d.GetMysticFishProgress(1), 0);
             EXPECT_EQ(d.GetMysticFishProgress(2), 2);
             EXPECT_EQ(d.GetMysticFishProgress(3), 0);
         }},
        {"expedition collection counts by id",
         [](GameData& d) { d.UpdateExpeditionCollection(13); d.UpdateExpeditionCollection(13); d.UpdateExpeditionCollection(0); },
         [](GameData& d) {
             // Counts go up by one per call, with the id used directly as the index. 13 is the
             // last entry of the 14.
             EXPECT_EQ(d.expedition_collection[13], 2);
             EXPECT_EQ(d.expedition_collection[0], 1);
         }},
        {"expedition reveal flag is the int 1", [](GameData& d) { d.SetIsPlayedExpeditionAnim(2); },
         [](GameData& d) {
             // Any number other than 1 reads as not played, so 2 does not count as true.
             EXPECT_FALSE(d.GetIsPlayedExpeditionAnim());
             d.SetIsPlayedExpeditionAnim(1);
             EXPECT_TRUE(d.GetIsPlayedExpeditionAnim());
         }},
        {"language and sound are written at once",
         [](GameData& d) { GameVariables::LANGUAGE = "vietnamese"; GameVariables::IS_SOUND = false; d.SetLanguage(); d.SetAudioEnabled(); },
         [](GameData& d) {
             // SetLanguage and SetAudioEnabled take the live values and write their own keys
             // straight away, so no SaveData is needed here.
             EXPECT_EQ(d.stored_language_code, "vietnamese");
             EXPECT_EQ(PlayerPrefs::GetString("StoredLanguageCode"), "vietnamese");
             EXPECT_EQ(PlayerPrefs::GetString("CommonAudioEnabled"), "False");
         }},
        {"SaveOnlineCountTime writes and commits its one key",
         [](GameData& d) { d.online_gift_time = 77; d.SaveOnlineCountTime(); },
         [](GameData&) {
             EXPECT_EQ(PlayerPrefs::GetInt("OnlineGiftTime"), 77);
             // No unsaved changes means that the value was committed as well as set. The missing
             // CurrentGold key shows that this was not a full save.
             EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
             EXPECT_FALSE(PlayerPrefs::HasKey("CurrentGold"));
         }},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test and share the store and the variables. Without this reset,
        // a HunterLevel saved by the relic case, for instance, would still be there for the cases
        // after it.
        PlayerPrefs::DeleteAll();
        GameVariables::Reset();
        GameData d;
        LogCapture log;
        c.act(d);
        c.check(d);
    }
}

TEST_F(GameDataTest, CoinRegenValuesComeFromTheShopTable) {
    // Registered by address further down, so it has to stay alive for as long as the record asks
    // for its shop values.
    FirebaseRemoteConfigManager config;
    config.configShop.BaseCoinRegenLimit = 200;
    config.configShop.CoinRegenUpgradePerCount = 25;
    ServiceManager::AddService<FirebaseRemoteConfigManager>(&config);
    GameData d;
    d.current_gold_regen_count = 2;
    d.current_gold = 30;
    // The limit is 200 + 2 * 25 = 250, from the base and two upgrade steps. With 30 gold in hand,
    // 250 - 30 = 220 is left to regenerate.
    EXPECT_EQ(d.GetCurrentCoinRegenValue(), 250);
    EXPECT_EQ(d.GetCoinRegenValue(), 220);
}

}  // namespace
}  // namespace reef
