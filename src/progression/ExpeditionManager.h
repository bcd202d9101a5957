#pragma once
// The expedition screen: three tabs (Hunter Crest, Ancient Copper, Mystic Lure), each with its
// relic's emblem, level and effect now and next, the requirement rows of the next upgrade with a
// tick or a cross each, and the upgrade button, lit only when every requirement is met; at the
// highest level a maximum badge takes the upgrade block's place. Tabs open with the stage level
// (LimitLevel); a locked tab shows the lock dialog instead.
//
// The screen is made from its template each time it opens and destroyed when it closes; the
// relic records are rebuilt from the configuration and the player record at every wake. It
// enters the ServiceManager while it exists. In the game scene it pauses the game every frame
// while it is up (the HUD resumes play behind panels otherwise) and resumes it after the close;
// opened from the menu it pauses and resumes the menu instead.
//
// An upgrade checks readiness again when pressed (the button's state may be a frame old), takes
// its gold and shells through the scene controller's counters (GoldAccount::kRelicUpgrade), stores
// the level, tells the fish pool, the crest and coin regeneration, and opens the reward dialog.
// While that dialog is open no upgrade is taken, so a pending reward is never replaced.
//
// Scene fields are set by the scene builder (BuildExpeditionScreen) and never assigned by code.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "progression/ExpeditionRelics.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class ExpeditionProgress;
class ExpeditionReward;
class GameData;
class MainManager;
class MenuManager;

class ExpeditionManager : public engine::Component {
public:
    /// Slide time of the three panels, unscaled seconds.
    static constexpr float kSlideDuration = 0.5f;
    /// One world unit in canvas pixels: the hidden places are given in world units.
    static constexpr float kUnit = 108.0f;
    /// Hidden places relative to the shown ones: the top panel 2 units up (10 on the first frame,
    /// where the opening slide starts), the left panel 10 units left, the right 10 units right.
    static constexpr float kTopHidden = 2 * kUnit;
    static constexpr float kTopFirstFrame = 10 * kUnit;
    static constexpr float kSideHidden = 10 * kUnit;

    /// The lock messages of tabs 2 and 3.
    static std::string LockMessage(int tab);

    // ---- scene fields -------------------------------------------------------------------------
    /// One requirement row: the row (hidden when not needed), its figures, its tick or cross.
    struct Row {
        engine::Ref<engine::GameObject> row;
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Image> mark;
    };
    /// One relic's panel.
    struct RelicView {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<engine::Image> emblem, emblemBackground;
        engine::Ref<engine::Text> levelNow, levelNext, effectNow, effectNext;
        /// The Ancient Copper's payment intervals ("/10"); unused elsewhere.
        engine::Ref<engine::Text> intervalNow, intervalNext;
        /// Hunter: gold, shells, stage, catches. Ancient: gold, shells, coin limit, marlins.
        /// Mystic: gold, shells, sharks, mermaids, marlins.
        std::vector<Row> rows;
        /// The shown rows stack from rowTop down, rowGap apart (local y of their parent).
        float rowTop = 0, rowGap = 0;
        /// What only makes sense below the highest level (next level, next effect, arrows).
        std::vector<engine::Ref<engine::GameObject>> nextParts;
        /// What moves to the middle when the next-level parts are hidden, and where to.
        struct Centring {
            engine::Ref<engine::GameObject> part;
            engine::Vector3 beside, alone;
        };
        std::vector<Centring> centred;
        engine::Ref<engine::GameObject> rewardIcon, upgradeBlock, maxBlock;
        /// The max block's texts (the Ancient Copper shows its last effect there).
        engine::Ref<engine::Text> maxLevel, maxEffect, maxInterval;
        engine::Ref<engine::Button> upgradeButton;
        engine::Ref<engine::Image> upgradeImage;
    };
    std::array<RelicView, kRelicCount> relics;
    /// The tab buttons (named "1", "2", "3"), their small emblems and backgrounds, their locks.
    std::array<engine::Ref<engine::Button>, kRelicCount> tabButtons;
    std::array<engine::Ref<engine::Image>, kRelicCount> tabEmblems, tabBackgrounds;
    std::array<engine::Ref<engine::GameObject>, kRelicCount> tabLocks;
    /// Tier sprites of the emblem backgrounds (tiers 1..3), and the grey background of level 0.
    std::vector<const engine::Sprite*> TierSprites;
    const engine::Sprite* GreyTierSprite = nullptr;
    /// The marks of a requirement row: met, not met.
    const engine::Sprite* TickSprite = nullptr;
    const engine::Sprite* CrossSprite = nullptr;
    /// Tab looks: the chosen tab is drawn big.
    float BigTabScale = 1.12f;
    engine::Ref<engine::GameObject> TopPanel, LeftPanel, RightPanel, ShadowObject;
    engine::Ref<engine::Image> Title;
    std::vector<const engine::Sprite*> TitleSprites;
    engine::Ref<engine::Text> GoldText, ShellText;
    engine::Ref<engine::GameObject> LockDialog;
    engine::Ref<engine::Text> LockText;
    engine::Ref<engine::GameObject> ProgressDialog;
    engine::Ref<engine::Text> ProgressText;
    /// The fish pictures of the progress dialog: shark, mermaid, marlin.
    std::vector<engine::Ref<engine::GameObject>> ProgressFish;
    engine::Ref<engine::GameObject> CoinDemo;
    engine::Ref<engine::Text> CoinDemoText;
    engine::Ref<engine::Image> CoinDemoPicture;
    std::vector<const engine::Sprite*> CoinDemoSprites;
    /// The tutorial's pointer at the upgrade button (shown at tutorial step 12).
    engine::Ref<engine::GameObject> TutorialPointer;
    engine::Ref<ExpeditionReward> Reward;
    engine::Ref<ExpeditionProgress> Progress;

