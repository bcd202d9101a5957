/*
 * Restarts a label cleanly before each flight: it finds or stores the label's resting place, kills
 * the tweens still running on it, restores position and alpha, and only then sets the text and
 * starts the new move and fade. The fade's completion hides the label and resets it again.
 */
#include "shell/WonTextFloater.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace reef {

void WonTextFloater::Float(const engine::Ref<engine::Text>& label, int value) {
    engine::Text* text = label.Get();
    if (!text) return;
    auto home = std::find_if(m_homes.begin(), m_homes.end(), [text](const Home& h) { return h.text == text; });
    if (home == m_homes.end()) {
        m_homes.push_back({text, text->transform().position()});
        home = m_homes.end() - 1;
    }
    const engine::Vector3 rest = home->position;
    // The fade targets the text and the move its transform, so each needs its own kill.
    engine::Tweens::Kill(text);
    engine::Tweens::Kill(text->transform());
    text->transform().SetPosition(rest);
    engine::Color color = text->color();
    color.a = 1;
    text->SetColor(color);

    text->SetText(fmt::format("<sprite index=0>X{}", value));
    text->gameObject().SetActive(true);
    engine::Tweens::Move(text->transform(), {rest.x, rest.y + kRise, 0}, kDuration).SetUpdate(true);
    // The callback checks this reference again because the label may be gone when the fade ends.
    engine::Ref<engine::Text> ref(text);
    engine::Tweens::Fade(*text, 0, kDuration).SetUpdate(true).OnComplete([ref, rest] {
        engine::Text* t = ref.Get();
        if (!t) return;
        t->gameObject().SetActive(false);
        engine::Color c = t->color();
        c.a = 1;
        t->SetColor(c);
        t->transform().SetPosition(rest);
    });
}

}  // namespace reef
