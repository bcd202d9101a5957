// The one-time conversion of the legacy "/gamedata.dat" save, and the damaged stored values that
// a load must survive.

#include "data/GameData.h"

#include "data/DataTestSupport.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace reef {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

using LegacyMigrationTest = test::GameWorldTest;

TEST_F(LegacyMigrationTest, SmallFileConvertsOverTheMigrationDefaults) {
    WriteLegacyFile(R"({"20":"1500","St":"en","We":"0"})");
    // Set to the other language first, so that "english" below can only come from the converted
    // "en".
    GameVariables::LANGUAGE = "vietnamese";
    GameData d;
    LogCapture log;
    d.LoadData();
    // Both flags are set after a conversion: a record was found, and it came from the legacy save.
    EXPECT_TRUE(d.isHaveData);
    EXPECT_TRUE(d.isChangingData);
    EXPECT_EQ(d.current_gold, 1500);
    // The record keeps the short code from the file, while the game variable receives the full
    // language name.
    EXPECT_EQ(d.stored_language_code, "en");
    EXPECT_EQ(GameVariables::LANGUAGE, "english");
    // The legacy weapon index counts from 0 and the record's from 1, so 0 becomes 1 and, in the
    // next test, 2 becomes 3.
    EXPECT_EQ(d.weapon_index, 1);
    // The file says nothing about items, so the migration default of three each remains.
    EXPECT_EQ(d.current_bomb, 3);
    EXPECT_EQ(d.current_bait, 3);
    EXPECT_EQ(d.current_shockgun, 3);
    EXPECT_EQ(d.time_left, 0);  // the defaults' 9000 is overwritten by the GiftTimeLeft read that follows
    EXPECT_EQ(d.level, 1);
    EXPECT_FALSE(GameVariables::IS_SOUND);
    EXPECT_EQ(d.online_gift_claim_times, std::vector<int>{});  // read back from the (empty) store
    EXPECT_TRUE(log.Contains("DONE OLD DATA"));
    // Tags that are simply left out of the file are no damage and give no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(LegacyMigrationTest, EveryTagConverts) {
    // The file as older versions wrote it: one object of quoted keys and values, with line breaks.
    WriteLegacyFile(
        "{\n"
        " \"20\":\"2500\", \"12\":\"7\", \"14\":\"1\", \"19\":\"4\", \"21\":\"30\",\n"
        " \"22\":\"5\", \"23\":\"6\", \"24\":\"8\", \"25\":\"2\",\n"
        " \"26\":\"3\", \"26\":\"4\", \"27\":\"2\", \"27\":\"1\", \"28\":\"1\", \"28\":\"0\",\n"
        " \"Level\":\"12.7\", \"CommonAudioEnabled\":\"1\", \"CountTaskCompleted\":\"9\",\n"
        " \"StoredLanguageCode\":\"vi\", \"PowerBar\":\"0.5\", \"WeaponIndex\":\"2\",\n"
        " \"KillFish12\":\"40\", \"KillFish03\":\"3\", \"Unknown\":\"1\"\n"
        "}\n");
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_EQ(d.current_gold, 2500);
    EXPECT_EQ(d.watch_ad_n_times, 7);
    EXPECT_TRUE(d.isRated);
    EXPECT_EQ(d.num_show_interstitial, 4);
    EXPECT_EQ(d.current_shell, 30);
    EXPECT_EQ(d.current_bomb, 5);
    EXPECT_EQ(d.current_bait, 6);
    EXPECT_EQ(d.current_shockgun, 8);
    EXPECT_EQ(d.current_gold_regen_count, 2);
    // A tag that occurs more than once builds a list in file order: the two entries for 26 give 3
    // and then 4.
    EXPECT_EQ(d.GetPowerList(), std::vector<int>({3, 4}));
    EXPECT_EQ(d.GetSpeedList(), std::vector<int>({2, 1}));
    EXPECT_EQ(d.GetUnlockList(), std::vector<bool>({true, false}));
    // The level is stored as a decimal number and its fraction is dropped, not rounded: 12.7
    // becomes 12.
    EXPECT_EQ(d.level, 12);
    EXPECT_TRUE(d.audio_enabled);
    EXPECT_EQ(d.task_completed, 9);
    EXPECT_EQ(d.stored_language_code, "vi");
    EXPECT_EQ(GameVariables::LANGUAGE, "vietnamese");
    EXPECT_FLOAT_EQ(d.power_bar, 0.5f);
    EXPECT_EQ(d.weapon_index, 3);
    // An ASSERT, because the lines below index into the vector. It has 13 entries although the
    // file names just two fish, one fewer than the live collection's 14.
    ASSERT_EQ(d.oldCollection.size(), 13u);
    EXPECT_EQ(d.oldCollection[12], 40);
    // The digits after KillFish are read as a decimal number, so 03 is index 3.
    EXPECT_EQ(d.oldCollection[3], 3);
    EXPECT_EQ(GameVariables::FISH_COLLECTION[12], 40);
    EXPECT_EQ(GameVariables::FISH_COLLECTION[3], 3);
    // The file also holds the tag Unknown, so an unrecognised tag is passed over in silence.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(LegacyMigrationTest, ContentHandedOverAsTextConvertsInPlaceOfTheFile) {
    // The file on disk holds a different amount of gold, which shows which source was used: 2500
    // comes from the text and 1500 would come from the file.
    WriteLegacyFile(R"({"20":"1500"})");
    GameData d;
    LogCapture log;
    d.LoadData(R"({"20":"2500","22":"5"})");
    EXPECT_TRUE(d.isHaveData);
    EXPECT_TRUE(d.isChangingData);
    EXPECT_EQ(d.current_gold, 2500);
    EXPECT_EQ(d.current_bomb, 5);
}

