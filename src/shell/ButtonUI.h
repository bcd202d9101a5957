#pragma once
// Press and release feedback of the buttons of the menu and game scenes: a "click" sound on
// press and a short scale animation (kScaleDuration seconds, unscaled time, to (s, s, 0)).
//
//   handler               click  scale  extra
//   OnBtnClick (press)    yes    1      a "Button"-tagged button shows ClickSprites[1]
//   OnBtnExit (release)   no     0.9    a "Button"-tagged button shows ClickSprites[0]
//   OnMainBtnClick        yes    1.1    (acts even when not interactable)
//   OnMainBtnExit         no     1
//   OnMainBtnHunterUI     yes    1.2    (acts even when not interactable)
//   OnMainBtnHunterExit   no     1.1    (acts even when not interactable)
//   OnSoundBtn            yes    1.1    a "Sound"-tagged button shows SoundSprites[1] on, [3] off
//   OnSoundBtnExit        no     1      a "Sound"-tagged button shows SoundSprites[0] on, [2] off
//   OnMenuBtnClick        yes    0.9
//   OnMenuBtnExit         no     0.8
//   OnPlaySound           yes    -
//
// Every other handler does nothing on a button that is not interactable. The sprite changes
// happen only where the game scene's controller is registered (in the game scene). A scene binds
// a button's press and release to one pair of handlers by choosing its `feedback`; the component
// then listens to the pointer on its own object. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Button;
}

namespace reef {

class MainManager;

class ButtonUI : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float kScaleDuration = 0.1f;

    /// Which press and release handlers the pointer on this object calls.
    enum class Feedback { Button, MainButton, HunterButton, SoundButton, MenuButton, SoundOnly, None };
    Feedback feedback = Feedback::None;

    /// Takes the game scene's controller when it is registered.
    void Start() override;

    void OnBtnClick(engine::Button& button);
    void OnMainBtnClick(engine::Button& button);
    void OnMainBtnHunterUI(engine::Button& button);
    void OnSoundBtn(engine::Button& button);
    void OnMenuBtnClick(engine::Button& button);
    void OnPlaySound(engine::Button& button);
    void OnBtnExit(engine::Button& button);
    void OnMainBtnExit(engine::Button& button);
    void OnMainBtnHunterExit(engine::Button& button);
    void OnSoundBtnExit(engine::Button& button);
    void OnMenuBtnExit(engine::Button& button);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    void Click();
    void ScaleTo(engine::Button& button, float s);
    /// Shows `index` of the controller's sprites on a button tagged `tag`.
    void ShowSprite(engine::Button& button, const char* tag, bool sound, size_t index);

    engine::Ref<MainManager> m_manager;
};

}  // namespace reef
