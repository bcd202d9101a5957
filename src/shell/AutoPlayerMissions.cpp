// The bot's visits of the missions panel and of the shop's items tab, made through their buttons
// as a player makes them.

#include "shell/AutoPlayer.h"

#include "cannon/GunController.h"
#include "cannon/ItemManager.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "fish/FindService.h"
#include "progression/MissionManager.h"
#include "progression/TaskManager.h"
#include "rewards/ShopItemManager.h"
#include "shell/MainManager.h"

#include <algorithm>
#include <string>

namespace reef {

namespace {

/// Unscaled seconds a visit may take before the bot gives it up.
constexpr float kVisitPatience = 8.0f;

// An object that is itself active still counts as hidden while a parent is inactive.
bool IsShown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

// Null when the root is gone, the path leads to no child, or the child has no Button; callers hand
// the result straight to TapButton.
engine::Button* ButtonAt(const engine::Ref<engine::GameObject>& root, const std::string& path) {
    engine::GameObject* go = root.Get();
    engine::Transform* t = go ? go->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

/// The shop's prices as the items tab will charge them.
int PriceOf(int index) {
    // The built-in price stands unless the remote table holds a non-negative entry for this index:
    // with a table of {100, -1}, entry 0 costs 100 and the others keep their built-in prices. A
    // remote 0 is taken as a price.
    int price = ShopItemManager::kBuiltInPrices[static_cast<size_t>(index)];
    if (const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>()) {
        const std::vector<int>& table = config->GetConfigShop().booster_price;
        if (static_cast<size_t>(index) < table.size() && table[static_cast<size_t>(index)] >= 0)
            price = table[static_cast<size_t>(index)];
    }
    return price;
}

}  // namespace

float AutoPlayer::MissionWeight(int id) const {
    // m_missionKinds mixes fish ids with other task ids, so an id from kFirstUseTask up must not
    // be matched as a fish.
    if (id >= TaskManager::kFirstUseTask) return 1.0f;
    return std::find(m_missionKinds.begin(), m_missionKinds.end(), id) != m_missionKinds.end() ? kMissionWeight : 1.0f;
}

int AutoPlayer::ItemToBuy(int shells) const {
    const ItemManager* items = FindService<ItemManager>();
    if (!items) return -1;
    // The item a mission asks for; with a stock of every item, a step of the coin-regeneration
    // limit; else the item the bot holds fewest of.
    for (int kind : m_missionKinds) {
        // The item tasks follow kTaskBomb in item order, so kTaskBomb + 1 gives 1, the bait. Other
        // kinds fall outside 0 to 2 and are skipped, as is an item the shells cannot pay for.
        const int index = kind - TaskManager::kTaskBomb;
        if (index >= 0 && index <= 2 && shells >= PriceOf(index)) return index;
    }
    // The smallest stock decides: 5, 6 and 9 allow a regeneration step, 4, 9 and 9 do not.
    const int fewest = std::min({items->GetCountItem(0), items->GetCountItem(1), items->GetCountItem(2)});
    if (fewest >= kItemStock && shells >= PriceOf(ShopItemManager::kCoinRegenEntry) &&
        items->GetCoinRegenCount() < ItemManager::kMaxCoinRegenCount)
        return ShopItemManager::kCoinRegenEntry;
    int best = -1;
    // The strict comparison leaves ties to the lower index: with counts 3, 1, 1 and all
    // affordable, item 1 is chosen. The result stays -1 when nothing is affordable.
    for (int index = 0; index <= 2; ++index)
        if (shells >= PriceOf(index) && (best < 0 || items->GetCountItem(index) < items->GetCountItem(best))) best = index;
    return best;
}

bool AutoPlayer::StartVisit(MainManager& main, GunController& gun) {
    // The periods run on game time, but a visit's patience counts unscaled seconds, so it still
    // runs out if game time stops.
    const float now = engine::Time::time();
    if (main.isPausedGame || gun.isDisable || gun.isLaserOn) return false;
    const TaskManager* tasks = FindService<TaskManager>();
    if (now >= m_nextMissionCheck && tasks && tasks->IsStarted() && !tasks->IsPaying()) {
        // The next check is set before the tap, so a failed tap waits a whole period instead of
        // being retried every frame.
        m_nextMissionCheck = now + m_random.Range(kMissionPeriodMin, kMissionPeriodMax);
        engine::GameObject* button = engine::GameObject::Find("MissionButton");
        if (button && TapButton(button->GetComponent<engine::Button>())) {
            m_visit = Visit::MissionsOpening;
            m_visitStarted = engine::Time::unscaledTime();
            return true;
        }
    }
    if (now >= m_nextItemShop) {
        m_nextItemShop = now + m_random.Range(kItemShopPeriodMin, kItemShopPeriodMax);
        // Chosen once here and kept for the whole visit; -1 skips shopping until the next period.
        m_itemToBuy = ItemToBuy(main.TotalCash);
        if (m_itemToBuy < 0) return false;
        engine::GameObject* button = engine::GameObject::Find("ShopButton");
        if (button && TapButton(button->GetComponent<engine::Button>())) {
            m_visit = Visit::ShopOpening;
            m_visitStarted = engine::Time::unscaledTime();
            return true;
        }
    }
    return false;
}

// Advances the visit by at most one step per call. The shop goes through ShopOpening, ItemsTab,
// PickItem, BuyItem and Closing; the missions through MissionsOpening, ReadMissions and Closing.
bool AutoPlayer::VisitPanels(MainManager& main, GunController& gun) {
    if (m_visit == Visit::None) return StartVisit(main, gun);
    if (!UiReady()) return true;
    const bool shop = m_visit == Visit::ShopOpening || m_visit == Visit::ItemsTab || m_visit == Visit::PickItem ||
                      m_visit == Visit::BuyItem;
    const engine::Ref<engine::GameObject>& panel = shop ? main.ShopUI : main.MissionUI;
    if (m_visit == Visit::Closing) {
        // Looks at both panels, whichever the visit opened; the visit ends normally once neither
        // is shown.
        engine::GameObject* open = IsShown(main.ShopUI) ? main.ShopUI.Get() : (IsShown(main.MissionUI) ? main.MissionUI.Get() : nullptr);
        if (!open) {
            m_visit = Visit::None;
            return false;
        }
        TapButton(ButtonAt(engine::Ref<engine::GameObject>(open), "Close"));
        // Counted from the start of the visit, not of the closing: after 16 seconds the state is
        // dropped even if a panel is still up.
        if (engine::Time::unscaledTime() > m_visitStarted + 2 * kVisitPatience) m_visit = Visit::None;
        return true;
    }
    // A visit that cannot go on (the panel never opened, a screen took over) is closed.
    if (engine::Time::unscaledTime() > m_visitStarted + kVisitPatience ||
        (m_visit != Visit::ShopOpening && m_visit != Visit::MissionsOpening && !IsShown(panel))) {
        // The two opening steps are exempt from the shown test because their panel is not up yet;
        // only the 8 seconds of patience end them.
        m_visit = Visit::Closing;
        return true;
    }
    switch (m_visit) {
        case Visit::MissionsOpening:
            if (IsShown(main.MissionUI)) m_visit = Visit::ReadMissions;
            return true;
        case Visit::ReadMissions: {
            const MissionManager* missions = FindService<MissionManager>();
            // Replaces the previous reading, which MissionWeight and ItemToBuy use between visits;
            // without a MissionManager the list stays empty.
            m_missionKinds.clear();
            if (missions)
                for (const engine::Ref<Mission>& row : missions->Rows())
                    if (const Mission* m = row.Get()) m_missionKinds.push_back(m->id);
            m_visit = Visit::Closing;
            return true;
        }
        case Visit::ShopOpening:
            if (IsShown(main.ShopUI)) m_visit = Visit::ItemsTab;
            return true;
        case Visit::ItemsTab: {
            const ShopItemManager* items = FindService<ShopItemManager>();
            // The active ShopItemManager is the sign that the items tab is open. Until then the
            // tab button is tapped again on later calls.
            if (items && items->isActiveAndEnabled()) {
                m_visit = Visit::PickItem;
                return true;
            }
            TapButton(ButtonAt(main.ShopUI, "Content/Tabs/ItemsTabButton"));
            return true;
        }
        case Visit::PickItem: {
            const ShopItemManager* items = FindService<ShopItemManager>();
            // Buying waits until the shop itself reports the wanted entry as selected, so a tap
            // that did not register cannot buy another item.
            if (items && items->CurrentIndex == m_itemToBuy) {
                m_visit = Visit::BuyItem;
                return true;
            }
            if (!TapButton(ButtonAt(main.ShopUI, "Content/ItemsTab/" + std::to_string(m_itemToBuy)))) m_visit = Visit::Closing;
            return true;
        }
        case Visit::BuyItem:
            // Lit only when the shells reach the price.
            TapButton(ButtonAt(main.ShopUI, "Content/ItemsTab/BuyButton"));
            // Closes whether or not the tap went in, so a visit makes one purchase attempt at
            // most.
            m_visit = Visit::Closing;
            return true;
        // Both states are handled before the switch.
        case Visit::None:
        case Visit::Closing: break;
    }
    return true;
}

}  // namespace reef
