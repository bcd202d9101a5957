#pragma once
// The menu scene's controller: the play and shop buttons that lead into the game scene, the one
// popup of each visit (the rating prompt, else the timed gift, else the online gift), the
// settings and collection panels, the sound and language switches, the expedition button, and
// the floating "won" texts of the gifts paid out in the menu.
//
// Waking enters it in the ServiceManager. When the scene is started directly (no loading scene
// before it, so the registry is empty), waking first runs the start-up sequence and the scene
// start waits for it. Leaving for the game scene is one-way per visit: whichever of play and
// shop is pressed first saves the record and loads the game scene, and every later press of
// either does nothing.
//
// The timed gift, the online gift, the sound component, the notification component and the
// expedition screen are reached through the ServiceManager when they are registered; a missing
// one is skipped. Scene fields are set by the scene builder. Main-thread only.

#include "data/DateTime.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "shell/LanguageCallback.h"
#include "shell/WonTextFloater.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace Ambrix {
class IFirebaseAnalytics;
}

namespace reef {

class GameData;

class MenuManager : public engine::Component {
public:
    /// The game scene that play and shop lead to.
    static constexpr const char* kGameScene = "Scenes/MainGame";
    /// The level above which the expedition is open.
    static constexpr int kExpeditionLevel = 6;
    /// The tutorial step after which the shop button opens the shop in the game scene.
    static constexpr int kShopTutorialStep = 11;
    /// The cover fades out after this wait (unscaled) over kCoverFadeOut seconds.
    static constexpr float kCoverWait = 0.2f;
    static constexpr float kCoverFadeOut = 0.5f;
    /// Floating "won" texts: rise and fade time (unscaled) and rise in world units.
    static constexpr float kFloatDuration = WonTextFloater::kDuration;
    static constexpr float kFloatRise = WonTextFloater::kRise;

    /// The start-up sequence run when the menu is the first scene; empty runs
    /// ServiceManager::Initialize() (tests replace it).
    static std::function<engine::Task<void>()>& Startup();

    // ---- scene fields -------------------------------------------------------------------------
    /// Template path and parent of the rating prompt (the prompt calls OnCloseRatingUI).
    std::string RatingTemplate;
    engine::Ref<engine::GameObject> RatingPanel;
    /// The timed gift's button.
    engine::Ref<engine::GameObject> GiftButton;
    /// Template path and parent of the no-video dialog.
    std::string NoVideoTemplate;
    engine::Ref<engine::GameObject> NoVideoPanel;
    engine::Ref<engine::Text> WinGoldText, WinBombText, WinShellText;
    /// The online gift's dialog.
    engine::Ref<engine::GameObject> OnlineGiftDialog;
    /// Template path and parent of the expedition screen.
    std::string ExpeditionTemplate;
    engine::Ref<engine::GameObject> ExpeditionPanel;
    /// The fish collection and settings panels.
    engine::Ref<engine::GameObject> ScoreUI, SettingUI;
    /// Language variants of the pictures in imagesWithText, same order.
    std::vector<const engine::Sprite*> EnglishSprite, VietnameseSprite;
    /// The sound button's looks: on, off.
    std::vector<const engine::Sprite*> SoundSprite;
    /// Full-screen cover, faded out when the menu starts.
    engine::Ref<engine::Image> Shadow;
    engine::Ref<engine::Image> TittleGame;
    engine::Ref<engine::Image> SoundButton;
    /// The dimming layer behind the gift dialog.
    engine::Ref<engine::GameObject> MenuShadow;
    std::vector<engine::Ref<engine::Image>> imagesWithText;
    engine::Ref<engine::Text> VersionName;
    engine::Ref<engine::AudioSource> MainTheme;
    /// The expedition button's greyed pictures, its lock and its binoculars.
    std::vector<engine::Ref<engine::Image>> ExpeditionImageButton;
    engine::Ref<engine::GameObject> LockExpedition, Binoscular;
    /// Shown when the expedition is still locked.
    engine::Ref<engine::GameObject> ExpeditionDialog;

