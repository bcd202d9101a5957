#pragma once
// The three small effects of the player's VIP flag: double fish in the pool, one gold off the
// dearer shots, and the item booster of the VIP reward screen. It keeps no state of its own: each
// call reads the flag of the registered player record (GameData). A whole-run service, entered in
// the ServiceManager by the start-up sequence. Main thread only.

namespace reef {

class VipMemberManager {
public:
    /// Items of each kind (bomb, bait, shock gun) that BoosterVip adds.
    static constexpr int kBoosterAmount = 2;

    /// 2 for a VIP player, else 1 (the fish pool's population factor).
    int FishMultiplier() const;
    /// True for a VIP player: shots costing 7 or more then cost one gold less.
    bool DecreaseGunCost() const;
    /// Adds kBoosterAmount bombs, baits and shock guns with the registered ItemManager's
    /// UpdateCount (indexes 0, 1, 2), which stores and shows them. Throws ServiceNotAvailableError when none is registered.
    void BoosterVip();

private:
    static bool IsVip();
};

}  // namespace reef
