/*
 * Builds small object trees for three bonus screens and opens them through the real controller.
 * Each builder creates a root under the given parent, adds the screen's component, fills its
 * fields with child objects and connects the buttons to its handlers. The fixture registers the
 * builders once the controller has started; its open helpers then raise a catch count, ask for the
 * screen, run one frame and return the component found on display. Tests act through Press and
 * read the results from the gold ledger, the play report and the controller's fields.
 */
#pragma once
// The bonus screens as small as they can be and still show what their components do, built under
// the test controller's template paths (a later registration wins), so the controller creates
// them as the game does: chests, prices and markers of the treasure pick; the wheel with its
// buttons; the golden time's banner and count-down.

#include "shell/MainManagerTestFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/BonusMarlinManager.h"
#include "progression/BonusMermaidManager.h"
#include "progression/CountDownManager.h"
#include "rewards/WheelController.h"
#include "shell/GoldLedger.h"
#include "shell/PlayReport.h"

#include <string>

namespace reef::test {

// The object is created with a RectTransform from the start, which is why the result of Of can be
// dereferenced without a check.
inline engine::GameObject& Ui(const std::string& name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, &parent);
    auto& rt = *engine::RectTransform::Of(*go);
    rt.SetSizeDelta({100, 100});
    go->transform().SetPosition(at);
    return *go;
}

// The Image sits on the same object as the Button, and the chest tests read a chest's sprite and
// grey state from there.
inline engine::Button& UiButton(const std::string& name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::GameObject& go = Ui(name, parent, at);
    go.AddComponent<engine::Image>();
    return go.AddComponent<engine::Button>();
}

/// Looks the screens tell apart by identity.
inline const engine::Sprite kOpenLook{}, kBestLook{}, kClosedLook{};

inline engine::GameObject* BuildTestTreasurePick(engine::Transform* parent) {
    // Lives until the function returns, so the batch spans the wiring of the fields as well as the
    // creation of the objects.
    engine::WakeBatch batch;
    engine::GameObject& root = Ui("Tests/TreasurePick", *parent);
    auto& pick = root.AddComponent<BonusMermaidManager>();
    // The listeners hold references and test them before use, so a press that comes after the
    // screen is gone does nothing.
    engine::Ref<BonusMermaidManager> ref(&pick);
    for (int i = 0; i < BonusMermaidManager::kChestCount; ++i) {
        // Chest i starts at x = 2i, which puts the four slots at 0, 2, 4 and 6. The shuffle test
        // relies on this spacing to turn a slot number into a position.
        engine::Button& chest = UiButton(std::to_string(i), root.transform(), {static_cast<float>(2 * i), 0, 0});
        engine::Ref<engine::Button> self(&chest);
        chest.onClick().AddListener([ref, self] {
            if (ref.Get() && self.Get()) ref->OnChosenTreasure(*self.Get());
        });
        pick.Chests[static_cast<size_t>(i)] = &chest;
        pick.Prices[static_cast<size_t>(i)] = &Ui("Price", root.transform()).AddComponent<engine::Image>();
    }
    pick.ChestOpenSprite = &kOpenLook;
    pick.ChestBestSprite = &kBestLook;
    pick.ChestClosedSprite = &kClosedLook;
    pick.RewardImage = &Ui("Reward", root.transform()).AddComponent<engine::Image>();
    pick.EffectImage = &Ui("Effect", root.transform()).AddComponent<engine::Image>();
    // x = 3 is halfway between the outer chests at 0 and 6.
    pick.MiddlePosition = &Ui("Middle", root.transform(), {3, 2, 0});
    pick.GoldPosition = &Ui("Gold", root.transform(), {3, 4, 0});
    pick.ExitButton = &UiButton("Close", root.transform());
    pick.ExitButton->onClick().AddListener([ref] {
        if (ref.Get()) ref->OnCloseBonus();
    });
    pick.PlayMoreButton = &UiButton("PlayMore", root.transform());
    pick.PlayMoreButton->onClick().AddListener([ref] {
        if (ref.Get()) ref->OnContinuePlaying();
    });
    return &root;
}

