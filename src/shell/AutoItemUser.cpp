/*
 * Chooses when and where the bot drops an item, then plays the drag as pointer events spread over
 * several frames. Consider filters by timers, stock and button state, asks Target for a drop point
 * and presses the button; Drag makes the same press for a caller that has already chosen. Either
 * one sets m_step to 1, which makes Busy true, and Continue must then be called once a frame until
 * the release sets it back to 0. Neither checks for a drag already under way, so Busy has to be
 * asked first.
 */
#include "shell/AutoItemUser.h"

#include "cannon/GunController.h"
#include "cannon/ItemController.h"
#include "cannon/ItemManager.h"
#include "engine/app/Input.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "fish/FishController.h"
#include "fish/FishPool.h"
#include "engine/physics/CircleCollider2D.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace reef {
namespace {

using engine::Vector2;
using engine::Vector3;

// Open water the bot drops items on (world units): clear of the HUD's edges and the cannon.
constexpr float kDropLeft = -6.5f;
constexpr float kDropRight = 6.0f;
constexpr float kDropBottom = -2.6f;
constexpr float kDropTop = 3.4f;
/// Where a bait goes: the middle of the field, where the cannon reaches everything.
constexpr Vector3 kBaitSpot{0, 0.6f, 0};

bool InDropArea(Vector3 p) { return p.x > kDropLeft && p.x < kDropRight && p.y > kDropBottom && p.y < kDropTop; }

// Only x and y count; a difference in depth does not.
float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Live(const FishController* f) { return f && !f->isDead && f->gameObject().activeInHierarchy(); }

bool BonusKind(int id) {
    return id == FishController::kShark || id == FishController::kMermaid || id == FishController::kMarlin;
}

/// The world radius of the button's effect, as its trigger has it (1 unit without a round one).
float EffectRadius(const ItemController& button) {
    const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(button.ItemTrigger.Get());
    if (!circle) return 1.0f;
    // The scale includes that of the parents, and a mirrored, negative one must not give a
    // negative radius: 2 at scale -0.5 gives 1.
    return circle->radius() * std::fabs(circle->transform().lossyScale().x);
}

Vector2 Screen(Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreen(world) : Vector2{};
}

}  // namespace

// The best candidate is recorded before the threshold is tested, so `at` and `follow` may be
// written even when the answer is false; use them only on true.
bool AutoItemUser::Target(int item, float radius, const FishPool& pool, Vector3& at,
                          engine::Ref<FishController>& follow) const {
    follow = nullptr;
    switch (item) {
        case 0: {  // the bomb: the fish with the most bombable neighbours inside the circle
            // Only 80% of the radius counts, which leaves out fish near the rim: a radius of 2
            // takes neighbours within 1.6.
            const float reach = radius * 0.8f;
            int bestCount = 0;
            float bestWorth = 0;
            for (const auto& ref : pool.fishControllers) {
                const FishController* centre = ref.Get();
                if (!Live(centre) || !InDropArea(centre->transform().position())) continue;
                int count = 0;
                float worth = 0;
                for (const auto& other : pool.fishControllers) {
                    const FishController* f = other.Get();
                    // The centre meets itself here at distance 0, so it counts when it is
                    // bombable; when it is not, it can still serve as the aim for those around it.
                    if (!Live(f) || !f->isBomb || Distance(f->transform().position(), centre->transform().position()) > reach)
                        continue;
                    ++count;
                    worth += static_cast<float>(f->goldReward);
                }
                // The crowd decides and gold only breaks ties: 4 fish worth 20 in all are kept
                // over 3 worth 90.
                if (count > bestCount || (count == bestCount && worth > bestWorth)) {
                    bestCount = count;
                    bestWorth = worth;
                    at = centre->transform().position();
                    follow = const_cast<FishController*>(centre);
                }
            }
            return bestCount >= kBombCrowd || bestWorth >= kBombWorth;
        }
        case 1: {  // the bait: few fish about
            int live = 0;
            for (const auto& ref : pool.fishControllers)
                if (Live(ref.Get()) && InDropArea(ref->transform().position())) ++live;
            at = kBaitSpot;
            // With the limits at 3 and 9, a bait pays for 3 to 8 live fish in the drop area.
            return live >= kSomeFish && live < kFewFish;
        }
        case 2: {  // the shock gun: the biggest fish in reach
            int bestGold = 0;
            for (const auto& ref : pool.fishControllers) {
                const FishController* f = ref.Get();
                if (!Live(f) || f->isStun || !InDropArea(f->transform().position())) continue;
                // A bonus fish ranks as 1000 gold, which clears kBigFishGold whatever its own
                // reward is. Among equals the first in the pool is kept.
                const int gold = BonusKind(f->id) ? 1000 : f->goldReward;
                if (gold > bestGold) {
                    bestGold = gold;
                    at = f->transform().position();
                    follow = const_cast<FishController*>(f);
                }
            }
            return bestGold >= kBigFishGold;
        }
        default: return false;
    }
}

