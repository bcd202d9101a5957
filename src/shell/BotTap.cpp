#include "shell/BotTap.h"

#include "engine/app/Input.h"
#include "engine/core/GameObject.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace reef::bot {

void Tap(engine::Vector2 designPx) {
    engine::Input::PointerDown(designPx);
    engine::Input::PointerUp(designPx);
    // The event system read this frame's input already; let it see the tap now.
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->ProcessInput();
}

bool TapButton(engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
    const engine::Canvas* canvas = button->gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return false;
    const engine::Vector3 world = button->transform().position();
    const engine::Vector2 at = canvas->cameraView().WorldToDesign({world.x, world.y});
    // A finger reaches only the screen: a button still sliding in from beyond its edge waits.
    const engine::Vector2 screen = engine::Letterbox::kDesignSize;
    if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) return false;
    // Something drawn over the button would take the tap instead.
    if (engine::EventSystem* events = engine::EventSystem::Current()) {
        engine::GameObject* hit = events->Raycast(at);
        if (!hit || (hit != &button->gameObject() && !hit->transform().IsChildOf(button->transform()))) return false;
    }
    Tap(at);
    return true;
}

}  // namespace reef::bot
