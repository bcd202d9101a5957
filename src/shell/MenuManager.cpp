/*
 * Runs the menu scene from waking to leaving for the game scene. Awake sets the label hooks and
 * starts WakeAsync, which registers the controller once services exist; RunStart then needs both
 * that registration and the engine's Start, in either order. RunStart fetches the player record
 * and analytics, lifts the cover, offers at most one popup and applies language and sound. Button
 * handlers after that toggle panels, with time scale 0 while the settings, score or rating panel
 * is up. Play and shop both leave through BeginLeaving, which saves the record before the scene
 * load.
 */
#include "shell/MenuManager.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/ExpeditionManager.h"
#include "rewards/GiftManager.h"
#include "rewards/MobileNotificationManager.h"
#include "rewards/NoVideoDialog.h"
#include "rewards/OnlineGiftManager.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

const FirebaseRemoteConfigManager* Config() { return FindService<FirebaseRemoteConfigManager>(); }

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& object) {
    GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

// An index past the end gives null, and callers then leave the picture as it is, so a sprite list
// that is too short is harmless.
const engine::Sprite* SpriteAt(const std::vector<const engine::Sprite*>& sprites, size_t index) {
    return index < sprites.size() ? sprites[index] : nullptr;
}

// The gift components of the menu, when present.
int GiftTimeLeft() {
    // With no GiftManager the time left is 0, which IsDoneCoolDownGift reads as a finished wait.
    GiftManager* gift = FindService<GiftManager>();
    return gift ? gift->CheckGiftTime() : 0;
}
void OpenTimedGift() {
    if (GiftManager* gift = FindService<GiftManager>()) gift->ShowDialogGift();
}
void CloseTimedGift() {
    if (GiftManager* gift = FindService<GiftManager>()) gift->CloseDialogGift();
}
void CheckOpenGiftOnline() {
    if (OnlineGiftManager* online = FindService<OnlineGiftManager>()) online->CheckOpenGiftOnline();
}
void SetNotificationsLoadingScene() {
    if (MobileNotificationManager* notifications = FindService<MobileNotificationManager>()) notifications->SetIsLoadScene(true);
}

}  // namespace

