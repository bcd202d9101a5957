/*
 * Runs the relic upgrade screen: it pauses the game, slides three panels in, shows one relic at a
 * time and carries out upgrades. Awake fills three relic objects from the configuration and the
 * saved levels; these then judge readiness and prices against a Wallet taken afresh from the game
 * data. An upgrade is checked, paid, saved and only then raised in the relic object, after which
 * the panels are redrawn from it. The screen works over a running game or over the menu, and
 * closing resumes whichever is there before destroying the screen.
 */
#include "progression/ExpeditionManager.h"

#include "data/ExpeditionConfig.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "data/PurchaseCommit.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "fish/FishPool.h"
#include "progression/ExpeditionProgress.h"
#include "progression/ExpeditionReward.h"
#include "progression/HunterCrestAnimation.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace reef {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr engine::Color kMetText = engine::Color::Hex(0xe6f7ff);
constexpr engine::Color kUnmetText = engine::Color::Hex(0xff8a7a);
/// Tutorial step at which the screen points at the upgrade button.
constexpr int kTutorialUpgradeStep = 12;

// This helper and the ones below accept a reference that resolves to nothing and skip it, so
// callers pass scene fields without checking them.
void SetShown(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void SetLabel(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

// A missing object yields the origin, which does no harm because Place skips the same missing
// object later.
Vector3 LocalOf(const engine::Ref<GameObject>& object) {
    const GameObject* go = object.Get();
    return go ? go->transform().localPosition() : Vector3{};
}

void Place(const engine::Ref<GameObject>& object, Vector3 at) {
    if (GameObject* go = object.Get()) go->transform().SetLocalPosition(at);
}

// The number at the end of a button's name ("UpgradeButton2" -> 2, "3" -> 3); -1 without one.
int TrailingNumber(std::string_view name) {
    // Walks back from the end while digits last: for "UpgradeButton2", 14 characters long, start
    // stops at 13 and the tail is "2". The cast is needed because isdigit is undefined for
    // negative char values.
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    // More than four digits count as no number, which keeps std::stoi from overflowing and
    // throwing; "Tab12345" gives -1.
    if (start == name.size() || name.size() - start > 4) return -1;
    return std::stoi(std::string(name.substr(start)));
}

// The pattern is picked by language at run time, so it has to go through fmt::runtime; a plain
// call expects a format known at compile time.
std::string LevelText(int level) { return fmt::format(fmt::runtime(GameVariables::Pick("Level - {0}", "Cấp - {0}")), level); }

std::string Fraction(int have, int need) { return fmt::format("{0}/{1}", have, need); }

const char* Progressing() { return GameVariables::Pick("progressing", "đang chờ"); }

}  // namespace

std::string ExpeditionManager::LockMessage(int tab) {
    // Tabs count from 1 and the limits from 0, so tab 2 reads LimitLevel[1]. A tab out of range
    // falls back to the last limit instead of reading past the table.
    const int level = tab >= 1 && tab <= kRelicCount ? LimitLevel[static_cast<size_t>(tab - 1)] : LimitLevel.back();
    return fmt::format(fmt::runtime(GameVariables::Pick("You need to play the game \n and reach level {0} to unlock this!",
                                                         "Bạn cần chơi tiếp \n và đạt cấp {0} để mở khóa!")),
                       level);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void ExpeditionManager::Awake() {
    ServiceManager::AddService<ExpeditionManager>(this);
    m_gameData = FindService<GameData>();
    m_mainManager = FindService<MainManager>();
    m_menuManager = FindService<MenuManager>();
    // Stands in when no configuration service is registered, so the relic objects can still be
    // built.
    static const ExpeditionConfig none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    const ExpeditionConfig& table = config ? config->configExpedition : none;
    hunterCrest = HunterCrest(table);
    ancientCopper = AncientCopper(table);
    mysticLure = MysticLure(table);
    if (m_gameData) {
        // Levels are set after the three assignments above, which replace the relic objects and
        // would discard a level set earlier.
        hunterCrest.SetLevel(m_gameData->GetExpeditionLevel(kHunterCrestRelic));
        ancientCopper.SetLevel(m_gameData->GetExpeditionLevel(kAncientCopperRelic));
        mysticLure.SetLevel(m_gameData->GetExpeditionLevel(kMysticLureRelic));
    }
    // The first sprite is the English title and the second the other language's; a list with a
    // single sprite serves both.
    if (engine::Image* title = Title.Get(); title && !TitleSprites.empty())
        title->SetSprite(TitleSprites[GameVariables::IsEnglish() || TitleSprites.size() < 2 ? 0 : 1]);

    CheckSmallButtonColor();
    // The resting positions must be read before the panels are moved off screen below. ShowUI
    // slides to them and CloseUI computes its end points from them, so reading them later would
    // make both slides end in the wrong place.
    m_topShown = LocalOf(TopPanel);
    m_leftShown = LocalOf(LeftPanel);
    m_rightShown = LocalOf(RightPanel);
    Place(TopPanel, m_topShown + Vector3{0, kTopHidden, 0});
    Place(LeftPanel, m_leftShown - Vector3{kSideHidden, 0, 0});
    Place(RightPanel, m_rightShown + Vector3{kSideHidden, 0, 0});
    for (const auto* panel : {&TopPanel, &LeftPanel, &RightPanel, &ShadowObject}) SetShown(*panel, false);
    SetShown(LockDialog, false);
    SetShown(ProgressDialog, false);
    SetShown(CoinDemo, false);
    SetShown(TutorialPointer, false);
    if (ExpeditionProgress* progress = Progress.Get()) progress->gameObject().SetActive(false);
    if (ExpeditionReward* reward = Reward.Get()) reward->OnCloseDialog();
    // Besides the money labels this fills the Hunter Crest panel, so it needs the relic levels set
    // above.
    UpdateCurrentMoney();
}

// Once closing has begun the panel is left alone, so a close that comes before Start is not
// disturbed by a jump to the opening position.
void ExpeditionManager::Start() {
    // The opening slide of the top panel comes from high above; the closing one ends just above.
    // Tweens take their start at their first step, which comes after this.
    if (!m_closing) Place(TopPanel, m_topShown + Vector3{0, kTopFirstFrame, 0});
}

void ExpeditionManager::Update() {
    // Checked every frame, so if something else resumes the game while this screen is up, it is
    // paused again. The menu gets no such check.
    if (MainManager* main = Main(); main && !main->isPausedGame) main->PauseGame();
}

void ExpeditionManager::OnDestroy() { ServiceManager::RemoveService<ExpeditionManager>(this); }

MainManager* ExpeditionManager::Main() const { return m_mainManager.Get(); }

// ---- opening and closing -----------------------------------------------------------------------

void ExpeditionManager::ShowUI() {
    if (m_gameData && m_gameData->tutorial_state == kTutorialUpgradeStep && !m_gameData->isDoneTutorial)
        SetShown(TutorialPointer, true);
    // A running game takes precedence over the menu. Resume makes the same choice, so the side
    // that was paused here is the one resumed.
    if (MainManager* main = Main()) main->PauseGame();
    else if (MenuManager* menu = m_menuManager.Get()) menu->PauseGame();
    const std::pair<const engine::Ref<GameObject>*, Vector3> slides[] = {
        {&TopPanel, m_topShown}, {&LeftPanel, m_leftShown}, {&RightPanel, m_rightShown}};
    // The panels are activated before their slides start, since Awake left them hidden. The slides
    // have to play while the game is paused.
    for (const auto& [panel, shown] : slides) {
        GameObject* go = panel->Get();
        if (!go) continue;
        go->SetActive(true);
        engine::Tweens::LocalMove(go->transform(), shown, kSlideDuration).SetEase(engine::Ease::Linear).SetUpdate(true);
    }
    SetShown(ShadowObject, true);
    // The screen opens on the Hunter Crest whatever the stage; CheckLock then decides which tab
    // buttons respond.
    ShowTab(1);
    CheckLock();
}

void ExpeditionManager::CloseUI() {
    // A second press during the slide is ignored; otherwise the slides would start again and
    // Resume could run twice.
    if (m_closing) return;
    m_closing = true;
    if (Main())
        if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->OnCheckHunterUI();
    const std::pair<const engine::Ref<GameObject>*, Vector3> slides[] = {
        {&TopPanel, m_topShown + Vector3{0, kTopHidden, 0}},
        {&LeftPanel, m_leftShown - Vector3{kSideHidden, 0, 0}},
        {&RightPanel, m_rightShown + Vector3{kSideHidden, 0, 0}}};
    // The completion callback holds a reference and looks the screen up when it fires, so it does
    // nothing if the screen was destroyed during the slide.
    engine::Ref<ExpeditionManager> self(this);
    bool waiting = false;
    for (const auto& [panel, hidden] : slides) {
        GameObject* go = panel->Get();
        if (!go) continue;
        engine::Tween tween = engine::Tweens::LocalMove(go->transform(), hidden, kSlideDuration)
                                  .SetEase(engine::Ease::Linear)
                                  .SetUpdate(true);
        // The array holds addresses of the members, so this comparison picks out the right panel.
        // All three slides last kSlideDuration, so one completion callback is enough to end the
        // closing.
        if (panel == &RightPanel) {
            waiting = true;
            tween.OnComplete([self] {
                if (ExpeditionManager* screen = self.Get()) screen->Resume();
            });
        }
    }
    // Without a right panel no callback was attached, so the game is resumed at once instead of
    // staying paused for good.
    if (!waiting) Resume();
}

// Last step of closing, reached from the right panel's slide or directly from CloseUI. Destroying
// the object comes last because the calls before it still use its members.
void ExpeditionManager::Resume() {
    for (const auto* panel : {&TopPanel, &LeftPanel, &RightPanel, &ShadowObject}) SetShown(*panel, false);
    if (MainManager* main = Main()) main->ResumeGame();
    else if (MenuManager* menu = m_menuManager.Get()) menu->ResumeGame();
    GameObject::Destroy(&gameObject());
}

// ---- tabs --------------------------------------------------------------------------------------

void ExpeditionManager::OnBtnClick(std::string_view buttonName) {
    // Tab buttons are numbered from 1, unlike the upgrade buttons read in OnBtnUpgrade.
    const int tab = TrailingNumber(buttonName);
    if (tab < 1 || tab > kRelicCount) {
        engine::Log::Warning("ExpeditionManager: no tab named \"{}\"", buttonName);
        return;
    }
    CheckBigButtonColor(tab);
    PlayClick();
    const int stage = m_gameData ? m_gameData->GetLevelStage() : 1;
    // Tab 1 is never refused here. At stage 10 tab 2 opens, as its limit is 9, while tab 3 shows
    // the lock dialog with its limit of 11. Without game data the stage counts as 1, so both later
    // tabs are refused.
    if (tab >= 2 && stage < LimitLevel[static_cast<size_t>(tab - 1)]) {
        SetLabel(LockText, LockMessage(tab));
        SetShown(LockDialog, true);
        return;
    }
    ShowTab(tab);
    CheckSmallButtonColor();
}

// Takes a tab from 1 to kRelicCount and uses tab - 1 for the arrays. The chosen panel is refilled
// each time it is shown, so changes made while it was hidden appear then.
void ExpeditionManager::ShowTab(int tab) {
    currentTab = tab;
    for (int i = 0; i < kRelicCount; ++i) {
        SetShown(relics[static_cast<size_t>(i)].panel, i == tab - 1);
        if (engine::Button* button = tabButtons[static_cast<size_t>(i)].Get()) {
            const float s = i == tab - 1 ? BigTabScale : 1.0f;
            button->transform().SetLocalScale({s, s, 1});
        }
    }
    switch (tab) {
        case 1: SetHunterCrestData(); break;
        case 2: SetAncientCopperData(); break;
        case 3: SetMysticLureData(); break;
        default: break;
    }
}

void ExpeditionManager::CheckLock() {
    const int stage = m_gameData ? m_gameData->GetLevelStage() : 1;
    // Here the tab number is an index from 0, not the number from 1 used by ShowTab and
    // OnBtnClick.
    auto interactable = [this](int tab, bool on) {
        if (engine::Button* b = tabButtons[static_cast<size_t>(tab)].Get()) b->SetInteractable(on);
    };
    // Limits are tested from the highest down, so the first match opens its tab and those before
    // it. The middle branches leave the later buttons and locks as they were, and only a stage
    // below the first limit disables all the buttons.
    if (stage >= LimitLevel[2]) {
        for (int tab = 0; tab < kRelicCount; ++tab) interactable(tab, true);
        SetShown(tabLocks[1], false);
        SetShown(tabLocks[2], false);
    } else if (stage >= LimitLevel[1]) {
        interactable(0, true);
        interactable(1, true);
        SetShown(tabLocks[1], false);
    } else if (stage >= LimitLevel[0]) {
        interactable(0, true);
    } else {
        for (int tab = 0; tab < kRelicCount; ++tab) interactable(tab, false);
    }
}

void ExpeditionManager::CheckSmallButtonColor() {
    const int levels[kRelicCount] = {hunterCrest.Level, ancientCopper.Level, mysticLure.Level};
    for (int i = 0; i < kRelicCount; ++i) {
        // Tier 0 is drawn grey. Higher tiers count from 1, so tier 2 uses TierSprites[1]; a tier
        // beyond the list keeps the sprite already shown.
        const int tier = EmblemTier(i, levels[i]);
        if (engine::Image* emblem = tabEmblems[static_cast<size_t>(i)].Get()) emblem->SetGrey(tier == 0);
        if (engine::Image* back = tabBackgrounds[static_cast<size_t>(i)].Get()) {
            back->SetGrey(tier == 0);
            if (tier > 0 && static_cast<size_t>(tier) <= TierSprites.size()) back->SetSprite(TierSprites[static_cast<size_t>(tier - 1)]);
            else if (tier == 0 && GreyTierSprite) back->SetSprite(GreyTierSprite);
        }
    }
}

// Gives the large emblem on the relic's panel the same tier rules as the small one on its tab,
// then works out readiness again. Upgrade relies on that second part to set the upgrade button
// after it has been switched off.
void ExpeditionManager::CheckBigButtonColor(int tab) {
    if (tab < 1 || tab > kRelicCount) return;
    const int levels[kRelicCount] = {hunterCrest.Level, ancientCopper.Level, mysticLure.Level};
    const int tier = EmblemTier(tab - 1, levels[tab - 1]);
    RelicView& view = relics[static_cast<size_t>(tab - 1)];
    if (engine::Image* emblem = view.emblem.Get()) emblem->SetGrey(tier == 0);
    if (engine::Image* back = view.emblemBackground.Get()) {
        back->SetGrey(tier == 0);
        if (tier > 0 && static_cast<size_t>(tier) <= TierSprites.size()) back->SetSprite(TierSprites[static_cast<size_t>(tier - 1)]);
        else if (tier == 0 && GreyTierSprite) back->SetSprite(GreyTierSprite);
    }
    switch (tab) {
        case 1: CheckHunterCrestReady(); break;
        case 2: CheckAncientCopperReady(); break;
        case 3: CheckMysticLureReady(); break;
        default: break;
    }
}

// ---- the relic panels --------------------------------------------------------------------------

Wallet ExpeditionManager::CurrentWallet() const { return m_gameData ? Wallet::Of(*m_gameData) : Wallet{}; }

// A row the panel does not have is ignored, so callers may name more rows than a view holds. Text,
// colour and mark are set even for a hidden row.
void ExpeditionManager::SetRow(RelicView& view, size_t row, bool shown, std::string text, bool met) {
    if (row >= view.rows.size()) return;
    Row& r = view.rows[row];
    SetShown(r.row, shown);
    if (engine::Text* t = r.text.Get()) {
        t->SetText(std::move(text));
        t->SetColor(met ? kMetText : kUnmetText);
    }
    if (engine::Image* mark = r.mark.Get()) mark->SetSprite(met ? TickSprite : CrossSprite);
}

// With no further level there is nothing to pay for, so the cost rows are hidden and the button is
// switched off. Hiding the rows first means Arrange finds none to stack.
void ExpeditionManager::ShowMax(RelicView& view) {
    for (Row& row : view.rows) SetShown(row.row, false);
    SetShown(view.upgradeBlock, false);
    SetShown(view.maxBlock, true);
    SetReady(view, false);
    Arrange(view, true);
}

// The ordinary current-level labels are filled as well as the highest-level block, because Arrange
// takes away only the parts listed in nextParts.
void ExpeditionManager::ShowAtHighest(RelicView& view, int level, const std::string& effect) {
    ShowMax(view);
    SetLabel(view.maxLevel, LevelText(level));
    SetLabel(view.maxEffect, effect);
    SetLabel(view.levelNow, LevelText(level));
    SetLabel(view.effectNow, effect);
}

// The caller must have ruled out the highest level, since level + 1 is printed as a level that can
// be reached.
void ExpeditionManager::ShowNextLevel(RelicView& view, int level, const std::string& effectNow,
                                      const std::string& effectNext) {
    SetShown(view.maxBlock, false);
    SetShown(view.upgradeBlock, true);
    SetLabel(view.levelNow, LevelText(level));
    SetLabel(view.levelNext, LevelText(level + 1));
    SetLabel(view.effectNow, effectNow);
    SetLabel(view.effectNext, effectNext);
}

// Must run after the rows have been shown or hidden, because only active rows take up space. With
// rowTop 100 and rowGap 40, and rows 0 and 2 active, they land at 100 and 60 with no hole between.
// A gap of 0 or less leaves the rows where they are.
void ExpeditionManager::Arrange(RelicView& view, bool atHighest) {
    for (const auto& part : view.nextParts) SetShown(part, !atHighest);
    for (const auto& c : view.centred) Place(c.part, atHighest ? c.alone : c.beside);
    if (view.rowGap <= 0) return;
    float y = view.rowTop;
    for (Row& row : view.rows) {
        GameObject* go = row.row.Get();
        if (!go || !go->activeSelf()) continue;
        const Vector3 at = go->transform().localPosition();
        go->transform().SetLocalPosition({at.x, y, at.z});
        y -= view.rowGap;
    }
}

// Changes only how the button looks and responds; Upgrade checks readiness again before taking
// anything.
void ExpeditionManager::SetReady(RelicView& view, bool ready) {
    if (engine::Button* button = view.upgradeButton.Get()) button->SetInteractable(ready);
    if (engine::Image* image = view.upgradeImage.Get()) image->SetGrey(!ready);
}

void ExpeditionManager::SetHunterCrestData() {
    RelicView& view = relics[kHunterCrestRelic];
    const HunterCrest& r = hunterCrest;
    const int L = r.Level;
    // Returns before next is used, because the cost tables are read at L + 1 and the highest level
    // has no entry there.
    if (r.AtHighest()) return ShowAtHighest(view, L, fmt::format("{0}%", r.BonusDisplay[static_cast<size_t>(L)]));
    const Wallet w = CurrentWallet();
    const size_t next = static_cast<size_t>(L + 1);
    ShowNextLevel(view, L, fmt::format("{0}%", r.BonusDisplay[static_cast<size_t>(L)]),
                  fmt::format("{0}%", r.BonusDisplay[next]));
    SetShown(view.rewardIcon, true);
    // The gold row is always shown; the rows after it appear only when their cost is not 0. With
    // 320 gold and a cost of 500 the row reads "320/500" and is marked unmet; at exactly 500 it is
    // met.
    SetRow(view, 0, true, Fraction(w.gold, r.GoldCost[next]), w.gold >= r.GoldCost[next]);
    SetRow(view, 1, r.ShellCost[next] != 0, Fraction(w.shells, r.ShellCost[next]), w.shells >= r.ShellCost[next]);
    SetRow(view, 2, r.StageLevelCost[next] != 0,
           fmt::format(fmt::runtime(GameVariables::Pick("level {0}/{1}", "cấp {0}/{1}")), w.stage, r.StageLevelCost[next]),
           w.stage >= r.StageLevelCost[next]);
    // This requirement is met by completing the collection and not by a count, so the row shows a
    // word in place of a fraction.
    SetRow(view, 3, r.FishTotalCost[next] != 0, Progressing(), w.collectionComplete);
    Arrange(view, false);
    CheckHunterCrestReady();
}

void ExpeditionManager::SetAncientCopperData() {
    RelicView& view = relics[kAncientCopperRelic];
    const AncientCopper& r = ancientCopper;
    const int L = r.Level;
    if (r.AtHighest()) {
        const size_t last = r.Bonus.size() - 1;
        ShowAtHighest(view, L, fmt::format("+{0}", r.Bonus[last]));
        // This relic's effect has two parts, an amount and an interval. ShowAtHighest fills only
        // the amount, so the interval labels are set here for both blocks.
        SetLabel(view.maxInterval, fmt::format("/{0}", r.Bonus_Limit_second[last]));
        SetLabel(view.intervalNow, fmt::format("/{0}", r.Bonus_Limit_second[last]));
        return;
    }
    const Wallet w = CurrentWallet();
    const size_t now = static_cast<size_t>(L), next = static_cast<size_t>(L + 1);
    ShowNextLevel(view, L, fmt::format("+{0}", r.Bonus[now]), fmt::format("+{0}", r.Bonus[next]));
    SetLabel(view.intervalNow, fmt::format("/{0}", r.Bonus_Limit_second[now]));
    SetLabel(view.intervalNext, fmt::format("/{0}", r.Bonus_Limit_second[next]));
    // Some levels of this relic may pay no reward, so the icon depends on the next level's entry;
    // the other two panels always show theirs.
    SetShown(view.rewardIcon, r.Reward[next] > 0);
    SetRow(view, 0, true, Fraction(w.gold, r.GoldCost[next]), w.gold >= r.GoldCost[next]);
    SetRow(view, 1, r.ShellCost[next] != 0, Fraction(w.shells, r.ShellCost[next]), w.shells >= r.ShellCost[next]);
    // This row compares the wallet's coin limit with the level's requirement. Upgrade passes only
    // gold and shells to Spend, so the limit is a condition and not a price.
    SetRow(view, 2, r.CoinRegenCost[next] != 0, Fraction(w.coinLimit, r.CoinRegenCost[next]),
           w.coinLimit >= r.CoinRegenCost[next]);
    SetRow(view, 3, r.FishTotalCost[next] != 0, Fraction(w.ancientFish, r.FishTotalCost[next]),
           w.ancientFish >= r.FishTotalCost[next]);
    Arrange(view, false);
    CheckAncientCopperReady();
}

void ExpeditionManager::SetMysticLureData() {
    RelicView& view = relics[kMysticLureRelic];
    const MysticLure& r = mysticLure;
    const int L = r.Level;
    if (r.AtHighest()) return ShowAtHighest(view, L, fmt::format("+{0}%", r.BonusDisplay[static_cast<size_t>(L)]));
    const Wallet w = CurrentWallet();
    const size_t next = static_cast<size_t>(L + 1);
    ShowNextLevel(view, L, fmt::format("+{0}%", r.BonusDisplay[static_cast<size_t>(L)]),
                  fmt::format("+{0}%", r.BonusDisplay[next]));
    SetShown(view.rewardIcon, true);
    // From level 2 the upgrade takes shells and the three catches, no gold.
    const int gold = r.NextGold();
    // The row is shown for upgrades from levels 0 and 1 and hidden from level 2.
    SetRow(view, 0, L < 2, Fraction(w.gold, gold), w.gold >= gold);
    SetRow(view, 1, r.ShellCost[next] != 0, Fraction(w.shells, r.ShellCost[next]), w.shells >= r.ShellCost[next]);
    // The three catches share one requirement but are counted separately, in rows 2 to 4, so each
    // must reach it on its own: counts of 5, 5 and 3 against 5 leave the last row unmet.
    const bool catches = r.FishTotal[next] != 0;
    for (size_t i = 0; i < 3; ++i)
        SetRow(view, 2 + i, catches, Fraction(w.mysticFish[i], r.FishTotal[next]), w.mysticFish[i] >= r.FishTotal[next]);
    Arrange(view, false);
    CheckMysticLureReady();
}

// Like its two counterparts below, it judges a fresh wallet, applies the answer to the upgrade
// button and also returns it.
bool ExpeditionManager::CheckHunterCrestReady() {
    const bool ready = hunterCrest.Ready(CurrentWallet());
    SetReady(relics[kHunterCrestRelic], ready);
    return ready;
}

bool ExpeditionManager::CheckAncientCopperReady() {
    const bool ready = ancientCopper.Ready(CurrentWallet());
    SetReady(relics[kAncientCopperRelic], ready);
    return ready;
}

bool ExpeditionManager::CheckMysticLureReady() {
    const bool ready = mysticLure.Ready(CurrentWallet());
    SetReady(relics[kMysticLureRelic], ready);
    return ready;
}

void ExpeditionManager::UpdateCurrentMoney() {
    if (m_gameData) {
        SetLabel(GoldText, std::to_string(m_gameData->current_gold));
        SetLabel(ShellText, std::to_string(m_gameData->current_shell));
    }
    if (MainManager* main = Main()) {
        // The argument is a change to the amount, as in Spend, so 0 leaves gold and shells as they
        // are.
        main->UpdateGoldText(0);
        main->UpdateCashText(0);
    }
    // The Hunter Crest panel is refilled even when another tab is open; the other two are refilled
    // by ShowTab when chosen and by Upgrade when raised.
    SetHunterCrestData();
}

// ---- upgrades ----------------------------------------------------------------------------------

void ExpeditionManager::OnBtnUpgrade(std::string_view buttonName) {
    // Upgrade buttons carry the relic index from 0, so "UpgradeButton2" is the Mystic Lure,
    // whereas a tab button ending in 2 is the Ancient Copper. A name without a number gives -1 and
    // is refused below.
    const int relic = TrailingNumber(buttonName);
    if (relic < 0 || relic >= kRelicCount) {
        engine::Log::Warning("ExpeditionManager: no upgrade button named \"{}\"", buttonName);
        return;
    }
    PlayClick();
    Upgrade(relic, false);
}

// A free upgrade skips the readiness test and the payment, but still does nothing at the highest
// level.
void ExpeditionManager::OnBtnUpgradeFree() { Upgrade(kHunterCrestRelic, true); }

// Amounts are given as positive costs and passed on negated. Over a running game they go through
// MainManager, otherwise straight to the record; doing both would charge twice. A cost of 0 makes
// no call.
void ExpeditionManager::Spend(int gold, int shells) {
    MainManager* main = Main();
    if (gold != 0) {
        if (main) main->UpdateGoldText(-gold, GoldAccount::kRelicUpgrade);
        else if (m_gameData) m_gameData->AddMoreGold(-gold);
    }
    if (shells != 0) {
        if (main) main->UpdateCashText(-shells);
        else if (m_gameData) m_gameData->AddMoreShell(-shells);
    }
}

void ExpeditionManager::Upgrade(int relic, bool free) {
    if (!m_gameData) return;
    ExpeditionReward* reward = Reward.Get();
    // The reward of the last upgrade is still waiting to be taken: a second one would replace it.
    if (reward && reward->IsOpen()) return;
    const Wallet wallet = CurrentWallet();
    // Level 0 means the upgrade was refused: a successful case sets the current level plus one,
    // which is at least 1.
    int level = 0, gold = 0, shells = 0;
    RelicReward pays;
    switch (relic) {
        case kHunterCrestRelic:
            if (hunterCrest.AtHighest() || (!free && !hunterCrest.Ready(wallet))) break;
            level = hunterCrest.Level + 1;
            // Prices and reward are relative to the relic's current level, so they are read before
            // SetLevel; afterwards they would describe the following upgrade.
            gold = hunterCrest.NextGold();
            shells = hunterCrest.NextShells();
            pays = hunterCrest.UpgradeReward();
            break;
        case kAncientCopperRelic:
            if (ancientCopper.AtHighest() || !ancientCopper.Ready(wallet)) break;
            level = ancientCopper.Level + 1;
            gold = ancientCopper.NextGold();
            shells = ancientCopper.NextShells();
            pays = ancientCopper.UpgradeReward();
            break;
        case kMysticLureRelic:
            if (mysticLure.AtHighest() || !mysticLure.Ready(wallet)) break;
            level = mysticLure.Level + 1;
            gold = mysticLure.NextGold();
            shells = mysticLure.NextShells();
            pays = mysticLure.UpgradeReward();
            break;
        default: return;
    }
    RelicView& view = relics[static_cast<size_t>(relic)];
    if (level == 0) {
        // Pressed on a state a frame old: nothing is taken, the panel shows why.
        CheckBigButtonColor(relic + 1);
        return;
    }
    if (reward && pays.opensDialog) reward->ShowUI(pays.kind, pays.amount);
    // Off until CheckBigButtonColor judges the new level against what is left after paying.
    SetReady(view, false);
    if (!free) Spend(gold, shells);

    // The record must hold the new level before the commit below, whose callback writes the relic
    // levels from it. The payment is made earlier for the same reason, so that the commit sees the
    // reduced amounts.
    m_gameData->SetExpeditionLevel(level, relic);
    // The level goes to the store with the gold and shells it cost (a free one on its own), so a
    // process killed now comes back with both or neither. Its key also makes the record read the
    // relic levels back before the first full save; without it the screen would offer (and
    // charge for) the same upgrade again.
    GameData* record = m_gameData;
    CommitPurchase(*record, [record] { record->WriteExpeditionLevels(); });
    MainManager* main = Main();
    switch (relic) {
        case kHunterCrestRelic:
            hunterCrest.SetLevel(level);
            // The fish pool is told of the new Hunter Crest level at once, so the bonus does not
            // wait for the pool to be set up again. The menu may have no pool, hence the check.
            if (FishPool* pool = FindService<FishPool>()) pool->SetBonusExpedition(level);
            break;
        case kAncientCopperRelic: ancientCopper.SetLevel(level); break;
        case kMysticLureRelic: mysticLure.SetLevel(level); break;
        default: break;
    }
    if (main) main->CheckExpeditionUI();
    switch (relic) {
        case kHunterCrestRelic: SetHunterCrestData(); break;
        case kAncientCopperRelic: SetAncientCopperData(); break;
        case kMysticLureRelic: SetMysticLureData(); break;
        default: break;
    }
    // Both emblem refreshes read the relic objects' levels, so they must follow the SetLevel calls
    // above; run earlier, they would draw the old tier.
    CheckSmallButtonColor();
    CheckBigButtonColor(relic + 1);
    UpdateCurrentMoney();
    if (main && relic == kHunterCrestRelic)
        if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->MoveCountDownBackground();
    engine::Log::Info("Expedition: relic {} raised to level {}", relic, level);
}

// ---- progress and explanation dialogs ----------------------------------------------------------

void ExpeditionManager::OnHunterBtnProgress() {
    ExpeditionProgress* progress = Progress.Get();
    if (!progress) return;
    // The collection is brought up to date before the dialog is shown, so it does not open with
    // old contents.
    progress->UpdateCollection();
    progress->gameObject().SetActive(true);
}

void ExpeditionManager::OnMysticBtnProgress(std::string_view buttonName) {
    const int index = TrailingNumber(buttonName);
    if (index < 0) return;
    ShowMysticDialogProgress(index);
}

// Indexes 0 to 2 choose one of the three Mystic Lure catches; any other index shows the Ancient
// Copper's fish. A button name ending in 3 therefore opens the latter.
void ExpeditionManager::ShowMysticDialogProgress(int index) {
    int have = 0, need = 0;
    size_t picture = 2;
    if (index >= 0 && index <= 2) {
        have = m_gameData ? m_gameData->GetMysticFishProgress(index) : 0;
        // The target is the highest level's requirement whatever the current level, while the rows
        // on the panel compare with the next level's.
        need = mysticLure.FishTotal[MysticLure::HighestLevel];
        picture = static_cast<size_t>(index);
    } else {
        have = m_gameData ? m_gameData->ancientFishTotal : 0;
        // At the highest level there is no next requirement; the last one is shown (met).
        const int next = std::min(ancientCopper.Level + 1, AncientCopper::HighestLevel);
        need = ancientCopper.FishTotalCost[static_cast<size_t>(next)];
    }
    SetLabel(ProgressText, fmt::format(fmt::runtime(GameVariables::Pick("Current progress: {0}/{1}",
                                                                         "Tiến độ hiện tại: {0}/{1}")),
                                       have, need));
    for (size_t i = 0; i < ProgressFish.size(); ++i) SetShown(ProgressFish[i], i == picture);
    SetShown(ProgressDialog, true);
}

void ExpeditionManager::CloseMysticDialogProgress() { SetShown(ProgressDialog, false); }

void ExpeditionManager::OnOpenCoinDemo() {
    // Read each time the dialog opens, so a limit raised since the last opening is shown; without
    // game data it reads 0.
    const int limit = m_gameData ? m_gameData->GetCurrentCoinRegenValue() : 0;
    SetLabel(CoinDemoText, fmt::format(fmt::runtime(GameVariables::Pick("Current limit: {0}", "Giới hạn hiện tại: {0}")), limit));
    if (engine::Image* picture = CoinDemoPicture.Get(); picture && !CoinDemoSprites.empty())
        picture->SetSprite(CoinDemoSprites[GameVariables::IsEnglish() || CoinDemoSprites.size() < 2 ? 0 : 1]);
    SetShown(CoinDemo, true);
}

void ExpeditionManager::OnCloseCoinDemo() { SetShown(CoinDemo, false); }

void ExpeditionManager::OnCloseExpeditionDialog() { SetShown(LockDialog, false); }

// Without a sound service the click is silent and the button still works.
void ExpeditionManager::PlayClick() {
    if (SoundManager* sound = FindService<SoundManager>()) sound->PlaySound("click");
}

}  // namespace reef
