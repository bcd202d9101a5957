#include "sdk/ads/ButtonAds.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/ads/AdmobManager.h"

namespace reef {

void ButtonAds::OnEnable() {
    const auto& playerRecord = AdmobManager::Links().playerRecord;
    const GameData* record = playerRecord ? playerRecord() : nullptr;
    if (!record || !record->isNoAd) return;
    engine::Button* button = _button.Get();
    if (!button) return;
    button->SetInteractable(false);
    // The visual effect at full strength: the grey copy of the button's picture.
    if (auto* image = button->GetComponent<engine::Image>()) image->SetGrey(true);
}

}  // namespace reef
