// The configuration tables: the shipped texts load with the lengths their consumers index, and a
// missing or broken text ends the load with one line naming the resource and the position.

#include "data/ConfigReader.h"
#include "data/FirebaseRemoteConfigManager.h"

#include "data/DataTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "platform/firebase/FirebaseApp.h"
#include "platform/firebase/FirebaseRemoteConfig.h"
#include "sdk/analytics/FirebaseInitializer.h"
#include "sdk/analytics/IRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

namespace reef {
namespace {

namespace fs = std::filesystem;
using ConfigTablesTest = test::GameWorldTest;

// The folder is a source only: DamagedAssetsTest copies its files to a temporary folder before
// changing them, while the ConfigTablesTest cases load it in place.
std::string ShippedData() { return std::string(REEFSHOT_BUILD_DIR) + "/assets/Data"; }

// Constructing the manager reads the tables, so a shipped text that does not load ends this test
// with a ConfigError before the first expectation runs.
TEST_F(ConfigTablesTest, ShippedTablesLoadWithTheLengthsTheirConsumersIndex) {
    FirebaseRemoteConfigManager config;

    // The lists are visited through pointers, so nothing is copied. A braced list deduces one
    // pointer type, which is why the flag lists have a loop of their own.
    const Fishes& fish = config.configFish;
    for (const auto* a : {&fish.goldEachFish, &fish.healthPoint, &fish.weight, &fish.maxCount, &fish.minCount})
        EXPECT_EQ(a->size(), 14u);
    for (const auto* a : {&fish.canBeBaited, &fish.isBomb, &fish.isShocked}) EXPECT_EQ(a->size(), 14u);
    EXPECT_GT(fish.population, 0);
    EXPECT_EQ(fish.IsTutorialEnabled, 1) << "a new player is walked through the tutorial";
    for (int kind = 0; kind < 14; ++kind) EXPECT_GT(fish.healthPoint[kind], 0) << kind;
    // The bonus kinds pay through their rounds, not in gold.
    EXPECT_EQ(fish.goldEachFish[9], 0);
    EXPECT_EQ(fish.goldEachFish[12], 0);
    EXPECT_EQ(fish.goldEachFish[13], 0);
    // GetBoolArray turns the flags as written in the text into bools. Its rule is traced in the
    // test of missing members: "0" is false, while 1, "" and "yes" are true.
    EXPECT_EQ(FirebaseRemoteConfigManager::GetBoolArray(fish.isBomb)[13], false);

    // ASSERT, not EXPECT: the loop below indexes entries 0 to 20 and must not run on a shorter
    // list.
    ASSERT_EQ(config.configLevel.levels.size(), 21u);
    for (size_t i = 0; i < 21; ++i) {
        const Levels& l = config.configLevel.levels[i];
        SCOPED_TRACE(l.level);
        // Level numbers start at 1 and follow the order of the text: entry 0 is level 1 and entry
        // 20 is level 21.
        EXPECT_EQ(l.level, static_cast<int>(i) + 1);
        // These three stop the test on a wrong length, because the loop below reads entries 0 to
        // 13 of each list.
        ASSERT_EQ(l.weight.size(), 14u);
        ASSERT_EQ(l.maxCount.size(), 14u);
        ASSERT_EQ(l.minCount.size(), 14u);
        for (int k = 0; k < 14; ++k) {
            EXPECT_GE(l.weight[k], 0);
            // The two limits may be equal, but not crossed. With the minimum at 1 or more, the
            // maximum is at least 1 as well.
            EXPECT_GE(l.maxCount[k], l.minCount[k]);
            EXPECT_GE(l.minCount[k], 1);
        }
        // The Mystic Lure moves up to d·m = {2, 1, 10} × mystic_bonus[3] weight away from kinds
        // 0, 1 and 2: they must keep a positive weight at every level.
        const int m = config.configExpedition.mystic_bonus.back();
        // back() is entry 3, given the four entries that the expedition block below expects. If
        // that entry were 3, the weights of kinds 0, 1 and 2 would have to be above 6, 3 and 30.
        EXPECT_GT(l.weight[0] - 2 * m, 0);
        EXPECT_GT(l.weight[1] - 1 * m, 0);
        EXPECT_GT(l.weight[2] - 10 * m, 0);
        EXPECT_GT(std::accumulate(l.weight.begin(), l.weight.end(), 0), 1);
    }

    const ConfigWeapon& w = config.configWeapon;
    // One entry per cannon: entry 0 belongs to cannon 1 and entry 8 to cannon 9.
    for (const auto* a : {&w.goldCost, &w.baseCost, &w.upgradeCost, &w.unlockCost, &w.baseDamage, &w.baseSpeed})
        EXPECT_EQ(a->size(), 9u);
    // Stricter than the reader, whose range for this member starts at 0: the shipped share has to
    // be above it.
    EXPECT_GT(w.laser_percentage_per_unit, 0.0f);
    EXPECT_LE(w.laser_percentage_per_unit, 1.0f);

    EXPECT_EQ(config.configShop.booster_price.size(), 4u);
    EXPECT_GT(config.configShop.BaseCoinRegenLimit, 0);

    const ExpeditionConfig& e = config.configExpedition;
    EXPECT_EQ(e.isExpeditionEnabled, 1);
    // One entry per relic level, 0 to 3, so entry 3 is the last one a lookup may use.
    for (const auto* a : {&e.hunter_bonus, &e.hunter_bonus_display, &e.hunter_reward, &e.hunter_coin_requirement,
                          &e.hunter_shell_requirement, &e.hunter_level_requirement, &e.hunter_total_fish_requirement,
                          &e.mystic_bonus, &e.mystic_bonus_display, &e.mystic_reward, &e.mystic_coin_requirement,
                          &e.mystic_shell_requirement, &e.mystic_total_fish_requirement})
        EXPECT_EQ(a->size(), 4u);
    // This relic has levels 0 to 5, hence six entries. For ancient_reward the length is a rule of
    // the shipped text alone: the short-table test below loads it with two entries.
    for (const auto* a : {&e.ancient_bonus, &e.ancient_bonus_limit_second, &e.ancient_reward, &e.ancient_coin_requirement,
                          &e.ancient_shell_requirement, &e.ancient_coin_regen_requirement,
                          &e.ancient_total_fish_requirement})
        EXPECT_EQ(a->size(), 6u);
    for (int s : e.ancient_bonus_limit_second) EXPECT_GT(s, 0);  // a cycle length, divided by

    EXPECT_EQ(config.configGift.gift_enabled, 1);
    EXPECT_GT(config.configGift.gift_number, 0);
    // The reader lets an hour outside the day through, as a test below shows with 30, so the range
    // of the shipped hour has to be checked here.
    EXPECT_GE(config.configOnlineGift.gift_reset_time, 0.0f);
    EXPECT_LE(config.configOnlineGift.gift_reset_time, 24.0f);
    // The record's own value is 0, so a 1 also proves that the member was read from the text.
    EXPECT_EQ(config.configWave.gift_enabled, 1);
    EXPECT_GT(config.configMission.base_difficulty, 0);
    EXPECT_EQ(config.configNotification.notification_online_gift, 1);
    EXPECT_EQ(config.configDialog.dialog_not_enough_enabled, 1);
    EXPECT_EQ(config.configAd.interstitial_booster, 1);
}

TEST_F(ConfigTablesTest, EveryShippedTextIsAJsonObject) {
    // The remote defaults are not among the table resources, so they are put in first: 1 + 13
    // tables = 14 texts.
    std::vector<std::string> resources{std::string(FirebaseRemoteConfigManager::kRemoteDefaultsResource)};
    for (const auto& t : FirebaseRemoteConfigManager::TableResources()) resources.emplace_back(t.resource);
    EXPECT_EQ(resources.size(), 14u);
    for (const std::string& r : resources) {
        SCOPED_TRACE(r);
        // ParseObject checks the syntax and that the outermost value is an object, without filling
        // a record, so one loop can cover texts of different shapes.
        EXPECT_NO_THROW(ConfigReader::ParseObject(r, ConfigReader::LoadText(r)));
    }
}

TEST_F(ConfigTablesTest, MissingMembersKeepTheRecordValuesAndUnknownOnesAreIgnored) {
    // The text has one known and one unknown member. The unknown one must not raise an error, and
    // the gaps are filled from the record, not from the shipped table, where gift_enabled is 1.
    WaveConfig wave = ConfigReader::Parse<WaveConfig>("Data/wave_gift_config",
                                                      R"({"gift_small_amount": 50, "bonus_colour": "gold"})");
    EXPECT_EQ(wave.gift_enabled, 0);  // the wave reward is off
    EXPECT_EQ(wave.gift_small_amount, 50);
    EXPECT_EQ(wave.increase_per_3_waves, 0);

    // Read fills a record that already exists, unlike Parse, which returns a new one. The 500 set
    // here therefore has to survive a text that does not mention it, and the null member must pass
    // without an error.
    ConfigMission mission;
    mission.base_difficulty = 500;
    ConfigReader::Read("Data/mission_config_v2", nlohmann::json::parse(R"({"reset_time": 6, "reward_coins_for_each_five_levels": null})"),
                       mission);
    EXPECT_EQ(mission.base_difficulty, 500);
    EXPECT_EQ(mission.reset_time, 6.0f);  // an integer text for a float member

    // A flag list may mix strings and numbers, and 12.0 is accepted for an integer member because
    // it has no fraction; the next test refuses 4.5.
    Fishes fish = ConfigReader::Parse<Fishes>("Data/fish_config_v2", R"({"canBeBaited": ["0", 1, "", "yes"], "population": 12.0})");
    EXPECT_EQ(fish.population, 12);
    // Parse leaves an absent list empty and takes four flags without complaint. The length errors
    // tested further down come up when the manager loads its tables.
    EXPECT_TRUE(fish.goldEachFish.empty());
    EXPECT_EQ(FirebaseRemoteConfigManager::GetBoolArray(fish.canBeBaited), std::vector<bool>({false, true, true, true}));
}

// Each case must end in a ConfigError that carries the resource name and a one-line message. An
// exception of another type passes the catch and fails the test as well.
TEST_F(ConfigTablesTest, BadTextsNameTheResourceAndThePosition) {
    struct Case {
        std::string text;
        std::vector<const char*> fragments;
    };
    for (const Case& c : {
             Case{"{\n  \"gift_enabled\": 1,\n  \"gift_number\": \n}", {"line 4, column 1", "does not parse"}},
             Case{"", {"does not parse", "line 1, column 1"}},
             Case{"[1, 2]", {"not a JSON object"}},
             Case{R"({"gift_number": "four"})", {"\"gift_number\"", "whole number", "string \"four\""}},
             Case{R"({"gift_number": 4.5})", {"\"gift_number\"", "whole number"}},
             Case{R"({"gift_number": 3000000000})", {"\"gift_number\"", "32 bits"}},
             Case{R"({"DelayOkButton": "soon"})", {"\"DelayOkButton\"", "number"}},
             Case{R"({"DelayOkButton": 1e300})", {"\"DelayOkButton\"", "float range"}},
             Case{std::string(100, '['), {"nested deeper than"}},
         }) {
        SCOPED_TRACE(c.text);
        try {
            ConfigReader::Parse<GiftConfig>("Data/gift_config_v2", c.text);
            // Reached only when Parse returns normally; without it, a text that loads by mistake
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.resource(), "Data/gift_config_v2");
            EXPECT_NE(what.find("\"Data/gift_config_v2\""), std::string::npos) << what;
            // The message has to stay on one line even when the text it reports on contains line
            // breaks.
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
            for (const char* f : c.fragments) EXPECT_NE(what.find(f), std::string::npos) << f << " in: " << what;
        }
    }
    // Positions inside arrays and level entries are named too.
    try {
        // Both indexes count from 0: the "x" is entry 1 of the weights in entry 1 of the levels.
        // Entry 0 has no weights at all, which is allowed, so the error must not point there.
        ConfigReader::Parse<LevelConfig>("Data/level_config_v2",
                                         R"({"levels": [{"level": 1}, {"level": 2, "weight": [1, "x"]}]})");
        ADD_FAILURE() << "no error";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("\"levels\"[1].\"weight\"[1]"), std::string::npos) << e.what();
    }
}

