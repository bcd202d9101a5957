#include "shell/AutoPlayer.h"

#include "fish/FindService.h"
#include "progression/TutorialManager.h"
#include "shell/TutorialBot.h"

#include "cannon/GunController.h"
#include "cannon/WeaponController.h"
#include "data/ConfigWeapon.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Input.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "fish/FishController.h"
#include "fish/FishPool.h"
#include "progression/HunterCrestAnimation.h"
#include "progression/TutorialGate.h"
#include "shell/BonusRoundBot.h"
#include "shell/BotTap.h"
#include "progression/ExpeditionManager.h"
#include "shell/AutoPlayerRelics.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace reef {

class TutorialManager;

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Where the bot aims: the open water between the HUD's top bar and the cannon (world units).
constexpr float kFieldLeft = -8.4f;
constexpr float kFieldRight = 8.4f;
constexpr float kFieldBottom = -3.2f;
constexpr float kFieldTop = 4.3f;
/// Seconds of unscaled time a net grows before it catches.
constexpr float kNetGrowth = 0.3f;
/// A fish is touched when its centre is this much beyond the net's rim (about a small fish's half length).
constexpr float kFishReach = 0.35f;
/// Half the laser beam's width while it catches (world units).
constexpr float kBeamHalfWidth = 0.8f;
/// The canvas the stand-in ad network shows its advertisements on.
constexpr const char* kAdOverlayName = "StandinAdOverlay";
/// A shop visit gives up after this many unscaled seconds.
constexpr float kShopPatience = 6.0f;

const ConfigWeapon* WeaponTable() {
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? &config->configWeapon : nullptr;
}

const Fishes& FishTable() {
    static const Fishes none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configFish : none;
}

/// Rim of the net of cannon `level` (its art's rope radius times its game scale), world units.
float NetRadius(int level) {
    if (level <= 3) return 114.0f * 0.7f / 108.0f;
    if (level <= 6) return 123.0f * 0.9f / 108.0f;
    return 132.0f * 0.9f / 108.0f;
}

int GunCost(int level) {
    const ConfigWeapon* table = WeaponTable();
    const int index = level - 1;
    if (table && index >= 0 && index < static_cast<int>(table->goldCost.size()))
        return table->goldCost[static_cast<size_t>(index)];
    return level;
}

int BaseUpgradeCost(int level) {
    const ConfigWeapon* table = WeaponTable();
    const int index = level - 1;
    if (table && index >= 0 && index < static_cast<int>(table->baseCost.size()))
        return table->baseCost[static_cast<size_t>(index)];
    return 300 * level;
}

