/*
 * Runs the first-play tutorial by showing and hiding scene objects for the current step. The scene
 * controller enters through StartTutorial or ContinueTutorial; from there button presses, the
 * hooks filled in Awake and tween callbacks carry it on. The two paying popups share one path:
 * pause, open a guard, lock OK, grant and store the next step, then shrink, resume and show what
 * follows. _tutorialState is the step in memory, while StoreStep also writes the player record;
 * OnBtnClaimItem, OnPlayBombSuccess and OnGunNext decide by the stored one.
 */
#include "progression/TutorialManager.h"

#include "cannon/CannonLinks.h"
#include "cannon/CannonLookups.h"
#include "cannon/GunController.h"
#include "cannon/ItemController.h"
#include "cannon/ItemManager.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/Fishes.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "fish/FishLinks.h"
#include "progression/ExpeditionManager.h"
#include "progression/HunterCrestAnimation.h"
#include "progression/TutorialOverlays.h"
#include "rewards/RewardGuard.h"
#include "rewards/ShopController.h"
#include "rewards/ShopItemManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

#include <string>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

// An unset or destroyed object is skipped, so the step methods can switch their objects without
// checking each one first.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void SetLabel(const Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetAlpha(const Ref<engine::Text>& label, float alpha) {
    if (engine::Text* t = label.Get()) {
        // The colour is read back and only its alpha replaced, so the caption keeps the tint set
        // in the scene.
        engine::Color c = t->color();
        c.a = alpha;
        t->SetColor(c);
    }
}

void SetInteractable(const Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->SetInteractable(on);
}

// A missing button counts as unlocked, so an OK handler is not blocked for good when its button is
// not wired.
bool Locked(const Ref<engine::Button>& button) {
    const engine::Button* b = button.Get();
    return b && !b->interactable();
}

const Fishes& FishTable() {
    // The function returns a reference, so the fallback has to be static. It stands in while no
    // config service is registered, and callers then read the table's default values.
    static const Fishes none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configFish : none;
}

/// The shop's entry of the bomb.
constexpr int kShopBombEntry = 0;

// Used for the analytics events of the item set. GrantSet raises three counts and sends one event
// per name, so the two loops must keep the same length.
constexpr const char* kItemNames[] = {"fire_bomb", "fishing_bait", "electric_shock"};

