#include "cannon/BulletController.h"

#include "cannon/CannonLinks.h"
#include "cannon/CannonLookups.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"

namespace reef {
namespace {

void SetAlpha(engine::SpriteRenderer& renderer, float alpha) {
    engine::Color c = renderer.color();
    c.a = alpha;
    renderer.SetColor(c);
}

}  // namespace

void BulletController::SetParticle(bool flag) {
    if (engine::GameObject* sparkle = ParticleBonus.Get()) sparkle->SetActive(flag);
}

void BulletController::SetLook(const engine::Sprite* bullet, const engine::Sprite* net, float scale) {
    if (engine::SpriteRenderer* image = BulletImage.Get()) image->SetSprite(bullet);
    if (engine::SpriteRenderer* web = Web.Get(); web && net) {
        web->SetSprite(net);
        // The rope rim of every net picture is 0.44 of its width: the net catches within it.
        if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(Trigger.Get()))
            circle->SetRadius(kNetRimFraction * net->WorldSize().x);
    }
    transform().SetLocalScale({scale, scale, 1});
}

void BulletController::OnFire() {
    m_netOpen = true;
    engine::SpriteRenderer* web = Web.Get();
    if (engine::SpriteRenderer* image = BulletImage.Get()) image->gameObject().SetActive(false);
    if (!web) {
        ResetBullet();
        return;
    }
    engine::Tweens::Kill(web->transform());
    engine::Tweens::Kill(web);
    SetAlpha(*web, 1);
    web->transform().SetLocalScale({kNetStartScale, kNetStartScale, 1});
    web->gameObject().SetActive(true);

    engine::Ref<BulletController> self(this);
    engine::Tweens::Scale(web->transform(), 1.0f, kNetOpenDuration).SetUpdate(true).OnComplete([self] {
        BulletController* bullet = self.Get();
        if (!bullet) return;
        // Only the opened net catches: the trigger joins the contacts now, for the fade.
        if (engine::Collider2D* trigger = bullet->Trigger.Get()) trigger->SetEnabled(true);
        engine::SpriteRenderer* net = bullet->Web.Get();
        if (!net) {
            bullet->ResetBullet();
            return;
        }
        engine::Tweens::Fade(*net, 0, kNetFadeDuration).SetUpdate(true).OnComplete([self] {
            if (BulletController* b = self.Get()) b->ResetBullet();
        });
    });
}

void BulletController::ResetBullet() {
    gameObject().SetActive(false);
    SetParticle(false);
    if (engine::Collider2D* trigger = Trigger.Get()) trigger->SetEnabled(false);
    if (engine::SpriteRenderer* web = Web.Get()) {
        web->gameObject().SetActive(false);
        // The pool may hand this bullet out again at once, so the net is opaque again now
        // rather than after a fade on a hidden object.
        SetAlpha(*web, 1);
    }
    if (engine::SpriteRenderer* image = BulletImage.Get()) image->gameObject().SetActive(true);
    if (cannon::TutorialRunning()) cannon::CallLinked<TutorialManager>(CannonLinks::Get().popupItem);
    transform().SetLocalPosition(originalPosition);
    isReady = true;
    m_netOpen = false;
}

}  // namespace reef
