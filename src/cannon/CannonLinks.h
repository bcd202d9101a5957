#pragma once
// How the cannon's components call into components of other subsystems that are not in the tree
// yet or whose operations do not exist yet. Each hook is called only while its component's type
// is registered in the ServiceManager, with the registered object; an empty hook is skipped (a
// question then gets the answer given with it below). The other component's source (or the
// scene builder) fills its hooks in once, e.g.
//
//   CannonLinks::Get().resetBarPower = [](MainManager& m) { m.ResetBarPower(); };
//
// The task counter is reached through the hook the game scene controller already declares
// (MainManager::Links().updateCountTask).

#include <functional>
#include <string>

namespace reef {

class MainManager;
class TutorialManager;

struct CannonLinks {
    /// MainManager::ResetBarPower(): empties the power bar when the laser fires.
    std::function<void(MainManager&)> resetBarPower;
    /// TutorialManager::isStartTutorial (unhooked: false).
    std::function<bool(TutorialManager&)> isStartTutorial;
    /// TutorialManager::CloseGunPanel(), on each shot while the tutorial runs.
    std::function<void(TutorialManager&)> closeGunPanel;
    /// TutorialManager::PopupItem(), when a net resets while the tutorial runs.
    std::function<void(TutorialManager&)> popupItem;

    /// The process-wide hooks.
    static CannonLinks& Get();
};

}  // namespace reef