/// The cannon's and the item buttons' ways into the registered tutorial.
void FillHooks() {
    // None of these lambdas captures anything: they get the tutorial as an argument or look their
    // service up when called. They therefore hold no pointer to a destroyed scene, and filling
    // them again in the next Awake just replaces them.
    CannonLinks& cannon = CannonLinks::Get();
    cannon.isStartTutorial = [](TutorialManager& t) { return t.GetIsStartTutorial(); };
    cannon.closeGunPanel = [](TutorialManager& t) { t.CloseGunPanel(); };
    cannon.popupItem = [](TutorialManager& t) { t.PopupItem(); };
    ItemController::ComponentLinks& items = ItemController::Links();
    items.setAnimation = [](TutorialManager& t, int index, bool status) { t.SetAnimation(index, status); };
    items.onPlayBaitSuccess = [](TutorialManager& t) { t.OnPlayBaitSuccess(); };
    items.onPlayBombSuccess = [](TutorialManager& t) { t.OnPlayBombSuccess(); };
    items.setBombTutorialAmount = [](TutorialManager& t, int count) { t.SetBombTutorialAmount(count); };
    TutorialShop::ShopActions& shop = TutorialShop::Actions();
    shop.openItemTab = [] {
        if (ShopController* s = FindService<ShopController>()) s->OnBtnItemsTab();
    };
    shop.openWeaponTab = [] {
        if (ShopController* s = FindService<ShopController>()) s->OnBtnWeaponTab();
    };
    // The bomb's card, bought with shells as its buy button does.
    shop.buyBomb = [] {
        if (ShopItemManager* items = FindService<ShopItemManager>()) {
            // OnBtnBuy takes no entry, so the bomb has to be selected before it.
            items->OnBtnSelect(kShopBombEntry);
            items->OnBtnBuy();
        }
    };
    TutorialExpedition::UpgradeFree() = [] {
        if (ExpeditionManager* expedition = FindService<ExpeditionManager>()) expedition->OnBtnUpgradeFree();
    };
    reef::Links().popupCoin = [] {
        if (TutorialManager* t = FindService<TutorialManager>()) t->PopupCoin();
    };
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// RewardGuard, and the unique_ptr members need the complete type to delete it.
TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

void TutorialManager::Awake() {
    // Registered before the hooks are filled, since popupCoin finds the tutorial through the
    // service lookup.
    ServiceManager::AddService<TutorialManager>(this);
    FillHooks();
    BombAmount = 0;
    if (engine::Image* banner = congratulationImage.Get()) {
        const size_t pick = GameVariables::IsEnglish() ? 0 : 1;
        // Index 0 is the English banner, 1 the other one. With a list that is too short, or an
        // empty entry, the image keeps the sprite it has in the scene.
        if (pick < congratulationSprites.size() && congratulationSprites[pick]) banner->SetSprite(congratulationSprites[pick]);
    }
}

void TutorialManager::OnDestroy() {
    // A popup may still be open when the scene goes, so its guard is closed before the component
    // leaves the service list.
    if (m_setGuard) m_setGuard->Close();
    if (m_coinGuard) m_coinGuard->Close();
    ServiceManager::RemoveService<TutorialManager>(this);
}

// Looked up anew on each call instead of being cached, and null while no record is registered, so
// callers check the result.
GameData* TutorialManager::Record() const { return FindService<GameData>(); }
MainManager* TutorialManager::Main() const { return FindService<MainManager>(); }

int TutorialManager::StoredStep() const {
    const GameData* data = Record();
    return data ? data->GetTutorialState() : 0;
}

// Memory and record move together here. Entry methods that set _tutorialState alone leave the
// record as it is, so a new step survives a restart only if it passes through this method.
void TutorialManager::StoreStep(TutorialState state) {
    _tutorialState = state;
    if (GameData* data = Record()) data->SetTutorialState(static_cast<int>(state));
}

float TutorialManager::DelayTime() {
    delayTime = FishTable().DelayOkButton;
    return delayTime;
}

void TutorialManager::Track(const char* what) { engine::Log::Info("Tutorial: {}", what); }

// ---- common pieces ---------------------------------------------------------------------------

void TutorialManager::ShakeTutorial() {
    if (GameObject* popup = TutorialObject.Get()) {
        engine::Transform& t = popup->transform();
        engine::Tweens::Kill(t);
        // The popup restarts from 0.1 whatever scale an earlier animation left, then springs past
        // 0.8 and settles there. The earlier tween is killed first, or both would write the same
        // scale.
        t.SetLocalScale({kShrinkScale, kShrinkScale, 1});
        engine::Tweens::Scale(t, kShakeScale, kShakeDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true);
    }
    if (SoundManager* sound = FindService<SoundManager>()) sound->PlaySound("popup");
}

void TutorialManager::ShrinkTutorial(std::function<void()> then) {
    // The continuation runs only if this component still exists when the tween ends. That is why
    // callers can pass lambdas that capture a plain `this`.
    Ref<TutorialManager> self(this);
    auto next = [self, then = std::move(then)] {
        if (self.Get() && then) then();
    };
    GameObject* popup = TutorialObject.Get();
    // Without a popup object there is nothing to animate, so the continuation runs at once, before
    // this call returns. Otherwise the game would stay paused behind a popup that never closes.
    if (!popup) return next();
    engine::Transform& t = popup->transform();
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, kShrinkScale, kShrinkDuration).SetEase(engine::Ease::InSine).SetUpdate(true).OnComplete(next);
}

