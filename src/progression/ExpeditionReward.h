#pragma once
// The reward dialog of an expedition upgrade: the reward's kind (bombs, gold or shells) with its
// amount drawn in digit tiles, an OK that takes it once, and a watch-to-double button that takes
// it twice over after a rewarded advertisement. Both choices go through one RewardGuard per
// showing, so the reward pays exactly once; a failed advertisement pays nothing and leaves the
// dialog open for OK. Gold is credited through the scene controller (GoldAccount::
// kExpeditionReward) when the game scene is up, else straight into the player record.
//
// It lives on the expedition screen, hidden between uses. Scene fields are set by the scene
// builder. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "rewards/RewardGuard.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class ExpeditionReward : public engine::Component {
public:
    /// The advertisement's placement and reward names.
    static constexpr const char* kAdScene = "dialog_expedition";
    static constexpr const char* kAdReward = "expedition_reward";

    /// Places of digits, by group size (index 1..5; index 0 unused).
    struct DigitGroup {
        engine::Ref<engine::GameObject> holder;
        std::vector<engine::Ref<engine::Text>> digits;
    };

    // ---- scene fields -------------------------------------------------------------------------
    /// The dialog's own object (shown and hidden).
    engine::Ref<engine::GameObject> Dialog;
    /// The kind pictures: bombs, gold, shells.
    std::array<engine::Ref<engine::GameObject>, 3> KindGroups;
    std::array<DigitGroup, 6> DigitGroups;
    engine::Ref<engine::Image> TitleImage;
    std::vector<const engine::Sprite*> TitleSprites;
    engine::Ref<engine::Button> OkButton, ClamButton;
    /// How the rewarded advertisement is shown; empty: through the registered ad policy.
    RewardGuard::RewardedShow adShow;

    // ---- state --------------------------------------------------------------------------------
    /// 0 bombs, 1 gold, 2 shells.
    int currentIndex = 0;
    int currentValue = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Shows the dialog for `value` of kind `index`.
    void ShowUI(int index, int value);
    /// True while the dialog is up (its reward not yet taken).
    bool IsOpen() const;
    /// Takes the reward once.
    void OnClickOK();
    /// Asks for the rewarded advertisement; watched to the end, it pays twice the amount.
    void OnClickClamBtn();
    void OnWatchSuccess();
    void OnWatchFail();
    /// Hides every group and the dialog; a claim still on its way pays nothing.
    void OnCloseDialog();

private:
    void Credit(int amount);

    std::unique_ptr<RewardGuard> m_guard;
};

}  // namespace reef
