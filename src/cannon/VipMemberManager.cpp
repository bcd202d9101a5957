#include "cannon/VipMemberManager.h"

#include "data/GameData.h"
#include "shell/ServiceManager.h"

#include <cassert>

namespace reef {

VipMemberManager::ComponentLinks& VipMemberManager::Links() {
    static ComponentLinks links;
    return links;
}

bool VipMemberManager::IsVip() {
    const GameData* record = ServiceManager::GetService<GameData>();
    return record && record->isHaveVip;
}

int VipMemberManager::FishMultiplier() const { return IsVip() ? 2 : 1; }

bool VipMemberManager::DecreaseGunCost() const { return IsVip(); }

void VipMemberManager::BoosterVip() {
    ItemManager* items = ServiceManager::GetService<ItemManager>();
    if (!items) return;
    const auto& updateCount = Links().updateCount;
    assert(updateCount && "ItemManager is registered but VipMemberManager::Links().updateCount is empty");
    if (!updateCount) return;
    for (int index : {0, 1, 2}) updateCount(*items, index, kBoosterAmount);
}

}  // namespace reef
