/*
 * Looks at which bonus component the screen carries and picks at most one button for this frame,
 * keeping no state between calls. A recognised screen with a null tap means wait, while
 * isBonusRound left false tells the caller that this is some other screen. Closed rounds are
 * recognised too, but offer nothing.
 */
#include "shell/BonusRoundBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "progression/BonusMermaidManager.h"
#include "rewards/WheelController.h"

#include <vector>

namespace reef {
namespace {

/// The chance, each frame once the stop is allowed, that the bot presses it: a stop about a
/// third of a second late on average, so the prize varies.
constexpr float kStopChancePerFrame = 0.05f;

bool Offered(engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

}  // namespace

BonusRoundMove ChooseBonusRoundMove(engine::GameObject& screen, engine::Random& random) {
    BonusRoundMove move;
    if (auto* pick = screen.GetComponent<BonusMermaidManager>()) {
        move.isBonusRound = true;
        if (pick->IsClosed()) return move;
        std::vector<engine::Button*> chests;
        for (const auto& ref : pick->Chests)
            if (Offered(ref.Get())) chests.push_back(ref.Get());
        // The random number is drawn only when some chest can be pressed. With none left,
        // play-more comes next; a play-more button that is visible but not yet interactable holds
        // back the exit, so the move stays null.
        if (!chests.empty()) move.tap = chests[static_cast<size_t>(random.Range(0, static_cast<int>(chests.size())))];
        else if (Offered(pick->PlayMoreButton.Get())) move.tap = pick->PlayMoreButton.Get();
        else if (Offered(pick->ExitButton.Get()) && !Offered(pick->PlayMoreButton.Get()) &&
                 !(pick->PlayMoreButton.Get() && pick->PlayMoreButton->gameObject().activeInHierarchy()))
            move.tap = pick->ExitButton.Get();
        return move;
    }
    if (auto* wheel = screen.GetComponent<WheelController>()) {
        move.isBonusRound = true;
        if (wheel->IsClosed()) return move;
        // Play-more outranks the spin button. That same button starts and stops the wheel: a start
        // is taken at once without a draw, and only a stop waits on the chance.
        if (Offered(wheel->PlayMoreButton.Get())) move.tap = wheel->PlayMoreButton.Get();
        else if (Offered(wheel->SpinButton.Get()) && (!wheel->isSpinning || random.Chance(kStopChancePerFrame)))
            move.tap = wheel->SpinButton.Get();
        return move;
    }
    return move;
}

}  // namespace reef
