#pragma once
// The shop's two tabs: 1 the weapons (the cannon's upgrade screen) and 2 the items (ShopItemManager).
// The shop opens on the tab in CurrentIndex; OpenShopAt(index) is how other parts of the game
// open the shop on a given tab (the wave reward opens it on the weapons tab).
//
// It sits on the shop panel and registers in the ServiceManager while it exists. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class ShopController : public engine::Component {
public:
    static constexpr int kWeaponsTab = 1;
    static constexpr int kItemsTab = 2;
    /// A tab caption's font size while pressed, and otherwise.
    static constexpr float kPressedFontSize = 65;
    static constexpr float kFontSize = 56;

    // ---- scene fields ------------------------------------------------------------------------
    /// The tab strip's picture and its sprites (index 1 weapons lit, 2 items lit; 0 unused).
    engine::Ref<engine::Image> TabImage;
    std::vector<const engine::Sprite*> TabSprites;
    engine::Ref<engine::GameObject> WeaponsPanel, ItemsPanel, DialogBackground;
    /// The captions of the two tab buttons (weapons, items).
    std::vector<engine::Ref<engine::Text>> TabCaptions;

    /// The tab the shop opens on.
    int CurrentIndex = kWeaponsTab;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Shows tab `index` (1 weapons, 2 items; anything else the weapons tab).
    void OpenTab(int index);
    /// Remembers `index` and opens it.
    void SetIndex(int index);
    void OnBtnWeaponTab() { SetIndex(kWeaponsTab); }
    void OnBtnItemsTab() { SetIndex(kItemsTab); }
    /// The press effect of a tab caption (0 weapons, 1 items).
    void OnPointDown(int button);
    void OnPointerExit(int button);
    /// The tab shown.
    int ShownTab() const { return m_shown; }

    /// Opens the shop (through the game scene controller, which pauses the game) on tab
    /// `index`; when the shop is already open it switches to that tab.
    static void OpenShopAt(int index);

private:
    void SetCaptionSize(int button, float size);

    int m_shown = 0;
    bool m_registered = false;
    /// The tab asked for by OpenShopAt before the panel existed.
    static inline int s_requested = 0;
};

}  // namespace reef
