/*
 * Runs one item button from drag to effect and back. The drag handlers share m_dragging: a drag
 * refused at the start leaves it false, and the later handlers then move and use nothing. A valid
 * drop, or DropAt without a drag, clears isReady, takes one from the stock (except in the
 * tutorial) and calls UseItem, which starts the effect and reports the use. Each effect finishes
 * later in its own End method, which sends the button home and makes it usable again. A manager
 * that is not registered has its step skipped.
 */
#include "cannon/ItemController.h"

#include "cannon/CannonLinks.h"
#include "cannon/CannonLookups.h"
#include "progression/TaskManager.h"
#include "cannon/ItemManager.h"
#include "data/DialogConfig.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "fish/FishPool.h"
#include "rewards/DialogManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/PlayReport.h"
#include "shell/SoundManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace reef {
namespace {

using engine::GameObject;
using engine::Vector3;

// The item comes from a scene field, so it can hold a number the enumeration does not name.
void Check(Item item) {
    if (!IsItem(static_cast<int>(item)))
        throw std::out_of_range("item button with item " + std::to_string(static_cast<int>(item)));
}

// An empty or dead reference is skipped, so a button without, say, a bomb particle still works.
void SetShown(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

float Distance2D(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// One set of hooks shared by all buttons, built on the first call, so it can be filled before any
// button exists.
ItemController::ComponentLinks& ItemController::Links() {
    static ComponentLinks links;
    return links;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void ItemController::Start() {
    Check(item);
    m_manager = cannon::Registered<ItemManager>();
    _gameData = cannon::Registered<GameData>();
    // Home is the slot's position when there is one, not where the scene placed the button;
    // distances and GoHome are both measured from it.
    if (GameObject* slot = Slot()) originalPosition = slot->transform().position();
    else originalPosition = transform().position();
    originalScale = transform().localScale();
    transform().SetPosition(originalPosition);
    SetAlpha(0);
    isReady = true;
    // OnEnableAllItem can set isReady before Start has run. This separate flag keeps drags and
    // DropAt off until the home position is known.
    m_started = true;
}

void ItemController::OnDestroy() {
    // Only this button's own animations: other buttons and the rest of the game keep theirs.
    engine::Tweens::Kill(transform());
    // The delayed End calls hold a plain pointer to this button, so they must not outlive it.
    CancelInvoke();
}

ItemManager* ItemController::Manager() {
    if (!m_manager.Get()) m_manager = cannon::Registered<ItemManager>();
    return m_manager.Get();
}

engine::GameObject* ItemController::Slot() const {
    // A const method cannot keep the manager it finds as Manager does, so it looks it up again
    // each time until m_manager is set.
    const ItemManager* manager = m_manager.Get() ? m_manager.Get() : cannon::Registered<ItemManager>();
    if (!manager) return nullptr;
    switch (item) {
        case Item::Bomb: return manager->BombObject.Get();
        case Item::Bait: return manager->BaitObject.Get();
        case Item::ShockGun: return manager->ShockGunObject.Get();
    }
    return nullptr;
}

int ItemController::Count() const {
    const ItemManager* manager = m_manager.Get() ? m_manager.Get() : cannon::Registered<ItemManager>();
    // Without a manager the count is 0, so a drag is answered like an empty stock.
    return manager && IsItem(static_cast<int>(item)) ? manager->GetCountItem(static_cast<int>(item)) : 0;
}

float ItemController::Alpha() const {
    const engine::CanvasGroup* group = canvasGroup.Get();
    // Without a group the button counts as shown, so OnEndDrag accepts a drag of whatever length.
    return group ? group->alpha() : 1.0f;
}

void ItemController::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

void ItemController::SetPointerInput(bool on) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(on);
}

void ItemController::ShowCircle(bool shown) { SetShown(CircleImage, shown); }

// Undoes the shock gun's scale and rotation as well as the move. It leaves readiness and pointer
// input alone; callers restore those themselves.
void ItemController::GoHome() {
    transform().SetPosition(originalPosition);
    transform().SetLocalScale(originalScale);
    transform().SetLocalRotation(0);
    SetAlpha(0);
}

// ---- pointer -----------------------------------------------------------------------------------

void ItemController::OnPointerDown(engine::PointerEventData&) { engine::Log::Debug("OnPointerDown"); }

void ItemController::OnBeginDrag(engine::PointerEventData&) {
    // A tutorial copy skips the readiness and stock checks. The hint index is 0 for the bait and 1
    // for the other items.
    if (isTutorial) {
        ShowCircle(true);
        cannon::CallLinked<TutorialManager>(Links().setAnimation, item != Item::Bait ? 1 : 0, false);
        m_dragging = true;
        // As for a real item: the drop must see what lies beneath the button, not the button.
        SetPointerInput(false);
        return;
    }
    if (!isReady || !m_started) return;
    // Returns with m_dragging still false, so the rest of this gesture neither moves the button
    // nor uses anything.
    if (Count() <= 0) {
        ShowNotEnough();
        ShowCircle(true);
        return;
    }
    m_dragging = true;
    ShowCircle(true);
    // The button stays under the pointer all the way: it lets the pointer through, so that
    // the drop can see what lies beneath (the water, or the interface).
    SetPointerInput(false);
}

void ItemController::OnDrag(engine::PointerEventData& data) {
    if (!m_dragging) return;
    // Stops following the pointer if the button is disabled or the stock runs out in mid-drag.
    if (!isTutorial && (!isReady || Count() <= 0)) return;
    // The pointer's movement in world units (design pixels through the canvas's camera view,
    // which already takes out the canvas scale).
    Vector3 p = transform().position();
    p.x += data.worldDelta.x;
    p.y += data.worldDelta.y;
    transform().SetPosition(p);
    // Measured from home, not from where the drag began. An offset of (0.4, 0.5) is 0.64 away and
    // stays hidden; (0.5, 0.5) is 0.71 away and shows.
    SetAlpha(Distance2D(p, originalPosition) > kShowDistance ? 1.0f : 0.0f);
}

// Tests the button's centre and the pointer separately, since the button may be held off-centre: a
// centre at x = 8.8 with the pointer at 9.2 is refused. Both edges themselves still count as
// field.
bool ItemController::DropsOnField(const engine::PointerEventData& data) const {
    const Vector3 at = transform().position();
    if (std::fabs(at.x) > kFieldHalfWidth || std::fabs(at.y) > kFieldHalfHeight) return false;
    if (std::fabs(data.worldPosition.x) > kFieldHalfWidth || std::fabs(data.worldPosition.y) > kFieldHalfHeight)
        return false;
    const engine::EventSystem* events = engine::EventSystem::Current();
    // With no event system there is no hit, so a point within the bounds counts as water.
    const engine::GameObject* hit = events ? events->Raycast(data.position) : nullptr;
    // The tutorial's dimmed field keeps taps off the water, yet its items are dropped onto it.
    return !hit || (isTutorial && hit->CompareTag(kTutorialFieldTag));
}

void ItemController::OnEndDrag(engine::PointerEventData& data) {
    Check(item);
    if (!m_dragging) return;
    m_dragging = false;
    // OnDrag sets the alpha to exactly 1 or 0, so an exact comparison works here.
    if (Alpha() != 1.0f) {
        // Not taken far enough: nothing is used, and the button stays where it was let go.
        SetPointerInput(true);
        return;
    }
    if (!DropsOnField(data)) {
        engine::Log::Debug("Item {} dropped off the water: nothing used", ItemReportName(item));
        GoHome();
        SetPointerInput(true);
        return;
    }
    // Stays false until the effect's End method runs, which blocks a second use meanwhile.
    isReady = false;
    ShowCircle(false);
    SetPointerInput(false);
    if (!isTutorial) {
        if (ItemManager* manager = Manager()) manager->UpdateCount(static_cast<int>(item), -1);
    } else if (item == Item::Bait) {
        cannon::CallLinked<TutorialManager>(Links().onPlayBaitSuccess);
    } else {
        cannon::CallLinked<TutorialManager>(Links().onPlayBombSuccess);
    }
    UseItem();
}

// Does the work of a whole drag in one call. The distance and field tests of OnEndDrag are not
// made here, so the position is used as given; m_effectRunning is checked as well because
// OnEnableAllItem can set isReady during an effect.
bool ItemController::DropAt(Vector3 world) {
    Check(item);
    if (isTutorial || !isReady || !m_started || m_dragging || m_effectRunning) return false;
    if (Count() <= 0) {
        ShowNotEnough();
        return false;
    }
    // As a drag that ended at `world`: the item shows there and takes effect.
    transform().SetPosition({world.x, world.y, transform().position().z});
    SetAlpha(1.0f);
    isReady = false;
    ShowCircle(false);
    SetPointerInput(false);
    if (ItemManager* manager = Manager()) manager->UpdateCount(static_cast<int>(item), -1);
    UseItem();
    return true;
}

// The effects only start here and end through delayed calls, so the button is still at the drop
// point when its position is logged below.
void ItemController::UseItem() {
    m_effectRunning = true;
    switch (item) {
        case Item::Bomb: PlayBomb(); break;
        case Item::Bait: PlayBait(); break;
        case Item::ShockGun: PlayShock(); break;
    }
    if (std::shared_ptr<Ambrix::IFirebaseAnalytics> analytics = cannon::GameAnalytics())
        analytics->TrackEventItem("scene_game", "item_used", "sink_item", "", std::string(ItemTrackName(item)), 1,
                                  LevelText());
    if (TaskManager* tasks = cannon::Registered<TaskManager>()) tasks->UpdateCountTask(ItemTaskId(item));
    PlayReport::Run().CountItem(ItemReportName(item));
    engine::Log::Info("Item {} used at ({:.1f}, {:.1f}), {:.2f} s into the run", ItemReportName(item),
                      transform().position().x, transform().position().y, engine::Time::realtimeSinceStartup());
}

// The table's switch chooses between the offer, which passes the item's index and a text in the
// player's language, and the plain English message, which passes -1. Without a dialog manager the
// text goes to the log.
void ItemController::ShowNotEnough() {
    const bool offer = cannon::DialogTable().dialog_not_enough_enabled == 1;
    std::string text;
    int kind = kDialogOldNotEnough;
    int itemIndex = -1;
    if (offer) {
        static constexpr const char* english[] = {"Not enough Fire bomb.", "Not enough Fishing bait.",
                                                  "Not enough Electric shock."};
        static constexpr const char* vietnamese[] = {"Không đủ Bom.", "Không đủ Mồi câu.", "Không đủ Chích điện."};
        const int i = static_cast<int>(item);
        text = GameVariables::Pick(english[i], vietnamese[i]);
        kind = kDialogNotEnoughItem;
        itemIndex = i;
    } else {
        text = "Not enough " + std::string(ItemEnumName(item));
    }
    if (DialogManager* dialogs = cannon::Registered<DialogManager>())
        dialogs->ShowDialog(text, kind, itemIndex);
    else
        engine::Log::Info("{}", text);
}

// ---- effects -----------------------------------------------------------------------------------

void ItemController::PlayBomb() {
    // Only the picture is hidden; the button must stay active where it was dropped until EndBomb.
    SetShown(ItemImage, false);
    SetShown(BombParticle, true);
    if (engine::Collider2D* trigger = ItemTrigger.Get()) trigger->SetEnabled(true);
    PlaySound("bomb");
    Invoke([this] { EndBomb(); }, kBombSeconds);
}

void ItemController::EndBomb() {
    if (engine::Collider2D* trigger = ItemTrigger.Get()) trigger->SetEnabled(false);
    GoHome();
    SetShown(BombParticle, false);
    SetShown(ItemImage, true);
    // All three are needed: isReady admits a new drag, pointer input lets the button be hit again,
    // and m_effectRunning reopens DropAt.
    isReady = true;
    SetPointerInput(true);
    m_effectRunning = false;
}

void ItemController::PlayBait() {
    if (engine::Animator* circle = CircleAnimator.Get()) circle->SetEnabled(false);
    if (engine::Animator* own = ItemAnimator.Get()) own->SetEnabled(true);
    if (GameObject* bait = BaitEffectItem.Get()) {
        // Copies the picture's place before the picture is hidden, so the bait appears exactly
        // where the ghost was.
        if (engine::Image* picture = ItemImage.Get()) bait->transform().SetPosition(picture->transform().position());
        bait->SetActive(true);
    }
    SetShown(ItemImage, false);
    if (engine::Animator* baitAnimator = BaitAnimator.Get()) baitAnimator->SetEnabled(true);
    if (engine::Collider2D* trigger = ItemTrigger.Get()) trigger->SetEnabled(true);
    Invoke([this] { EndBait(); }, kBaitSeconds);
}

// Takes the bait out of the water and switches its trigger off before EndBaitItem releases the
// fish, then makes the button usable again.
void ItemController::EndBait() {
    GoHome();
    if (engine::Animator* baitAnimator = BaitAnimator.Get()) baitAnimator->SetEnabled(false);
    SetShown(BaitEffectItem, false);
    SetShown(ItemImage, true);
    if (engine::Collider2D* trigger = ItemTrigger.Get()) trigger->SetEnabled(false);
    if (engine::Animator* own = ItemAnimator.Get()) own->SetEnabled(false);
    if (FishPool* pool = cannon::Registered<FishPool>()) pool->EndBaitItem();
    ShowCircle(true);
    SetPointerInput(true);
    isReady = true;
    m_effectRunning = false;
}

// Runs in two stages: the punch takes 0.4 s, then the circle's animation runs for another 0.4 s,
// so the button is busy for about 0.8 s. The sound waits for the second stage.
void ItemController::PlayShock() {
    transform().SetLocalScale({kShockScale, kShockScale, 1});
    // The tween's callback checks this reference, so it does nothing if the button is gone by
    // then.
    engine::Ref<ItemController> self(this);
    engine::Tweens::PunchRotation(transform(), kShockPunchDegrees, kShockPunchSeconds, kShockPunchVibrato, 1)
        .OnComplete([self] {
            ItemController* c = self.Get();
            if (!c) return;
            c->PlaySound("shock");
            SetShown(c->ItemImage, false);
            c->ShowCircle(true);
            if (engine::Animator* circle = c->CircleAnimator.Get()) {
                circle->SetEnabled(true);
                circle->SetTrigger(kStunTrigger);
            }
            // The plain pointer is enough here because the call is scheduled on the button itself
            // and OnDestroy cancels it.
            c->Invoke([c] { c->EndShock(); }, kShockSeconds);
        });
}

void ItemController::EndShock() {
    // Switched off from code as well, so the stun ends here whatever state the animator is in.
    if (engine::Collider2D* trigger = ItemTrigger.Get()) trigger->SetEnabled(false);
    GoHome();
    if (engine::Animator* circle = CircleAnimator.Get()) {
        circle->SetTrigger(kStunTrigger);
        circle->SetEnabled(false);
    }
    ShowCircle(false);
    SetShown(ItemImage, true);
    // The animation may have left another picture on the circle, so the resting sprite is put back
    // for the next drag.
    if (engine::Image* circle = CircleImage.Get()) circle->SetSprite(DefaultSprite);
    SetPointerInput(true);
    isReady = true;
    m_effectRunning = false;
}

void ItemController::PlaySound(const std::string& name) {
    if (SoundManager* sound = cannon::Registered<SoundManager>()) sound->PlaySound(name);
}

// Gives "0" when no main manager is registered, so the analytics event still carries a level.
std::string ItemController::LevelText() const {
    const MainManager* main = cannon::Registered<MainManager>();
    return std::to_string(main ? main->GetCurrentLevel() : 0);
}

}  // namespace reef
