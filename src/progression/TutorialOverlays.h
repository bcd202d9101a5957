#pragma once
// The tutorial's helpers outside its own overlay:
//   - TutorialShop, over the shop: step 4 walks the player to the item tab, a bomb and the close
//     button (step1-step3); step 10 to the weapon tab, the free power level and the close button
//     (step4-step6).
//   - TutorialExpedition, over the expedition screen: the free first upgrade (step 12).
//   - TutorialItem, a warning on a button that pays only in the game itself.
//   - Mermaid, the completion popup (step 11): pauses the game, pops in, and on a tap fades out,
//     stores step 12 and resumes.
// Main-thread only; their animations run on unscaled time.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace reef {

class TutorialShop : public engine::Component {
public:
    /// What the overlay asks of the shop it lies on. Empty entries are skipped.
    struct ShopActions {
        std::function<void()> openItemTab;
        std::function<void()> openWeaponTab;
        /// Buys one bomb with shells, as the bomb card's buy button does.
        std::function<void()> buyBomb;
    };
    static ShopActions& Actions();

    engine::Ref<engine::GameObject> tutorial, tutorialUpgrade;
    engine::Ref<engine::GameObject> step1, step2, step3, step4, step5, step6;
    engine::Ref<engine::GameObject> blockShadow;
    engine::Ref<engine::Text> CurrentCountText;

    void OnEnable() override;
    void OnDisable() override;

    void OnShopStep1();
    void OnShopStep2();
    void OnShopStep3();
    void OnShopStep4();
    void OnShopStep5();
};

class TutorialExpedition : public engine::Component {
public:
    /// The expedition screen's free first upgrade (empty: skipped).
    static std::function<void()>& UpgradeFree();

    engine::Ref<engine::GameObject> step1, step2, blockLeftPanel;

    void OnEnable() override;
    void OnDisable() override;
    void OnStep1();
};

class TutorialItem : public engine::Component {
public:
    static constexpr float kWarningHold = 1.0f;

    bool _clickWarning = false;
    float _fadeDuration = 3.0f;
    engine::Ref<engine::Image> warningImage;
    engine::Ref<engine::Text> warningText;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnBtnShowWarningClaim();
    void DisableSelf();
};

class Mermaid : public engine::Component {
public:
    static constexpr float kPopScale = 0.9f;
    static constexpr float kPopDuration = 0.6f;
    static constexpr float kBubbleDuration = 0.4f;
    static constexpr float kSmall = 0.1f;

    engine::Ref<engine::GameObject> particleeff;
    engine::Ref<engine::Image> m, mermaid, chatImage;
    engine::Ref<engine::Text> text;
    float _fadeDuration = 1.5f;
    bool _clicked = true;

    void OnEnable() override;
    /// The popup's tap.
    void OnLick();

private:
    void OnPopped();

    bool m_captured = false;
    float m_alpha[4] = {1, 1, 1, 1};
};

}  // namespace reef
