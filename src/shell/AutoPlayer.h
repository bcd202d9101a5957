#pragma once
// The bot of `--autoplay`: a component of the game scene that plays as a player would, through
// engine::Input only (a press and release at design pixels, seen by the event system and the
// cannon in the same frame). Once a frame, before Update:
//   - a screen that blocks play (the wave reward, a dialog, the expedition announcement, an open
//     HUD panel it did not open itself) gets its OK or close button tapped; a bonus round is
//     played through its buttons (BonusRoundBot.h); the dialog box's offers are taken once
//     through their advertisement button (AutoPlayerDialogs.cpp);
//   - otherwise, when the cannon may fire, it taps where a net is worth most: each live fish's
//     position is led by its velocity over the bullet's flight and the net's growth, and scored
//     by the gold of the fish a net there would touch times their catch chance with the current
//     cannon's damage, against the shot's cost; the armed laser is aimed along the richest line;
//   - now and then it steps to another affordable cannon with the cannon buttons, and when rich
//     it opens the shop, picks the cannon it plays and buys its cheaper upgrade;
//   - now and then it reads its missions on the missions panel (and then prefers the fish they
//     ask for), and with shells to spend it buys an item on the shop's items tab, the one a
//     mission asks for first, a step of the coin-regeneration limit once it holds kItemStock of
//     every item (AutoPlayerMissions.cpp);
//   - when a relic upgrade is ready it opens the expedition screen and upgrades it there
//     (AutoPlayerRelics.h);
//   - a screen that pays takes its reward first (the wave reward's plain choice, a claim button);
//     a VIP player opens the VIP screen once a game scene, and again while a claim waits there.
// Waves run by themselves. Everything it draws comes from its own random source seeded with
// Seed, so a run with the same seed plays the same game.
//
// A fresh player's tutorial is played through as it shows its steps (TutorialBot.h), before
// anything else of the turn.
//
// The scene builder adds it when Enabled is set (app/main.cpp sets it from --autoplay).
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "shell/AutoItemUser.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace reef {

class FishController;
class FishPool;
class GameData;
class GunController;
class MainManager;
class WeaponController;

class AutoPlayer : public engine::Component {
public:
    /// The scene adds the bot while this is set.
    static inline bool Enabled = false;
    /// The bot's random source starts from this (the run's --seed).
    static inline uint64_t Seed = 1;

    /// Game seconds between two shots: at least kShotGap, plus up to kShotJitter.
    static constexpr float kShotGap = 0.22f;
    static constexpr float kShotJitter = 0.2f;
    /// Unscaled seconds between two taps on screens and buttons (their open animations end first).
    static constexpr float kUiTapGap = 0.35f;
    /// A shot is taken when the gold it is expected to catch is at least this share of its cost.
    static constexpr float kWorthShare = 0.7f;
    /// Game seconds between two thoughts of changing the cannon, and of shopping.
    static constexpr float kSwitchPeriodMin = 20.0f;
    static constexpr float kSwitchPeriodMax = 45.0f;
    static constexpr float kShopPeriodMin = 40.0f;
    static constexpr float kShopPeriodMax = 90.0f;
    /// The bot shops only with this many times the upgrade's price in hand.
    static constexpr int kShopWealthFactor = 2;
    /// Game seconds between two taps that ask for the not-enough-gold offer while too poor to shoot.
    static constexpr float kOfferTapPeriod = 30.0f;
    /// ... and the first such tap, after the scene has settled (its advertisements loading).
    static constexpr float kFirstOfferTap = 3.0f;
    /// Value the bot puts on a catch that opens a bonus round instead of paying gold.
    static constexpr int kBonusCatchValue = 150;
    /// Game seconds between two readings of the missions, and between two item purchases.
    static constexpr float kFirstMissionCheck = 8.0f;
    static constexpr float kMissionPeriodMin = 30.0f;
    static constexpr float kMissionPeriodMax = 70.0f;
    /// Items of each kind the bot holds before it buys regeneration steps instead.
    static constexpr int kItemStock = 5;
    static constexpr float kItemShopPeriodMin = 50.0f;
    static constexpr float kItemShopPeriodMax = 110.0f;
    /// A fish a mission asks for counts this much more when choosing a shot.
    static constexpr float kMissionWeight = 1.6f;

    /// Names of the buttons that take a reward, tapped before any other of their screen.
    static constexpr const char* kTakeRewardButton = "SmallReward";
    static constexpr const char* kClaimButton = "Claim";

    /// Taps made on the field (shots and laser) and on buttons.
    long long fieldTaps() const { return m_fieldTaps; }
    long long buttonTaps() const { return m_buttonTaps; }

    void Awake() override;

private:
    struct Target {
        engine::Vector3 point;
        float worth = 0;
    };
    enum class ShopStep { None, Opening, PickGun, Buy, Closing };
    /// A visit of the missions panel or the shop's items tab (AutoPlayerMissions.cpp).
    enum class Visit { None, ShopOpening, ItemsTab, PickItem, BuyItem, MissionsOpening, ReadMissions, Closing };

