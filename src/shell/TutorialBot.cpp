#include "shell/TutorialBot.h"

#include "cannon/ItemController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "progression/TutorialManager.h"
#include "progression/TutorialOverlays.h"
#include "shell/AutoItemUser.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

bool Shown(const Ref<GameObject>& object) {
    const GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

/// The first shown, interactable button under `object`.
engine::Button* ButtonIn(const Ref<GameObject>& object) {
    GameObject* go = object.Get();
    if (!go || !go->activeInHierarchy()) return nullptr;
    for (engine::Button* b : go->GetComponentsInChildren<engine::Button>())
        if (b->gameObject().activeInHierarchy() && b->IsInteractable()) return b;
    return nullptr;
}

/// Where the tutorial's items are dropped: the middle of the water.
constexpr engine::Vector3 kDrop{-1.0f, 0.5f, 0};

}  // namespace

bool TutorialBot::Act(TutorialManager& t, MainManager& main, AutoItemUser& hand, const TapButton& tap) {
    // The completion popup: a tap anywhere on it (taps before it has popped in are ignored).
    if (Shown(t.completeTutorial)) return tap(ButtonIn(t.completeTutorial)) || true;
    // A reward popup: its OK (the plain choice), once the OK's delay has passed.
    if (Shown(t.PanelReward)) {
        const Ref<GameObject>* parts[] = {&t.BombReward, &t.SetReward, &t.CoinPanel};
        for (const Ref<GameObject>* part : parts)
            if (Shown(*part)) {
                engine::Button* ok = part == &t.SetReward ? t.ButtonOKSet.Get()
                                     : part == &t.CoinPanel ? t.ButtonOKCoin.Get()
                                                             : ButtonIn(*part);
                tap(ok);
            }
        return true;
    }
    // The steps inside the shop and on the expedition screen.
    if (Shown(main.tutorialShop) && Shown(main.ShopUI)) {
        if (const TutorialShop* shop = main.tutorialShop->GetComponent<TutorialShop>())
            for (const Ref<GameObject>* step : {&shop->step1, &shop->step2, &shop->step3, &shop->step4, &shop->step5,
                                                &shop->step6})
                if (Shown(*step)) return tap(ButtonIn(*step)) || true;
    }
    if (ServiceManager::ServiceAvailable<TutorialExpedition>()) {
        TutorialExpedition* screen = ServiceManager::GetService<TutorialExpedition>();
        if (screen && Shown(screen->step1)) return tap(ButtonIn(screen->step1)) || true;
    }
    // The tutorial's own bait, then its bomb.
    for (const Ref<GameObject>* icon : {&t.baitTutorial, &t.bombTutorial}) {
        if (!Shown(*icon)) continue;
        const bool blocked = icon == &t.baitTutorial ? Shown(t.blockBait) : Shown(t.blockBomb);
        if (blocked) continue;
        ItemController* item = (*icon)->GetComponentInChildren<ItemController>();
        if (!item || item->EffectRunning() || main.isPausedGame) continue;
        hand.Drag(*item, kDrop);
        return true;
    }
    // A hint over one of the scene's controls.
    for (const Ref<GameObject>* hint : {&t.tutorialShop, &t.tutorialGun, &t.expeditionTutorial})
        if (Shown(*hint)) return tap(ButtonIn(*hint)) || true;
    return false;
}

}  // namespace reef
