/*
 * Turns key presses into calls on the cannon, the item controllers and the scene's own buttons.
 * Each Update() thins particles first when battery mode is on, then handles Escape, and only then
 * the game keys, which are dropped while there is no cannon, time stands still or a close button
 * can be pressed. The aim angle is the state that links the keys: turning changes it, and a shot
 * or item later in the same frame reads the new value through AimPoint(). Start() reads battery
 * mode, which Update() relies on.
 */
#include "shell/PlayControls.h"

#include "cannon/GunController.h"
#include "cannon/ItemController.h"
#include "engine/app/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEmitter.h"
#include "shell/PlaySettings.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "shell/ServiceManager.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace reef {
namespace {

GunController* Gun() {
    return ServiceManager::ServiceAvailable<GunController>() ? ServiceManager::GetService<GunController>() : nullptr;
}

/// The close button of the panel drawn on top: the last one in drawing order (canvases by their
/// order, each depth-first) that a player could press now.
engine::Button* TopCloseButton() {
    // Sorting a local vector leaves the canvas list itself alone. The sort is stable, so canvases
    // with equal order keep their listed order.
    std::vector<engine::Canvas*> canvases = engine::Canvas::All();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    // Each match replaces the one before, so the last drawn wins: with close buttons on canvases
    // of order 0 and 10, the one on 10 is returned. Null means that no panel can be closed, which
    // Update() reads as leave to play.
    engine::Button* top = nullptr;
    for (engine::Canvas* canvas : canvases) {
        if (!canvas->gameObject().activeInHierarchy()) continue;
        for (engine::Button* button : canvas->gameObject().GetComponentsInChildren<engine::Button>())
            if (button->gameObject().name() == "Close" && button->gameObject().activeInHierarchy() &&
                button->IsInteractable())
                top = button;
    }
    return top;
}

// Null when the button is missing, inactive or not interactable, so Escape has nothing to press in
// such a scene.
engine::Button* PauseButton() {
    engine::GameObject* go = engine::GameObject::Find("MenuButton");
    if (!go || !go->activeInHierarchy()) return nullptr;
    engine::Button* button = go->GetComponent<engine::Button>();
    return button && button->IsInteractable() ? button : nullptr;
}

void UseItem(Item item, engine::Vector3 at) {
    // The first matching controller outside the tutorial takes the drop and the search ends there,
    // so one key press uses one item at most. Without a match nothing happens.
    for (engine::Canvas* canvas : engine::Canvas::All())
        for (ItemController* controller : canvas->gameObject().GetComponentsInChildren<ItemController>())
            if (controller->item == item && !controller->isTutorial) {
                controller->DropAt(at);
                return;
            }
}

}  // namespace

const std::array<PlayControls::Binding, 6>& PlayControls::Bindings() {
    // These rows are only text: Update() tests its keys separately, so a changed key must be
    // changed in both places. The array size is part of the declared type, so a new row needs a
    // larger size in the header too.
    static const std::array<Binding, 6> bindings{{
        {"Left / Right", "Left stick, D-pad", "Aim the cannon", "Ngắm súng"},
        {"Space", "A (south)", "Fire", "Bắn"},
        {"Q / E", "Shoulders", "Previous / next cannon", "Súng trước / sau"},
        {"1 / 2 / 3", "X / Y / B", "Bomb, bait, shock", "Bom, mồi câu, chích điện"},
        {"Escape", "Start, Back", "Pause, close the top panel", "Tạm dừng, đóng bảng trên cùng"},
        {"F11", "", "Fullscreen", "Toàn màn hình"},
    }};
    return bindings;
}

void PlayControls::Start() {
    PlaySettings::ApplyBatteryMode();
    m_battery = PlaySettings::BatteryMode();
}

