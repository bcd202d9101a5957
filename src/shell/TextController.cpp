/*
 * Shows gold amounts that float up and fade, using a pool so that a catch creates no objects.
 * Start fills Texts, SetPosition claims the first inactive object, and the end of the fade hides
 * it again. The active flag alone marks a text as busy.
 */
#include "shell/TextController.h"

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <string>

namespace reef {

void TextController::OnEnable() { ServiceManager::AddService<TextController>(this); }

void TextController::OnDestroy() { ServiceManager::RemoveService<TextController>(this); }

void TextController::Start() {
    // Without a template the pool stays empty, and SetPosition then finds no free text and
    // returns.
    if (TextObject.empty() || !engine::Engine::HasTemplate(TextObject)) {
        engine::Log::Error("TextController has no text template '{}'", TextObject);
        return;
    }
    engine::GameObject* panel = TextPanel.Get();
    engine::Transform* parent = panel ? &panel->transform() : &transform();
    for (int i = 0; i < TextAmount; ++i) {
        engine::GameObject* text = engine::Engine::Current().Instantiate(TextObject, parent);
        if (!text) break;
        text->SetActive(false);
        Texts.emplace_back(text);
    }
}

// SetPosition calls this while the object is still hidden, so the search has to take in inactive
// objects.
engine::Text* TextController::LabelOf(engine::GameObject& object) {
    return object.GetComponentInChildren<engine::Text>(true);
}

void TextController::SetPosition(engine::Vector3 position, int gold) {
    OriginalPosition = position;
    engine::GameObject* free = nullptr;
    for (const engine::Ref<engine::GameObject>& t : Texts) {
        engine::GameObject* go = t.Get();
        if (go && !go->activeSelf()) {
            free = go;
            break;
        }
    }
    if (!free) return;
    engine::Text* label = LabelOf(*free);
    // Leaves before the object is activated, since only the fade on its label would hide it again.
    if (!label) return;

    free->transform().SetPosition(position);
    label->SetText(fmt::format("X{}", gold));
    free->SetActive(true);
    // The target is absolute: a text placed at y = 1.5 ends at 3.5, and z goes to 0 whatever
    // position.z was.
    engine::Tweens::Move(free->transform(), {position.x, position.y + kFloatRise, 0}, kFloatDuration).SetUpdate(true);
    engine::Ref<engine::GameObject> ref(free);
    engine::Tweens::Fade(*label, 0, kFloatDuration).SetUpdate(true).OnComplete([ref] {
        engine::GameObject* go = ref.Get();
        if (!go) return;
        go->SetActive(false);
        if (engine::Text* l = LabelOf(*go)) {
            // The fade ended at alpha 0, and SetPosition does not reset it, so the next use needs
            // full opacity restored here.
            engine::Color c = l->color();
            c.a = 1;
            l->SetColor(c);
        }
    });
}

void TextController::OnReset() {
    for (const engine::Ref<engine::GameObject>& t : Texts) {
        engine::GameObject* go = t.Get();
        if (!go) continue;
        // Tweens stop before the text returns to the pool; a leftover one would keep moving or
        // fading it after SetPosition hands it out again.
        engine::Tweens::Kill(go->transform());
        if (engine::Text* l = LabelOf(*go)) {
            engine::Tweens::Kill(l);
            engine::Color c = l->color();
            c.a = 1;
            l->SetColor(c);
        }
        go->SetActive(false);
    }
}

int TextController::ShowingCount() const {
    int n = 0;
    for (const engine::Ref<engine::GameObject>& t : Texts)
        if (engine::GameObject* go = t.Get(); go && go->activeSelf()) ++n;
    return n;
}

}  // namespace reef
