#include "fish/SwordFishController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "fish/FishController.h"
#include "fish/FishLinks.h"

namespace reef {

void SwordFishController::OnDie() {
    if (engine::GameObject* swimming = SwimmingObject.Get()) swimming->SetActive(false);
    if (engine::GameObject* dying = DyingObject.Get()) dying->SetActive(true);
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
    OnReset();
    const FishLinks& links = Links();
    bool goldenTimeRuns = links.isPlayMarlin && links.isPlayMarlin();
    if (goldenTimeRuns) {
        if (links.moreCountDown) links.moreCountDown();
    } else if (links.onBonusMarlinUI) {
        links.onBonusMarlinUI();
    }
}

}  // namespace reef