TEST_F(LegacyMigrationTest, LevelBelowTwoOrNotFiniteIsOne) {
    // 1.9 and -3 lie below 2, and inf and nan cannot be turned into an int, so all four give 1. 2
    // and 2.99 both give 2.
    for (const char* value : {"1.9", "-3", "inf", "nan", "2", "2.99"}) {
        SCOPED_TRACE(value);
        WriteLegacyFile(std::string(R"({"Level":")") + value + R"("})");
        GameData d;
        LogCapture log;
        d.LoadData();
        // rfind with position 0 can match only at the start of the string, so this asks whether
        // the value begins with 2.
        EXPECT_EQ(d.level, std::string(value).rfind("2", 0) == 0 ? 2 : 1);
    }
}

TEST_F(LegacyMigrationTest, ConvertedFileIsIgnoredOnceTheFlagIsStored) {
    WriteLegacyFile(R"({"20":"1500"})");
    const std::string before = R"({"20":"1500"})";
    {
        GameData first;
        LogCapture log;
        first.LoadData();
        ASSERT_TRUE(first.isChangingData);
        // Until the game scene sets the flag and a save writes it, every load converts again.
        first.game_played_count = 1;
        // 90 differs from the file's 1500, so the last load shows whether the store or the legacy
        // file supplied the gold.
        first.current_gold = 90;
        first.SaveData();
        GameData second;
        second.LoadData();
        EXPECT_TRUE(second.isChangingData);
        // Now the game scene has run: flag set and saved.
        second.SetIsLoadData(true);
        // The second load has converted the file again, so the gold has to be set to 90 once more
        // before this save.
        second.current_gold = 90;
        second.SaveData();
    }
    // Reopening the store proves that the flag reached the file and was not just held in memory.
    RestartStore();
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_TRUE(d.isHaveData);
    EXPECT_TRUE(d.isLoadOldData);
    EXPECT_FALSE(d.isChangingData);
    EXPECT_EQ(d.current_gold, 90);
    EXPECT_FALSE(log.Contains("DONE OLD DATA"));
    // The legacy file itself is never changed.
    std::ifstream in(DataFolder() + "/gamedata.dat");
    // Reads the file whole, so the comparison covers every byte and not just the values that were
    // converted.
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), before);
}

