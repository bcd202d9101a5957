/*
 * Plays the golden time as a chain in which each stage starts the next from a completion callback:
 * banner, panel, count-down. A missing banner or panel skips its own stage and the chain goes on,
 * so the count-down is still reached. The callbacks hold Ref handles and test them, because an
 * object can be gone by the time its delay ends.
 */
#include "progression/BonusMarlinManager.h"

#include "cannon/GunController.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "fish/FindService.h"
#include "progression/CountDownManager.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"

namespace reef {

using engine::Tweens::DelayedCall;

void BonusMarlinManager::Start() {
    MainManager* main = FindService<MainManager>();
    if (main) targetPosition = main->GetCountDownPosition();
    engine::Image* banner = Banner.Get();
    if (!banner) {
        OnPunchEnd();
        return;
    }
    const std::vector<const engine::Sprite*>& sprites =
        !BannerSprites.empty() ? BannerSprites : (main ? main->GoldenTimeSprites : BannerSprites);
    // A list with a single sprite has no entry for other languages; the banner then keeps the
    // sprite it already has.
    const size_t pick = GameVariables::IsEnglish() ? 0 : 1;
    if (pick < sprites.size() && sprites[pick]) banner->SetSprite(sprites[pick]);
    banner->gameObject().SetActive(true);

    engine::Ref<BonusMarlinManager> self(this);
    engine::Transform& t = banner->transform();
    // The two steps run one after the other, so OnPunchEnd comes 1.0 + 0.5 = 1.5 s after Start.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(t, kBannerScale, kBannerScaleDuration).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::PunchScale(t, {kPunch, kPunch, 0}, kPunchDuration, kPunchVibrato, kPunchElasticity))
        .SetUpdate(true)
        .SetTarget(&banner->gameObject())
        .OnComplete([self] {
            if (BonusMarlinManager* m = self.Get()) m->OnPunchEnd();
        });
}

// Starts two independent branches at once. The banner holds 1.5 s and fades for 1 s; the panel
// waits 1.0 + 0.5 = 1.5 s and then flies for 1.5 s, so it arrives after the banner has gone.
void BonusMarlinManager::OnPunchEnd() {
    engine::Ref<BonusMarlinManager> self(this);
    if (engine::Image* banner = Banner.Get()) {
        engine::Ref<engine::Image> ref(banner);
        DelayedCall(kBannerHold, [ref] {
            engine::Image* b = ref.Get();
            if (!b) return;
            // The banner's words fade with it when it carries them in a group.
            if (auto* group = b->GetComponent<engine::CanvasGroup>())
                engine::Tweens::Fade(*group, 0, kBannerFade).SetUpdate(true);
            else
                engine::Tweens::Fade(*b, 0, kBannerFade).SetUpdate(true);
        })
            .SetUpdate(true)
            .SetTarget(banner);
    }
    engine::GameObject* panel = CountDownPanel.Get();
    if (!panel) {
        StartCountDown();
        return;
    }
    panel->SetActive(true);
    if (engine::CanvasGroup* group = CountDownGroup.Get()) group->SetAlpha(1);
    engine::Transform& t = panel->transform();
    engine::Tweens::Scale(t, 1.0f, kPanelGrowDuration);
    const engine::Vector3 target = targetPosition;
    engine::Ref<engine::GameObject> panelRef(panel);
    DelayedCall(kPanelGrowDuration + kPanelWait, [self, panelRef, target] {
        engine::GameObject* p = panelRef.Get();
        if (!p) return;
        engine::Tweens::Scale(p->transform(), kPanelHudScale, kPanelFlyDuration);
        // The shrink lasts as long as the move, so the move alone carries the completion and the
        // count starts once.
        engine::Tweens::Move(p->transform(), target, kPanelFlyDuration).OnComplete([self] {
            if (BonusMarlinManager* m = self.Get()) m->StartCountDown();
        });
    })
        .SetUpdate(true)
        .SetTarget(panel);
}

void BonusMarlinManager::StartCountDown() {
    // This method is public and also ends the chain; a second call would restart the count from
    // the top.
    if (m_arrived) return;
    m_arrived = true;
    if (CountDownManager* count = CountDown.Get()) count->CountDown(CountDownManager::kGoldenSeconds);
    // The flag stays set until CountDownManager::OnCountEnd clears it.
    if (GunController* gun = FindService<GunController>()) gun->SetBonus(true);
}

}  // namespace reef
