// The record's rules that read scene components, reached through the registry and the hooks.
// The components are not written yet, so the tests register stand-in addresses under their types;
// the hooks only compare the address they are handed.

#include "data/GameData.h"

#include "data/DataTestSupport.h"
#include "engine/app/Log.h"

#include "progression/TaskManager.h"

#include <gtest/gtest.h>

namespace reef {
namespace {

using engine::PlayerPrefs;
using GameDataLinksTest = test::GameWorldTest;

template <class T>
T* StandIn(int& storage) {
    return reinterpret_cast<T*>(&storage);
}

TEST_F(GameDataLinksTest, SetGameLevelTellsARegisteredFishPool) {
    int poolStorage = 0;
    FishPool* pool = StandIn<FishPool>(poolStorage);
    std::vector<int> told;
    GameData::Links().setNewLevel = [&](FishPool& p, int level) {
        EXPECT_EQ(&p, pool);
        told.push_back(level);
    };
    GameData d;
    d.SetGameLevel(5);  // no pool registered: nobody is told
    EXPECT_TRUE(told.empty());
    ServiceManager::AddService<FishPool>(pool);
    d.SetGameLevel(7);
    d.SetGameLevel(0);
    EXPECT_EQ(told, std::vector<int>({7, 1}));
    ServiceManager::RemoveService<FishPool>(pool);
    d.SetGameLevel(9);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(GameDataLinksTest, SaveGathersTheGameSceneValuesOnlyWhileItRuns) {
    int mainStorage = 0, adsStorage = 0;
    MainManager* main = StandIn<MainManager>(mainStorage);
    AdmobManager* ads = StandIn<AdmobManager>(adsStorage);
    GameData::Links().powerBar = [&](MainManager& m) {
        EXPECT_EQ(&m, main);
        return 0.75f;
    };
    GameData::Links().interstitialCount = [](MainManager&) { return 6; };
    GameData::Links().watchAdCount = [&](AdmobManager& a) {
        EXPECT_EQ(&a, ads);
        return 4;
    };
    ServiceManager::AddService<AdmobManager>(ads);

    GameData d;
    d.power_bar = 0.1f;
    d.SaveData();  // the menu: no MainManager, the record's own values are saved
    EXPECT_EQ(PlayerPrefs::GetFloat("PowerBar"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("WatchAdTimes"), 0);

    ServiceManager::AddService<MainManager>(main);
    d.SaveData();
    EXPECT_EQ(d.power_bar, 0.75f);
    EXPECT_EQ(d.num_show_interstitial, 6);
    EXPECT_EQ(d.watch_ad_n_times, 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("PowerBar"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("NumShowInterstitial"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("WatchAdTimes"), 4);
}

TEST_F(GameDataLinksTest, SetTaskNeedsTheTaskManager) {
    TaskManager taskList;
    taskList.taskCompleted_count = 8;
    TaskManager* tasks = &taskList;
    GameData d;
    EXPECT_THROW(d.SetTask(), ServiceNotAvailableError);
    ServiceManager::AddService<TaskManager>(tasks);
    d.SetTask();
    EXPECT_EQ(d.task_completed, 8);
    d.SetTaskValue(3);
    EXPECT_EQ(d.task_completed, 3);
}

}  // namespace
}  // namespace reef