TEST_F(LegacyMigrationTest, NumbersOutsideTheirRangeAreBroughtToTheNearerEnd) {
    // text is one raw item of the legacy object, and the test adds the braces around it.
    struct Item {
        const char* text;
        std::function<int(const GameData&)> field;
        int expected;
    };
    // Out-of-range values are clamped instead of skipped. The weapon index gains one on
    // conversion, so 2147483647 also checks that this step does not overflow: the result is 9.
    // Bombs stop at 1,000,000 even for a number too long for 64 bits.
    const Item items[] = {
        {R"("20":"-5000")", [](const GameData& d) { return d.current_gold; }, 0},
        {R"("21":"-1")", [](const GameData& d) { return d.current_shell; }, 0},
        {R"("Le":"1e308")", [](const GameData& d) { return d.level; }, 9999},
        {R"("We":"99")", [](const GameData& d) { return d.weapon_index; }, 9},
        {R"("We":"2147483647")", [](const GameData& d) { return d.weapon_index; }, 9},
        {R"("20":1500)", [](const GameData& d) { return d.current_gold; }, 1500},  // a bare number reads whole
        {R"("22":"99999999999999999999999")", [](const GameData& d) { return d.current_bomb; }, 1'000'000},
    };
    for (const Item& c : items) {
        SCOPED_TRACE(c.text);
        WriteLegacyFile(std::string("{") + c.text + "}");
        // Nothing is saved in this loop, so each new record converts the file just written.
        GameData d;
        LogCapture log;
        d.LoadData();
        EXPECT_EQ(c.field(d), c.expected);
        // The bare 1500 is the one case within its range, and so the one that must not cause an
        // "outside" warning.
        const bool inRange = std::string(c.text) == R"("20":1500)";
        EXPECT_EQ(log.Contains(LogLevel::Warning, "outside"), !inRange);
    }
}

TEST_F(LegacyMigrationTest, AnEnormousItemIsNamedShortly) {
    // More than a million digits followed by an x: the letter makes the item unreadable, so it is
    // skipped, not clamped as a merely huge number would be.
    WriteLegacyFile("{\"20\":\"" + std::string(1 << 20, '7') + "x\"}");
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_EQ(d.current_gold, 0);
    ASSERT_TRUE(log.Contains(LogLevel::Warning, "bytes)"));
    // The item is cut short in the message, whatever its real length.
    for (const auto& e : log.Entries()) EXPECT_LT(e.text.size(), 400u);
}

