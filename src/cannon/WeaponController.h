#pragma once
// The weapon upgrade screen inside the shop: the player picks one of the nine cannons, sees its
// power and speed levels with their prices, and buys a level of either, or unlocks the cannon,
// with gold. Every purchase saves the cannon records at once.
//
// Prices, from the weapon table (built-in values where it has none):
//   next power level  BaseCost[i] + UpgradeCost[i] × (Power − 1)
//   next speed level  BaseCost[i] + UpgradeCost[i] × (Speed − 1)
//   unlock            UnlockCost[i]
// A purchase the gold does not cover, or a level past 20, does nothing (the buttons are
// disabled then as well).
//
// The screen enters the ServiceManager when it wakes and leaves when destroyed; each time it is
// enabled it selects cannon 1. Scene parts are set by the scene builder (CannonSceneSetup).
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class GunController;
class GunManager;
class MainManager;

class WeaponController : public engine::Component {
public:
    static constexpr int kGunCount = 9;
    /// Built-in prices, used where the weapon table has no entry.
    static constexpr std::array<int, kGunCount> kBuiltInGoldCost{1, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr std::array<int, kGunCount> kBuiltInBaseCost{300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700};
    static constexpr std::array<int, kGunCount> kBuiltInUpgradeCost{150, 300, 450, 600, 750, 900, 1050, 1200, 1350};
    static constexpr std::array<int, kGunCount> kBuiltInUnlockCost{0, 0, 0, 0, 0, 0, 0, 2400, 6000};
    /// Upgrade counts whose arrival is reported as a conversion.
    static constexpr std::array<int, 8> kReportedUpgradeCounts{3, 5, 7, 10, 12, 15, 18, 20};

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<GunManager> m_gunManager;
    /// One selection frame per cannon.
    std::vector<engine::Ref<engine::GameObject>> Borders;
    /// Two sprites per cannon: body (base) of cannon n at 2n − 2, head at 2n − 1.
    std::vector<const engine::Sprite*> GunSprites;
    /// The preview pictures.
    engine::Ref<engine::Image> GunHead, GunBody;
    /// One lock mark per cannon.
    std::vector<engine::Ref<engine::GameObject>> LockImage;
    engine::Ref<engine::Text> PowerText, SpeedText, PowerCostText, SpeedCostText;
    engine::Ref<engine::Button> BuyPowerButton, BuySpeedButton, UnlockButton;
    /// Objects shown for an open cannon.
    std::vector<engine::Ref<engine::GameObject>> BuyPanel;
    /// Shown for a locked cannon.
    engine::Ref<engine::GameObject> UnlockPanel;
    /// The ninth cannon's button.
    engine::Ref<engine::GameObject> GunNumber9;
    /// The unlock price.
    engine::Ref<engine::Text> UnLockGold;
    /// Button looks (0 enabled, 2 disabled), used when the scene controller has no ClickSprites.
    std::vector<const engine::Sprite*> ClickSprites;

    // ---- state --------------------------------------------------------------------------------
    std::vector<int> GoldCost, BaseCost, UpgradeCost, UnlockCost;
    /// The selected cannon, 0 to 8.
    int GunIndex = 0;

    /// Enters the ServiceManager and takes the price tables.
    void Awake() override;
    /// Selects cannon 1.
    void OnEnable() override;
    /// Leaves the ServiceManager.
    void OnDestroy() override;

    /// A cannon button: the cannon number is the button object's name, "1" to "9".
    void OnBtnChoseGun(const engine::GameObject& button);
    /// Selects cannon `n` (1 to 9) and refreshes the whole screen.
    void SetGunWithIndex(int n);
    /// Buys the next power level of the selected cannon.
    void OnBuyPower();
    /// Buys the next speed level of the selected cannon.
    void OnBuySpeed();
    /// Unlocks the selected cannon.
    void OnBtnUnlock();
    /// One free power level (the shop tutorial): no gold, no report.
    void OnBuyPowerFree();
    /// Price of the selected cannon's next power level.
    int GetRealCostPower();
    /// Price of the selected cannon's next speed level.
    int GetRealCostSpeed();
    /// The selected cannon's unlock price.
    int GetUnlockCost() const;

private:
    MainManager* Main();
    GunController* Cannon();
    GameData* Data();
    GunManager* Guns();
    int Gold();
    const engine::Sprite* ButtonSprite(int index);
    void CheckLock();
    void ShowLevels();
    void ShowPrices();
    void CheckGold();
    void SetButton(const engine::Ref<engine::Button>& button, bool enabled);
    /// Buys one level of power (true) or speed (false); `free` skips the gold and the reports.
    void BuyLevel(bool power, bool free);
    void TrackUpgrade();
    void Save();

    engine::Ref<MainManager> m_mainManager;
    engine::Ref<GunController> m_gunController;
    GameData* m_gameData = nullptr;
    bool m_registered = false;
};

}  // namespace reef