    /// The frame's turn (from the frame hook).
    void Act();
    /// What to do this frame: clear a blocking screen, shop, change the cannon, or shoot.
    void Decide(MainManager& main, const FishPool* pool);
    /// Samples every live fish's position while a shot may come in the next frame (velocities
    /// are taken from two frames in a row, so the field is not sampled in every frame).
    void Sample(const FishPool& pool, const MainManager& main);
    /// Taps the button of a screen that blocks play; true when one was found (tapped or not).
    bool ClearBlockingScreen(MainManager& main);
    /// Answers the scene's dialog box (AutoPlayerDialogs.cpp): an offer is taken once per
    /// opening through its advertisement button, then closed; a notice is acknowledged. True
    /// while the box shows.
    bool AnswerDialogBox();
    bool Shop(MainManager& main, GunController& gun);
    /// A VIP player's visit to the VIP screen (AutoPlayerRewards.cpp): taps the VIP button when
    /// the screen has not started in this scene yet or holds a claim; true when it tapped.
    bool VisitVip();
    /// Opens the expedition screen now and then when an upgrade is ready (AutoPlayerRelics.h).
    bool OpenExpedition(MainManager& main);
    bool SwitchCannon(MainManager& main, GunController& gun);
    /// Starts or carries on a visit of the missions panel or the items tab; true while one runs.
    bool VisitPanels(MainManager& main, GunController& gun);
    bool StartVisit(MainManager& main, GunController& gun);
    /// The entry (0 bomb, 1 bait, 2 shock gun, 3 regeneration step) to buy with `shells`, or -1.
    int ItemToBuy(int shells) const;
    /// How much more a catch of fish `id` is worth to the bot while a mission asks for it.
    float MissionWeight(int id) const;
    void Shoot(MainManager& main, GunController& gun, const FishPool& pool);
    /// The live fish now: where each is and how it moves.
    struct Seen {
        const FishController* fish = nullptr;
        engine::Vector3 position;
        engine::Vector3 velocity;
        float worth = 0;
    };
    void Look(const FishPool& pool, float damage);
    Target BestNet(const GunController& gun) const;
    Target BestLaserLine(const GunController& gun) const;
    /// Gold the bot expects from catching `fish` with `damage` per hit.
    static float Worth(const FishController& fish, float damage);
    /// Taps at a world point of the field; false when a HUD element is there.
    bool TapWorld(engine::Vector3 world);
    /// Taps the centre of `button` when it is shown and interactable; false otherwise.
    bool TapButton(engine::Button* button);
    void Tap(engine::Vector2 designPx);
    bool UiReady() const;
    static engine::Button* FirstButton(engine::GameObject& screen);

    /// The registered T, kept in `cached` once found.
    template <class T>
    static T* Find(engine::Ref<T>& cached);

    engine::Ref<MainManager> m_main;
    engine::Ref<FishPool> m_pool;
    engine::Ref<GunController> m_gun;
    GameData* m_record = nullptr;
    engine::Random m_random{1};
    /// Drags the items (its own random draws come from m_random).
    AutoItemUser m_items{m_random};
    float m_nextShot = 0;
    float m_nextUiTap = 0;
    float m_nextSwitch = 0;
    float m_nextShop = 0;
    float m_nextRelicLook = 0;
    int m_wantedGun = 0;
    ShopStep m_shop = ShopStep::None;
    Visit m_visit = Visit::None;
    float m_visitStarted = 0;
    float m_nextMissionCheck = kFirstMissionCheck;
    float m_nextItemShop = kItemShopPeriodMin;
    int m_itemToBuy = -1;
    /// The task ids of the pair last read on the missions panel.
    std::vector<int> m_missionKinds;
    int m_shopGun = 0;
    long long m_fieldTaps = 0;
    long long m_buttonTaps = 0;
    /// The last sample of each fish, by its slot in the pool: where it was, and when.
    struct Sampled {
        engine::Vector3 position;
        float time = 0;
        long long frame = -1;
    };
    std::vector<Sampled> m_samples;
    /// The stand-in ad network's overlay canvas, once it exists.
    engine::Ref<engine::GameObject> m_adOverlay;
    /// When the overlay last came up (unscaled), and whether it was up in the last frame.
    float m_adShownAt = 0;
    bool m_adWasShown = false;
    /// Unscaled seconds a rewarded advertisement is watched before its close is tapped (the
    /// stand-in network's reward comes after 5).
    static constexpr float kRewardedWatch = 6.0f;
    float m_nextAdLookup = 0;
    std::vector<Seen> m_seen;
    /// The claim of the dialog box's opening whose offer the bot has tried (one try each).
    const void* m_triedOffer = nullptr;
    float m_nextOfferTap = kFirstOfferTap;
};

}  // namespace reef
