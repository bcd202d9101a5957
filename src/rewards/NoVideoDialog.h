#pragma once
// The dialog telling the player that no rewarded video is available, or that there is no internet
// connection: exactly one of its two texts shows. Made from its template by
// MainManager::ShowNoVideoDialog; its OK button destroys it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace reef {

class NoVideoDialog : public engine::Component {
public:
    engine::Ref<engine::Text> NoVideoText, NoInternetText;

    /// Shows NoInternetText when `flag` is set, NoVideoText otherwise (and hides the other).
    void SetInternetText(bool flag);
    /// Destroys the dialog.
    void OnOKButton();
};

}  // namespace reef
