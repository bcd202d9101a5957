/*
 * Switches the shop between two panels and keeps the tab strip and captions in step. OpenTab does
 * the drawing; SetIndex also stores the tab, and OnEnable reopens the stored one. A request from
 * outside reaches an open shop directly, waits in CurrentIndex if the shop is found but inactive,
 * or waits in a static if none is found.
 */
#include "rewards/ShopController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

namespace reef {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void ShopController::Awake() {
    ServiceManager::AddService<ShopController>(this);
    m_registered = true;
}

void ShopController::OnDestroy() {
    if (m_registered) ServiceManager::RemoveService<ShopController>(this);
    m_registered = false;
}

void ShopController::OnEnable() {
    // Zero means no request, as the tabs are 1 and 2; clearing it keeps an old request from
    // overriding a later choice.
    if (s_requested != 0) {
        CurrentIndex = s_requested;
        s_requested = 0;
    }
    OpenTab(CurrentIndex);
}

void ShopController::OnDisable() { GameVariables::IS_LOAD_SHOP = false; }

void ShopController::OpenTab(int index) {
    const bool items = index == kItemsTab;
    // CurrentIndex stays as it is here, so a direct call does not change the tab of the next
    // opening.
    m_shown = items ? kItemsTab : kWeaponsTab;
    if (engine::Image* tabs = TabImage.Get()) {
        const size_t sprite = items ? 2 : 1;
        if (sprite < TabSprites.size()) tabs->SetSprite(TabSprites[sprite]);
    }
    Show(DialogBackground, true);
    Show(WeaponsPanel, !items);
    // Showing the items panel selects its first entry (it renews itself whenever it shows).
    Show(ItemsPanel, items);
    // Also undoes a press whose pointer never left the caption.
    for (int button = 0; button < static_cast<int>(TabCaptions.size()); ++button) SetCaptionSize(button, kFontSize);
}

void ShopController::SetIndex(int index) {
    CurrentIndex = index == kItemsTab ? kItemsTab : kWeaponsTab;
    OpenTab(CurrentIndex);
}

void ShopController::OnPointDown(int button) { SetCaptionSize(button, kPressedFontSize); }

void ShopController::OnPointerExit(int button) { SetCaptionSize(button, kFontSize); }

void ShopController::SetCaptionSize(int button, float size) {
    if (button < 0 || static_cast<size_t>(button) >= TabCaptions.size()) return;
    if (engine::Text* caption = TabCaptions[static_cast<size_t>(button)].Get()) caption->SetFontSize(size);
}

void ShopController::OpenShopAt(int index) {
    // Values other than 2 become 1, so s_requested never gets the 0 that means no request.
    const int tab = index == kItemsTab ? kItemsTab : kWeaponsTab;
    ShopController* shop = FindService<ShopController>();
    if (shop && shop->isActiveAndEnabled()) {
        shop->SetIndex(tab);
        return;
    }
    // The panel takes the tab when it next shows (its controller wakes with it).
    if (shop) shop->CurrentIndex = tab;
    else s_requested = tab;
    if (MainManager* main = FindService<MainManager>()) main->OnBtnShopUI();
}

}  // namespace reef
