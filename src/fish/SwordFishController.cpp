/*
 * Swaps the marlin's two pictures around its death and runs the timed step between them. OnDie
 * shows one picture and starts a delayed call held in m_dying; its callback, OnDyingEnd, puts the
 * fish back through OnReset and then reaches the golden time through the callbacks in FishLinks.
 */
#include "fish/SwordFishController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "fish/FishController.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "fish/FindService.h"
#include "fish/FishLinks.h"
#include "progression/CountDownManager.h"
#include "progression/TutorialGate.h"

namespace reef {

void SwordFishController::OnDie() {
    if (engine::GameObject* swimming = SwimmingObject.Get()) swimming->SetActive(false);
    if (engine::GameObject* dying = DyingObject.Get()) dying->SetActive(true);
    // A second death inside the delay cancels the first call, so OnDyingEnd runs once, counted
    // from the latest death.
    m_dying.Kill();
    m_dying = engine::Tweens::DelayedCall(kDyingSeconds, [this] { OnDyingEnd(); })
                  .SetUpdate(true)
                  .SetTarget(&gameObject());
}

void SwordFishController::OnReset() {
    if (engine::GameObject* swimming = SwimmingObject.Get()) swimming->SetActive(true);
    if (engine::GameObject* dying = DyingObject.Get()) dying->SetActive(false);
    if (auto* fish = GetComponent<FishController>()) fish->OnReset();
    else gameObject().SetActive(false);
}

void SwordFishController::OnDyingEnd() {
    m_dying.Reset();
    // The reset comes before the tutorial test, so the early return below still leaves the fish
    // reset.
    OnReset();
    const FishLinks& links = Links();
    // Like the treasure pick and the wheel, the golden time waits for the end of the tutorial's
    // gold-free steps: doubling gold that does not flow would only end unseen.
    if (const GameData* record = FindService<GameData>()) {
        // Without a config service the gates are tested against an empty table; without a GameData
        // record they are not tested.
        const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
        static const Fishes noTable;
        if (!TutorialGatesOpen(*record, config ? config->configFish : noTable)) return;
    }
    bool goldenTimeRuns = links.isPlayMarlin && links.isPlayMarlin();
    if (goldenTimeRuns) {
        if (CountDownManager* count = FindService<CountDownManager>()) count->MoreCountDown();
    } else if (links.onBonusMarlinUI) {
        links.onBonusMarlinUI();
    }
}

}  // namespace reef
