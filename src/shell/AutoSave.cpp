#include "shell/AutoSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "shell/MainManager.h"

namespace reef {

void AutoSave::Update() {
    m_sinceSave += engine::Time::unscaledDeltaTime();
    if (m_sinceSave < kInterval) return;
    m_sinceSave = 0;
    if (MainManager* main = gameObject().GetComponent<MainManager>()) main->SaveRecord();
}

}  // namespace reef