    // ---- state --------------------------------------------------------------------------------
    HunterCrest hunterCrest;
    AncientCopper ancientCopper;
    MysticLure mysticLure;
    /// The tab shown (1..3).
    int currentTab = 1;

    // ---- lifecycle ----------------------------------------------------------------------------
    /// Registers, builds the relic records, hides the panels at their hidden places.
    void Awake() override;
    /// The first frame: the top panel starts its slide from kTopFirstFrame up.
    void Start() override;
    /// Keeps the game scene paused while the screen is up.
    void Update() override;
    void OnDestroy() override;

    // ---- the screen ---------------------------------------------------------------------------
    /// Opens the screen: pauses, slides the panels in, shows the Hunter Crest tab, CheckLock().
    void ShowUI();
    /// Slides the panels out, then resumes and destroys the screen.
    void CloseUI();
    bool IsClosing() const { return m_closing; }
    /// A tab button, by its name "1", "2" or "3" (the digit is parsed from the name).
    void OnBtnClick(std::string_view buttonName);
    /// An upgrade button, by its name "UpgradeButton0/1/2".
    void OnBtnUpgrade(std::string_view buttonName);
    /// The tutorial's free first upgrade of the Hunter Crest: no sound, no cost.
    void OnBtnUpgradeFree();
    void OnHunterBtnProgress();
    /// A progress button by its name ending in 0-2 (the mystic fish) or 3 (the marlins of the
    /// Ancient Copper).
    void OnMysticBtnProgress(std::string_view buttonName);
    void ShowMysticDialogProgress(int index);
    void CloseMysticDialogProgress();
    void OnOpenCoinDemo();
    void OnCloseCoinDemo();
    void OnCloseExpeditionDialog();
    /// Gold and shell figures here and in the HUD; refills the Hunter Crest panel.
    void UpdateCurrentMoney();
    void SetHunterCrestData();
    void SetAncientCopperData();
    void SetMysticLureData();
    bool CheckHunterCrestReady();
    bool CheckAncientCopperReady();
    bool CheckMysticLureReady();
    /// Tab buttons interactable by stage level; locks of opened tabs hidden.
    void CheckLock();
    /// Every tab's emblem: grey at level 0, else its tier background.
    void CheckSmallButtonColor();
    /// The big emblem of `tab` (1..3), then its readiness.
    void CheckBigButtonColor(int tab);

    /// The wallet the rules read now.
    Wallet CurrentWallet() const;

private:
    void Upgrade(int relic, bool free);
    void ShowTab(int tab);
    void SetReady(RelicView& view, bool ready);
    void SetRow(RelicView& view, size_t row, bool shown, std::string text, bool met);
    void ShowMax(RelicView& view);
    /// The maximum block with the level and its effect, also in the "now" column.
    void ShowAtHighest(RelicView& view, int level, const std::string& effect);
    /// The upgrade block with the level and effect now and next.
    void ShowNextLevel(RelicView& view, int level, const std::string& effectNow, const std::string& effectNext);
    /// Shows the next-level parts (or hides them at the highest level) and stacks the shown rows.
    void Arrange(RelicView& view, bool atHighest);
    void Spend(int gold, int shells);
    void PlayClick();
    MainManager* Main() const;
    void Resume();

    GameData* m_gameData = nullptr;
    engine::Ref<MainManager> m_mainManager;
    /// The menu scene's controller when the screen is opened from the menu.
    engine::Ref<MenuManager> m_menuManager;
    engine::Vector3 m_topShown, m_leftShown, m_rightShown;
    bool m_closing = false;
};

}  // namespace reef
