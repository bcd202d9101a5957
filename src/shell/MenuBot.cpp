#include "shell/MenuBot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "shell/BotTap.h"

namespace reef {

namespace {

engine::Button* ButtonNamed(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// A shown panel's way out, if one can be reached.
bool TapAWayOut() {
    for (engine::Button* button : engine::Engine::Current().FindObjectsOfType<engine::Button>()) {
        const std::string& name = button->gameObject().name();
        if ((name == "Close" || name == "OK" || name == "Later") && bot::TapButton(button)) return true;
    }
    return false;
}

}  // namespace

void MenuBot::Update() {
    const double now = engine::Time::unscaledTime();
    if (m_nextTap < 0) m_nextTap = now + kSettleSeconds;
    if (now < m_nextTap) return;
    // Whether a tap went in or everything is still covered or popping in, look again a gap later
    // (not every frame: the way out is searched among every button).
    if (!bot::TapButton(ButtonNamed("PlayButton"))) TapAWayOut();
    m_nextTap = now + kTapGap;
}

}  // namespace reef
