/*
 * Pays gold on a repeating countdown and pays once more for the time spent away. Start fixes the
 * cycle length, remembers where the bonus pop rests and calls CheckBonus, which takes up the relic
 * level and schedules CountDown. When the counter runs out, CountDown either leaves the plain coin
 * to MainManager or goes through PayRelicBonus, which shows the pop and books the relic's gold.
 * CheckOfflineCoin divides by limit_countDown when there is a relic, so Start has to run first for
 * the configured cycle to apply. The static functions hold the arithmetic and touch no scene
 * object.
 */
#include "cannon/CoinRegenController.h"

#include "cannon/ItemManager.h"
#include "data/ClockSpan.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "rewards/DialogManager.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

namespace reef {
namespace {

constexpr const char* kTickKey = "coin_regen_tick";

// The fallback is static so that the returned reference stays valid; without the config service
// callers read a default table instead of testing for null.
const ExpeditionConfig& ExpeditionTable() {
    static const ExpeditionConfig none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configExpedition : none;
}

const ConfigShop& ShopTable() {
    static const ConfigShop none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configShop : none;
}

bool ExpeditionOn(const ExpeditionConfig& table) { return table.isExpeditionEnabled == 1; }

// An entry of a per-level table, or nullopt when the table has none for `level`.
std::optional<int> Entry(const std::vector<int>& table, int level) {
    // The negative test has to come before the cast below, where -1 would turn into a huge index.
    if (level < 0 || level >= static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<size_t>(level)];
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

const engine::Sprite* SpriteAt(const std::vector<const engine::Sprite*>& sprites, int index) {
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)] : nullptr;
}

// Turns the locator's exception into null, so a caller needs only a pointer test before it
// reports.
std::shared_ptr<Ambrix::IFirebaseAnalytics> Analytics() {
    try {
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException&) {
        return nullptr;  // reporting is optional for play
    }
}

}  // namespace

// ---- the numbers -------------------------------------------------------------------------------

int CoinRegenController::CycleLength(const ExpeditionConfig& table, int relicLevel) {
    if (!ExpeditionOn(table)) return kDefaultCycle;
    const std::optional<int> seconds = Entry(table.ancient_bonus_limit_second, relicLevel);
    // A missing entry falls back silently, while an entry of 0 or less is logged below, because
    // that one is a mistake in the table.
    if (!seconds) return kDefaultCycle;
    // The cycle also divides the offline time: a length of 0 or less would divide by zero.
    if (*seconds <= 0) {
        engine::Log::Warning("ancient_bonus_limit_second[{}] is {}; coin regeneration uses {} s", relicLevel, *seconds,
                             kDefaultCycle);
        return kDefaultCycle;
    }
    return *seconds;
}

int CoinRegenController::RelicBonus(const ExpeditionConfig& table, int relicLevel) {
    return Entry(table.ancient_bonus, relicLevel).value_or(0);
}

// Only whole cycles pay. Without the relic 25 seconds give 25 / 10 = 2 coins; with a cycle of 8
// and a bonus of 3, 3600 seconds give 450 cycles and 1350 coins.
int CoinRegenController::OfflineAmount(std::optional<std::int64_t> elapsed, int relicLevel, int cycle,
                                       const ExpeditionConfig& table) {
    if (!elapsed || *elapsed <= 0) return 0;
    std::int64_t amount = 0;
    if (relicLevel <= 0) {
        amount = *elapsed / kDefaultCycle;
    } else {
        if (cycle <= 0) return 0;
        const std::int64_t bonus = RelicBonus(table, relicLevel);
        if (bonus <= 0) return 0;
        const std::int64_t cycles = *elapsed / cycle;
        constexpr std::int64_t kMax = std::numeric_limits<int>::max();
        // Compares by division so that the product is never formed when it would be too large.
        // With a bonus of 3 the largest payable count is 2147483647 / 3 = 715827882 cycles, and
        // anything above that pays the cap.
        amount = cycles > kMax / bonus ? kMax : cycles * bonus;
    }
    // The relic branch is capped already; this bound is for the plain branch, whose 64-bit
    // quotient may not fit an int.
    return static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
}