void TutorialManager::DelayOk(const Ref<engine::Text>& caption, const Ref<engine::Button>& button, bool stepped) {
    // The wait and the fade below both carry the caption as their target, so this ends those of an
    // earlier opening. A leftover one could unlock the button too early.
    if (engine::Text* t = caption.Get()) engine::Tweens::Kill(t);
    if (FishTable().DelayOkButtonEnabled == 0) {
        SetAlpha(caption, 1);
        SetInteractable(button, true);
        return;
    }
    SetAlpha(caption, 0);
    SetInteractable(button, false);
    // Copied into the lambda so that the delayed call needs nothing from this component, which may
    // be gone by then.
    const float duration = textDuration;
    auto reveal = [caption, button, stepped, duration] {
        engine::Text* t = caption.Get();
        auto unlock = [button] { SetInteractable(button, true); };
        // With no caption left to fade, the button is unlocked straight away rather than staying
        // locked.
        if (!t) return unlock();
        // The set popup's value is a whole number: its caption switches on at one moment.
        engine::Tween fade = stepped ? engine::Tweens::Int(0, 1, duration, [caption](int a) { SetAlpha(caption, float(a)); })
                                     : engine::Tweens::Float(0, 1, duration, [caption](float a) { SetAlpha(caption, a); });
        fade.SetUpdate(true).SetTarget(t).OnComplete(unlock);
    };
    // The button is locked for the delay plus the fade: a DelayOkButton of 1 and the default
    // textDuration of 2 give 3 seconds before OK reacts.
    engine::Tween wait = engine::Tweens::DelayedCall(DelayTime(), reveal).SetUpdate(true);
    if (engine::Text* t = caption.Get()) wait.SetTarget(t);
}

// With false the bait and bomb icons keep their state, with true they are hidden too. CoinPanel,
// shootTutorial and GunPanel are not in the list, so the steps that show them must hide them
// themselves. Call it before showing a step's own objects, as it would hide them again.
void TutorialManager::OnReset(bool value) {
    if (value) {
        Show(baitTutorial, false);
        Show(bombTutorial, false);
    }
    for (const Ref<GameObject>* o :
         {&panelBlock, &PanelReward, &BombReward, &SetReward, &tutorialGun, &expeditionTutorial, &tutorialShop, &block})
        Show(*o, false);
}

// ---- the scene controller's calls -------------------------------------------------------------

void TutorialManager::StartTutorial() {
    // The cannon reads this flag through its isStartTutorial hook; PopupItem clears it once the
    // awaited shot has come.
    isStartTutorial = true;
    StoreStep(TutorialState::WaitingShoot);
    Show(GunPanel, true);
}

void TutorialManager::ContinueTutorial(int index) {
    // Sets the step in memory only, as the record is where the index is expected to match already.
    // Steps without a case, such as 1 or 13, do nothing further.
    SetState(index);
    switch (index) {
        case 2: PopupItem(); break;
        case 3:
            OnReset(false);
            PlayItemTutorial();
            break;
        case 4: PlayTutorialShop(); break;
        case 5: TutorialBomb(); break;
        case 6: PlayTutorialGun(); break;
        case 7: PopupSet(); break;
        case 8: WaitPopupCoin(); break;
        case 9: PopupCoin(); break;
        case 10: PlayUpgradeShop(); break;
        case 11: PlayComplete(); break;
        case 12: {
            const MainManager* main = Main();
            // At level 6 the step is set but nothing is shown; from level 7 on the expedition hint
            // appears. PlayUpgradeExpedition does not test the level itself.
            if (main && main->level >= kExpeditionLevel) PlayUpgradeExpedition();
            break;
        }
        default: break;
    }
}

void TutorialManager::OnFinishedTutorial() {
    // The record is marked at once; only the overlay's leaving waits for the shrink.
    if (GameData* data = Record()) data->SetIsDoneTutorial(true);
    GameVariables::IS_LOAD_TUTORIAL = false;
    Show(GunPanel, false);
    isStartTutorial = false;
    // The overlays stay up until the popup has shrunk, and the item panel comes back after the
    // reset.
    ShrinkTutorial([this] {
        OnReset(true);
        ShowItemPanel();
    });
}