TEST_F(LegacyMigrationTest, DamagedItemsAreSkippedAndTheRestConverts) {
    // Not a number, a fraction where a whole number belongs, an item without a value, blank
    // items, a fish index outside the collection and a key too short to carry one.
    WriteLegacyFile(
        "{\"20\":\"lots\", , \n , \"21\":\"12.5\", \"22\", \"23\":\"6\", \"KillFish99\":\"4\","
        " \"Ki\":\"4\", \"KillFish-1\":\"4\", \"24\":\"\", \"We\":\"x\", \"Po\":\"half\", \"12\":\"99999999999\","
        " \"25\":\" 7 \"}");
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_TRUE(d.isChangingData);
    // The gold default is 0, so "lots" leaves no trace in the record; the warning checked below is
    // what shows that it was noticed.
    EXPECT_EQ(d.current_gold, 0);       // default kept
    EXPECT_EQ(d.current_shell, 0);      // default kept
    EXPECT_EQ(d.current_bait, 6);       // the item after the damaged ones still converts
    EXPECT_EQ(d.current_shockgun, 3);   // default kept
    EXPECT_EQ(d.weapon_index, 1);       // default kept
    EXPECT_EQ(d.power_bar, 0.0f);
    // This item is readable, just too large, so it is clamped while the unreadable ones are
    // skipped.
    EXPECT_EQ(d.watch_ad_n_times, 1'000'000);  // beyond 32 bits: the top of its range
    // Blanks around a number are ignored: " 7 " reads as 7.
    EXPECT_EQ(d.current_gold_regen_count, 7);
    // Neither 99, -1 nor the key without digits may write an entry, so the collection keeps its 13
    // zeros.
    EXPECT_EQ(d.oldCollection, std::vector<int>(13, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"20\":\"lots\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "KillFish99"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"22\""));
    // Nine items cannot be used: 20, 21, 22, 24, KillFish99, Ki, KillFish-1, We and Po. The
    // clamped 12 may add to the count, hence "at least".
    EXPECT_GE(log.Count(LogLevel::Warning), 9);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LegacyMigrationTest, EmptyOrBinaryFileConvertsNothing) {
    // The last text contains a zero byte, so its length of 7 is given explicitly; otherwise the
    // string would end at that byte.
    for (const std::string& text : {std::string(), std::string("   \n"), std::string("\x01\xff{}\x00,,", 7)}) {
        WriteLegacyFile(text);
        GameData d;
        LogCapture log;
        d.LoadData();
        // The file's existence is enough to start a conversion. With nothing readable in it, the
        // record is left with the migration defaults, such as three bombs.
        EXPECT_TRUE(d.isChangingData);
        EXPECT_EQ(d.current_bomb, 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged values in the preferences store

TEST_F(LegacyMigrationTest, DamagedFlagsReadAsFalseWithAWarning) {
    struct Case {
        const char* stored;  // null: the key is absent
        bool expected;
        bool warns;
    };
    // Case and surrounding blanks do not matter, so " true " and "FALSE" are accepted without a
    // warning. "1" is not accepted as true, because flags are stored as words.
    for (const Case& c : {Case{nullptr, false, true}, Case{"yes", false, true}, Case{"", false, true},
                          Case{"1", false, true}, Case{"True", true, false}, Case{"False", false, false},
                          Case{" true ", true, false}, Case{"FALSE", false, false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // One of the cases needs the key to be absent, so the flag from the round before has to be
        // removed.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("GamePlayedCount", 3);
        PlayerPrefs::SetString("LastPlayedTime", "2026-01-01T00:00:00");
        for (const char* key : {"IsLoadOldData", "RatedApp", "IsTakenVipReward", "CommonAudioEnabled", "IsNoAd"})
            PlayerPrefs::SetString(key, "False");
        if (c.stored) PlayerPrefs::SetString("IsHaveVip", c.stored);
        // A record that reads as VIP also gets a readable claim date, so the date gives the load
        // nothing to warn about.
        if (c.expected) PlayerPrefs::SetString("VipClaimReward", "2026-01-01T00:00:00");
        GameData d;
        LogCapture log;
        d.LoadData();
        EXPECT_EQ(d.isHaveVip, c.expected);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "IsHaveVip"), c.warns);
        EXPECT_EQ(d.current_gold, 0);
    }
    // A flag stored as the wrong kind (an int) counts as unreadable too.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("GamePlayedCount", 3);
    PlayerPrefs::SetInt("IsNoAd", 1);
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_FALSE(d.isNoAd);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "IsNoAd"));
}

TEST_F(LegacyMigrationTest, UnreadableDatesReadAsTheMinimumDate) {
    PlayerPrefs::SetInt("GamePlayedCount", 2);
    PlayerPrefs::SetString("IsHaveVip", "True");
    PlayerPrefs::SetString("LastPlayedTime", "12/23/2026 2:05:09 PM");  // another culture's pattern
    PlayerPrefs::SetString("VipClaimReward", "");
    // The pattern is right but February has no 30th, so the date must be checked against the
    // calendar and not just for its form.
    PlayerPrefs::SetString("GiftSavedTime", "2026-02-30T00:00:00");
    PlayerPrefs::SetString("LastOnlineDate", "2026-12-23T14:05:09");
    PlayerPrefs::SetInt("CurrentGold", 42);
    GameData d;
    // Starts from a real date, so the minimum value below has to come from the load and cannot be
    // the one set at construction.
    d.last_played_time = DateTime::FromParts(2020, 1, 1).value();
    LogCapture log;
    d.LoadData();
    EXPECT_TRUE(d.last_played_time.IsMinValue());
    EXPECT_TRUE(d.vip_timer_claim_reward.IsMinValue());
    EXPECT_TRUE(d.gift_saved_time.IsMinValue());
    // A readable date beside the damaged ones still loads, so each date is judged on its own.
    EXPECT_EQ(d.last_online_date.ToString(), "2026-12-23T14:05:09");
    EXPECT_EQ(d.current_gold, 42);  // the rest of the record loads
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LastPlayedTime"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GiftSavedTime"));
}

