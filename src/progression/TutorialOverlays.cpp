/*
 * Moves the player through the tutorial's helper screens by comparing the stored tutorial step
 * with the state each screen serves, switching hint objects and storing the next step. That step
 * is the shared state: the shop and expedition overlays write it through TutorialManager when one
 * is found and straight into GameData otherwise. A paying handler checks the step first, so once
 * it has moved on a second press does nothing. The warning and the completion popup run tweens
 * instead, and their callbacks test a Ref to the component first, since it may be gone by then.
 */
#include "progression/TutorialOverlays.h"

#include "cannon/WeaponController.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/TutorialManager.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

// Without GameData the step reads as 0, and Done() below reads as false, so callers need no null
// check.
int Step() {
    const GameData* data = FindService<GameData>();
    return data ? data->GetTutorialState() : 0;
}

bool Done() {
    const GameData* data = FindService<GameData>();
    return data && data->GetIsDoneTutorial();
}

void Run(const std::function<void()>& action) {
    if (action) action();
}

// Changes alpha alone and keeps the graphic's colour; used to undo a fade that ended at 0.
template <class G>
void Opaque(const Ref<G>& graphic, float alpha) {
    if (G* g = graphic.Get()) {
        engine::Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
    }
}

}  // namespace

// ---- TutorialShop ------------------------------------------------------------------------------

TutorialShop::ShopActions& TutorialShop::Actions() {
    // A function-local static exists from the first call, so the entries can be filled before any
    // overlay exists. They also outlive each overlay: whatever an entry captures stays held until
    // the entry is replaced.
    static ShopActions actions;
    return actions;
}

void TutorialShop::OnEnable() {
    // One overlay serves two visits. Any step other than UpgradeShop gets the bomb variant.
    const bool upgrade = Step() == static_cast<int>(TutorialState::UpgradeShop);
    Show(tutorial, !upgrade);
    Show(tutorialUpgrade, upgrade);
    // Each visit starts at its variant's first hint.
    Show(step1, !upgrade);
    Show(step2, false);
    Show(step3, false);
    Show(step4, upgrade);
    Show(step5, false);
    Show(step6, false);
}

void TutorialShop::OnDisable() {
    // Past CompleteTutorial the overlay switches off its own object too, so showing the shop again
    // does not bring the hints back. At CompleteTutorial itself it stays on.
    if (Step() > static_cast<int>(TutorialState::CompleteTutorial)) gameObject().SetActive(false);
}

// Stores nothing, so a player who closes the shop here starts again at step1 through OnEnable.
void TutorialShop::OnShopStep1() {
    Show(step1, false);
    Show(step2, true);
    Run(Actions().openItemTab);
}

void TutorialShop::OnShopStep2() {
    // The step guards against a second press: after the purchase it is WaitingBomb, and another
    // call returns before buyBomb.
    if (Step() != static_cast<int>(TutorialState::TutorialBuyBomb)) return;
    Run(Actions().buyBomb);
    Show(step2, false);
    Show(step3, true);
    if (engine::Text* t = CurrentCountText.Get())
        t->SetText(GameVariables::IsEnglish() ? "Current count: 1" : "Số lượng hiện có: 1");
    // The direct write is the fallback that keeps the step moving when there is no manager.
    if (TutorialManager* tutorialManager = FindService<TutorialManager>())
        tutorialManager->StoreStep(TutorialState::WaitingBomb);
    else if (GameData* data = FindService<GameData>())
        data->SetTutorialState(static_cast<int>(TutorialState::WaitingBomb));
}

void TutorialShop::OnShopStep3() {
    if (MainManager* main = FindService<MainManager>()) main->DisableShopUI();
}

// The stored step stays at UpgradeShop until OnShopStep5, so leaving the shop in between restarts
// this variant at step4.
void TutorialShop::OnShopStep4() {
    Show(step4, false);
    Show(step5, true);
    Run(Actions().openWeaponTab);
}

void TutorialShop::OnShopStep5() {
    // One free level, once: the step moves on with it.
    if (Step() != static_cast<int>(TutorialState::UpgradeShop)) return;
    if (WeaponController* weapons = FindService<WeaponController>()) weapons->OnBuyPowerFree();
    if (TutorialManager* tutorialManager = FindService<TutorialManager>()) {
        tutorialManager->StoreStep(TutorialState::CompleteTutorial);
        tutorialManager->FinishUpgradeShop();
    } else if (GameData* data = FindService<GameData>()) {
        data->SetTutorialState(static_cast<int>(TutorialState::CompleteTutorial));
    }
    // The lookup finds the warning only while it is registered, from its Awake to its OnDisable.
    if (TutorialItem* warning = FindService<TutorialItem>()) warning->DisableSelf();
    Show(step5, false);
    Show(step6, true);
}