void TutorialManager::ShowItemPanel() { Show(ItemPanel, true); }

// ---- steps 1 to 3: the first shot, the item popup, the bait and the bomb --------------------

void TutorialManager::CloseGunPanel() { Show(GunPanel, false); }

void TutorialManager::PopupItem() {
    // Later calls in the same scene return here, so the popup opens and pauses the game once.
    if (_startTutorial) return;
    _startTutorial = true;
    isStartTutorial = false;
    Show(GunPanel, false);
    // OnBtnClaimItem accepts a press only while the record holds this step, so it must be stored
    // before the popup can be pressed.
    StoreStep(TutorialState::PopUpItem);
    if (MainManager* main = Main()) main->PauseGame();
    Show(PanelReward, true);
    Show(BombReward, true);
    Show(SetReward, false);
    Show(CoinPanel, false);
    ShakeTutorial();
}

void TutorialManager::OnBtnClaimItem() {
    // The step moves on with the press, so a second press during the shrink does nothing.
    if (StoredStep() != static_cast<int>(TutorialState::PopUpItem)) return;
    StoreStep(TutorialState::WaitingItem);
    if (auto a = cannon::GameAnalytics())
        a->TrackEventItem("dialog_tutorial", "item_rewarded", "", "source_item", "fire_bomb", 1,
                          "booster_by_step1_tutorial");
    GameVariables::IS_LOAD_TUTORIAL = false;
    // The game stays paused through the shrink, which runs on unscaled time, and resumes just
    // before the bait hint appears.
    ShrinkTutorial([this] {
        Show(PanelReward, false);
        Show(BombReward, false);
        if (MainManager* main = Main()) main->ResumeGame();
        PlayItemTutorial();
    });
}

// The bait comes first: its label reads 1 and its block is off, while the bomb reads 0 and is
// blocked. OnPlayBaitSuccess swaps the two. The numbers are label text; no item count is changed
// here.
void TutorialManager::PlayItemTutorial() {
    OnReset(false);
    _tutorialState = TutorialState::WaitingItem;
    Show(panelBlock, true);
    Show(baitTutorial, true);
    Show(bombTutorial, true);
    Show(BaitDescription, true);
    Show(baitAnimation, true);
    Show(blockBait, false);
    // BombTutorial and bombTutorial are two separate objects: the latter was shown above, while
    // this one waits for the bait to be used.
    Show(BombTutorial, false);
    Show(blockBomb, true);
    SetLabel(BaitTextAmount, "1");
    SetLabel(BombTextAmount, "0");
}

void TutorialManager::OnPlayBaitSuccess() {
    Show(BaitDescription, false);
    Show(baitAnimation, false);
    Show(blockBait, true);
    SetLabel(BaitTextAmount, "0");
    SetLabel(BombTextAmount, "1");
    Show(BombTutorial, true);
    Show(bombDescription, true);
    Show(bombAnimation, true);
    Show(blockBomb, false);
}

// Serves both bomb drags and tells them apart by the stored step: 3 leads to 4 and the shop hint,
// while 5 leads to 6 and the cannon hint. Any other value takes the second path as well.
void TutorialManager::OnPlayBombSuccess() {
    Show(bombDescription, false);
    Show(bombAnimation, false);
    Show(blockBomb, true);
    SetLabel(BombTextAmount, "0");
    if (StoredStep() == static_cast<int>(TutorialState::WaitingItem)) {
        StoreStep(TutorialState::TutorialBuyBomb);
        PlayTutorialShop();
        return;
    }
    StoreStep(TutorialState::TutorialGun);
    PlayTutorialGun();
    // The cannon hint is already up while the bomb icon lingers for half a second. The lambda
    // holds the icon's Ref, not this component, and the tween is tied to this game object.
    Ref<GameObject> icon = bombTutorial;
    engine::Tweens::DelayedCall(kBombHideDelay, [icon] { Show(icon, false); }).SetUpdate(true).SetTarget(&gameObject());
}

