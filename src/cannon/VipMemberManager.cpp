/*
 * Reads the VIP flag afresh for the fish and price effects, and passes the booster items to the
 * item manager.
 */
#include "cannon/VipMemberManager.h"

#include "cannon/ItemManager.h"
#include "data/GameData.h"
#include "shell/ServiceManager.h"

namespace reef {

bool VipMemberManager::IsVip() {
    const GameData* record = ServiceManager::GetService<GameData>();
    return record && record->isHaveVip;
}

int VipMemberManager::FishMultiplier() const { return IsVip() ? 2 : 1; }

bool VipMemberManager::DecreaseGunCost() const { return IsVip(); }

void VipMemberManager::BoosterVip() {
    ItemManager* items = ServiceManager::GetService<ItemManager>();
    if (!items) return;
    // The flag is not tested here. The int amount selects the overload that adds items without
    // reporting a purchase.
    for (int index : {0, 1, 2}) items->UpdateCount(index, kBoosterAmount);
}

}  // namespace reef
