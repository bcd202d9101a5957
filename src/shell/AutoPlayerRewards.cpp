// The bot's visits to the screens that pay on request (the VIP booster). The screens themselves
// are cleared by the blocking-screen pass, which takes their reward first.

#include "shell/AutoPlayer.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "rewards/VipUIManager.h"
#include "shell/ServiceManager.h"

namespace reef {

bool AutoPlayer::VisitVip() {
    if (!m_record || !m_record->isHaveVip || !UiReady()) return false;
    // The screen works out its claim when it first starts in a scene; once started without one
    // (or after the claim) there is nothing to fetch until the next scene.
    if (ServiceManager::ServiceAvailable<VipUIManager>()) {
        const VipUIManager* vip = ServiceManager::GetService<VipUIManager>();
        if (!vip || !vip->isClaimed) return false;
    }
    engine::GameObject* button = engine::GameObject::Find("VipButton");
    return button && TapButton(button->GetComponent<engine::Button>());
}

}  // namespace reef
