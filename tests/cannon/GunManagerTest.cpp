// The nine cannon records: defaults, damage and speed from the weapon table, the stored keys
// and their reload, the legacy lists, and damaged stored values.

#include "CannonTestSupport.h"

#include "engine/storage/PlayerPrefs.h"

namespace reef::cannontest {
namespace {

using engine::PlayerPrefs;

class GunManagerTest : public CannonFixture {
protected:
    // Init is called by hand, so the records are ready without a frame having run. Whatever a test
    // wants loaded must therefore be in data and PlayerPrefs before this call.
    GunManager& MakeManager() {
        engine::GameObject* go = engine::GameObject::Create("GunManager");
        GunManager& guns = go->AddComponent<GunManager>();
        guns.Init();
        return guns;
    }
};

// Cannons are indexed from 0 here, so the two locked ones at index 7 and 8 are what the player
// sees as cannons eight and nine.
TEST_F(GunManagerTest, FreshPlayerHasSevenOpenCannonsAtLevelOne) {
    data.game_played_count = 0;
    GunManager& guns = MakeManager();
    ASSERT_EQ(guns.m_gunStats.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guns.Gun(i).gunLevel, i);
        EXPECT_EQ(guns.Gun(i).Power, 1);
        EXPECT_EQ(guns.Gun(i).Speed, 1);
        EXPECT_EQ(guns.Gun(i).isLocked, i >= 7);
    }
    // The result is the one-based number of the highest usable cannon: with indices 0 to 6 open it
    // is 7, which is also the index of the first locked one.
    EXPECT_EQ(guns.GetUnLockGun(), 7);
    EXPECT_EQ(guns.totalUpgrade, 0);
    EXPECT_TRUE(m_log.Contains("totalUpgrade 0"));
}

TEST_F(GunManagerTest, DamageAndSpeedFollowTheWeaponTable) {
    data.game_played_count = 0;
    GunManager& guns = MakeManager();
    // Each level adds a twentieth of the base value, so the factor is 1 + 0.05 × level. Power 2 on
    // base 6 gives 6 × 1.10 = 6.6, and speed 3 on base 10 gives 10 × 1.15 = 11.5.
    struct Case {
        int index, power, speed;
        float damage, bulletSpeed;
    };
    // Shipped table: baseDamage 6 ... 50, baseSpeed 10 ... 8.
    const Case cases[] = {
        {0, 1, 1, 6.3f, 10.5f},   // 1.05 × base at level 1
        {0, 2, 3, 6.6f, 11.5f},
        {0, 20, 20, 12.0f, 20.0f},  // level 20 doubles the base
        {8, 1, 20, 52.5f, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        guns.Gun(c.index).Power = c.power;
        guns.Gun(c.index).Speed = c.speed;
        // The tolerance absorbs float rounding, since factors such as 1.05 have no exact binary
        // form.
        EXPECT_NEAR(guns.GetTrueDamage(c.index), c.damage, 1e-4);
        EXPECT_NEAR(guns.GetTrueSpeed(c.index), c.bulletSpeed, 1e-4);
    }
}

TEST_F(GunManagerTest, UnlockedCannonsRaiseTheHighestUsable) {
    data.game_played_count = 0;
    GunManager& guns = MakeManager();
    // The cannons are opened in order, index 7 before index 8, and the result follows the flags at
    // each call without a save or a new Init.
    guns.Gun(7).isLocked = false;
    EXPECT_EQ(guns.GetUnLockGun(), 8);
    guns.Gun(8).isLocked = false;
    EXPECT_EQ(guns.GetUnLockGun(), 9);
}

TEST_F(GunManagerTest, SavedRecordsUseTheirKeysAndReloadForAReturningPlayer) {
    data.game_played_count = 0;
    {
        GunManager& guns = MakeManager();
        guns.Gun(3).Power = 5;
        guns.Gun(3).Speed = 2;
        guns.Gun(7).isLocked = false;
        guns.SaveGun();
        // The frame after Destroy lets the first manager go, so the records checked later can only
        // come from the store and not from a manager still alive.
        engine::GameObject::Destroy(&guns.gameObject());
        m_engine.Step(kFrame);
    }
    // The keys other code and support tools read.
    EXPECT_EQ(PlayerPrefs::GetInt("gunTotalLength"), 9);
    // A key is "gun", the zero-based index and the field name, so index 3 is written as gun3power.
    EXPECT_EQ(PlayerPrefs::GetInt("gun3level"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("gun3power"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("gun3speed"), 2);
    // Lock flags are stored as the words "True" and "False", not as numbers. A change of spelling
    // would make existing saves unreadable.
    EXPECT_EQ(PlayerPrefs::GetString("gun7islock"), "False");
    EXPECT_EQ(PlayerPrefs::GetString("gun8islock"), "True");

    // The save was committed: a restart of the store still has it.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(PrefsFile()));
    // A play count above zero makes this a returning player, the case in which Init takes the
    // stored records.
    data.game_played_count = 4;
    GunManager& again = MakeManager();
    EXPECT_EQ(again.Gun(3).Power, 5);
    EXPECT_EQ(again.Gun(3).Speed, 2);
    EXPECT_FALSE(again.Gun(7).isLocked);
    EXPECT_TRUE(again.Gun(8).isLocked);
    EXPECT_EQ(again.GetUnLockGun(), 8);
    // The total is worked out from the loaded levels, counting those above level one: power 5
    // gives 4 and speed 2 gives 1. The levels were set directly here, so no purchase counted them.
    EXPECT_EQ(again.totalUpgrade, 4 + 1);
}

// A play count does not prove that records were stored, so loading has to cope with missing keys
// and still produce all nine cannons.
TEST_F(GunManagerTest, ReturningPlayerWithoutStoredRecordsGetsTheDefaults) {
    data.game_played_count = 2;
    GunManager& guns = MakeManager();
    ASSERT_EQ(guns.m_gunStats.size(), 9u);
    EXPECT_EQ(guns.GetUnLockGun(), 7);
}

TEST_F(GunManagerTest, LegacyListsBecomeTheRecords) {
    // The controller has counted the converting run as played before the cannons load.
    data.game_played_count = 1;
    // This flag makes Init build the records from the three lists below, which run parallel: entry
    // i of each belongs to cannon i. The unlock list holds true for open, the opposite sense of
    // isLocked.
    data.isChangingData = true;
    data.WeaponPowerList = {3, 1, 1, 1, 1, 1, 1, 2, 1};
    data.WeaponSpeedList = {4, 1, 1, 1, 1, 1, 1, 1, 1};
    data.WeaponUnlockList = {true, true, true, true, true, true, true, true, false};
    GunManager& guns = MakeManager();
    EXPECT_EQ(guns.Gun(0).Power, 3);
    EXPECT_EQ(guns.Gun(0).Speed, 4);
    EXPECT_EQ(guns.Gun(7).Power, 2);
    EXPECT_FALSE(guns.Gun(7).isLocked);
    EXPECT_TRUE(guns.Gun(8).isLocked);
    // Levels above one are summed over the lists: power 3 gives 2, speed 4 gives 3, and power 2 of
    // cannon index 7 gives 1.
    EXPECT_EQ(guns.totalUpgrade, 2 + 3 + 1);
    EXPECT_TRUE(m_log.Contains("gun 8 isLock True"));
}

TEST_F(GunManagerTest, DamagedStoredValuesAreLoggedAndReplaced) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<void(GunManager&)> check;
    };
    const Case cases[] = {
        {"an absurd record count",
         [] { PlayerPrefs::SetInt("gunTotalLength", 100000); },
         [](GunManager& g) {
             // The stored count does not set the size of the list, which stays at nine, and cannon
             // index 8 keeps its default lock.
             EXPECT_EQ(g.m_gunStats.size(), 9u);
             EXPECT_TRUE(g.Gun(8).isLocked);
         }},
        {"a lock text that is not a flag",
         [] {
             PlayerPrefs::SetInt("gunTotalLength", 9);
             // All nine are stored as open first, so a locked cannon at index 8 can only come from
             // the fallback, and an open one at index 7 shows that the readable values are kept.
             for (int i = 0; i < 9; ++i) PlayerPrefs::SetString(GunManager::Key(i, "islock"), "False");
             PlayerPrefs::SetString("gun8islock", "yes");
         },
         [](GunManager& g) {
             EXPECT_FALSE(g.Gun(7).isLocked);
             EXPECT_TRUE(g.Gun(8).isLocked);  // the default of cannon 9
         }},
        {"too few records",
         [] {
             // With a count of 2, index 1 is still read from the store, while index 5 lies past
             // the count and gets a default record with its own gunLevel.
             PlayerPrefs::SetInt("gunTotalLength", 2);
             PlayerPrefs::SetInt("gun1power", 6);
         },
         [](GunManager& g) {
             ASSERT_EQ(g.m_gunStats.size(), 9u);
             EXPECT_EQ(g.Gun(1).Power, 6);
             EXPECT_EQ(g.Gun(5).Power, 1);
             EXPECT_EQ(g.Gun(5).gunLevel, 5);
         }},
        {"a level past 20",
         [] {
             PlayerPrefs::SetInt("gunTotalLength", 1);
             PlayerPrefs::SetInt("gun0power", 99);
         },
         [](GunManager& g) { EXPECT_EQ(g.Gun(0).Power, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Store and log are emptied before each case, so keys of the case before cannot leak in
        // and the warning counted below belongs to this case.
        PlayerPrefs::DeleteAll();
        m_log.Clear();
        c.store();
        data.game_played_count = 1;
        GunManager& guns = MakeManager();
        c.check(guns);
        EXPECT_GE(m_log.Count(engine::LogLevel::Warning), 1);
        engine::GameObject::Destroy(&guns.gameObject());
        m_engine.Step(kFrame);
    }
}

TEST_F(GunManagerTest, PauseSavesAndLogs) {
    data.game_played_count = 0;
    GunManager& guns = MakeManager();
    guns.Gun(2).Speed = 7;
    // The test does not call SaveGun itself, so the stored speed shows that the pause message
    // alone writes the records.
    m_engine.BroadcastApplicationPause(true);
    EXPECT_TRUE(m_log.Contains("SaveGun"));
    EXPECT_EQ(PlayerPrefs::GetInt("gun2speed"), 7);
}

}  // namespace
}  // namespace reef::cannontest
