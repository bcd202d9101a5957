#pragma once
// One draggable item button: the bomb, the bait or the shock gun. The button object rests on its
// slot (the ItemManager's BombObject, BaitObject or ShockGunObject) invisible (group alpha 0);
// the slot shows the item and its count. A drag picks the item up: the button follows the
// pointer, and once it is more than kShowDistance world units from home it shows (alpha 1), a
// ghost of the item with the circle its effect will cover.
//
//   ready at home -> dragging -> effect running (not ready) -> ready at home
//
// Drag end:
//   - within kShowDistance of home (alpha not 1): nothing is used and the button stays where it
//     was released;
//   - over the interface (a raycast target under the pointer) or outside the field: nothing is
//     used and the button goes back home;
//   - else one item is taken (ItemManager::UpdateCount(item, -1)) and its effect runs where the
//     button was dropped; the use is reported and counted for the tasks (13 bomb, 14 bait,
//     15 shock gun) and the play report.
// Effects (scaled time, so a paused game holds them):
//   - bomb: the picture hides, the explosion shows, the "ItemBomb" trigger is on for kBombSeconds;
//   - bait: the bait picture drops into the water with the "ItemBait" trigger on a child of it
//     (lured fish head for the bait picture) for kBaitSeconds; then every fish is released
//     (FishPool::EndBaitItem);
//   - shock gun: a punch of the button, then the circle's animator state "Stun" switches the
//     "ItemStun" trigger on (the scene's wiring) for kShockSeconds.
// A drag with none of the item left opens the not-enough dialog and the button does not move.
// Tutorial copies of the buttons (isTutorial) skip the stock and tell the tutorial instead.
//
// An `item` outside the enumeration is a scene error: Start and the drag end throw
// std::out_of_range. Main-thread only.

#include "cannon/Item.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class Canvas;
class CanvasGroup;
class Collider2D;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace reef {

class FishPool;
class GameData;
class ItemManager;
class TutorialManager;

class ItemController : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    /// How the tutorial copies of the buttons reach the tutorial. Each hook is called only while
    /// a TutorialManager is registered; an empty hook is skipped. The tutorial's source fills them.
    struct ComponentLinks {
        /// TutorialManager::SetAnimation(index, status): index 1 bomb hint, 0 bait hint.
        std::function<void(TutorialManager&, int, bool)> setAnimation;
        /// TutorialManager::OnPlayBaitSuccess() / OnPlayBombSuccess().
        std::function<void(TutorialManager&)> onPlayBaitSuccess;
        std::function<void(TutorialManager&)> onPlayBombSuccess;
        /// TutorialManager::SetBombTutorialAmount(count) (the item manager's bomb total).
        std::function<void(TutorialManager&, int)> setBombTutorialAmount;
    };
    static ComponentLinks& Links();

    /// World units the button must be taken from home before it shows and can be used.
    static constexpr float kShowDistance = 0.65f;
    /// Effect times, seconds of game time.
    static constexpr float kBombSeconds = 0.3f;
    static constexpr float kBaitSeconds = 10.0f;
    static constexpr float kShockSeconds = 0.4f;
    /// The shock gun's wind-up: scale, and a punch of its rotation.
    static constexpr float kShockScale = 0.8f;
    static constexpr float kShockPunchDegrees = 10.0f;
    static constexpr float kShockPunchSeconds = 0.4f;
    static constexpr int kShockPunchVibrato = 10;
    /// The field an item may be dropped on: the water between the screen's edges (world units).
    static constexpr float kFieldHalfWidth = 9.0f;
    static constexpr float kFieldHalfHeight = 5.0f;
    /// Dialog kinds of the not-enough dialog: the offer, and the older plain message.
    static constexpr int kDialogNotEnoughItem = 2;
    static constexpr int kDialogOldNotEnough = 3;
    /// The tag of the tutorial's blocker over the field: a tutorial copy dropped on it counts as
    /// dropped on the water.
    static constexpr const char* kTutorialFieldTag = "TutorialField";
    /// The circle animator's trigger that starts and ends the shock.
    static constexpr const char* kStunTrigger = "Stun";

    // ---- scene fields -------------------------------------------------------------------------
    Item item = Item::Bomb;
    /// The enclosing canvas (for its scale factor) and the group that shows the dragged picture.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// The effect circle, its animator (trigger "Stun") and resting sprite.
    engine::Ref<engine::Animator> CircleAnimator;
    engine::Ref<engine::Image> CircleImage;
    const engine::Sprite* DefaultSprite = nullptr;
    /// The item's own picture.
    engine::Ref<engine::Image> ItemImage;
    /// The trigger whose tag names the effect ("ItemBomb", "ItemBait" or "ItemStun").
    engine::Ref<engine::Collider2D> ItemTrigger;
    /// The bomb's explosion.
    engine::Ref<engine::GameObject> BombParticle;
    /// The bait in the water, with its animator.
    engine::Ref<engine::GameObject> BaitEffectItem;
    engine::Ref<engine::Animator> BaitAnimator;
    /// The button's own animation (the bait's glow while it is out).
    engine::Ref<engine::Animator> ItemAnimator;
    /// A tutorial copy of the button.
    bool isTutorial = false;

    // ---- state --------------------------------------------------------------------------------
    engine::Vector3 originalPosition;
    engine::Vector3 originalScale{1, 1, 1};
    bool isReady = false;

    void Start() override;
    void OnDestroy() override;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void OnEnableAllItem(bool isEnabled) { isReady = isEnabled; }
    /// Uses one item at `world` as a drag dropped there would (the keys' way in): false when the
    /// button is busy, a tutorial copy, or none is left (the not-enough dialog opens then).
    bool DropAt(engine::Vector3 world);

    /// The group alpha (1 while shown away from home).
    float Alpha() const;
    /// True while an effect of this button runs.
    bool EffectRunning() const { return m_effectRunning; }
    /// The ItemManager's count of this button's item (0 without a manager).
    int Count() const;
    /// The slot this button rests on (ItemManager), or null.
    engine::GameObject* Slot() const;

private:
    ItemManager* Manager();
    void SetAlpha(float alpha);
    void SetPointerInput(bool on);
    void ShowCircle(bool shown);
    void ShowNotEnough();
    /// Back to the slot at the home scale, hidden.
    void GoHome();
    /// Where a release at `data` lands: true when the field is there and no interface is.
    bool DropsOnField(const engine::PointerEventData& data) const;
    void UseItem();
    void PlayBomb();
    void PlayBait();
    void PlayShock();
    void EndBomb();
    void EndBait();
    void EndShock();
    void PlaySound(const std::string& name);
    /// Analytics level text of the game scene.
    std::string LevelText() const;

    engine::Ref<ItemManager> m_manager;
    GameData* _gameData = nullptr;
    bool m_started = false;
    bool m_dragging = false;
    bool m_effectRunning = false;
};

}  // namespace reef