bool Shown(const engine::Ref<GameObject>& object) {
    GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

bool InField(Vector3 p) { return p.x > kFieldLeft && p.x < kFieldRight && p.y > kFieldBottom && p.y < kFieldTop; }

float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void AutoPlayer::Awake() {
    m_random.Seed(Seed * 0x9E3779B97F4A7C15ull + 0xB07);
    // The turn is taken before Update, after the event system has read the frame's input, so a
    // tap reaches the buttons (through the event system, at once) and the cannon's poll alike.
    std::weak_ptr<const bool> life = LifeToken();
    AutoPlayer* self = this;
    engine::Engine::Current().AddPhaseHook(engine::FramePhase::BeforeUpdate, [life, self] {
        if (!life.expired() && self->IsAlive() && self->isActiveAndEnabled()) self->Act();
    });
}

template <class T>
T* AutoPlayer::Find(engine::Ref<T>& cached) {
    if (!cached.Get()) cached = FindService<T>();
    return cached.Get();
}

void AutoPlayer::Act() {
    MainManager* main = Find(m_main);
    // The record lives for the whole run; the scene's components are looked up until found.
    if (!m_record) m_record = FindService<GameData>();
    GameData* record = m_record;
    if (!main || !main->IsInitialised() || !record) return;

    FishPool* pool = Find(m_pool);
    Decide(*main, pool);
    // After the turn: a shot this frame compared with the last frame's sample.
    if (pool) Sample(*pool, *main);
}

void AutoPlayer::Decide(MainManager& main, const FishPool* pool) {
    // A drag under way holds the pointer until it is let go.
    if (m_items.Busy()) {
        m_items.Continue();
        return;
    }
    // The tutorial's steps come first: its shop must not be closed as a blocking panel.
    if (TutorialManager* tutorial = FindService<TutorialManager>();
        tutorial && m_record && EffectiveTutorialStep(*m_record, FishTable()) < kTutorialDoneStep &&
        TutorialBot::Act(*tutorial, main, m_items, [this](engine::Button* b) { return UiReady() && TapButton(b); }))
        return;
    if (ClearBlockingScreen(main)) return;
    GunController* gun = Find(m_gun);
    if (!gun) return;
    if (Shop(main, *gun)) return;
    if (VisitPanels(main, *gun)) return;
    if (main.isPausedGame) return;
    if (VisitVip()) return;
    if (OpenExpedition(main)) return;
    if (SwitchCannon(main, *gun)) return;
    if (pool && m_items.Consider(main, *pool, *gun)) return;
    if (pool) Shoot(main, *gun, *pool);
}

// ---- what the bot sees -------------------------------------------------------------------------

void AutoPlayer::Sample(const FishPool& pool, const MainManager& main) {
    const float now = engine::Time::time();
    // Only the frame before a shot (and the shot's own, which may wait) needs a sample, and
    // only while one can be fired.
    if (now + 2 * engine::Time::deltaTime() < m_nextShot || main.isPausedGame) return;
    if (const GunController* gun = m_gun.Get(); !gun || gun->isDisable) return;
    const long long frame = engine::Time::frameCount();
    if (m_samples.size() < pool.fishControllers.size()) m_samples.resize(pool.fishControllers.size());
    for (size_t i = 0; i < pool.fishControllers.size(); ++i) {
        const FishController* fish = pool.fishControllers[i].Get();
        if (!fish || !fish->gameObject().activeInHierarchy()) continue;
        Sampled& s = m_samples[i];
        if (s.frame == frame) continue;
        s = {fish->transform().position(), now, frame};
    }
}

void AutoPlayer::Look(const FishPool& pool, float damage) {
    m_seen.clear();
    const float now = engine::Time::time();
    const long long frame = engine::Time::frameCount();
    for (size_t i = 0; i < pool.fishControllers.size(); ++i) {
        const FishController* fish = pool.fishControllers[i].Get();
        if (!fish || fish->isDead || !fish->gameObject().activeInHierarchy()) continue;
        Seen seen{fish, fish->transform().position(), {}, Worth(*fish, damage) * MissionWeight(fish->id)};
        // A sample of the frame before gives the velocity; a fish just spawned counts as still.
        if (i < m_samples.size() && m_samples[i].frame == frame - 1 && now > m_samples[i].time)
            seen.velocity = (seen.position - m_samples[i].position) / (now - m_samples[i].time);
        m_seen.push_back(seen);
    }
}

float AutoPlayer::Worth(const FishController& fish, float damage) {
    const bool bonus = fish.id == FishController::kShark || fish.id == FishController::kMermaid ||
                       fish.id == FishController::kMarlin;
    const float value = bonus ? static_cast<float>(kBonusCatchValue) : static_cast<float>(fish.goldReward);
    return value * FishController::CatchChance(fish.Health, damage) / 100.0f;
}

// ---- screens that block play -------------------------------------------------------------------

engine::Button* AutoPlayer::FirstButton(GameObject& screen) {
    std::vector<engine::Button*> buttons = screen.GetComponentsInChildren<engine::Button>();
    engine::Button* first = nullptr;
    // A reward on offer is taken (the plain one: an advertisement would only be closed early).
    for (const char* name : {kTakeRewardButton, kClaimButton, "OK", "Close", "CloseButton", "Button"})
        for (engine::Button* b : buttons)
            if (b->gameObject().name() == name && b->IsInteractable()) return b;
    for (engine::Button* b : buttons)
        if (b->IsInteractable()) {
            first = b;
            break;
        }
    return first;
}

bool AutoPlayer::ClearBlockingScreen(MainManager& main) {
    // An advertisement on the screen: closed as soon as it may be (it takes every other touch).
    // Its canvas is made at the first show and kept; until then it is looked for now and then.
    if (!m_adOverlay.Get() && engine::Time::unscaledTime() >= m_nextAdLookup) {
        m_nextAdLookup = engine::Time::unscaledTime() + 1.0f;
        for (engine::Canvas* canvas : engine::Canvas::All())
            if (canvas->gameObject().name() == kAdOverlayName) m_adOverlay = &canvas->gameObject();
    }
    GameObject* overlay = m_adOverlay.Get();
    const bool adShown = overlay && overlay->activeInHierarchy();
    if (adShown && !m_adWasShown) m_adShownAt = engine::Time::unscaledTime();
    m_adWasShown = adShown;
    if (adShown) {
        // A rewarded advertisement (the one with a progress bar) is watched to the end: closed
        // early it pays nothing, and the second chances of the bonus rounds hang on it.
        const engine::Transform* progress = overlay->transform().Find("Panel/Progress");
        const bool rewarded = progress && progress->gameObject().activeInHierarchy();
        if (rewarded && engine::Time::unscaledTime() < m_adShownAt + kRewardedWatch) return true;
        if (UiReady())
            for (engine::Button* button : overlay->GetComponentsInChildren<engine::Button>())
                if (button->gameObject().name() == "Close" && TapButton(button)) break;
        return true;
    }
    if (AnswerDialogBox()) return true;
    // Screens made from templates, the newest (drawn last) first.
    for (const engine::Ref<GameObject>* parent :
         {&main.DialogPanel, &main.RatingPanel, &main.BonusPanel, &main.ExpeditionPanel}) {
        GameObject* holder = parent->Get();
        if (!holder) continue;
        const std::vector<engine::Transform*>& screens = holder->transform().children();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            GameObject& screen = (*it)->gameObject();
            if (!screen.activeInHierarchy() || !screen.IsAlive()) continue;
            if (!UiReady()) return true;
            if (ExpeditionManager* expedition = screen.GetComponent<ExpeditionManager>()) {
                TapButton(relicbot::NextTap(*expedition));
                return true;
            }
            if (BonusRoundMove move = ChooseBonusRoundMove(screen, m_random); move.isBonusRound) TapButton(move.tap);
            else TapButton(FirstButton(screen));
            return true;
        }
    }
    if (Shown(main.ExpeditionAnimationUI)) {
        if (UiReady()) TapButton(FirstButton(*main.ExpeditionAnimationUI.Get()));
        return true;
    }
    if (m_shop == ShopStep::None && m_visit == Visit::None)
        for (const engine::Ref<GameObject>& panel : main.GameUIs)
            if (Shown(panel)) {
                if (UiReady()) TapButton(FirstButton(*panel.Get()));
                return true;
            }
    return false;
}

