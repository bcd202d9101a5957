/*
 * Runs the upgrade screen of the cannons: it selects one, shows its levels, prices and lock, and
 * sells levels or the cannon itself. Awake has to fill the price tables before a selection,
 * because the price methods read them by index. SetGunWithIndex sets GunIndex, which the price,
 * display and purchase methods then share. A purchase checks the gold, changes the gold and the
 * stats held by the gun manager, refreshes the screen, tells the live cannon and saves last. Other
 * services are looked up when needed and may be absent.
 */
#include "cannon/WeaponController.h"

#include "data/Saturating.h"
#include "data/PurchaseCommit.h"

#include "cannon/CannonLookups.h"
#include "cannon/GunController.h"
#include "cannon/GunManager.h"
#include "data/ConfigWeapon.h"
#include "data/GameData.h"
#include "data/PurchaseCommit.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

std::vector<int> WithBuiltIns(const std::vector<int>& table, const std::array<int, WeaponController::kGunCount>& builtIn,
                              const char* what) {
    // The result has one entry per cannon whatever the table's length, which the at() lookups rely
    // on. A table of five replaces the first five prices and leaves the rest built in; surplus
    // entries are ignored, and an empty table gives no warning.
    std::vector<int> out(builtIn.begin(), builtIn.end());
    if (!table.empty() && table.size() != out.size())
        engine::Log::Warning("The weapon table's {} has {} entries for {} cannons; the rest keep their built-in values",
                             what, table.size(), out.size());
    for (size_t i = 0; i < out.size() && i < table.size(); ++i) out[i] = table[i];
    return out;
}