// Index 1 means the bomb, and every other value the bait.
void TutorialManager::SetAnimation(int index, bool status) { Show(index == 1 ? bombAnimation : baitAnimation, status); }

// Despite its name, the parameter is the amount to print on the bomb label, not an item index.
void TutorialManager::SetBombTutorialAmount(int index) { SetLabel(BombTextAmount, std::to_string(index)); }

// ---- steps 4 to 6: the shop, the bought bomb, the next cannon ---------------------------------

void TutorialManager::PlayTutorialShop() {
    OnReset(false);
    _tutorialState = TutorialState::TutorialBuyBomb;
    Show(panelBlock, true);
    Show(tutorialShop, true);
}

void TutorialManager::OnBtnOpenShop() {
    // Takes away the hint and panelBlock before the shop opens. Steps 4 and 10 both show this
    // hint, so the reset has to suit either.
    OnReset(true);
    if (MainManager* main = Main()) main->OnBtnShopUI();
}

void TutorialManager::TutorialBomb() {
    // The full reset comes first because it also hides bombTutorial and panelBlock, which are
    // shown again right after it.
    OnReset(true);
    _tutorialState = TutorialState::WaitingBomb;
    Show(bombTutorial, true);
    Show(panelBlock, true);
    Show(BombTutorial, true);
    Show(bombDescription, true);
    Show(bombAnimation, true);
    Show(blockBomb, false);
    SetLabel(BombTextAmount, "1");
}

void TutorialManager::PlayTutorialGun() {
    _tutorialState = TutorialState::TutorialGun;
    Show(tutorialGun, true);
    Show(panelBlock, true);
}

void TutorialManager::OnGunNext() {
    // EndTutorialGun stores step 7, so a second press finds a different step and does not raise
    // the cannon again.
    if (StoredStep() != static_cast<int>(TutorialState::TutorialGun)) return;
    if (GunController* gun = FindService<GunController>()) gun->OnBtnNextGunLevel();
    Show(tutorialGun, false);
    EndTutorialGun();
}

void TutorialManager::EndTutorialGun() {
    StoreStep(TutorialState::PopUpSet);
    PopupSet();
}

// ---- step 7: the item set -------------------------------------------------------------------

void TutorialManager::PopupSet() {
    _tutorialState = TutorialState::PopUpSet;
    if (MainManager* main = Main()) main->PauseGame();
    GameVariables::IS_LOAD_TUTORIAL = true;
    Show(panelBlock, false);
    Show(PanelReward, true);
    Show(SetReward, true);
    Show(BombReward, false);
    Show(CoinPanel, false);
    // Each opening gets a new guard, because one that has already paid would refuse the claim. The
    // old one is closed before it is replaced.
    if (m_setGuard) m_setGuard->Close();
    m_setGuard = std::make_unique<RewardGuard>();
    ShakeTutorial();
    DelayOk(SetOkText, ButtonOKSet, true);
}

void TutorialManager::RestoreSetDialog() {
    Show(PanelReward, true);
    Show(SetReward, true);
    if (MainManager* main = Main()) {
        main->PauseGame();
        main->SeetBoolTutorialWithin(false);
    }
    // A guard that can still claim is kept, so reopening the dialog does not create a second right
    // to the same reward. A missing or used one is replaced.
    if (!m_setGuard || !m_setGuard->CanClaim()) {
        if (m_setGuard) m_setGuard->Close();
        m_setGuard = std::make_unique<RewardGuard>();
    }
    ShakeTutorial();
    DelayOk(SetOkText, ButtonOKSet, false);
    GameVariables::IS_LOAD_TUTORIAL = true;
}

void TutorialManager::OnClaimRewardSet() {
    if (!m_setGuard) return;
    Ref<TutorialManager> self(this);
    // The advertisement's result may arrive after the scene has changed. The Ref is checked then,
    // and nothing is granted if the component is gone.
    m_setGuard->ClaimWithAd(RewardGuard::AdPolicyShow("dialog_tutorial", "Bomb_tutorial"), [self] {
        if (TutorialManager* t = self.Get()) t->OnClaimSetSuccess();
    });
}