inline engine::GameObject* BuildTestLuckyWheel(engine::Transform* parent) {
    engine::WakeBatch batch;
    engine::GameObject& root = Ui("Tests/LuckyWheel", *parent);
    auto& wheel = root.AddComponent<WheelController>();
    engine::Ref<WheelController> ref(&wheel);
    // Spin and PlayMore share this handler, and nothing passed to it says which was pressed;
    // OnBtnSpin has to go by the wheel's own state.
    auto spin = [ref] {
        if (ref.Get()) ref->OnBtnSpin();
    };
    wheel.Wheel = &Ui("Wheel", root.transform());
    wheel.SpinButton = &UiButton("Spin", root.transform());
    wheel.SpinButton->onClick().AddListener(spin);
    // A child of the button, not of the root, so it belongs to the button's part of the tree.
    wheel.SpinText = &Ui("Caption", wheel.SpinButton->transform()).AddComponent<engine::Text>();
    wheel.PlayMoreButton = &UiButton("PlayMore", root.transform());
    wheel.PlayMoreButton->onClick().AddListener(spin);
    wheel.ExitButton = &UiButton("Close", root.transform());
    wheel.ExitButton->onClick().AddListener([ref] {
        if (ref.Get()) ref->OnEndBonus();
    });
    wheel.PrizeImage = &Ui("Prize", root.transform()).AddComponent<engine::Image>();
    wheel.PrizeTarget = &Ui("Target", root.transform(), {0, 3, 0});
    return &root;
}

inline engine::GameObject* BuildTestGoldenTime(engine::Transform* parent) {
    engine::WakeBatch batch;
    engine::GameObject& root = Ui("Tests/GoldenTime", *parent);
    auto& golden = root.AddComponent<BonusMarlinManager>();
    golden.Banner = &Ui("Banner", root.transform()).AddComponent<engine::Image>();
    engine::GameObject& panel = Ui("CountDownPanel", root.transform());
    golden.CountDownPanel = &panel;
    golden.CountDownGroup = &panel.AddComponent<engine::CanvasGroup>();
    auto& count = panel.AddComponent<CountDownManager>();
    // The count-down component sits on the panel, so it is handed the root of the screen
    // separately.
    count.GoldenTimeObject = &root;
    count.FirstDigit = &Ui("Digit1", panel.transform()).AddComponent<engine::Text>();
    count.SecondDigit = &Ui("Digit2", panel.transform()).AddComponent<engine::Text>();
    golden.CountDown = &count;
    return &root;
}

/// The controller with the bonus screens above: the game runs headless at 60 Hz.
class BonusRoundTest : public MainManagerTest {
protected:
    void SetUp() override {
        MainManagerTest::SetUp();
        // Ledger and report are reached through static accessors and outlive a single test;
        // without clearing, sums from an earlier test would be counted here.
        GoldLedger::Run().Clear();
        PlayReport::Run().Clear();
        // A fixed seed gives the same best chest and the same shuffle on each run.
        engine::Random::Shared().Seed(20261225);
    }
    MainManager& StartWithBonusScreens() {
        // The controller starts first, so that the builders below are the last ones registered
        // under their paths.
        MainManager& m = StartController();
        engine::Engine::RegisterTemplate("Tests/TreasurePick", BuildTestTreasurePick);
        engine::Engine::RegisterTemplate("Tests/LuckyWheel", BuildTestLuckyWheel);
        engine::Engine::RegisterTemplate("Tests/GoldenTime", BuildTestGoldenTime);
        return m;
    }
    /// The screen on display as T, or null.
    template <class T>
    T* Screen() const {
        engine::GameObject* screen = main->gameBonusObject.Live();
        // Null also when the screen on display is of another kind, so a test can tell the wrong
        // round from the right one.
        return screen ? screen->GetComponent<T>() : nullptr;
    }
    // Goes the way of a catch: the count is raised before the screen is asked for. If another
    // round is already on display, the result is whatever Screen finds there.
    BonusMermaidManager* OpenTreasure() {
        main->UpdateMermaidCount(1);
        main->OnBonusMermaidUI();
        Frame();
        return Screen<BonusMermaidManager>();
    }
    WheelController* OpenWheel() {
        main->UpdateSharkCount(1);
        main->OnBonusSharkUI();
        Frame();
        return Screen<WheelController>();
    }
    // Click is called directly, without a pointer event, so the button is first checked to be one
    // a player could press. A failed assertion leaves this function but not the calling test.
    static void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button.Get());
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
        ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name();
        button->Click();
    }
    long long Credited(std::string_view account) const { return GoldLedger::Run().Credited(account); }
};

}  // namespace reef::test