bool AutoItemUser::Consider(const MainManager& main, const FishPool& pool, const GunController& gun) {
    ItemManager* items = ServiceManager::ServiceAvailable<ItemManager>() ? ServiceManager::GetService<ItemManager>() : nullptr;
    if (!items || !items->IsStarted()) return false;
    const float now = engine::Time::time();
    // These exits leave m_nextUse alone, so the first call after a pause or the laser can look at
    // once if the time is due.
    if (now < m_nextUse || main.isPausedGame || gun.isLaserOn) return false;
    m_nextUse = now + 1.0f;  // look again in a second
    // The items in a random order, so none is always looked at first.
    int order[3] = {0, 1, 2};
    // A Fisher-Yates shuffle, which relies on Range leaving out its upper end: for i = 2 the pick
    // is 0, 1 or 2.
    for (int i = 2; i > 0; --i) std::swap(order[i], order[m_random.Range(0, i + 1)]);
    for (int item : order) {
        if (now < m_nextOf[item] || items->GetCountItem(item) <= 0) continue;
        ItemController* button = nullptr;
        for (const auto& ref : items->_ItemControllers)
            if (ref.Get() && static_cast<int>(ref->item) == item) button = ref.Get();
        if (!button || !button->isReady || !button->gameObject().activeInHierarchy()) continue;
        Vector3 at;
        engine::Ref<FishController> follow;
        if (!Target(item, EffectRadius(*button), pool, at, follow)) continue;
        m_button = button;
        m_follow = follow;
        m_from = button->transform().position();
        m_to = at;
        m_step = 1;
        // Replaces the one-second wait set above. After a drag begun at 100 s, another item may go
        // at 108 s and this one again at 125 s.
        m_nextUse = now + kUseGap;
        m_nextOf[item] = now + kSameItemGap;
        engine::Input::PointerDown(Screen(m_from));
        if (engine::EventSystem* events = engine::EventSystem::Current()) events->ProcessInput();
        return true;
    }
    return false;
}

// Unlike Consider, this checks neither stock nor readiness and leaves the use timers as they are.
// Clearing m_follow makes the hand head for `to` itself, not for a fish from an earlier drag.
void AutoItemUser::Drag(ItemController& button, Vector3 to) {
    m_button = &button;
    m_follow = nullptr;
    m_from = button.transform().position();
    m_to = to;
    m_step = 1;
    engine::Input::PointerDown(Screen(m_from));
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->ProcessInput();
}

void AutoItemUser::Move(Vector2 designPx) {
    engine::Input::PointerMove(designPx);
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->ProcessInput();
}

void AutoItemUser::Continue() {
    if (m_step <= 0) return;
    // A fish being aimed at is followed while the hand travels.
    if (const FishController* f = m_follow.Get(); Live(f) && InDropArea(f->transform().position()))
        m_to = f->transform().position();
    // Steps 1 to 9 put the pointer at 10% to 90% of the way, and the tenth call lands on m_to and
    // lets go. The point is taken on the line to the current m_to, so the path bends as a followed
    // fish swims.
    const float t = static_cast<float>(m_step) / kDragFrames;
    const Vector3 p = m_from + (m_to - m_from) * std::min(t, 1.0f);
    if (m_step < kDragFrames) {
        Move(Screen(p));
        ++m_step;
        return;
    }
    // The pointer is moved to the drop point before the release, so the item is already there when
    // it is let go.
    Move(Screen(m_to));
    engine::Input::PointerUp(Screen(m_to));
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->ProcessInput();
    m_step = 0;
    m_button = nullptr;
    m_follow = nullptr;
}

}  // namespace reef