void PlayControls::ThinParticles() {
    // Every emitter of the scene, the pooled ones waiting inactive too; the pools fill after the
    // scene starts, so new ones are looked for now and then.
    for (engine::GameObject* root : engine::Engine::Current().activeScene().rootObjects())
        for (engine::ParticleEmitter* emitter : root->GetComponentsInChildren<engine::ParticleEmitter>(true)) {
            // The settings are scaled in place, so a second pass over the same emitter would
            // shrink it again: a factor of 0.5 applied twice leaves a quarter.
            if (!m_thinned.insert(emitter).second) continue;
            engine::ParticleEmitter::Settings& s = emitter->settings();
            s.rateOverTime *= PlaySettings::kBatteryParticles;
            // The cast drops the fraction: with a factor of 0.5 a burst of 5 becomes 2 and a burst
            // of 1 becomes 0. The particle limit below is held at 1 or more.
            s.burstOnPlay = static_cast<int>(static_cast<float>(s.burstOnPlay) * PlaySettings::kBatteryParticles);
            s.maxParticles =
                std::max(1, static_cast<int>(static_cast<float>(s.maxParticles) * PlaySettings::kBatteryParticles));
        }
}

bool PlayControls::CloseTopPanelOrPause() {
    // Closing comes before pausing, and one press does just one of the two.
    if (engine::Button* close = TopCloseButton()) {
        close->Click();
        return true;
    }
    if (engine::Button* pause = PauseButton()) {
        pause->Click();
        return true;
    }
    return false;
}

engine::Vector3 PlayControls::AimPoint() const {
    GunController* gun = Gun();
    const engine::Vector3 from = gun ? gun->AimOrigin() : engine::Vector3{};
    // At 90 degrees the point lies 6 units straight above the origin; at 8 degrees it is about
    // 5.94 to the right and 0.84 up.
    const float radians = m_aim * engine::kDeg2Rad;
    return {from.x + std::cos(radians) * kReach, from.y + std::sin(radians) * kReach, 0};
}

void PlayControls::Update() {
    using engine::Input;
    // Unscaled time keeps this going while the game is paused, and it stands before the early
    // returns so that it also runs in frames without a key.
    if (m_battery && engine::Time::unscaledTime() >= m_nextThinning) {
        ThinParticles();
        m_nextThinning = engine::Time::unscaledTime() + kThinningInterval;
    }
    // Handled ahead of the pause and panel checks below, which would otherwise block the key that
    // closes the panel.
    if (Input::GetKeyDown(SDLK_ESCAPE)) {
        CloseTopPanelOrPause();
        return;
    }
    // Most frames no key is down: nothing to look up then.
    bool anyKey = false;
    for (int key : {SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_q, SDLK_e, SDLK_1, SDLK_2, SDLK_3})
        anyKey = anyKey || Input::GetKey(key) || Input::GetKeyDown(key);
    if (!anyKey) return;
    GunController* gun = Gun();
    // The game's keys wait while a panel is open or the game is paused, as the buttons under
    // the panel's shadow do.
    if (!gun || engine::Time::timeScale() == 0 || TopCloseButton()) return;

    // Angles grow towards the left, so Left is positive; both keys together cancel out.
    const float turn = (Input::GetKey(SDLK_LEFT) ? 1.0f : 0.0f) - (Input::GetKey(SDLK_RIGHT) ? 1.0f : 0.0f);
    if (turn != 0) {
        // A frame of 0.05 s turns 6 degrees: 90 becomes 96, while 170 stops at 172.
        m_aim = std::clamp(m_aim + turn * kTurnSpeed * engine::Time::deltaTime(), kMinAim, kMaxAim);
        gun->TurnTo(m_aim);
    }
    if (Input::GetKeyDown(SDLK_SPACE) || (gun->holdToFire && Input::GetKey(SDLK_SPACE))) gun->FireAt(AimPoint());
    if (Input::GetKeyDown(SDLK_q)) gun->OnBtnPreviousGunLevel();
    if (Input::GetKeyDown(SDLK_e)) gun->OnBtnNextGunLevel();
    // Items react to the press alone, so holding the key does not use up more of them.
    if (Input::GetKeyDown(SDLK_1)) UseItem(Item::Bomb, AimPoint());
    if (Input::GetKeyDown(SDLK_2)) UseItem(Item::Bait, AimPoint());
    if (Input::GetKeyDown(SDLK_3)) UseItem(Item::ShockGun, AimPoint());
}

}  // namespace reef
