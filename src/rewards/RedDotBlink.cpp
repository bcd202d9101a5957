/*
 * Toggles a red dot image on a frame timer, and shows or hides a dot object from the values its
 * channel sends while the button is enabled.
 */
#include "rewards/RedDotBlink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "rewards/RedDotChannel.h"

namespace reef {

void RedDotBlink::Awake() {
    if (!RedDot.Get()) RedDot = GetComponent<engine::Image>();
}

void RedDotBlink::OnEnable() {
    m_wait = kFirst;
    if (engine::Image* image = RedDot.Get()) image->SetEnabled(true);
}

void RedDotBlink::OnDisable() {
    if (engine::Image* image = RedDot.Get()) image->SetEnabled(true);
}

void RedDotBlink::Update() {
    // Real time: the dot blinks on a paused menu too.
    m_wait -= engine::Time::unscaledDeltaTime();
    if (m_wait > 0) return;
    // Adding keeps the overshoot: from -0.05 the next wait is 0.25 s, not 0.3.
    m_wait += kPeriod;
    if (engine::Image* image = RedDot.Get()) image->SetEnabled(!image->enabled());
}

void RedDotButton::OnEnable() {
    // Ids start at 1, so 0 means not joined and a repeated enable joins once.
    if (!channel || m_listener) return;
    engine::Ref<engine::GameObject> dot = Dot;
    m_listener = channel->Join([dot](bool shown) {
        if (engine::GameObject* d = dot.Get()) d->SetActive(shown);
    });
}

void RedDotButton::OnDisable() {
    if (channel && m_listener) channel->Leave(m_listener);
    m_listener = 0;
}

void RedDotButton::OnDestroy() { OnDisable(); }

}  // namespace reef