// ---- the expedition ----------------------------------------------------------------------------

bool AutoPlayer::OpenExpedition(MainManager& main) {
    const float now = engine::Time::time();
    if (now < m_nextRelicLook) return false;
    m_nextRelicLook = now + relicbot::kLookPeriod;
    if (!UiReady()) return false;
    engine::Button* open = relicbot::OpenButton(main);
    return open && TapButton(open);
}

// ---- cannons and the shop ----------------------------------------------------------------------

bool AutoPlayer::Shop(MainManager& main, GunController& gun) {
    const float now = engine::Time::time();
    if (m_shop == ShopStep::None) {
        if (now < m_nextShop || main.isPausedGame || gun.isDisable || gun.isLaserOn) return false;
        m_nextShop = now + m_random.Range(kShopPeriodMin, kShopPeriodMax);
        // The cannon in play when the purse allows, else the strongest one it allows.
        int wanted = 0;
        for (int level = 1; level <= gun.maxLevel; ++level)
            if (main.TotalGold >= kShopWealthFactor * BaseUpgradeCost(level)) wanted = level;
        if (wanted >= gun.GetGunLevel()) wanted = gun.GetGunLevel();
        if (wanted == 0) return false;
        GameObject* shopButton = GameObject::Find("ShopButton");
        if (!shopButton || !TapButton(shopButton->GetComponent<engine::Button>())) return false;
        m_shop = ShopStep::Opening;
        m_shopGun = wanted;
        m_nextUiTap = engine::Time::unscaledTime() + kUiTapGap;
        return true;
    }
    if (!UiReady()) return true;
    // A visit that cannot go on (the shop never opened, a screen took over) ends here.
    if (engine::Time::unscaledTime() > m_nextUiTap + kShopPatience || (m_shop != ShopStep::Opening && !Shown(main.ShopUI))) {
        m_shop = ShopStep::None;
        return false;
    }
    GameObject* shop = main.ShopUI.Get();
    WeaponController* weapons = shop ? shop->GetComponentInChildren<WeaponController>() : nullptr;
    switch (m_shop) {
        case ShopStep::Opening:
            if (Shown(main.ShopUI) && weapons && weapons->gameObject().activeInHierarchy()) m_shop = ShopStep::PickGun;
            // The shop opens on the tab seen last: the weapons are on the first.
            else if (engine::Transform* tab = shop ? shop->transform().Find("Content/Tabs/WeaponTabButton") : nullptr)
                TapButton(tab->gameObject().GetComponent<engine::Button>());
            return true;
        case ShopStep::PickGun: {
            if (!weapons) break;
            if (weapons->GunIndex != m_shopGun - 1) {
                engine::Transform* cell = weapons->transform().Find("Cannons/" + std::to_string(m_shopGun) + "/Slot");
                if (!cell || !TapButton(cell->gameObject().GetComponent<engine::Button>())) m_shop = ShopStep::Closing;
                return true;
            }
            m_shop = ShopStep::Buy;
            return true;
        }
        case ShopStep::Buy: {
            m_shop = ShopStep::Closing;
            if (!weapons) break;
            const int power = weapons->GetRealCostPower();
            const int speed = weapons->GetRealCostSpeed();
            // The cheaper of the two, when the purse stays well filled after it.
            engine::Button* buy = power <= speed ? weapons->BuyPowerButton.Get() : weapons->BuySpeedButton.Get();
            const int price = std::min(power, speed);
            if (buy && main.TotalGold >= kShopWealthFactor * price) TapButton(buy);
            return true;
        }
        case ShopStep::Closing:
            if (!Shown(main.ShopUI)) {
                m_shop = ShopStep::None;
                return false;
            }
            TapButton(FirstButton(*shop));
            return true;
        case ShopStep::None: break;
    }
    m_shop = ShopStep::Closing;
    return true;
}

