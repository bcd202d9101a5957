// The bot's answers to the game scene's dialog box, through the box's own buttons.

#include "shell/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "rewards/DialogManager.h"
#include "rewards/RewardGuard.h"
#include "shell/ServiceManager.h"

#include <string_view>

namespace reef {
namespace {

/// The interactable button named `name` in the shown part of `panel`, or null.
engine::Button* ButtonNamed(const engine::Ref<engine::GameObject>& panel, std::string_view name) {
    engine::GameObject* go = panel.Get();
    if (!go || !go->activeInHierarchy()) return nullptr;
    for (engine::Button* b : go->GetComponentsInChildren<engine::Button>())
        if (b->gameObject().name() == name && b->gameObject().activeInHierarchy() && b->IsInteractable()) return b;
    return nullptr;
}

}  // namespace

bool AutoPlayer::AnswerDialogBox() {
    DialogManager* dialogs =
        ServiceManager::ServiceAvailable<DialogManager>() ? ServiceManager::GetService<DialogManager>() : nullptr;
    if (!dialogs || !dialogs->IsShowing()) return false;
    if (!UiReady()) return true;
    const RewardGuard* guard = dialogs->guard();
    // An advertisement of this opening is on its way: its overlay is answered elsewhere.
    if (guard && guard->IsBusy()) return true;
    const bool offer = dialogs->kind() == DialogManager::kNotEnoughGold || dialogs->kind() == DialogManager::kNotEnoughItem;
    if (offer && guard && guard->CanClaim() && m_triedOffer != guard) {
        const engine::Ref<engine::GameObject>& panel =
            dialogs->kind() == DialogManager::kNotEnoughGold ? dialogs->NotEnoughGoldPanel : dialogs->NotEnoughItemPanel;
        if (engine::Button* watch = ButtonNamed(panel, "WatchAd")) {
            // Tried only once the tap went in: a button still sliding in is tried again.
            if (TapButton(watch)) m_triedOffer = guard;
            return true;
        }
    }
    // A notice, an older message, or an offer already tried: its OK or close button.
    for (const engine::Ref<engine::GameObject>* panel :
         {&dialogs->NotifyPanel, &dialogs->OldNotEnoughItemPanel, &dialogs->NotEnoughPanel}) {
        for (const char* name : {"OK", "Close"})
            if (engine::Button* b = ButtonNamed(*panel, name)) {
                TapButton(b);
                return true;
            }
    }
    return true;
}

}  // namespace reef