TEST_F(ConfigTablesTest, NumbersOutsideTheirRangeNameTheTableMemberValueAndRange) {
    struct Case {
        // Each case parses into a different record type, so the call is wrapped in a function
        // without arguments and one loop can run them all.
        std::function<void()> parse;
        const char* resource;
        std::vector<const char*> fragments;
    };
    // The fragments give the member with its index, the allowed range and the refused value.
    // 2147483647 fits an int, so goldEachFish fails on its range, whereas 2500000000 for
    // hunter_reward does not fit and is reported as a 32-bit error instead. Where a fragment ends
    // at "from 0 to", the upper limit is left open and can change without touching the case. 1e9
    // is expected written out as 1000000000.
    const Case cases[] = {
        {[] { ConfigReader::Parse<Fishes>("Data/fish_config_v2", R"({"goldEachFish": [1, 2147483647]})"); },
         "Data/fish_config_v2", {"\"goldEachFish\"[1]", "from 0 to 100000000", "2147483647"}},
        {[] { ConfigReader::Parse<Fishes>("Data/fish_config_v2", R"({"population": 2000000000})"); },
         "Data/fish_config_v2", {"\"population\"", "from 0 to 100", "2000000000"}},
        {[] { ConfigReader::Parse<Fishes>("Data/fish_config_v2", R"({"maxCount": [4, -1]})"); },
         "Data/fish_config_v2", {"\"maxCount\"[1]", "from 0 to 30", "-1"}},
        {[] { ConfigReader::Parse<ConfigWeapon>("Data/weapon_config", R"({"goldCost": [300, -450]})"); },
         "Data/weapon_config", {"\"goldCost\"[1]", "from 0 to", "-450"}},
        {[] { ConfigReader::Parse<LevelConfig>("Data/level_config_v2", R"({"levels": [{"maxCount": [100000]}]})"); },
         "Data/level_config_v2", {"\"levels\"[0].\"maxCount\"[0]", "from 0 to 30", "100000"}},
        {[] { ConfigReader::Parse<ConfigWeapon>("Data/weapon_config", R"({"laser_percentage_per_unit": 1.5})"); },
         "Data/weapon_config", {"\"laser_percentage_per_unit\"", "from 0 to 1", "1.5"}},
        {[] { ConfigReader::Parse<Fishes>("Data/fish_config_v2", R"({"DelayOkButton": -3})"); },
         "Data/fish_config_v2", {"\"DelayOkButton\"", "from 0 to 600", "-3"}},
        {[] { ConfigReader::Parse<AdConfig>("Data/interstitial_config_v2", R"({"interstitial_shop": 2})"); },
         "Data/interstitial_config_v2", {"\"interstitial_shop\"", "from 0 to 1", "2"}},
        {[] { ConfigReader::Parse<ConfigMission>("Data/mission_config_v2", R"({"reset_time": 25})"); },
         "Data/mission_config_v2", {"\"reset_time\"", "from 0 to 24", "25"}},
        {[] { ConfigReader::Parse<ConfigMission>("Data/mission_config_v2", R"({"difficulty_per_level": 2000000000})"); },
         "Data/mission_config_v2", {"\"difficulty_per_level\"", "from 0 to 100000", "2000000000"}},
        {[] { ConfigReader::Parse<ConfigShop>("Data/shop_config", R"({"booster_price": [40, -8, 8, 10]})"); },
         "Data/shop_config", {"\"booster_price\"[1]", "from 0 to", "-8"}},
        {[] { ConfigReader::Parse<ConfigShop>("Data/shop_config", R"({"CoinRegenUpgradePerCount": 1000000})"); },
         "Data/shop_config", {"\"CoinRegenUpgradePerCount\"", "from 0 to 10000", "1000000"}},
        {[] { ConfigReader::Parse<GiftConfig>("Data/gift_config_v2", R"({"gift_number": 1000})"); },
         "Data/gift_config_v2", {"\"gift_number\"", "from 0 to 20", "1000"}},
        {[] { ConfigReader::Parse<GiftConfig>("Data/gift_config_v2", R"({"starting_gold": -200})"); },
         "Data/gift_config_v2", {"\"starting_gold\"", "from 0 to", "-200"}},
        {[] { ConfigReader::Parse<ConfigNotification>("Data/notification_config", R"({"notification_offline_start_timer": 1e9})"); },
         "Data/notification_config", {"\"notification_offline_start_timer\"", "from 0 to 8784", "1000000000"}},
        {[] { ConfigReader::Parse<WaveConfig>("Data/wave_gift_config", R"({"increase_per_3_waves": 2147483647})"); },
         "Data/wave_gift_config", {"\"increase_per_3_waves\"", "from 0 to 100000", "2147483647"}},
        {[] { ConfigReader::Parse<DialogConfig>("Data/dialog_config", R"({"dialog_not_enough_enabled": -1})"); },
         "Data/dialog_config", {"\"dialog_not_enough_enabled\"", "from 0 to 1", "-1"}},
        {[] { ConfigReader::Parse<ExpeditionConfig>("Data/expedition_config", R"({"hunter_reward": [0, 1, 2500000000, 40]})"); },
         "Data/expedition_config", {"\"hunter_reward\"", "32 bits"}},
        {[] { ConfigReader::Parse<ExpeditionConfig>("Data/expedition_config", R"({"ancient_bonus_limit_second": [10, 0]})"); },
         "Data/expedition_config", {"\"ancient_bonus_limit_second\"[1]", "from 1 to 3600", "0"}},
        {[] { ConfigReader::Parse<ExpeditionConfig>("Data/expedition_config", R"({"mystic_coin_requirement": [0, -1000]})"); },
         "Data/expedition_config", {"\"mystic_coin_requirement\"[1]", "from 0 to 100000000", "-1000"}},
    };
    for (const Case& c : cases) {
        // The first fragment is the member's name, which is enough to tell the cases apart in a
        // failure report.
        SCOPED_TRACE(c.fragments.front());
        try {
            c.parse();
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.resource(), c.resource);
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
            for (const char* f : c.fragments) EXPECT_NE(what.find(f), std::string::npos) << f << " in: " << what;
        }
    }
}