bool AutoPlayer::SwitchCannon(MainManager& main, GunController& gun) {
    const float now = engine::Time::time();
    const int current = gun.GetGunLevel();
    const int gold = main.TotalGold;
    if (now >= m_nextSwitch) {
        m_nextSwitch = now + m_random.Range(kSwitchPeriodMin, kSwitchPeriodMax);
        // Among the open cannons the purse can feed for a good while, one of the three strongest.
        std::vector<int> affordable;
        for (int level = 1; level <= gun.maxLevel; ++level)
            if (gold >= GunCost(level) * 150) affordable.push_back(level);
        if (affordable.empty()) affordable.push_back(1);
        const int choices = std::min<int>(3, static_cast<int>(affordable.size()));
        m_wantedGun = affordable[affordable.size() - 1 - static_cast<size_t>(m_random.Range(0, choices))];
    }
    // A shot of the first costs least; the purse is looked at when a shot is due.
    if (m_wantedGun == 0 && now >= m_nextShot && current > 1 && gold < gun.ShotCost()) m_wantedGun = 1;
    if (m_wantedGun == 0 || m_wantedGun == current) {
        m_wantedGun = 0;
        return false;
    }
    if (!UiReady() || gun._isChangingGun || gun.isDisable || gun.isLaserOn) return false;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
    for (const engine::Ref<engine::Button>& ref : main.ChangeGunButtons)
        if (engine::Button* b = ref.Get()) (b->gameObject().name() == "PreviousGun" ? previous : next) = b;
    const int max = std::max(gun.maxLevel, 1);
    const int forward = ((m_wantedGun - current) % max + max) % max;
    return TapButton(forward <= max - forward ? next : previous);
}

// ---- shooting ----------------------------------------------------------------------------------

