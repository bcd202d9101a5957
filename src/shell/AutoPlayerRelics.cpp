/*
 * Chooses one button per call and leaves the pressing to the caller. OpenButton judges from the
 * HUD whether the expedition screen should be opened, and NextTap reads the open screen afresh
 * each time. No progress is remembered here, so the sequence of upgrade, reward, tab change and
 * close follows from the screen's own state. The order of the tests in NextTap is the priority: a
 * reward or dialog is answered before upgrades and tabs.
 */
#include "shell/AutoPlayerRelics.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "progression/ExpeditionCheck.h"
#include "progression/ExpeditionManager.h"
#include "progression/ExpeditionReward.h"
#include "progression/HunterCrestAnimation.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <string>

namespace reef::relicbot {
namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

// The first button named `name` under `object`.
engine::Button* Named(const engine::Ref<engine::GameObject>& object, const std::string& name) {
    engine::GameObject* go = object.Get();
    if (!go) return nullptr;
    for (engine::Button* b : go->GetComponentsInChildren<engine::Button>())
        if (b->gameObject().name() == name) return b;
    return nullptr;
}

bool Lit(const ExpeditionManager::RelicView& view) {
    const engine::Button* b = view.upgradeButton.Get();
    return b && b->IsInteractable() && view.panel.Get();
}

}  // namespace

engine::Button* NextTap(ExpeditionManager& screen) {
    if (screen.IsClosing()) return nullptr;
    if (ExpeditionReward* reward = screen.Reward.Get(); reward && reward->IsOpen()) return reward->OkButton.Get();
    // A shown dialog ends the search even when it has no "OK" button: the result is then null, and
    // nothing else on the screen is offered.
    for (const auto* dialog : {&screen.LockDialog, &screen.ProgressDialog, &screen.CoinDemo})
        if (Shown(*dialog)) return Named(*dialog, "OK");
    // The shown tab's upgrade first, then the other tabs whose upgrade the screen would light.
    const int shown = screen.currentTab - 1;
    // currentTab counts from 1 and relics from 0, so tab 1 reads index 0; a currentTab of 0 gives
    // -1, which must be rejected before the cast to size_t.
    if (shown >= 0 && shown < kRelicCount && Lit(screen.relics[static_cast<size_t>(shown)]))
        return screen.relics[static_cast<size_t>(shown)].upgradeButton.Get();
    const Wallet wallet = screen.CurrentWallet();
    // The order here must match the indexes of tabButtons and LimitLevel, because the loop below
    // uses one index for all three.
    const bool ready[kRelicCount] = {screen.hunterCrest.Ready(wallet), screen.ancientCopper.Ready(wallet),
                                     screen.mysticLure.Ready(wallet)};
    for (int relic = 0; relic < kRelicCount; ++relic) {
        // The shown tab's upgrade was already found unlit above, so choosing its tab again would
        // make no progress. A stage equal to the limit passes.
        if (!ready[relic] || relic == shown || wallet.stage < LimitLevel[static_cast<size_t>(relic)]) continue;
        engine::Button* tab = screen.tabButtons[static_cast<size_t>(relic)].Get();
        if (tab && tab->IsInteractable()) return tab;
    }
    return Named(screen.RightPanel, "Close");
}

engine::Button* OpenButton(const MainManager& main) {
    if (main.isPausedGame || !Shown(main.ExpeditionButton)) return nullptr;
    if (ServiceManager::ServiceAvailable<HunterCrestAnimation>() &&
        ServiceManager::GetService<HunterCrestAnimation>()->IsPlaying())
        return nullptr;
    // Shown has already proved that this object exists, so it is used without a null test.
    engine::GameObject* button = main.ExpeditionButton.Get();
    const ExpeditionCheck* check = button->GetComponent<ExpeditionCheck>();
    if (!check || !check->CheckReady()) return nullptr;
    return button->GetComponent<engine::Button>();
}

}  // namespace reef::relicbot
