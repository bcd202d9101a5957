#pragma once
// Coin regeneration: while the player's gold is below the regeneration limit, a counter in the
// game scene ticks down once a second of game time and, each time it runs out, pays gold — one
// coin normally (the scene controller's "+1" pop), ancient_bonus[level] with the Ancient Copper
// relic (its own pop with the digit in the relic's bronze, silver or gold style). At or above the
// limit the counter shows "0" and stands still, and goes on from where it stood when the gold
// drops below again. The first coin comes after limit_countDown ticks, each further one after
// limit_countDown + 1 (the counter is reset to limit_countDown + 1 in the paying tick).
//
// When the game scene starts (MainManager::CheckBonus, the end of the crest sequence) it also pays
// for the time away since the record's last_played_time, read on the wall clock (ClockSpan):
// "never" and a clock moved back pay nothing; the amount is not held to the limit and is told in
// a notice dialog (DialogManager kind 0) when it is above 0.
//
// The relic level is the record's Ancient Copper level (GameData::GetExpeditionLevel(1)); the
// relic counts only while the expedition table's isExpeditionEnabled is 1. The cycle length is
// read once when the scene starts; a relic upgrade changes the pay-out at once (CheckBonus) and the
// cycle from the next scene. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class MainManager;
struct ExpeditionConfig;

class CoinRegenController : public engine::Component {
public:
    /// Cycle length without the relic, seconds; also the divisor of the plain offline pay-out.
    static constexpr int kDefaultCycle = 10;
    /// The tick: first this long after it is scheduled, then every kTickPeriod (game time).
    static constexpr float kFirstTickDelay = 0.01f;
    static constexpr float kTickPeriod = 1.0f;
    /// The relic bonus pop: rise (world units) and its time, fade in and out (linear).
    static constexpr float kBonusRise = 1.5f;
    static constexpr float kBonusRiseDuration = 2.0f;
    static constexpr float kBonusFadeIn = 0.1f;
    static constexpr float kBonusFadeOut = 0.5f;
    /// The record's relic index of the Ancient Copper.
    static constexpr int kAncientCopper = 1;

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<engine::Text> CountDownText;
    /// The frame shown while the relic is active.
    engine::Ref<engine::GameObject> Border;
    /// Three arrows: one for relic level 2, two for 3, three for 4 and 5.
    std::vector<engine::Ref<engine::GameObject>> Arrows;
    engine::Ref<engine::GameObject> NormalCoin, AncientCoin;
    /// The relic bonus pop with its digit and plus sign.
    engine::Ref<engine::CanvasGroup> CoinRegenPanel;
    engine::Ref<engine::Image> NumberImage, PlusImage;
    /// Digits 0 to 9 in three styles, and the three plus signs (bronze, silver, gold).
    std::vector<const engine::Sprite*> BronzeSprites, SilverSprites, GoldSprites, PlusSprites;

    // ---- state --------------------------------------------------------------------------------
    /// Seconds left in the current cycle.
    float counter = 0;
    /// The Ancient Copper level in effect (0: none).
    int lev_ancient = 0;
    /// The cycle length, seconds; fixed for the scene.
    int limit_countDown = kDefaultCycle;
    /// The once-a-second tick has been scheduled.
    bool isCountingDown = false;
    /// Where the bonus pop rests.
    engine::Vector3 originPos;

    void Awake() override;
    /// Looks its collaborators up, reads the cycle length, shows the counter and runs CheckBonus.
    void Start() override;
    void OnDestroy() override;

    /// Re-reads the relic level, shows its border and arrows, and schedules the tick unless it
    /// already is.
    void CheckBonus();
    /// Pays for the time away (see the top of this file).
    void CheckOfflineCoin();
    /// The tick.
    void CountDown();

    /// The cycle length the expedition table gives `relicLevel` when the expedition is on;
    /// kDefaultCycle otherwise, and for a missing entry or one of 0 or less (it divides).
    static int CycleLength(const ExpeditionConfig& table, int relicLevel);
    /// Coins per cycle with the relic at `relicLevel`: ancient_bonus[level]; 0 for a level the
    /// table has no entry for.
    static int RelicBonus(const ExpeditionConfig& table, int relicLevel);
    /// The offline pay-out for `elapsed` seconds away (nullopt: never played): elapsed / 10
    /// without the relic, (elapsed / cycle) × ancient_bonus[level] with it; 0 for nullopt, a
    /// negative span, or a cycle of 0 or less. Capped at the largest int.
    static int OfflineAmount(std::optional<std::int64_t> elapsed, int relicLevel, int cycle,
                             const ExpeditionConfig& table);
    /// How many arrows relic level `level` shows: 0, 0, 1, 2, 3, 3 for levels 0 to 5.
    static int ArrowCount(int level);
    /// The digit style of relic level `level`: 0 bronze (1, 2), 1 silver (3, 4), 2 gold (5 and up).
    static int DigitStyle(int level);
    /// The digit the bonus pop shows for `bonus`: the first digit of its decimal text (0 when
    /// that is not a digit).
    static int FirstDigit(int bonus);

    /// The regeneration limit now: the item manager's GetCurrentLimitGoldRegen(), or without one
    /// the shop table's BaseCoinRegenLimit + CoinRegenUpgradePerCount × the record's steps bought.
    int RegenLimit() const;

private:
    MainManager* Main();
    void ShowCounter(int value);
    void PayRelicBonus();
    void ShowBonusPop(int bonus);

    engine::Ref<MainManager> m_mainManager;
    GameData* gameData = nullptr;
};

}  // namespace reef