// ---- TutorialExpedition ----------------------------------------------------------------------

std::function<void()>& TutorialExpedition::UpgradeFree() {
    static std::function<void()> upgrade;
    return upgrade;
}

void TutorialExpedition::OnEnable() {
    // The step and the finished flag are separate values in the record, so both are tested.
    // Leaving before AddService keeps an overlay that is not in use out of the service lookup.
    if (Done() || Step() != static_cast<int>(TutorialState::UpgradeExpedition)) {
        gameObject().SetActive(false);
        return;
    }
    ServiceManager::AddService<TutorialExpedition>(this);
    Show(blockLeftPanel, true);
    Show(step1, true);
    Show(step2, false);
}

void TutorialExpedition::OnDisable() {
    // Lifted here as well as in OnStep1, so the left panel does not stay blocked when the screen
    // closes before the press.
    Show(blockLeftPanel, false);
    ServiceManager::RemoveService<TutorialExpedition>(this);
}

void TutorialExpedition::OnStep1() {
    // Tested again at the press: the first one stores DoneTutorial, so a second cannot run the
    // free upgrade again.
    if (Step() != static_cast<int>(TutorialState::UpgradeExpedition) || Done()) return;
    Show(step1, false);
    Show(step2, true);
    Show(blockLeftPanel, false);
    Run(UpgradeFree());
    TutorialManager* tutorialManager = FindService<TutorialManager>();
    if (tutorialManager) {
        tutorialManager->StoreStep(TutorialState::DoneTutorial);
        tutorialManager->OnFinishedTutorial();
    } else if (GameData* data = FindService<GameData>()) {
        data->SetTutorialState(static_cast<int>(TutorialState::DoneTutorial));
        // The flag is set directly only in this fallback; with a manager, OnFinishedTutorial is
        // called instead.
        data->SetIsDoneTutorial(true);
    }
}

// ---- TutorialItem ----------------------------------------------------------------------------

void TutorialItem::Awake() { ServiceManager::AddService<TutorialItem>(this); }

void TutorialItem::Start() {
    if (Done() || Step() > static_cast<int>(TutorialState::CompleteTutorial)) DisableSelf();
}

void TutorialItem::OnDisable() { ServiceManager::RemoveService<TutorialItem>(this); }

void TutorialItem::DisableSelf() { gameObject().SetActive(false); }

void TutorialItem::OnBtnShowWarningClaim() {
    // Stays set through the hold and the fade, so further presses do not stack more tweens on the
    // same image.
    if (_clickWarning) return;
    _clickWarning = true;
    engine::Image* image = warningImage.Get();
    if (!image) {
        _clickWarning = false;
        return;
    }
    image->gameObject().SetActive(true);
    Ref<TutorialItem> self(this);
    const float fade = _fadeDuration;
    // With the defaults the warning holds for 1 s and fades for 3 s, so the next press counts
    // about 4 s after this one.
    engine::Tweens::DelayedCall(kWarningHold, [self, fade] {
        TutorialItem* t = self.Get();
        if (!t) return;
        if (engine::Text* label = t->warningText.Get()) engine::Tweens::Fade(*label, 0, fade).SetUpdate(true);
        if (engine::Image* i = t->warningImage.Get())
            engine::Tweens::Fade(*i, 0, fade).SetUpdate(true).OnComplete([self] {
                TutorialItem* item = self.Get();
                if (!item) return;
                item->_clickWarning = false;
                // Alpha returns to 1 before the image is hidden. The next press only activates the
                // object and would otherwise show it fully faded.
                Opaque(item->warningImage, 1);
                Opaque(item->warningText, 1);
                if (engine::Image* w = item->warningImage.Get()) w->gameObject().SetActive(false);
                engine::Log::Info("claim in gameplay scene");
            });
    })
        .SetUpdate(true)
        .SetTarget(&gameObject());
}

// ---- Mermaid ---------------------------------------------------------------------------------