// The function-local static gives every caller the same hook, so one assigned before the menu
// wakes is the one WakeAsync runs; left empty, WakeAsync runs ServiceManager::Initialize instead.
std::function<engine::Task<void>()>& MenuManager::Startup() {
    static std::function<engine::Task<void>()> startup;
    return startup;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void MenuManager::Awake() {
    // The hooks must be in place before WakeAsync starts, because its label sweep calls
    // SetCallBack on the labels. Each listener is keyed by the label's address and the method
    // name.
    Localize::Links().addToMenu = [](MenuManager& menu, Localize& label) {
        Ref<Localize> ref(&label);
        menu.SetChangeLanguageCallback({&label, "OnChangeLanguage", [ref] {
                                            // The label is held by Ref because OnChangeLanguage
                                            // calls a copy of the list: a label that an earlier
                                            // listener destroyed is still in that copy and must be
                                            // passed over.
                                            if (Localize* l = ref.Get()) l->OnChangeLanguage();
                                        }});
    };
    Localize::Links().removeFromMenu = [](MenuManager& menu, Localize& label) {
        // Removal needs only the key, the same address and name as at registration, so it carries
        // no function.
        menu.RemoveCallback({&label, "OnChangeLanguage", nullptr});
    };
    list_ChangeLanguageCallback.clear();
    m_wake = WakeAsync();
}

engine::Task<void> MenuManager::WakeAsync() {
    // Taken before the await, since the menu can be destroyed while the start-up sequence is
    // suspended; after it, members are reached through `me` only.
    Ref<MenuManager> self(this);
    // The loading scene has run the start-up sequence; a menu started directly runs it here.
    const bool first = ServiceManager::Services().empty();
    if (first) {
        try {
            if (Startup()) co_await Startup()();
            else co_await ServiceManager::Initialize();
        } catch (const std::exception& e) {
            // A failed start-up ends here without registering, so a remembered Start request is
            // never served and RunStart does not run on half-built services.
            engine::Application::ReportFatalError(std::string("the game could not start: ") + e.what());
            co_return;
        }
    }
    MenuManager* me = self.Get();
    if (!me || !me->IsAlive()) co_return;
    // Registration comes before the label sweep, which needs a controller to find, and the sweep
    // before RunStart, whose language step then reaches those labels too.
    ServiceManager::AddService<MenuManager>(me);
    me->m_registered = true;
    if (first) {
        // Labels that woke while the sequence ran found no controller to listen to.
        for (Localize* label : engine::Engine::Current().FindObjectsOfType<Localize>(true)) label->SetCallBack();
    }
    if (me->m_startRequested) me->RunStart();
}

void MenuManager::Start() {
    // If the start-up sequence is still running, the request is only noted, and WakeAsync runs the
    // start when it has registered.
    if (m_registered) RunStart();
    else m_startRequested = true;
}

void MenuManager::RunStart() {
    if (m_started) return;
    m_started = true;
    // 1.
    m_gameData = FindService<GameData>();
    if (engine::Text* version = VersionName.Get()) version->SetText("v" + engine::Application::version());
    CheckBtnSound();
    // Time may still stand at 0 from the scene before. This must precede ShowPopup, because the
    // rating prompt pauses and a later reset would undo that.
    engine::Time::SetTimeScale(1);
    try {
        m_firebaseAnalytics = Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException& e) {
        // Analytics are optional: the pointer stays null and each report site tests it.
        engine::Log::Warning("The menu reports no analytics: {}", e.what());
    }
    // 2.
    if (m_gameData) m_gameData->AddOpenGameTimes();
    // 3.
    if (engine::Image* cover = Shadow.Get()) {
        Ref<engine::Image> ref(cover);
        cover->gameObject().SetActive(true);
        // SetUpdate(true) puts the fade on unscaled time, so the cover still clears when ShowPopup
        // pauses the game behind the rating prompt.
        engine::Tweens::Fade(*cover, 0.0f, kCoverFadeOut).SetDelay(kCoverWait).SetUpdate(true).OnComplete([ref] {
            // A transparent cover must not catch the presses meant for the buttons under it.
            if (engine::Image* c = ref.Get()) c->gameObject().SetActive(false);
        });
    }
    // 4.
    ShowPopup();
    // 5.
    isEnglish = GameVariables::IsEnglish();
    // Called even though the language is unchanged: this is what first puts the right sprites on
    // the pictures and brings the registered labels into line.
    OnChangeLanguage(isEnglish);
    // 6.
    if (m_gameData && m_gameData->GetLevelStage() > kExpeditionLevel) UnlockExpedition();
    // 7.
    if (SoundManager* sound = FindService<SoundManager>()) sound->DisableSound(!GameVariables::IS_SOUND);
}

void MenuManager::StampOutTime() {
    // Before RunStart there is no record, and only the member takes the time.
    outGameTime = DateTime::Now();
    if (m_gameData) m_gameData->SetDateLastPlayed(outGameTime);
}

void MenuManager::OnApplicationPause(bool paused) {
    if (paused) StampOutTime();
}

void MenuManager::OnApplicationQuit() { engine::Log::Info("ON_APP_QUIT"); }

void MenuManager::OnDestroy() {
    // A menu destroyed before it registered has no record to stamp and no registry entry to
    // remove.
    if (!m_registered) return;
    StampOutTime();
    ServiceManager::RemoveService<MenuManager>(this);
    m_registered = false;
}

// ---- the popup of a visit ----------------------------------------------------------------------

void MenuManager::ShowPopup() {
    if (!m_gameData) return;
    // The rating prompt goes first and ends the visit's popups. On a first visit (played count 0)
    // both it and the gift dialog are ruled out, so ShowGiftDialog only sets the gift button and
    // the online gift check runs.
    if (m_gameData->GetGamePlayedCount() > 0 && !m_gameData->GetRatedApp()) {
        OnRatingAppUI();
        // Once shown, never again: the flag is set now, not when the player answers.
        m_gameData->SetRatedApp(true);
        m_popupTaken = true;
        return;
    }
    if (ShowGiftDialog()) m_popupTaken = true;
    else CheckOpenGiftOnline();
}

bool MenuManager::ShowGiftDialog() {
    const FirebaseRemoteConfigManager* config = Config();
    const bool on = config && config->configGift.gift_enabled == 1;
    // Opening needs a game already played, an elapsed wait and the gift switched on in the remote
    // configuration; without a configuration the gift counts as off and its button is hidden
    // below.
    if (m_gameData && m_gameData->GetGamePlayedCount() > 0 && IsDoneCoolDownGift() && on) {
        if (!isGiftDialogShow) {
            OnGiftPanelClick();
            return true;
        }
        if (IsShown(OnlineGiftDialog)) return true;
    }
    SetShown(GiftButton, on);
    return false;
}

bool MenuManager::IsDoneCoolDownGift() const { return GiftTimeLeft() <= 0; }

void MenuManager::OnGiftPanelClick() {
    if (!isGiftDialogShow) {
        ShowUiGiftDialog();
        return;
    }
    isGiftDialogShow = false;
    CloseTimedGift();
    SetShown(MenuShadow, false);
    // ShowPopup skips the online gift check when the timed gift opens, so it is made up for here,
    // once that dialog is out of the way.
    CheckOpenGiftOnline();
}

void MenuManager::ShowUiGiftDialog() {
    isGiftDialogShow = true;
    if (Ambrix::IFirebaseAnalytics* a = Analytics())
        a->TrackConversion("conversion_open_dialog_login_gift", "open_dialog_login_gift");
    OpenTimedGift();
    SetShown(MenuShadow, true);
}

void MenuManager::OnRatingAppUI() {
    GameVariables::IS_LOAD_RATING = true;
    ratingObject = Create(RatingTemplate, RatingPanel);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_dialog_rate", "scene_dialog_rate");
    PauseGame();
}

void MenuManager::OnCloseRatingUI() {
    if (GameObject* prompt = ratingObject.Get()) GameObject::Destroy(prompt);
    ratingObject = {};
    GameVariables::IS_LOAD_RATING = false;
    ResumeGame();
}

// ---- leaving for the game scene ----------------------------------------------------------------

bool MenuManager::BeginLeaving() {
    // Play and shop share this flag: whichever comes first leaves, once.
    if (m_leaving) return false;
    // Set before saving, so only the first caller gets true and starts a scene load.
    m_leaving = true;
    if (m_gameData) {
        // Language and sound live in GameVariables while the menu runs; they are copied into the
        // record first so that SaveData includes them.
        m_gameData->SetLanguage();
        m_gameData->SetAudioEnabled();
        // The game scene's start-up reloads the record from the store: what this visit changed
        // (the rating flag, the opening count, the time stamp) must be there first.
        StampOutTime();
        m_gameData->SaveData();
    }
    return true;
}

void MenuManager::OnLoadMainScene() {
    if (isPlayClicked) return;
    isPlayClicked = true;
    if (!BeginLeaving()) return;
    SetNotificationsLoadingScene();
    engine::Engine::Current().LoadSceneAsync(kGameScene);
}

void MenuManager::OnLoadShop() {
    if (_pressShop) return;
    _pressShop = true;
    // Tested ahead of the shop flag: a press on shop after play has begun leaving must not turn
    // that load into a shop visit.
    if (m_leaving) return;
    // A player still at or before the shop step of the tutorial goes to the game scene all the
    // same, but without the request to open the shop.
    if (m_gameData && (m_gameData->GetTutorialState() > kShopTutorialStep || m_gameData->GetIsDoneTutorial()))
        GameVariables::IS_LOAD_SHOP = true;
    if (!BeginLeaving()) return;
    engine::Engine::Current().LoadSceneAsync(kGameScene);
}

// ---- panels and switches -----------------------------------------------------------------------

void MenuManager::OnBtnSetting() {
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_menu");
    SetShown(SettingUI, true);
    PauseGame();
}

void MenuManager::OnClickShadow() {
    SetShown(SettingUI, false);
    ResumeGame();
}

void MenuManager::OnBtnScore() {
    SetShown(ScoreUI, true);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_collection");
    PauseGame();
}

void MenuManager::OnBtnExit() {
    SetShown(ScoreUI, false);
    ResumeGame();
}

void MenuManager::OnBtnSound() {
    GameVariables::IS_SOUND = !GameVariables::IS_SOUND;
    // DisableSound takes the opposite sense of IS_SOUND: sound on passes false.
    if (SoundManager* sound = FindService<SoundManager>()) sound->DisableSound(!GameVariables::IS_SOUND);
    CheckBtnSound();
}

void MenuManager::CheckBtnSound() {
    const bool on = GameVariables::IS_SOUND;
    if (engine::Image* button = SoundButton.Get()) {
        if (const engine::Sprite* look = SpriteAt(SoundSprite, on ? 0 : 1)) button->SetSprite(look);
    }
    if (engine::AudioSource* music = MainTheme.Get()) music->SetMute(!on);
}

void MenuManager::OnBtnLanguage() {
    isEnglish = !isEnglish;
    OnChangeLanguage(isEnglish);
}

void MenuManager::OnChangeLanguage(bool english) {
    // Stored before the pictures and listeners are updated, so a listener that reads LANGUAGE
    // finds the new value.
    GameVariables::LANGUAGE = english ? GameVariables::ENGLISH : GameVariables::VIETNAMESE;
    const std::vector<const engine::Sprite*>& set = english ? EnglishSprite : VietnameseSprite;
    for (size_t i = 0; i < imagesWithText.size(); ++i) {
        engine::Image* image = imagesWithText[i].Get();
        if (!image) continue;
        // Picture i takes sprite i of the chosen set, so the lists must share one order. With 5
        // pictures and 3 sprites, pictures 3 and 4 keep their old look.
        if (const engine::Sprite* sprite = SpriteAt(set, i)) image->SetSprite(sprite);
    }
    // Follows the sprite swap, so the title is sized to its new sprite and not the previous
    // language's.
    if (engine::Image* title = TittleGame.Get()) title->SetNativeSize();
    // A listener may remove itself (a label destroyed by the switch): call a copy.
    const std::vector<LanguageCallback> listeners = list_ChangeLanguageCallback;
    for (const LanguageCallback& callback : listeners) callback();
}

void MenuManager::SetChangeLanguageCallback(LanguageCallback callback) {
    // Duplicates are not filtered: a listener added twice is called twice, and RemoveCallback
    // takes out one entry per call.
    list_ChangeLanguageCallback.push_back(std::move(callback));
}

void MenuManager::RemoveCallback(const LanguageCallback& callback) {
    auto it = std::find(list_ChangeLanguageCallback.begin(), list_ChangeLanguageCallback.end(), callback);
    if (it != list_ChangeLanguageCallback.end()) list_ChangeLanguageCallback.erase(it);
}

void MenuManager::UnlockExpedition() {
    m_expeditionUnlocked = true;
    for (const Ref<engine::Image>& picture : ExpeditionImageButton)
        if (engine::Image* image = picture.Get()) image->SetGrey(false);
    SetShown(LockExpedition, false);
    SetShown(Binoscular, true);
}

void MenuManager::OnBtnExpeditionClick() {
    // The level is read afresh at each press and must exceed kExpeditionLevel, the same test as in
    // RunStart; a level equal to it, or no record, gets the locked dialog.
    if (!m_gameData || m_gameData->GetLevelStage() <= kExpeditionLevel) {
        SetShown(ExpeditionDialog, true);
        return;
    }
    // One screen at a time: further presses do nothing while it lives. If Create returned null,
    // the reference stays empty and the next press tries again.
    if (expedition_object.Live()) return;
    expedition_object = Create(ExpeditionTemplate, ExpeditionPanel);
    if (GameObject* screen = expedition_object.Get())
        if (ExpeditionManager* expedition = screen->GetComponentInChildren<ExpeditionManager>()) expedition->ShowUI();
}

void MenuManager::OnCloseExpeditionDialog() { SetShown(ExpeditionDialog, false); }

void MenuManager::OnCloseExpeditionUI() {
    if (GameObject* screen = expedition_object.Get()) GameObject::Destroy(screen);
    expedition_object = {};
}

void MenuManager::ShowNoVideoDialog(bool flag) {
    const FirebaseRemoteConfigManager* config = Config();
    // Without a remote configuration the dialog is not shown, just as when its switch is off.
    if (!config || !config->configDialog.dialog_no_internet_video) return;
    GameObject* dialog = Create(NoVideoTemplate, NoVideoPanel);
    if (!dialog) return;
    if (NoVideoDialog* texts = dialog->GetComponentInChildren<NoVideoDialog>()) texts->SetInternetText(flag);
}

// ---- pause and floating texts ------------------------------------------------------------------

void MenuManager::PauseGame() { engine::Time::SetTimeScale(0); }
// Pauses are not counted: one resume restarts time however many panels had paused it.
void MenuManager::ResumeGame() { engine::Time::SetTimeScale(1); }

void MenuManager::OnMoveText(int goldValue) { FloatText(WinGoldText, goldValue); }
void MenuManager::OnMoveTextShell(int shellValue) { FloatText(WinShellText, shellValue); }
void MenuManager::OnMoveTextBomb(int bombValue) { FloatText(WinBombText, bombValue); }

void MenuManager::FloatText(const Ref<engine::Text>& label, int value) { m_wonTexts.Float(label, value); }

// ---- helpers -----------------------------------------------------------------------------------

Ambrix::IFirebaseAnalytics* MenuManager::Analytics() const { return m_firebaseAnalytics.get(); }

GameObject* MenuManager::Create(const std::string& templatePath, const Ref<GameObject>& parent) {
    // Checked before instantiating, so an empty or unregistered path yields a warning and null,
    // which callers must allow for.
    if (templatePath.empty() || !engine::Engine::HasTemplate(templatePath)) {
        engine::Log::Warning("The menu has no template '{}'", templatePath);
        return nullptr;
    }
    GameObject* p = parent.Get();
    // Without a live parent the object is created with no parent transform.
    return engine::Engine::Current().Instantiate(templatePath, p ? &p->transform() : nullptr);
}

}  // namespace reef