// The fixed-length arrays keep their real length whatever their stored count says, so no catch
// is dropped and the next save writes a valid count; the online-gift claims have no fixed length
// and read a damaged count as never saved.
struct DamagedCountCase {
    const char* name;
    const char* array;
    // The number placed under the array's TotalLength key, which may disagree with storedEntries.
    int storedCount;
    int storedEntries;  // entries 0 .. storedEntries-1 hold 10 + their index
    std::vector<int> expected;
    bool warned;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. It makes failures show the case name instead of raw bytes.
void PrintTo(const DamagedCountCase& c, std::ostream* os) { *os << c.name; }

class DamagedArrayCountTest : public LegacyMigrationTest, public ::testing::WithParamInterface<DamagedCountCase> {};

// Gives n rising numbers followed by zeros up to length: Counting(10, 5, 14) is 10 to 14 and then
// nine zeros. n must not exceed length, since the writes are unchecked.
std::vector<int> Counting(int from, int n, int length) {
    std::vector<int> out(static_cast<size_t>(length), 0);
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = from + i;
    return out;
}

std::vector<int> ArrayOf(const GameData& d, const std::string& name) {
    if (name == "Collection") return d.collection;
    if (name == "ExpeditionCollection") return d.expedition_collection;
    if (name == "MysticFishTotal") return d.mysticFishTotal;
    // Any other name means the online-gift claims, so a new array needs its own line above.
    return d.online_gift_claim_times;
}

TEST_P(DamagedArrayCountTest, LoadsWhatIsThereAndTheNextSaveMendsTheCount) {
    const DamagedCountCase& c = GetParam();
    PlayerPrefs::SetInt("GamePlayedCount", 1);
    PlayerPrefs::SetInt(std::string(c.array) + "TotalLength", c.storedCount);
    for (int i = 0; i < c.storedEntries; ++i) PlayerPrefs::SetInt(c.array + std::to_string(i), 10 + i);
    GameData d;
    LogCapture log;
    d.LoadData();
    EXPECT_EQ(ArrayOf(d, c.array), c.expected);
    EXPECT_EQ(log.Contains(LogLevel::Warning, c.array), c.warned);

    // For the fish collection this save goes through GameVariables: the load copied the entries
    // there, and SaveData gathers them back before writing.
    d.SaveData();
    GameData reloaded;
    reloaded.LoadData();
    EXPECT_EQ(ArrayOf(reloaded, c.array), c.expected);
    // An empty array writes nothing, so for the online-gift claims the damaged count stays in the
    // store and there is no mended count to check.
    if (!c.expected.empty()) {
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(c.array) + "TotalLength"), static_cast<int>(c.expected.size()));
    }
}

// A negative or absurd count is ignored with a warning and the fixed length is used. A believable
// count is followed in silence: 5 reads five entries and zeros after them, and 20 stops at the
// real length of 14. The case names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Counts, DamagedArrayCountTest,
    ::testing::Values(
        DamagedCountCase{"AbsurdCollection", "Collection", 2000000000, 14, Counting(10, 14, 14), true},
        DamagedCountCase{"NegativeCollection", "Collection", -1, 14, Counting(10, 14, 14), true},
        DamagedCountCase{"ShortCollection", "Collection", 5, 14, Counting(10, 5, 14), false},
        DamagedCountCase{"LongExpedition", "ExpeditionCollection", 20, 20, Counting(10, 14, 14), false},
        DamagedCountCase{"NegativeExpedition", "ExpeditionCollection", -7, 14, Counting(10, 14, 14), true},
        DamagedCountCase{"AbsurdMysticTargets", "MysticFishTotal", 1 << 30, 3, Counting(10, 3, 3), true},
        DamagedCountCase{"NegativeOnlineClaims", "OnlineGiftClaimTimes", -3, 3, {}, true}),
    [](const ::testing::TestParamInfo<DamagedCountCase>& info) { return std::string(info.param.name); });

TEST_F(LegacyMigrationTest, CopiesBetweenTheRecordAndTheGameVariablesStayWithinBothArrays) {
    GameData d;
    GameVariables::FISH_COLLECTION.fill(5);
    d.collection.assign(20, 9);
    // GetCollection copies from the record into the game variables. The record has 20 entries here
    // and the target 14, so the copy has to stop at index 13.
    d.GetCollection();
    EXPECT_EQ(GameVariables::FISH_COLLECTION[13], 9);
    d.collection.assign(3, 1);
    // SetCollection copies the other way and keeps the record's length of three. The nines are
    // those the first copy put into the variables in place of the fives.
    d.SetCollection();
    EXPECT_EQ(d.collection, std::vector<int>({9, 9, 9}));
}

}  // namespace
}  // namespace reef
