#pragma once
// The bot's hand for the item buttons (part of AutoPlayer): it drags an item from its button
// onto the water where it pays, through engine::Input and the event system exactly as a finger
// would (a press on the button, a few moves, the release over the water):
//   - the bomb into the densest group of fish a bomb can catch;
//   - the bait when few fish are near, into the middle of the field;
//   - the shock gun on a big fish.
// An item is used only while the button is ready and holds at least one; uses are spaced out.
// Main-thread only.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace reef {

class FishController;
class FishPool;
class GunController;
class ItemController;
class ItemManager;
class MainManager;

class AutoItemUser {
public:
    /// Game seconds between two item uses, and between two uses of the same item.
    static constexpr float kUseGap = 8.0f;
    static constexpr float kSameItemGap = 25.0f;
    /// A bomb is worth it on at least this many fish, or this much gold, in its circle.
    static constexpr int kBombCrowd = 5;
    static constexpr float kBombWorth = 60.0f;
    /// A bait is worth it when fewer fish than this swim in the field.
    static constexpr int kFewFish = 9;
    /// ... and at least this many, or there is nobody to lure.
    static constexpr int kSomeFish = 3;
    /// A shock is worth it on a fish worth at least this much gold (or a bonus fish).
    static constexpr int kBigFishGold = 20;
    /// Frames a drag takes from the button to the drop.
    static constexpr int kDragFrames = 10;

    explicit AutoItemUser(engine::Random& random) : m_random(random) {}

    /// True while a drag is under way; the bot's turn is then this drag's next step.
    bool Busy() const { return m_step > 0; }
    /// The next step of the drag under way.
    void Continue();
    /// Starts dragging `button` (a tutorial copy, say) to the world point `to`.
    void Drag(ItemController& button, engine::Vector3 to);
    /// Starts a drag when an item would pay now; true when one began.
    bool Consider(const MainManager& main, const FishPool& pool, const GunController& gun);

private:
    /// Where item `item`, whose effect reaches `radius` world units, should go now; false when
    /// it would not pay.
    bool Target(int item, float radius, const FishPool& pool, engine::Vector3& at,
                engine::Ref<FishController>& follow) const;
    void Move(engine::Vector2 designPx);

    engine::Random& m_random;
    engine::Ref<ItemController> m_button;
    engine::Ref<FishController> m_follow;
    engine::Vector3 m_from;
    engine::Vector3 m_to;
    int m_step = 0;
    float m_nextUse = 0;
    float m_nextOf[3] = {0, 0, 0};
};

}  // namespace reef