void SetLabel(const Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void ShowNative(const Ref<engine::Image>& image, const engine::Sprite* sprite) {
    engine::Image* i = image.Get();
    if (!i) return;
    i->SetSprite(sprite);
    if (sprite) i->SetNativeSize();
}

const engine::Sprite* SpriteAt(const std::vector<const engine::Sprite*>& sprites, int index) {
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void WeaponController::Awake() {
    ServiceManager::AddService<WeaponController>(this);
    m_registered = true;
    const ConfigWeapon& table = cannon::WeaponTable();
    GoldCost = WithBuiltIns(table.goldCost, kBuiltInGoldCost, "goldCost");
    BaseCost = WithBuiltIns(table.baseCost, kBuiltInBaseCost, "baseCost");
    UpgradeCost = WithBuiltIns(table.upgradeCost, kBuiltInUpgradeCost, "upgradeCost");
    UnlockCost = WithBuiltIns(table.unlockCost, kBuiltInUnlockCost, "unlockCost");
    m_gameData = cannon::Registered<GameData>();
}

// The argument counts from 1, so each enabling starts again at the first cannon, whatever was
// selected before.
void WeaponController::OnEnable() { SetGunWithIndex(1); }

void WeaponController::OnDestroy() {
    if (m_registered) ServiceManager::RemoveService<WeaponController>(this);
    m_registered = false;
}

// ---- collaborators -----------------------------------------------------------------------------

MainManager* WeaponController::Main() {
    if (!m_mainManager.Get()) m_mainManager = cannon::Registered<MainManager>();
    return m_mainManager.Get();
}

GunController* WeaponController::Cannon() {
    if (!m_gunController.Get()) m_gunController = cannon::Registered<GunController>();
    return m_gunController.Get();
}

GameData* WeaponController::Data() {
    if (!m_gameData) m_gameData = cannon::Registered<GameData>();
    return m_gameData;
}

GunManager* WeaponController::Guns() {
    if (!m_gunManager.Get()) m_gunManager = cannon::Registered<GunManager>();
    GunManager* guns = m_gunManager.Get();
    // Called on each access, so that the stats are ready whichever method comes first; Init
    // therefore has to bear being repeated.
    if (guns) guns->Init();
    return guns;
}

int WeaponController::Gold() {
    // The same order of sources as the purchases use when they take gold, so the total checked is
    // the total reduced.
    if (MainManager* main = Main()) return main->TotalGold;
    GameData* data = Data();
    return data ? data->current_gold : 0;
}

const engine::Sprite* WeaponController::ButtonSprite(int index) {
    MainManager* main = Main();
    if (main && static_cast<int>(main->ClickSprites.size()) > index) return SpriteAt(main->ClickSprites, index);
    return SpriteAt(ClickSprites, index);
}

// ---- prices ------------------------------------------------------------------------------------

int WeaponController::GetRealCostPower() {
    GunManager* guns = Guns();
    const int power = guns ? guns->Gun(GunIndex).Power : 1;
    const auto i = static_cast<size_t>(GunIndex);
    // Level 1 costs the base price and each level above it adds one step: with a base of 50 and a
    // step of 10, level 4 costs 50 + 10 x 3 = 80. Without a gun manager the level counts as 1.
    return BaseCost.at(i) + UpgradeCost.at(i) * (power - 1);
}

int WeaponController::GetRealCostSpeed() {
    GunManager* guns = Guns();
    const int speed = guns ? guns->Gun(GunIndex).Speed : 1;
    const auto i = static_cast<size_t>(GunIndex);
    return BaseCost.at(i) + UpgradeCost.at(i) * (speed - 1);
}

int WeaponController::GetUnlockCost() const { return UnlockCost.at(static_cast<size_t>(GunIndex)); }

// ---- selection ---------------------------------------------------------------------------------

void WeaponController::OnBtnChoseGun(const GameObject& button) {
    const std::string& name = button.name();
    int n = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be the number: "3" selects cannon 3, while "3a", "Gun3", "12" and an
    // empty name are refused with a warning.
    if (error != std::errc() || end != name.data() + name.size() || n < 1 || n > kGunCount) {
        engine::Log::Warning("Cannon button '{}' is not named after a cannon 1 to 9", name);
        return;
    }
    SetGunWithIndex(n);
}

void WeaponController::SetGunWithIndex(int n) {
    if (n < 1 || n > kGunCount) {
        engine::Log::Warning("There is no cannon {} to select", n);
        return;
    }
    GunIndex = n - 1;
    for (size_t i = 0; i < Borders.size(); ++i) SetShown(Borders[i], static_cast<int>(i) == GunIndex);
    // Body and head sprites lie in pairs: cannon 3 uses entries 4 and 5.
    ShowNative(GunBody, SpriteAt(GunSprites, 2 * n - 2));
    ShowNative(GunHead, SpriteAt(GunSprites, 2 * n - 1));
    CheckLock();
    ShowPrices();
    ShowLevels();
    CheckGold();
}

void WeaponController::CheckLock() {
    GunManager* guns = Guns();
    if (!guns) return;
    // Index 7 is the eighth cannon. GunNumber9 stays hidden until that one is open, so the ninth
    // lock picture is set only then.
    const bool eightOpen = !guns->Gun(7).isLocked;
    if (LockImage.size() > 7) SetShown(LockImage[7], !eightOpen);
    SetShown(GunNumber9, eightOpen);
    if (eightOpen && LockImage.size() > 8) SetShown(LockImage[8], guns->Gun(8).isLocked);

    const bool locked = guns->Gun(GunIndex).isLocked;
    // The pattern depends on the language picked at run time, so fmt cannot check it while
    // compiling; a placeholder without a matching argument would throw format_error when the label
    // is built.
    if (locked) SetLabel(UnLockGold, fmt::format(fmt::runtime(GameVariables::Pick("Cost: {0}", "Chi phí: {0}")), GetUnlockCost()));
    SetShown(UnlockPanel, locked);
    for (const Ref<GameObject>& part : BuyPanel) SetShown(part, !locked);
}

void WeaponController::ShowLevels() {
    GunManager* guns = Guns();
    if (!guns) return;
    const GunStats& gun = guns->Gun(GunIndex);
    // The 20 in these patterns is plain text, not taken from GunManager::kMaxLevel, so a changed
    // maximum has to be changed here as well.
    SetLabel(PowerText, fmt::format(fmt::runtime(GameVariables::Pick("Power: {0}/20", "Sức mạnh: {0}/20")), gun.Power));
    SetLabel(SpeedText, fmt::format(fmt::runtime(GameVariables::Pick("Speed: {0}/20", "Tốc độ: {0}/20")), gun.Speed));
}

void WeaponController::ShowPrices() {
    GunManager* guns = Guns();
    if (!guns) return;
    const GunStats& gun = guns->Gun(GunIndex);
    const char* pattern = GameVariables::Pick("{0} Upgrade", "{0} Nâng cấp");
    // At the maximum the label is left alone, because CheckGold writes the maximum text there; the
    // two methods together cover both cases.
    if (gun.Power < GunManager::kMaxLevel) SetLabel(PowerCostText, fmt::format(fmt::runtime(pattern), GetRealCostPower()));
    if (gun.Speed < GunManager::kMaxLevel) SetLabel(SpeedCostText, fmt::format(fmt::runtime(pattern), GetRealCostSpeed()));
}

void WeaponController::SetButton(const Ref<engine::Button>& button, bool enabled) {
    engine::Button* b = button.Get();
    if (!b) return;
    b->SetInteractable(enabled);
    if (auto* image = b->GetComponent<engine::Image>())
        if (const engine::Sprite* look = ButtonSprite(enabled ? 0 : 2)) image->SetSprite(look);
}

void WeaponController::CheckGold() {
    GunManager* guns = Guns();
    if (!guns) return;
    const GunStats& gun = guns->Gun(GunIndex);
    const int gold = Gold();
    const char* max = GameVariables::Pick("Max Upgrade", "Max Nâng cấp");
    if (gun.Power >= GunManager::kMaxLevel) {
        SetButton(BuyPowerButton, false);
        SetLabel(PowerCostText, max);
    } else {
        SetButton(BuyPowerButton, gold >= GetRealCostPower());
    }
    if (gun.Speed >= GunManager::kMaxLevel) {
        SetButton(BuySpeedButton, false);
        SetLabel(SpeedCostText, max);
    } else {
        SetButton(BuySpeedButton, gold >= GetRealCostSpeed());
    }
    SetButton(UnlockButton, gold >= GetUnlockCost());
}

// ---- purchases ---------------------------------------------------------------------------------

void WeaponController::OnBuyPower() { BuyLevel(true, false); }

void WeaponController::OnBuySpeed() { BuyLevel(false, false); }

void WeaponController::OnBuyPowerFree() { BuyLevel(true, true); }

void WeaponController::BuyLevel(bool power, bool free) {
    GunManager* guns = Guns();
    if (!guns) {
        engine::Log::Error("The upgrade screen has no gun manager");
        return;
    }
    GunStats& gun = guns->Gun(GunIndex);
    int& level = power ? gun.Power : gun.Speed;
    if (level >= GunManager::kMaxLevel) return;
    // Read before the level rises, since the price follows from the level: with a base of 50 and a
    // step of 10, level 4 is raised for 80, but asking afterwards would give 90.
    const int price = power ? GetRealCostPower() : GetRealCostSpeed();
    if (!free) {
        if (Gold() < price) return;
        // The main manager takes the gold when present; otherwise the record is reduced directly.
        // Doing both would risk charging the price twice.
        if (MainManager* main = Main())
            main->UpdateGoldText(-price);
        else if (GameData* data = Data())
            data->current_gold = SaturatingSub(data->current_gold, price);
    }
    level += 1;
    TrackUpgrade();
    ShowLevels();
    CheckGold();
    if (GunController* cannon = Cannon()) {
        if (power)
            cannon->SetGunDamage();
        else
            cannon->SetGunSpeed();
    }
    if (!free) {
        if (auto analytics = cannon::GameAnalytics()) {
            GameData* data = Data();
            const std::string playerLevel = std::to_string(data ? data->GetLevelStage() : 1);
            analytics->TrackEventSoftCurrency("dialog_shop", "upgrade_buy_done", "sink_coin", "", price);
            // The level sent is the new one and the cannon index counts from 0: the third cannon
            // going from level 4 to 5 sends "weapon - 2 - 5".
            analytics->TrackEventUpgrade("dialog_shop", "upgrade_buy_done", "sink_coin", "gun",
                                         fmt::format("weapon - {0} - {1}", GunIndex, level), price, playerLevel);
        }
    }
    ShowPrices();
    Save();
}

void WeaponController::TrackUpgrade() {
    GunManager* guns = Guns();
    if (!guns) return;
    // The total counts power and speed levels of all cannons together and rises by one at a time,
    // so it cannot step over a listed milestone.
    guns->totalUpgrade += 1;
    const int total = guns->totalUpgrade;
    if (std::find(kReportedUpgradeCounts.begin(), kReportedUpgradeCounts.end(), total) == kReportedUpgradeCounts.end())
        return;
    if (auto analytics = cannon::GameAnalytics())
        analytics->TrackConversion(fmt::format("conversion_upgrade_gun_by_coins_{0}_times", total));
}

void WeaponController::OnBtnUnlock() {
    GunManager* guns = Guns();
    if (!guns) return;
    GunStats& gun = guns->Gun(GunIndex);
    const int price = GetUnlockCost();
    // The button is enabled only for a locked cannon the gold covers; nothing else may unlock.
    if (!gun.isLocked || Gold() < price) return;
    gun.isLocked = false;
    auto analytics = cannon::GameAnalytics();
    // The cannon number counts from 1 in this event but from 0 in the UnlockGun event below:
    // opening the fourth cannon sends 4 here and 3 there.
    if (analytics) analytics->TrackConversion(fmt::format("conversion_unlock_gun_{0}_by_coins", GunIndex + 1));
    if (MainManager* main = Main())
        main->UpdateGoldText(-price);
    else if (GameData* data = Data())
        data->current_gold = SaturatingSub(data->current_gold, price);
    if (analytics)
        analytics->TrackEventSoftCurrency("dialog_shop", fmt::format("UnlockGun_{0}", GunIndex), "sink_coin", "", price);
    // CheckLock updates only the eighth and ninth lock pictures, so this cannon's own is hidden
    // here.
    if (static_cast<size_t>(GunIndex) < LockImage.size()) SetShown(LockImage[static_cast<size_t>(GunIndex)], false);
    // Needs isLocked to be cleared already: it swaps the unlock panel for the purchase parts and,
    // when the eighth cannon was just opened, reveals the ninth.
    CheckLock();
    CheckGold();
    if (GunController* cannon = Cannon()) cannon->OnIncreaseMaxLevel();
    Save();
}

void WeaponController::Save() {
    GunManager* guns = Guns();
    if (!guns) return;
    // Only purchases save from here: the cannon goes to the store with the gold it cost.
    if (GameData* data = Data())
        CommitPurchase(*data, [guns] { guns->WriteGuns(); });
    else
        guns->SaveGun();
}

}  // namespace reef
