#pragma once
// The three small effects of the player's VIP flag: double fish in the pool, one gold off the
// dearer shots, and the item booster of the VIP reward screen. It keeps no state of its own: each
// call reads the flag of the registered player record (GameData). A whole-run service, entered in
// the ServiceManager by the start-up sequence. Main thread only.

#include <functional>

namespace reef {

class ItemManager;

class VipMemberManager {
public:
    /// How the helper calls the item manager. The hook is called only while an ItemManager is
    /// registered, with the registered object; ItemManager's own source fills it in, e.g.
    /// `VipMemberManager::Links().updateCount = [](ItemManager& m, int index, int amount) { m.UpdateCount(index, amount); };`
    /// A registered ItemManager whose hook is empty is a programmer error (asserted).
    struct ComponentLinks {
        /// ItemManager::UpdateCount(index, amount): 0 bombs, 1 baits, 2 shock guns.
        std::function<void(ItemManager&, int, int)> updateCount;
    };
    /// The process-wide hooks.
    static ComponentLinks& Links();

    /// Items of each kind (bomb, bait, shock gun) that BoosterVip adds.
    static constexpr int kBoosterAmount = 2;

    /// 2 for a VIP player, else 1 (the fish pool's population factor).
    int FishMultiplier() const;
    /// True for a VIP player: shots costing 7 or more then cost one gold less.
    bool DecreaseGunCost() const;
    /// Adds kBoosterAmount bombs, baits and shock guns through the registered ItemManager's
    /// UpdateCount with indexes 0, 1, 2. Throws ServiceNotAvailableError when none is registered.
    void BoosterVip();

private:
    static bool IsVip();
};

}  // namespace reef