// Here the reader makes an exception: 30 is kept as read, while the mission table's reset_time of
// 25 is refused with an error.
TEST_F(ConfigTablesTest, AnOnlineGiftHourOutsideTheDayStillLoadsForTheGiftToReplace) {
    EXPECT_EQ(ConfigReader::Parse<OnlineGiftConfig>("Data/online_gift_config", R"({"gift_reset_time": 30})").gift_reset_time,
              30.0f);
}

// A copy of the shipped texts that a test may damage.
class DamagedAssetsTest : public test::GameWorldTest {
protected:
    // The base SetUp comes first because it points the application at the build's assets; run
    // last, it would undo the redirection to the copy. The folder must exist before the files are
    // copied, as copy_file does not create it.
    void SetUp() override {
        GameWorldTest::SetUp();
        fs::create_directories(m_tmp / "assets/Data");
        for (const auto& entry : fs::directory_iterator(ShippedData()))
            fs::copy_file(entry.path(), fs::path(m_tmp / "assets/Data") / entry.path().filename());
        // The data folder is passed again unchanged, so the preferences store opened by the base
        // class stays in its place and only the asset root moves.
        engine::Application::ConfigurePaths(DataFolder(), m_tmp / "assets");
    }
};

// Covers the remote defaults as well as two tables: none of the three files is optional.
TEST_F(DamagedAssetsTest, AMissingTextEndsTheLoad) {
    for (const char* name : {"expedition_config.json", "remote_config_defaults.json", "ads_config_v2.json"}) {
        SCOPED_TRACE(name);
        fs::path file = fs::path(m_tmp / "assets/Data") / name;
        fs::path aside = file.string() + ".aside";
        // The file is moved aside, not deleted, so that it can be put back before the next name is
        // tried.
        fs::rename(file, aside);
        try {
            FirebaseRemoteConfigManager config;
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& e) {
            // Resource names carry no extension: "shop_config.json" on disk would be
            // "Data/shop_config" in the error.
            std::string stem = fs::path(name).stem().string();
            EXPECT_EQ(e.resource(), "Data/" + stem);
            EXPECT_NE(std::string(e.what()).find("\"Data/" + stem + "\" is missing"), std::string::npos) << e.what();
        }
        // Placed after the catch so that it runs whichever way the load ended. Left aside, this
        // file could be the one reported in the next round.
        fs::rename(aside, file);
    }
    // With all files back in place the load succeeds, which ties the errors above to the missing
    // files and not to the copied folder.
    EXPECT_NO_THROW(FirebaseRemoteConfigManager());
}