int CoinRegenController::ArrowCount(int level) {
    if (level <= 1) return 0;
    if (level == 2) return 1;
    if (level == 3) return 2;
    return 3;
}

int CoinRegenController::DigitStyle(int level) {
    if (level <= 2) return 0;
    if (level <= 4) return 1;
    return 2;
}

// The pop has one digit image, so a bonus of 25 shows 2. A negative bonus starts with a minus sign
// and shows 0.
int CoinRegenController::FirstDigit(int bonus) {
    const std::string text = std::to_string(bonus);
    return text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
}

int CoinRegenController::RegenLimit() const {
    if (const ItemManager* items = FindService<ItemManager>()) return items->GetCurrentLimitGoldRegen();
    // Without the item manager (a scene without items) the same sum from the record's steps.
    const ConfigShop& shop = ShopTable();
    // Without a player record no steps count, and the limit is the base alone. With a base of 200,
    // 5 per step and 4 steps it is 220.
    const int steps = gameData ? gameData->GetCurrentCoinRegen() : 0;
    return shop.BaseCoinRegenLimit + shop.CoinRegenUpgradePerCount * steps;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void CoinRegenController::Awake() { ServiceManager::AddService<CoinRegenController>(this); }

void CoinRegenController::OnDestroy() { ServiceManager::RemoveService<CoinRegenController>(this); }

// Looks the scene controller up again whenever the reference is empty, so it may register after
// this component. The result can still be null, and callers test it.
MainManager* CoinRegenController::Main() {
    if (!m_mainManager.Get()) m_mainManager = FindService<MainManager>();
    return m_mainManager.Get();
}

void CoinRegenController::Start() {
    Main();
    if (!gameData) gameData = FindService<GameData>();
    // Has to be read before the first pop, which moves the panel; every later pop starts from this
    // point and returns to it.
    if (engine::CanvasGroup* panel = CoinRegenPanel.Get()) originPos = panel->transform().position();
    const int relic = gameData ? gameData->GetExpeditionLevel(kAncientCopper) : 0;
    limit_countDown = CycleLength(ExpeditionTable(), relic);
    // The counter must be filled before CheckBonus schedules the tick, since the first tick comes
    // almost at once and a counter of 0 would pay right away.
    counter = static_cast<float>(limit_countDown);
    ShowCounter(limit_countDown);
    CheckBonus();
}

// May be called again after a relic upgrade: it refreshes the level, border and arrows but leaves
// the counter and limit_countDown alone, so the running cycle is not restarted.
void CoinRegenController::CheckBonus() {
    if (!gameData) gameData = FindService<GameData>();
    const int relic = gameData ? gameData->GetExpeditionLevel(kAncientCopper) : 0;
    if (relic > 0 && ExpeditionOn(ExpeditionTable())) {
        lev_ancient = relic;
        SetShown(Border, true);
        const int arrows = ArrowCount(relic);
        for (int i = 0; i < static_cast<int>(Arrows.size()); ++i) SetShown(Arrows[static_cast<size_t>(i)], i < arrows);
    }
    // The flag is set as the tick is scheduled: a second call before the first tick must not
    // schedule a second one (the counter would run at double speed).
    if (!isCountingDown) {
        isCountingDown = true;
        InvokeRepeating(kTickKey, [this] { CountDown(); }, kFirstTickDelay, kTickPeriod);
    }
}

// ---- the tick ----------------------------------------------------------------------------------

void CoinRegenController::ShowCounter(int value) {
    if (engine::Text* text = CountDownText.Get()) text->SetText(std::to_string(value));
}

void CoinRegenController::CountDown() {
    isCountingDown = true;
    MainManager* main = Main();
    // The tick stays scheduled, so counting begins by itself once the scene controller can be
    // found.
    if (!main) return;
    // Returns before the counter is touched, which is what lets the cycle resume where it stood.
    if (main->TotalGold >= RegenLimit()) {
        ShowCounter(0);
        return;
    }
    counter -= 1;
    ShowCounter(static_cast<int>(counter));
    if (counter > 0) return;
    if (lev_ancient <= 0) {
        SetShown(NormalCoin, true);
        SetShown(AncientCoin, false);
        main->OnCheckCoinRegen();
    } else {
        SetShown(NormalCoin, false);
        SetShown(AncientCoin, true);
        PayRelicBonus();
    }
    // The extra one is used up by the next tick, so the display goes from 0 back to the full
    // length: with 10 it shows 0, then 10, then 9.
    counter = static_cast<float>(limit_countDown + 1);
}

void CoinRegenController::PayRelicBonus() {
    const int bonus = RelicBonus(ExpeditionTable(), lev_ancient);
    ShowBonusPop(bonus);
    if (MainManager* main = Main()) main->UpdateGoldText(bonus, GoldAccount::kCoinRegen);
}

void CoinRegenController::ShowBonusPop(int bonus) {
    // One style picks both the digit set and the plus sign, so the two match in colour.
    const int style = DigitStyle(lev_ancient);
    const std::vector<const engine::Sprite*>& digits =
        style == 0 ? BronzeSprites : (style == 1 ? SilverSprites : GoldSprites);
    if (engine::Image* number = NumberImage.Get()) number->SetSprite(SpriteAt(digits, FirstDigit(bonus)));
    if (engine::Image* plus = PlusImage.Get()) plus->SetSprite(SpriteAt(PlusSprites, style));

    engine::CanvasGroup* panel = CoinRegenPanel.Get();
    if (!panel) return;
    engine::Transform& t = panel->transform();
    // The rise runs on the transform and the fades on the panel, so both targets are cleared. The
    // panel is then put back by hand, because a rise that was cut off leaves it partway up.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(panel);
    const engine::Vector3 home = originPos;
    t.SetPosition(home);
    // The panel may be destroyed before the rise ends, so the callback holds a Ref and its own
    // copy of the rest position.
    engine::Ref<engine::CanvasGroup> ref(panel);
    engine::Tweens::Move(t, {home.x, home.y + kBonusRise, home.z}, kBonusRiseDuration).OnComplete([ref, home] {
        if (engine::CanvasGroup* p = ref.Get()) p->transform().SetPosition(home);
    });
    // The fades take 0.1 + 0.5 = 0.6 seconds and the rise 2, so the panel is invisible long before
    // it jumps back to its rest position.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Fade(*panel, 1, kBonusFadeIn).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::Fade(*panel, 0, kBonusFadeOut).SetEase(engine::Ease::Linear))
        .SetTarget(panel);
}

// ---- time away ---------------------------------------------------------------------------------

void CoinRegenController::CheckOfflineCoin() {
    Main();
    if (!gameData) gameData = FindService<GameData>();
    MainManager* main = m_mainManager.Get();
    if (!gameData || !main) return;
    // Read once, so that the span paid for ends exactly at the time stored as last played and no
    // seconds are lost or counted twice.
    const DateTime now = DateTime::Now();
    const int relic = gameData->GetExpeditionLevel(kAncientCopper);
    const int amount =
        OfflineAmount(ElapsedSince(gameData->GetLastPlayedTime(), now), relic, limit_countDown, ExpeditionTable());
    // Nothing is stamped here when nothing is due, so a span too short to pay is not cut off by
    // this call.
    if (amount <= 0) return;
    // The span is paid: a second look (another start before the next save) must not pay it again.
    gameData->SetDateLastPlayed(now);
    // Gold is an int: the pay-out never carries it past the largest one.
    const int room = std::numeric_limits<int>::max() - std::max(0, gameData->current_gold);
    // With 2147483000 gold the room is 647, so an amount of 1000 pays 647. Negative gold counts as
    // 0 above, because subtracting it from the largest int would overflow.
    const int paid = std::min(amount, room);
    main->UpdateGoldText(paid, GoldAccount::kOffline);
    if (auto analytics = Analytics()) analytics->TrackEventSoftCurrency("dialog_coin_regen", "reward_claim", "", "source_coin", paid);
    if (DialogManager* dialogs = FindService<DialogManager>()) {
        const std::string text = GameVariables::IsEnglish() ? fmt::format("You have collected {0} Coin when offline", paid)
                                                            : fmt::format("Bạn nhận được {0} Xu khi offline", paid);
        dialogs->ShowDialog(text, DialogManager::kNotice, -1);
    }
}

}  // namespace reef