void Mermaid::OnEnable() {
    // Taps are refused until the bubble has popped in; OnPopped leads to the reset.
    _clicked = true;
    if (SoundManager* sound = FindService<SoundManager>()) sound->PlaySound("finishTutorial");
    if (MainManager* main = FindService<MainManager>()) main->PauseGame();
    // Each showing starts from the look the scene gave it (the backdrop is a see-through dim).
    const Ref<engine::Image>* images[] = {&m, &mermaid, &chatImage};
    // Read on the first showing only: OnLick fades these graphics to 0, and a later reading would
    // take that for the scene's look. Slots 0 to 2 follow the images array and slot 3 is the text;
    // a missing graphic counts as 1.
    if (!m_captured) {
        for (int i = 0; i < 3; ++i) m_alpha[i] = images[i]->Get() ? (*images[i])->color().a : 1.0f;
        m_alpha[3] = text.Get() ? text->color().a : 1.0f;
        m_captured = true;
    }
    for (int i = 0; i < 3; ++i) Opaque(*images[i], m_alpha[i]);
    Opaque(text, m_alpha[3]);
    Show(Ref<GameObject>(chatImage.Get() ? &chatImage->gameObject() : nullptr), false);
    Ref<Mermaid> self(this);
    bool animated = false;
    for (engine::Transform* t : {mermaid.Get() ? &mermaid->transform() : nullptr,
                                 particleeff.Get() ? &particleeff->transform() : nullptr}) {
        if (!t) continue;
        t->gameObject().SetActive(true);
        engine::Tweens::Kill(*t);
        t->SetLocalScale({kSmall, kSmall, 1});
        engine::Tween pop = engine::Tweens::Scale(*t, kPopScale, kPopDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true);
        // Two objects may pop together, but only the first one present carries the callback, so
        // OnPopped runs once. With neither present it is called directly below; otherwise _clicked
        // would stay true and no tap could close the popup.
        if (!animated)
            pop.OnComplete([self] {
                if (Mermaid* p = self.Get()) p->OnPopped();
            });
        animated = true;
    }
    if (!animated) OnPopped();
}

// Second stage of the opening: the bubble pops, and its end admits the tap. Without a bubble there
// is nothing to wait for, so taps are admitted at once.
void Mermaid::OnPopped() {
    engine::Image* bubble = chatImage.Get();
    if (!bubble) {
        _clicked = false;
        return;
    }
    engine::Transform& t = bubble->transform();
    bubble->gameObject().SetActive(true);
    t.SetLocalScale({kSmall, kSmall, 1});
    Ref<Mermaid> self(this);
    engine::Tweens::Scale(t, kPopScale, kBubbleDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true).OnComplete([self] {
        if (Mermaid* p = self.Get()) p->_clicked = false;
    });
}

void Mermaid::OnLick() {
    if (_clicked) return;
    // Set again at once, so a second tap during the fade cannot start another.
    _clicked = true;
    Show(particleeff, false);
    Ref<Mermaid> self(this);
    // The end of the popup waits for the fade. This write moves the record on only from
    // CompleteTutorial, so it does not set back a step that is already further along.
    auto done = [self] {
        Mermaid* p = self.Get();
        if (!p) return;
        if (GameData* data = FindService<GameData>())
            if (data->GetTutorialState() == static_cast<int>(TutorialState::CompleteTutorial))
                data->SetTutorialState(static_cast<int>(TutorialState::UpgradeExpedition));
        if (TutorialManager* t = FindService<TutorialManager>()) t->SetState(static_cast<int>(TutorialState::UpgradeExpedition));
        if (MainManager* main = FindService<MainManager>()) main->ResumeGame();
        p->gameObject().SetActive(false);
    };
    bool timed = false;
    for (const Ref<engine::Image>* g : {&m, &mermaid, &chatImage}) {
        engine::Image* image = g->Get();
        if (!image) continue;
        engine::Tween fade = engine::Tweens::Fade(*image, 0, _fadeDuration).SetUpdate(true);
        // All fades last _fadeDuration, so the first one present can speak for the rest and done
        // runs once. If there is no graphic at all it is called directly, or the game would stay
        // paused.
        if (!timed) fade.OnComplete(done);
        timed = true;
    }
    if (engine::Text* t = text.Get()) {
        engine::Tween fade = engine::Tweens::Fade(*t, 0, _fadeDuration).SetUpdate(true);
        if (!timed) fade.OnComplete(done);
        timed = true;
    }
    if (!timed) done();
}

}  // namespace reef