void TutorialManager::OnClaimSetFail() {
    // The OK stays locked through its delay, whoever calls it.
    if (!m_setGuard || Locked(ButtonOKSet)) return;
    // Reached by pressing OK, not by a failed advertisement alone: it grants 1 of each item, where
    // the advertisement path grants 2.
    m_setGuard->Claim([this] {
        GrantSet(kSetWithoutAd, "booster_by_step2_tutorial");
        AfterSet();
    });
}

void TutorialManager::OnClaimSetSuccess() {
    GrantSet(kSetWithAd, "booster_x2_by_step2_tutorial_ads");
    if (GameData* data = Record()) {
        data->SetBuyItemByAd(1);
        // Read back after the write, so the new value decides: 2, 3 and 4 send their own
        // conversion, such as conversion_buy_item_by_ad_2_time, while 1 and 5 send none.
        const int times = data->GetBuyItemByAd();
        auto a = cannon::GameAnalytics();
        if (a && times >= 2 && times <= 4) a->TrackConversion(fmt::format("conversion_buy_item_by_ad_{}_time", times));
    }
    if (auto a = cannon::GameAnalytics()) {
        a->TrackConversion("conversion_watch_ad_items");
        a->TrackConversion("conversion_buy_fire_bomb_with_ad", "buy_fire_bomb_with_ad");
        a->TrackConversion("conversion_buy_fishing_bait_with_ad", "buy_fishing_bait_with_ad");
        a->TrackConversion("conversion_buy_electric_shock_with_ad", "buy_electric_shock_with_ad");
    }
    AfterSet();
}

// Pays the same number of all three items, so the advertisement path adds 2 to each, 6 in total.
// It runs inside a claim of m_setGuard, which is what keeps it from paying twice.
void TutorialManager::GrantSet(int each, const char* reason) {
    if (ItemManager* items = FindService<ItemManager>())
        for (int index = 0; index < 3; ++index) items->UpdateCount(index, each);
    // The next step is stored with the grant: a save before the shrink ends resumes past it.
    StoreStep(TutorialState::WaitPopUpCoin);
    if (auto a = cannon::GameAnalytics())
        for (const char* name : kItemNames)
            a->TrackEventItem("dialog_tutorial", "item_rewarded", "", "source_item", name, each, reason);
    Track("item set granted");
}

void TutorialManager::AfterSet() {
    if (m_setGuard) m_setGuard->Close();
    ShrinkTutorial([this] {
        Show(PanelReward, false);
        Show(SetReward, false);
        GameVariables::IS_LOAD_TUTORIAL = false;
        if (MainManager* main = Main()) main->ResumeGame();
        // Must come before WaitPopupCoin: this reset hides block, which WaitPopupCoin shows again.
        OnReset(false);
        WaitPopupCoin();
    });
}

// ---- steps 8 and 9: the tutorial wave and its gold ------------------------------------------

void TutorialManager::WaitPopupCoin() {
    _tutorialState = TutorialState::WaitPopUpCoin;
    Show(ItemPanel, true);
    Show(block, true);
    Show(shootTutorial, true);
    if (HunterCrestAnimation* clock = FindService<HunterCrestAnimation>()) clock->StartCountDown();
}

void TutorialManager::PopupCoin() {
    // Guards against repeated hook calls in one scene, which would otherwise open a fresh guard
    // and allow the gold to be claimed again.
    if (_coinTutorial) return;
    _coinTutorial = true;
    StoreStep(TutorialState::PopUpCoin);
    Show(shootTutorial, false);
    if (MainManager* main = Main()) main->PauseGame();
    Show(PanelReward, true);
    Show(CoinPanel, true);
    Show(BombReward, false);
    Show(SetReward, false);
    if (m_coinGuard) m_coinGuard->Close();
    m_coinGuard = std::make_unique<RewardGuard>();
    ShakeTutorial();
    DelayOk(CoinOkText, ButtonOKCoin, false);
}

