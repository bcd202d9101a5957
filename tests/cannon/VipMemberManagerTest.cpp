// The VIP helper reads the registered player record at each call, and hands the VIP item
// booster to the registered item manager.

#include "cannon/VipMemberManager.h"

#include "data/DataTestSupport.h"
#include "data/GameData.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace reef {
namespace {

class VipMemberManagerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        VipMemberManager::Links() = {};
        ServiceManager::AddService<GameData>(&m_record);
    }
    void TearDown() override {
        VipMemberManager::Links() = {};
        GameWorldTest::TearDown();
    }

    GameData m_record;
    VipMemberManager m_vip;
};

TEST_F(VipMemberManagerTest, TheEffectsFollowTheRecordsVipFlagAtEachCall) {
    struct Case {
        bool vip;
        int fishMultiplier;
        bool decreaseGunCost;
    };
    for (const Case& c : {Case{false, 1, false}, Case{true, 2, true}, Case{false, 1, false}}) {
        SCOPED_TRACE(c.vip);
        m_record.SetVip(c.vip);
        EXPECT_EQ(m_vip.FishMultiplier(), c.fishMultiplier);
        EXPECT_EQ(m_vip.DecreaseGunCost(), c.decreaseGunCost);
    }
}

TEST_F(VipMemberManagerTest, TheBoosterAddsTwoOfEachItemThroughTheRegisteredItemManager) {
    // The item manager is only ever seen through the hook, so any address stands for it.
    int stand = 0;
    ItemManager* items = reinterpret_cast<ItemManager*>(&stand);
    std::vector<std::pair<int, int>> added;
    VipMemberManager::Links().updateCount = [&](ItemManager& target, int index, int amount) {
        EXPECT_EQ(&target, items);
        added.emplace_back(index, amount);
    };
    EXPECT_THROW(m_vip.BoosterVip(), ServiceNotAvailableError) << "no item manager in the scene";
    EXPECT_TRUE(added.empty());

    ServiceManager::AddService<ItemManager>(items);
    m_vip.BoosterVip();
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(VipMemberManagerTest, WithoutAPlayerRecordTheLookUpFails) {
    ServiceManager::SetServices({});
    EXPECT_THROW(m_vip.FishMultiplier(), ServiceNotAvailableError);
}

}  // namespace
}  // namespace reef