TEST_F(DamagedAssetsTest, AMalformedTextEndsTheLoad) {
    m_tmp.Write("assets/Data/shop_config.json", "{\n  \"BaseCoinRegenLimit\": 200,\n  \"booster_price\": [40, 8 8, 10]\n}\n");
    try {
        FirebaseRemoteConfigManager config;
        ADD_FAILURE() << "no error";
    } catch (const ConfigError& e) {
        EXPECT_EQ(e.resource(), "Data/shop_config");
        EXPECT_NE(std::string(e.what()).find("line 3, column"), std::string::npos) << e.what();
    }
}

// Every array the game indexes by a level, a kind or a cannon is checked as the tables are read:
// one entry short is an error naming the table and the member; an absent member keeps its
// record's value, and a longer one is fine.
TEST_F(DamagedAssetsTest, AShortIndexedTableEndsTheLoadNamingTableAndMember) {
    struct Case {
        const char* file;
        std::string member;  ///< a member of the text, or "levels/N/member"
        int size;            ///< entries left (-1: the member removed)
        const char* expected;  ///< fragment of the error, or null when the load succeeds
    };
    // A list that is present but empty counts as short, as the case with 0 entries shows, whereas
    // removing the member is accepted. Indexes in a path count from 0, so levels/20 is the last of
    // the 21 levels.
    for (const Case& c : {
             Case{"expedition_config", "hunter_bonus", 3, "member \"hunter_bonus\" has 3 entries, needs 4"},
             Case{"expedition_config", "hunter_level_requirement", 3, "\"hunter_level_requirement\" has 3"},
             Case{"expedition_config", "ancient_bonus_limit_second", 5, "needs 6 (relic levels 0 to 5)"},
             Case{"expedition_config", "ancient_coin_regen_requirement", 0, "has 0 entries, needs 6"},
             Case{"expedition_config", "mystic_bonus", 3, "\"mystic_bonus\" has 3 entries, needs 4"},
             Case{"expedition_config", "mystic_total_fish_requirement", 1, "needs 4 (relic levels 0 to 3)"},
             Case{"expedition_config", "ancient_reward", 2, nullptr},  // not read by the game
             Case{"expedition_config", "hunter_bonus", -1, nullptr},   // absent: the built-in table
             Case{"shop_config", "booster_price", 3, "\"booster_price\" has 3 entries, needs 4"},
             Case{"weapon_config", "goldCost", 8, "\"goldCost\" has 8 entries, needs 9 (cannons 1 to 9)"},
             Case{"weapon_config", "baseSpeed", 8, "\"baseSpeed\" has 8"},
             Case{"fish_config_v2", "healthPoint", 13, "\"healthPoint\" has 13 entries, needs 14"},
             Case{"fish_config_v2", "isShocked", 13, "\"isShocked\" has 13"},
             Case{"level_config_v2", "levels/4/weight", 13, "\"levels\"[4].\"weight\" has 13 entries, needs 14"},
             Case{"level_config_v2", "levels/20/minCount", 10, "\"levels\"[20].\"minCount\" has 10"},
         }) {
        SCOPED_TRACE(std::string(c.file) + " " + c.member + " " + std::to_string(c.size));
        std::ifstream in(fs::path(m_tmp / "assets/Data") / (std::string(c.file) + ".json"));
        // The untouched text is kept for the restore at the end of the round. The braces matter:
        // with parentheses this would declare a function.
        const std::string shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        nlohmann::json text = nlohmann::json::parse(shipped);
        // The leading slash makes the member a JSON pointer: "levels/4/weight" becomes
        // "/levels/4/weight", the weights in entry 4 of the levels.
        nlohmann::json::json_pointer at("/" + c.member);
        ASSERT_TRUE(text.contains(at));
        if (c.size < 0) {
            // A value cannot erase itself, so the parent does it by key. For "/hunter_bonus" the
            // parent is the whole document and the key is "hunter_bonus".
            text.at(at.parent_pointer()).erase(at.back());
        } else {
            // Makes sure that something is cut and that begin() + size lies inside the list. For
            // healthPoint, 14 entries cut to 13 lose just the last one.
            ASSERT_GT(text.at(at).size(), static_cast<size_t>(c.size));
            text.at(at).erase(text.at(at).begin() + c.size, text.at(at).end());
        }
        m_tmp.Write("assets/Data/" + std::string(c.file) + ".json", text.dump(2));
        try {
            FirebaseRemoteConfigManager config;
            // A load that succeeds is right only for the cases without an expected fragment.
            EXPECT_EQ(c.expected, nullptr) << "loaded";
        } catch (const ConfigError& e) {
            const std::string what = e.what();
            // Stops here for a case that should have loaded, because find below needs a pointer
            // that is not null.
            ASSERT_NE(c.expected, nullptr) << what;
            EXPECT_EQ(e.resource(), "Data/" + std::string(c.file));
            EXPECT_NE(what.find("\"Data/" + std::string(c.file) + "\" has a short table"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        // Without the restore, a table shortened in this round would still be short in the next
        // one, and its error could hide the one under test.
        m_tmp.Write("assets/Data/" + std::string(c.file) + ".json", shipped);
    }
}

TEST_F(DamagedAssetsTest, RemoteDefaultsHoldEveryTableTextOverMembersOfTheSameName) {
    // The replacement text clashes with one table key on purpose and adds one member of each other
    // kind: string, bool, integer, fraction and object.
    m_tmp.Write("assets/Data/remote_config_defaults.json",
                R"({"fish_config_v2": "stale", "campaign_iap": "spring", "flag": true, "lives": 5,
                    "ratio": 0.5, "nested": {"a": [1, 2]}})");
    FirebaseRemoteConfigManager config;
    const Ambrix::ParameterMap& defaults = config.RemoteDefaults();
    // 13 table texts plus the five other members. The clashing fish_config_v2 shares the table's
    // key and so is not counted twice.
    EXPECT_EQ(defaults.size(), 13u + 5u);
    for (const auto& table : FirebaseRemoteConfigManager::TableResources()) {
        SCOPED_TRACE(table.resource);
        const Ambrix::AnyValue* value = defaults.Find(table.remoteKey);
        ASSERT_NE(value, nullptr);
        ASSERT_TRUE(value->Is<std::string>());
        // The default is the table's text exactly as loaded, not a version written out again from
        // parsed JSON; for fish_config_v2 this also shows that "stale" has lost.
        EXPECT_EQ(value->Get<std::string>(), ConfigReader::LoadText(table.resource));
    }
    EXPECT_EQ(defaults.Find("campaign_iap")->Get<std::string>(), "spring");
    EXPECT_TRUE(defaults.Find("flag")->Get<bool>());
    // Integers are held as std::int64_t, so that is the type to ask for, not int.
    EXPECT_EQ(defaults.Find("lives")->Get<std::int64_t>(), 5);
    EXPECT_EQ(defaults.Find("ratio")->Get<double>(), 0.5);
    // An object has no value type of its own here: it is held as compact JSON text, so the spaces
    // of the source are gone.
    EXPECT_EQ(defaults.Find("nested")->Get<std::string>(), R"({"a":[1,2]})");
}

// This state outlives a single test and the fixture's TearDown does not touch it, so the test
// below resets it both before it starts and after it ends.
void ResetFirebaseStandins() {
    engine::standin::firebase::FirebaseRemoteConfig::ResetDefaultInstanceForTests();
    engine::standin::firebase::FirebaseApp::ResetForTests();
    Ambrix::Internal::FirebaseInitializer::ResetForTests();
}

TEST_F(ConfigTablesTest, InitStartsTheSdkManagerAndLeavesTheTablesAlone) {
    ResetFirebaseStandins();
    {
        // The inner block destroys the tasks, the manager, the scheduler and the engine before the
        // closing reset runs.
        engine::Engine engine;
        engine::ScopedTaskScheduler scheduler;
        // Ties the scheduler to the frame loop: each Step moves its clock to the engine's time and
        // runs the work that is due. Without the hook, waiting tasks would get no turn from Step.
        engine.AddPhaseHook(engine::FramePhase::Tasks, [&scheduler] {
            scheduler.SetTime(engine::Time::unscaledTimeAsDouble());
            scheduler.RunPending();
        });
        // The project holds values of its own, so the manager's answers tell whether it started.
        const nlohmann::json remoteFish = {{"population", 3}};
        {
            // The project's file is written before the manager is created. The stream is a
            // temporary, so it is flushed and closed at the end of the statement. The value is
            // JSON inside a JSON string, hence the two dumps.
            fs::create_directories(fs::path(engine::standin::firebase::FirebaseRemoteConfig::FilePath()).parent_path());
            std::ofstream(engine::standin::firebase::FirebaseRemoteConfig::FilePath())
                << nlohmann::json{{"fish_config_v2", remoteFish.dump()}}.dump();
        }
        FirebaseRemoteConfigManager config;
        const int population = config.configFish.population;
        // The shipped population must differ from the project's 3; otherwise the last check of
        // this block could not tell a kept table from an overwritten one.
        ASSERT_NE(population, 3);
        EXPECT_EQ(config.RemoteConfigManager().GetString("fish_config_v2"),
                  ConfigReader::LoadText("Data/fish_config_v2"))
            << "before Init: the defaults";
        engine::Task<void> init = config.Init();
        // Up to 120 steps of 1/60 s give the task two seconds of engine time. The limit turns a
        // task that does not finish into a failure at the next line instead of an endless loop.
        for (int i = 0; i < 120 && !init.IsCompleted(); ++i) engine.Step(1.0 / 60);
        ASSERT_TRUE(init.IsCompletedSuccessfully());
        // Started, the manager answers from the project: a forced fetch activates its values
        // (before the start it would go to the local defaults and change nothing).
        engine::Task<bool> fetched = config.RemoteConfigManager().ForceFetch();
        for (int i = 0; i < 120 && !fetched.IsCompleted(); ++i) engine.Step(1.0 / 60);
        ASSERT_TRUE(fetched.IsCompletedSuccessfully());
        EXPECT_TRUE(fetched.Result());
        // The answer is now the project's text, {"population":3}, where the same call gave the
        // shipped text before Init.
        EXPECT_EQ(config.RemoteConfigManager().GetString("fish_config_v2"), remoteFish.dump());
        EXPECT_EQ(config.RemoteConfigManager().GetString("shop_config"), ConfigReader::LoadText("Data/shop_config"))
            << "a key the project does not hold keeps its default";
        EXPECT_EQ(config.configFish.population, population) << "the tables stay as shipped";
    }
    ResetFirebaseStandins();
}

}  // namespace
}  // namespace reef
