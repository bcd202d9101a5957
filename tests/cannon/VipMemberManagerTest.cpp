// The VIP helper reads the registered player record at each call (its item booster is tested
// with the item manager).

#include "cannon/VipMemberManager.h"

#include "data/DataTestSupport.h"
#include "data/GameData.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>


namespace reef {
namespace {

class VipMemberManagerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ServiceManager::AddService<GameData>(&m_record);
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

TEST_F(VipMemberManagerTest, WithoutAPlayerRecordTheLookUpFails) {
    ServiceManager::SetServices({});
    EXPECT_THROW(m_vip.FishMultiplier(), ServiceNotAvailableError);
}

}  // namespace
}  // namespace reef
