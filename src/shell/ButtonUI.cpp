/*
 * Turns pointer presses and releases on a button's object into sound, scale and sprite feedback.
 * The pointer handlers look up the button and use `feedback` to pick a press or release method,
 * which combines the shared helpers Click, ScaleTo and ShowSprite. The methods take the button as
 * an argument, so they can also be called directly for another button.
 */
#include "shell/ButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

namespace reef {

void ButtonUI::Start() {
    // Without a registered controller m_manager stays empty, and ShowSprite then leaves the image
    // alone while sound and scaling still work.
    if (ServiceManager::ServiceAvailable<MainManager>()) m_manager = ServiceManager::GetService<MainManager>();
}

void ButtonUI::Click() {
    if (!ServiceManager::ServiceAvailable<SoundManager>()) return;
    if (SoundManager* sound = ServiceManager::GetService<SoundManager>()) sound->PlaySound("click");
}

void ButtonUI::ScaleTo(engine::Button& button, float s) {
    engine::Transform& t = button.transform();
    // A quick release arrives while the press animation is still running; ending that one first
    // keeps two tweens from driving the same scale.
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, engine::Vector3{s, s, 0}, kScaleDuration).SetUpdate(true);
}

void ButtonUI::ShowSprite(engine::Button& button, const char* tag, bool sound, size_t index) {
    MainManager* main = m_manager.Get();
    if (!main || !button.gameObject().CompareTag(tag)) return;
    const auto& sprites = sound ? main->SoundSprites : main->ClickSprites;
    // A sprite list shorter than expected leaves the current picture in place instead of reading
    // past its end.
    if (index >= sprites.size()) return;
    if (engine::Image* image = button.GetComponent<engine::Image>()) image->SetSprite(sprites[index]);
}

void ButtonUI::OnBtnClick(engine::Button& button) {
    if (!button.IsInteractable()) return;
    Click();
    // Full size is the pressed state here: the release goes to 0.9, so the button rests slightly
    // smaller.
    ScaleTo(button, 1.0f);
    ShowSprite(button, "Button", false, 1);
}

void ButtonUI::OnBtnExit(engine::Button& button) {
    if (!button.IsInteractable()) return;
    ScaleTo(button, 0.9f);
    ShowSprite(button, "Button", false, 0);
}

void ButtonUI::OnMainBtnClick(engine::Button& button) {
    Click();
    ScaleTo(button, 1.1f);
}

void ButtonUI::OnMainBtnExit(engine::Button& button) {
    if (!button.IsInteractable()) return;
    ScaleTo(button, 1.0f);
}

void ButtonUI::OnMainBtnHunterUI(engine::Button& button) {
    Click();
    ScaleTo(button, 1.2f);
}

// Rests at 1.1, not 1, so the press to 1.2 is a small step up from an already enlarged button.
void ButtonUI::OnMainBtnHunterExit(engine::Button& button) { ScaleTo(button, 1.1f); }

void ButtonUI::OnSoundBtn(engine::Button& button) {
    if (!button.IsInteractable()) return;
    Click();
    ScaleTo(button, 1.1f);
    ShowSprite(button, "Sound", true, GameVariables::IS_SOUND ? 1 : 3);
}

void ButtonUI::OnSoundBtnExit(engine::Button& button) {
    if (!button.IsInteractable()) return;
    ScaleTo(button, 1.0f);
    // The flag is read again on release, so a change made since the press shows: pressed with
    // sound on gives index 1, released with it off gives index 2.
    ShowSprite(button, "Sound", true, GameVariables::IS_SOUND ? 0 : 2);
}

void ButtonUI::OnMenuBtnClick(engine::Button& button) {
    if (!button.IsInteractable()) return;
    Click();
    ScaleTo(button, 0.9f);
}

void ButtonUI::OnMenuBtnExit(engine::Button& button) {
    if (!button.IsInteractable()) return;
    ScaleTo(button, 0.8f);
}

void ButtonUI::OnPlaySound(engine::Button& button) {
    if (!button.IsInteractable()) return;
    Click();
}

void ButtonUI::OnPointerDown(engine::PointerEventData&) {
    // The button must sit on this same object; without one the event is ignored.
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    switch (feedback) {
        case Feedback::Button: OnBtnClick(*button); break;
        case Feedback::MainButton: OnMainBtnClick(*button); break;
        case Feedback::HunterButton: OnMainBtnHunterUI(*button); break;
        case Feedback::SoundButton: OnSoundBtn(*button); break;
        case Feedback::MenuButton: OnMenuBtnClick(*button); break;
        case Feedback::SoundOnly: OnPlaySound(*button); break;
        case Feedback::None: break;
    }
}

void ButtonUI::OnPointerUp(engine::PointerEventData&) {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    switch (feedback) {
        case Feedback::Button: OnBtnExit(*button); break;
        case Feedback::MainButton: OnMainBtnExit(*button); break;
        case Feedback::HunterButton: OnMainBtnHunterExit(*button); break;
        case Feedback::SoundButton: OnSoundBtnExit(*button); break;
        case Feedback::MenuButton: OnMenuBtnExit(*button); break;
        // SoundOnly has no release half, since its press changes neither scale nor sprite.
        case Feedback::SoundOnly:
        case Feedback::None: break;
    }
}

}  // namespace reef