    // ---- state --------------------------------------------------------------------------------
    bool isEnglish = true;
    /// When the player last paused or left the menu.
    DateTime outGameTime;
    std::vector<LanguageCallback> list_ChangeLanguageCallback;
    engine::Ref<engine::GameObject> ratingObject;
    bool isGiftDialogShow = false;
    /// The play or the shop button was pressed once already.
    bool isPlayClicked = false;
    bool _pressShop = false;
    engine::Ref<engine::GameObject> expedition_object;

    // ---- lifecycle ----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    /// On pause (not on resume): outGameTime and the record's last_played_time = now.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    /// The same stamp as a pause, then leaves the registry.
    void OnDestroy() override;

    bool IsRegistered() const { return m_registered; }
    /// The scene start has run (after the start-up sequence when the menu came first).
    bool IsStarted() const { return m_started; }
    /// A leaving button was pressed: the game scene is loading.
    bool IsLeaving() const { return m_leaving; }

    // ---- buttons ------------------------------------------------------------------------------
    /// Play: saves the record and loads the game scene (the first leaving press only).
    void OnLoadMainScene();
    /// Shop: the same, with the game scene opening its shop once the tutorial allows it.
    void OnLoadShop();
    void OnBtnSound();
    void OnBtnLanguage();
    void OnBtnScore();
    void OnBtnExit();
    void OnBtnSetting();
    void OnClickShadow();
    /// The gift button: opens the timed gift dialog, or closes it when open.
    void OnGiftPanelClick();
    void OnBtnExpeditionClick();
    void OnCloseExpeditionDialog();
    void OnCloseExpeditionUI();
    void OnRatingAppUI();
    void OnCloseRatingUI();

    // ---- for the gift components and others ---------------------------------------------------
    void PauseGame();
    void ResumeGame();
    /// Opens the timed gift when it is due (see ShowPopup); true when the gift took the popup.
    bool ShowGiftDialog();
    void ShowUiGiftDialog();
    /// The timed gift's count-down has ended (true without a timed gift component).
    bool IsDoneCoolDownGift() const;
    void ShowNoVideoDialog(bool flag);
    void OnMoveText(int goldValue);
    void OnMoveTextShell(int shellValue);
    void OnMoveTextBomb(int bombValue);
    void SetChangeLanguageCallback(LanguageCallback callback);
    void RemoveCallback(const LanguageCallback& callback);
    void OnChangeLanguage(bool english);
    void UnlockExpedition();
    /// Whether the expedition button is unlocked.
    bool IsExpeditionUnlocked() const { return m_expeditionUnlocked; }
    /// The rating prompt or the timed gift took this visit's popup (the online gift does not
    /// open by itself then).
    bool PopupTaken() const { return m_popupTaken; }
    /// Shows the sound switch on the sound button and the music.
    void CheckBtnSound();

private:
    engine::Task<void> WakeAsync();
    void RunStart();
    /// The popup of this visit: the rating prompt, else the timed gift, else the online gift.
    void ShowPopup();
    /// The shared part of play and shop; false when a leaving press came before.
    bool BeginLeaving();
    void FloatText(const engine::Ref<engine::Text>& label, int value);
    void StampOutTime();
    void PlayClick();
    Ambrix::IFirebaseAnalytics* Analytics() const;
    engine::GameObject* Create(const std::string& templatePath, const engine::Ref<engine::GameObject>& parent);

    GameData* m_gameData = nullptr;
    std::shared_ptr<Ambrix::IFirebaseAnalytics> m_firebaseAnalytics;
    engine::Task<void> m_wake;
    bool m_registered = false;
    bool m_startRequested = false;
    bool m_started = false;
    bool m_leaving = false;
    bool m_expeditionUnlocked = false;
    bool m_popupTaken = false;
    WonTextFloater m_wonTexts;
};

}  // namespace reef
