#pragma once
// The game scene's one modal message box. ShowDialog pauses the game and shows, by kind:
//   0 a notice with the given text (the offline coins of coin regeneration);
//   1 the not-enough-gold offer: a rewarded advertisement for kGoldOffer gold, or the shop;
//   2 the not-enough-item offer: a rewarded advertisement for one item of the given kind;
//   any other (3 in use) the older plain not-enough message with the given text.
// CloseDialog resumes the game unless another panel holds the pause (IS_LOAD_SHOP,
// IS_LOAD_RATING, IS_LOAD_DIALOG or IS_LOAD_WAVE is set).
//
// Every paying choice goes through the RewardGuard of the dialog's current opening: a second
// press while the advertisement shows does nothing, a failed or cancelled advertisement pays
// nothing and leaves the offer open, and an outcome that arrives after the dialog closed pays
// nothing. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class MainManager;
class RewardGuard;

class DialogManager : public engine::Component {
public:
    /// Dialog kinds (the `index` of ShowDialog).
    static constexpr int kNotice = 0;
    static constexpr int kNotEnoughGold = 1;
    static constexpr int kNotEnoughItem = 2;
    static constexpr int kOldNotEnough = 3;
    /// Gold the not-enough-gold advertisement pays.
    static constexpr int kGoldOffer = 100;
    /// The offer frame's open and close animations (unscaled).
    static constexpr float kOpenDuration = 0.2f;
    static constexpr float kCloseDuration = 0.1f;
    static constexpr float kClosedScale = 0.1f;

    // ---- scene fields -------------------------------------------------------------------------
    /// The whole dialog with its dimmed background.
    engine::Ref<engine::GameObject> DialogPanel;
    /// The plain notice and its text.
    engine::Ref<engine::GameObject> NotifyPanel;
    engine::Ref<engine::Text> DialogText;
    /// The frame of both offers, and the two offers inside it.
    engine::Ref<engine::GameObject> NotEnoughPanel, NotEnoughGoldPanel, NotEnoughItemPanel;
    /// The older plain not-enough message and its text.
    engine::Ref<engine::GameObject> OldNotEnoughItemPanel;
    engine::Ref<engine::Text> OldNotEnoughText;
    engine::Ref<engine::Text> NotEnoughGoldText, NotEnoughItemText;
    /// One picture per item kind (0 bomb, 1 bait, 2 shock gun).
    std::vector<engine::Ref<engine::GameObject>> ItemImage;
    /// The offers' title picture: TittleSprite[0] in English, [1] in Vietnamese.
    engine::Ref<engine::Image> TittleImage;
    std::vector<const engine::Sprite*> TittleSprite;

    /// The item kind of the current item offer.
    int itemIndex = -1;

    DialogManager();
    ~DialogManager() override;

    void Awake() override;
    void OnDestroy() override;

    /// Pauses and shows the dialog of kind `index` (see the top of this file); `detail` is shown by
    /// kinds 0 and 3, `_itemIndex` is the item of kind 2.
    void ShowDialog(const std::string& detail, int index, int _itemIndex);
    /// Hides the dialog and resumes unless another panel holds the pause; an advertisement still
    /// on its way pays nothing.
    void CloseDialog();
    /// Closes and opens the shop (paused).
    void OnClickGoToShop();
    /// The rewarded advertisement for kGoldOffer gold.
    void OnClickNotEnoughGoldButton();
    /// The rewarded advertisement for one item of itemIndex.
    void OnClickNotEnoughItemButton();

    /// The dialog is showing.
    bool IsShowing() const;
    /// The kind shown last.
    int kind() const { return m_kind; }
    /// The guard of the current opening (null before the first).
    const RewardGuard* guard() const { return m_guard.get(); }

private:
    MainManager* Main();
    void Pause();
    void Resume();
    void SetTitle();
    void ScaleInFrame();
    void PayGold();
    void PayItem();
    void ReportItemReward(int kind);

    engine::Ref<MainManager> m_mainManager;
    GameData* _gameData = nullptr;
    std::unique_ptr<RewardGuard> m_guard;
    int m_kind = -1;
};

}  // namespace reef