void AutoPlayer::Shoot(MainManager& main, GunController& gun, const FishPool& pool) {
    const float now = engine::Time::time();
    if (gun.isDisable || gun._isChangingGun || now < m_nextShot) return;
    Target target;
    if (gun.isLaserOn) {
        Look(pool, 1e9f);  // the beam takes every fish it touches: their whole value
        target = BestLaserLine(gun);
        if (target.worth <= 0) return;
    } else {
        const int cost = gun.ShotCost();
        if (main.TotalGold < cost) {
            // Too poor even for the cheapest cannon: a tap asks the cannon as a player's would,
            // and the not-enough-gold offer it brings up is answered by AnswerDialogBox.
            if (gun.GetGunLevel() == 1 && now >= m_nextOfferTap) {
                m_nextOfferTap = now + kOfferTapPeriod;
                if (TapWorld({0, 1, 0})) ++m_fieldTaps;
            }
            return;
        }
        Look(pool, gun.GetGunDamage());
        target = BestNet(gun);
        if (target.worth < kWorthShare * static_cast<float>(cost)) {
            m_nextShot = now + 0.1f;  // nothing worth a net yet: look again shortly
            return;
        }
    }
    // A hand is never exact.
    target.point.x += m_random.Range(-0.08f, 0.08f);
    target.point.y += m_random.Range(-0.08f, 0.08f);
    if (TapWorld(target.point)) ++m_fieldTaps;
    m_nextShot = now + kShotGap + m_random.Range(0.0f, kShotJitter);
}

AutoPlayer::Target AutoPlayer::BestNet(const GunController& gun) const {
    const float reach = NetRadius(gun.GetGunLevel()) + kFishReach;
    const float reach2 = reach * reach;
    const float speed = gun.gunSpeed > 0 ? gun.gunSpeed : 10.0f;
    GameObject* head = gun.GunHead.Get();
    const Vector3 muzzle = head ? head->transform().position() : gun.transform().position();
    const float bonus = gun.isHaveBonus ? 2.0f : 1.0f;

    Target best;
    for (const Seen& aim : m_seen) {
        // Where the fish will be when the net has flown there and grown.
        const float lead = Distance(muzzle, aim.position) / speed + kNetGrowth;
        const Vector3 at = aim.position + aim.velocity * lead;
        if (!InField(at)) continue;
        float worth = 0;
        for (const Seen& other : m_seen) {
            const Vector3 p = other.position + other.velocity * lead;
            const float dx = p.x - at.x;
            const float dy = p.y - at.y;
            if (dx * dx + dy * dy <= reach2) worth += other.worth;
        }
        worth *= bonus;
        if (worth > best.worth) best = {at, worth};
    }
    return best;
}

AutoPlayer::Target AutoPlayer::BestLaserLine(const GunController& gun) const {
    GameObject* laser = gun.LaserGun.Get();
    const Vector3 origin = laser ? laser->transform().position() : gun.transform().position();
    Target best;
    for (const Seen& aim : m_seen) {
        if (!InField(aim.position)) continue;
        const float length = Distance(origin, aim.position);
        if (length < 0.5f) continue;
        const float dx = (aim.position.x - origin.x) / length;
        const float dy = (aim.position.y - origin.y) / length;
        float worth = 0;
        for (const Seen& other : m_seen) {
            const Vector3 p = other.position;
            const float along = (p.x - origin.x) * dx + (p.y - origin.y) * dy;
            const float across = std::fabs((p.x - origin.x) * dy - (p.y - origin.y) * dx);
            if (along > 0 && across < kBeamHalfWidth + kFishReach) worth += other.worth;
        }
        if (worth > best.worth) best = {aim.position, worth};
    }
    return best;
}

// ---- taps --------------------------------------------------------------------------------------

bool AutoPlayer::UiReady() const { return engine::Time::unscaledTime() >= m_nextUiTap; }

bool AutoPlayer::TapWorld(Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const Vector2 at = camera->WorldToScreen(world);
    engine::EventSystem* events = engine::EventSystem::Current();
    if (events && events->Raycast(at)) return false;  // a HUD element is there: the cannon would not fire
    Tap(at);
    return true;
}

bool AutoPlayer::TapButton(engine::Button* button) {
    if (!bot::TapButton(button)) return false;
    ++m_buttonTaps;
    m_nextUiTap = engine::Time::unscaledTime() + kUiTapGap;
    return true;
}

void AutoPlayer::Tap(Vector2 designPx) { bot::Tap(designPx); }

}  // namespace reef
