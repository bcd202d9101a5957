/*
 * Shows one of two messages in a popup and destroys the popup on OK; a text that is not there is
 * skipped.
 */
#include "rewards/NoVideoDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace reef {

void NoVideoDialog::SetInternetText(bool flag) {
    if (engine::Text* internet = NoInternetText.Get()) internet->gameObject().SetActive(flag);
    if (engine::Text* video = NoVideoText.Get()) video->gameObject().SetActive(!flag);
}

void NoVideoDialog::OnOKButton() { engine::GameObject::Destroy(&gameObject()); }

}  // namespace reef
