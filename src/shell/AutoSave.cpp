#include "shell/AutoSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "data/GameData.h"
#include "fish/FindService.h"
#include "shell/MainManager.h"

namespace reef {

void AutoSave::Update() {
    m_sinceSave += engine::Time::unscaledDeltaTime();
    if (m_sinceSave < kInterval) return;
    m_sinceSave = 0;
    MainManager* main = gameObject().GetComponent<MainManager>();
    if (!main) return;
    // The play is stamped as it is saved, so a killed process is not paid offline coins for
    // time it spent playing.
    if (GameData* record = FindService<GameData>()) record->SetDateLastPlayed(DateTime::Now());
    main->SaveRecord();
}

}  // namespace reef