void TutorialManager::OnBtnClaimGold() {
    if (!m_coinGuard) return;
    Ref<TutorialManager> self(this);
    m_coinGuard->ClaimWithAd(RewardGuard::AdPolicyShow("dialog_tutorial", "Coin_tutorial"), [self] {
        if (TutorialManager* t = self.Get()) t->OnClaimCoinSuccess();
    });
}

void TutorialManager::OnBtnOkGold() {
    // The lock is tested here as well as on the button, so a direct call during the delay pays
    // nothing. The advertisement choice has no such wait.
    if (!m_coinGuard || Locked(ButtonOKCoin)) return;
    m_coinGuard->Claim([this] { OnClaimCoinFailed(); });
}

void TutorialManager::OnClaimCoinSuccess() {
    GrantGold(kGoldWithAd, "coin_x2_by_lv1_tutorial");
    AfterGold();
}

// The plain OK path, despite the name: OnBtnOkGold calls it to pay 500, half of the
// advertisement's 1000.
void TutorialManager::OnClaimCoinFailed() {
    GrantGold(kGoldWithoutAd, "coin_by_lv1_tutorial");
    AfterGold();
}

void TutorialManager::GrantGold(int amount, const char* reason) {
    MainManager* main = Main();
    // Booked under the tutorial account. The step stored next is 10, which is above the last
    // gold-free step 9, so from here on TutorialGatesOpen returns true.
    if (main) main->UpdateGoldText(amount, GoldAccount::kTutorial);
    // Stored with the grant, as for the item set.
    StoreStep(TutorialState::UpgradeShop);
    Show(CoinPanel, false);
    if (auto a = cannon::GameAnalytics())
        a->TrackEventSoftCurrency("dialog_tutorial", "reward_coin", "", "source_coin", amount, reason,
                                  std::to_string(main ? main->level : 1));
    Track("gold granted");
}

void TutorialManager::AfterGold() {
    if (m_coinGuard) m_coinGuard->Close();
    ShrinkTutorial([this] {
        if (MainManager* main = Main()) main->ResumeGame();
        for (const Ref<GameObject>* o : {&PanelReward, &BombReward, &SetReward, &CoinPanel, &block}) Show(*o, false);
        if (HunterCrestAnimation* clock = FindService<HunterCrestAnimation>()) {
            // WaitPopupCoin may have started this clock for the tutorial wave, so it is stopped
            // before being started for normal play.
            clock->StopCountDown();
            clock->StartCountDown();
        }
        PlayUpgradeShop();
    });
}

// ---- steps 10 to 12: the free upgrade, the completion popup, the expedition --------------------

void TutorialManager::PlayUpgradeShop() {
    // AfterGold and ContinueTutorial both lead here, and the hint is shown once per scene.
    if (_upgradeShop) return;
    _upgradeShop = true;
    _tutorialState = TutorialState::UpgradeShop;
    // Clears first, since the reset also hides the panelBlock and tutorialShop shown below.
    OnReset(true);
    Show(panelBlock, true);
    Show(tutorialShop, true);
}

// Lifts block alone; tutorialShop and panelBlock are hidden by the reset in OnBtnOpenShop.
void TutorialManager::FinishUpgradeShop() { Show(block, false); }

void TutorialManager::PlayComplete() {
    _tutorialState = TutorialState::CompleteTutorial;
    OnReset(true);
    Show(completeTutorial, true);
}

void TutorialManager::PlayUpgradeExpedition() {
    const GameData* data = Record();
    // A finished tutorial shows no expedition hint, even when this is called directly instead of
    // through ContinueTutorial.
    if (data && data->GetIsDoneTutorial()) return;
    _tutorialState = TutorialState::UpgradeExpedition;
    Show(expeditionTutorial, true);
    Show(panelBlock, true);
}

// Hides what PlayUpgradeExpedition showed. It stores no step and does not mark the tutorial done;
// OnFinishedTutorial does the marking.
void TutorialManager::FinishUpgradeExpedition() {
    Show(expeditionTutorial, false);
    Show(panelBlock, false);
}

}  // namespace reef
