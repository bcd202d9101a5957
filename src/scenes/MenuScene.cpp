/*
 * Puts together the front menu and registers it as a scene, along with variants that open one
 * panel by themselves. BuildMenu creates the MenuManager first, then the camera, backdrop,
 * buttons, panels and cover, handing each part the controller needs to one of its fields; button
 * clicks come back as calls to its methods. Creation order under the UI canvas is also stacking
 * order, so panels come after the buttons and the cover comes last. A showcase variant builds the
 * same menu and adds a component that waits for the managers to be running, then opens its panel
 * once.
 */
#include "scenes/MenuScene.h"

#include "scenes/ExpeditionScreen.h"
#include "scenes/MainGameScene.h"
#include "scenes/ControlSettings.h"
#include "scenes/MenuDialogs.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SceneEffects.h"
#include "scenes/TitleArt.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/host/Host.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "rewards/OnlineGiftManager.h"
#include "rewards/MobileNotificationManager.h"
#include "shell/MenuManager.h"
#include "shell/PlayControls.h"
#include "shell/AutoPlayer.h"
#include "shell/MenuBot.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <functional>

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using reef::MenuManager;
using namespace scenes::menu;

using Operation = void (MenuManager::*)();

// Each button gets its own handler, holding a Ref that is resolved on the click. If the menu has
// been destroyed by then, the click is dropped.
std::function<void()> Call(Ref<MenuManager> menu, Operation op) {
    return [menu, op] {
        if (MenuManager* m = menu.Get()) (m->*op)();
    };
}

// For code that is not handed a menu, such as the rating template and the showcase. Availability
// is tested before the service is fetched, so callers get null when no menu is registered and must
// check for it.
MenuManager* RegisteredMenu() {
    if (!reef::ServiceManager::ServiceAvailable<MenuManager>()) return nullptr;
    return reef::ServiceManager::GetService<MenuManager>();
}

// ---- templates ---------------------------------------------------------------------------------

/// The menu's rating prompt until the rating component brings its own under this path.
GameObject* BuildRatingPrompt(Transform* parent) {
    // The parent is dereferenced at once, so this template can only be created under an existing
    // transform. The returned root holds both the dimming layer and the panel, so removing it
    // removes the whole prompt.
    GameObject& root = Stretch("Rating prompt", *parent);
    AddImage(Stretch("Dim", root.transform()), "shadow", true);
    PanelParts panel = FramedPanel(root.transform(), "Panel", false, "Enjoying Reefshot?", "Bạn thích Reefshot chứ?",
                                   nullptr);
    GameObject& body = Element("Body", *panel.content, {0.5f, 0.5f}, {0, 60}, {640, 120});
    AddLocalizedLabel(body, "Tell us what you think!", "Hãy cho chúng tôi biết nhé!", 38, kBodyText, 2);
    // The frame has no close action, so this button is the prompt's only way out. A template
    // builder receives just its parent, which is why the menu is looked up at the click.
    WideButton(*panel.content, "Later", "button_wide_blue", {0, -90}, {360, 120}, "Later", "Để sau", 40, [] {
        if (MenuManager* m = RegisteredMenu()) m->OnCloseRatingUI();
    });
    return &root;
}

// ---- pieces of the front screen ----------------------------------------------------------------

/// A small red dot at the top right of a button, blinking while it shows.
GameObject& RedDotOn(engine::Button& button) {
    // The dot must stay a direct child of the button: BuildMenuDialogs finds the gift button again
    // as the dot's parent. Anchored to the top right corner and moved in by 18, it overlaps the
    // button's edge.
    GameObject& dot = Element("RedDot", button.transform(), {1, 1}, {-18, -18}, {44, 44});
    AddImage(dot, "red_dot");
    dot.SetActive(false);
    return dot;
}

// Builds the button in its locked look, with a grey face, the lock shown and the binoculars
// hidden, and gives the menu all three parts so that it can change them. The dialog that explains
// the lock is built hidden beside it.
void ExpeditionButton(MenuManager& menu, Transform& root, Ref<MenuManager> m) {
    engine::Button& button = RoundButton(root, "ExpeditionButton", "button_expedition", {0, 0.5f}, {150, -250}, 150,
                                         Call(m, &MenuManager::OnBtnExpeditionClick), "Expedition", "Thám hiểm");
    engine::Image* face = button.GetComponent<engine::Image>();
    face->SetGrey(true);
    menu.ExpeditionImageButton = {face};
    AddExpeditionReadinessDot(button.gameObject());
    GameObject& lock = Element("LockExpedition", button.transform(), {0.5f, 0.5f}, {36, -30}, {76, 76});
    AddImage(lock, "lock");
    menu.LockExpedition = &lock;
    GameObject& binoculars = Element("Binoscular", button.transform(), {1, 1}, {-16, -16}, {54, 54});
    AddImage(binoculars, "sparkle");
    binoculars.SetActive(false);
    menu.Binoscular = &binoculars;

    PanelParts dialog = FramedPanel(root, "ExpeditionDialog", false, "Expedition", "Thám hiểm",
                                    Call(m, &MenuManager::OnCloseExpeditionDialog));
    GameObject& body = Element("Body", *dialog.content, {0.5f, 0.5f}, {0, 50}, {640, 160});
    // The level is written into both strings rather than formatted in, so a different unlock level
    // means editing the English and the Vietnamese text.
    engine::Text& text = AddLocalizedLabel(body, "Reach level 7 to unlock the expedition.",
                                           "Đạt cấp 7 để mở khóa thám hiểm.", 38, kBodyText, 2);
    text.SetWrap(true);
    WideButton(*dialog.content, "OK", "button_wide_blue", {0, -100}, {300, 110}, "OK", "OK", 40,
               Call(m, &MenuManager::OnCloseExpeditionDialog));
    dialog.root->SetActive(false);
    menu.ExpeditionDialog = dialog.root;
}

// Here the dimming layer is inside the panel, so one SetActive on the root shows or hides
// everything, in contrast to the gift dialog with its separate shadow.
void SettingsPanel(MenuManager& menu, Transform& root, Ref<MenuManager> m) {
    GameObject& panel = Stretch("SettingUI", root);
    GameObject& dim = Stretch("Dim", panel.transform());
    AddImage(dim, "shadow", true);
    // The layer is created before the frame and so lies behind it: a click beside the frame
    // reaches it and closes the settings, by the same method as the frame's own close action.
    AddButton(dim, Call(m, &MenuManager::OnClickShadow), reef::ButtonUI::Feedback::None);
    PanelParts frame = FramedPanel(panel.transform(), "Panel", true, "Settings", "Cài đặt",
                                   Call(m, &MenuManager::OnClickShadow));
    engine::Button& sound = RoundButton(*frame.content, "SoundButton", "button_sound_on", {0.5f, 0.5f}, {-150, 185}, 130,
                                        Call(m, &MenuManager::OnBtnSound), "Sound", "Âm thanh");
    engine::Button& language = RoundButton(*frame.content, "LanguageButton", "button_language_en", {0.5f, 0.5f},
                                           {150, 185}, 130, Call(m, &MenuManager::OnBtnLanguage), "Language", "Ngôn ngữ");
    menu.SoundButton = sound.GetComponent<engine::Image>();
    // The order counts: entry 0 is the picture for sound on, entry 1 the one for sound off.
    menu.SoundSprite = {SpriteNamed("button_sound_on"), SpriteNamed("button_sound_off")};
    // The language button's flag is the menu's picture that changes with the language.
    menu.imagesWithText.push_back(language.GetComponent<engine::Image>());
    // These two lists run parallel to imagesWithText, so the three pushes belong together. Adding
    // a picture to one list without the others would give later pictures the wrong sprite.
    menu.EnglishSprite.push_back(SpriteNamed("button_language_en"));
    menu.VietnameseSprite.push_back(SpriteNamed("button_language_vi"));
    BuildControlSettings(*frame.content, 70);
    panel.SetActive(false);
    menu.SettingUI = &panel;
}

/// The menu with one of its panels opened once it has started: scenes for pictures of the
/// panels (./run shot --scene Scenes/MenuGame/Settings ...).
enum class Showcase { None, Settings, Collection, FishGuide, Gift, OnlineGift };

// Opens a panel through the menu's own methods, as a click would, so the picture shows the state a
// player would see. It acts once and then idles.
class MenuShowcase : public engine::Component {
public:
    Showcase panel = Showcase::None;
    void Update() override {
        if (m_done) return;
        MenuManager* menu = RegisteredMenu();
        auto* online = reef::ServiceManager::ServiceAvailable<reef::OnlineGiftManager>()
                           ? reef::ServiceManager::GetService<reef::OnlineGiftManager>()
                           : nullptr;
        // The menu and the online gift manager must both be running before anything is opened, or
        // their start-up could still change what is on screen. The short wait begins only after
        // this test passes.
        if (!menu || !menu->IsStarted() || !online || !online->IsRunning()) return;
        if (m_wait > 0) {
            // Unscaled time lets the wait run out even if the game's time scale is zero. With
            // frames of 0.2 seconds it goes from 0.3 to 0.1 to -0.1, and the third frame opens the
            // panel.
            m_wait -= engine::Time::unscaledDeltaTime();
            return;
        }
        m_done = true;
        // A rating prompt that came up at the start would lie over the panel, so it is closed
        // first.
        if (menu->ratingObject.Live()) menu->OnCloseRatingUI();
        switch (panel) {
            case Showcase::Settings: menu->OnBtnSetting(); break;
            case Showcase::Collection: menu->OnBtnScore(); break;
            case Showcase::FishGuide:
                menu->OnBtnScore();
                // The guide is a child of the collection, so the collection has to be opened first
                // for it to be visible. If either is not found, the scene just shows what is open
                // so far.
                if (GameObject* collection = menu->ScoreUI.Get())
                    if (engine::Transform* guide = collection->transform().Find("FishGuide"))
                        guide->gameObject().SetActive(true);
                break;
            case Showcase::Gift:
                // OnGiftPanelClick toggles the dialog. The flag is tested because a dialog that is
                // already open would be closed by the call.
                if (!menu->isGiftDialogShow) menu->OnGiftPanelClick();
                break;
            case Showcase::OnlineGift:
                if (menu->isGiftDialogShow) menu->OnGiftPanelClick();
                // Part of the day played: the first gift taken, the second on its way.
                online->isClaimed[0] = 1;
                // The claimed mark and the timer are set before the dialog opens, so it opens on
                // this state.
                online->currentTimer = 420;
                online->OnOpenOnlineGiftDialog();
                break;
            case Showcase::None: break;
        }
    }

private:
    float m_wait = 0.3f;
    bool m_done = false;
};

// The scene's whole build, run when the scene is loaded. Each part must exist before the step that
// uses it: the controller before the click handlers, the buttons and their dots before the dialogs
// that wire them, and everything on the UI canvas before the cover.
void BuildMenu(engine::Scene&) {
    // The controller first: it wakes (and, started directly, runs the start-up) before the rest.
    GameObject* controller = GameObject::Create("MenuManager");
    // The fields are filled in further down, so the component cannot count on them while it is
    // being added.
    MenuManager& menu = controller->AddComponent<MenuManager>();
    Ref<MenuManager> m(&menu);
    reef::SoundManager::Create();

    GameObject::Create("MobileNotificationManager")->AddComponent<reef::MobileNotificationManager>();
    GameObject::Create("PlayControls")->AddComponent<reef::PlayControls>();
    // The switch is read once, while the scene is built; turning it on later adds no bot until the
    // menu is built again.
    if (reef::AutoPlayer::Enabled) GameObject::Create("MenuBot")->AddComponent<reef::MenuBot>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>().SetBackgroundColor(Color::Hex(0x06304f));

    // This canvas at -100 and the UI canvas at 100 leave room between them for the fish, which are
    // world sprites and not part of either canvas.
    engine::Canvas& back = engine::Canvas::Create("Background", -100);
    AddImage(Stretch("Reef", back.transform()), "background_2");
    AddBubbleColumn(SpriteNamed("bubble"), {"Left bubbles", {-7.2f, -5.2f, 0}, {1.2f, 0.3f}, 3, 0.1f, 0.26f, -50, 41});
    AddBubbleColumn(SpriteNamed("bubble"), {"Right bubbles", {7.0f, -5.2f, 0}, {1.2f, 0.3f}, 3, 0.1f, 0.26f, -50, 42});
    AddBubbleColumn(SpriteNamed("bubble"), {"Far bubbles", {0, -5.4f, 0}, {17, 0.3f}, 4, 0.06f, 0.14f, -60, 43});
    BuildMenuFish();

    engine::Canvas& ui = engine::Canvas::Create("UI", 100);
    Transform& root = ui.transform();
    menu.TittleGame = &BuildTitle(root, {0, 40});

    // Play and shop in the middle.
    engine::Button& play = WideButton(root, "PlayButton", "button_play", {0, -60}, {560, 180}, "PLAY", "CHƠI", 84,
                                      Call(m, &MenuManager::OnLoadMainScene));
    // Each half of the pulse takes 0.8 seconds, so the button swells by 5 percent and returns
    // every 1.6 seconds.
    engine::Tweens::Scale(play.transform(), 1.05f, 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
    WideButton(root, "ShopButton", "button_wide_orange", {0, -250}, {400, 130}, "Shop", "Cửa hàng", 46,
               Call(m, &MenuManager::OnLoadShop));

    // Left: the gifts and the expedition.
    engine::Button& gift = RoundButton(root, "GiftButton", "button_gift", {0, 0.5f}, {150, 170}, 150,
                                       Call(m, &MenuManager::OnGiftPanelClick), "Gift", "Quà");
    menu.GiftButton = &gift.gameObject();
    GameObject& giftDot = RedDotOn(gift);
    // Created without an action because the online gift manager does not exist yet;
    // BuildMenuDialogs adds the listener once it does.
    engine::Button& online = RoundButton(root, "OnlineGiftButton", "button_online_gift", {0, 0.5f}, {150, -40}, 150,
                                         nullptr, "Online Gift", "Quà online");
    GameObject& onlineDot = RedDotOn(online);
    ExpeditionButton(menu, root, m);

    // Right: settings, collection, exit.
    RoundButton(root, "SettingButton", "button_settings", {1, 0.5f}, {-150, 170}, 150, Call(m, &MenuManager::OnBtnSetting),
                "Settings", "Cài đặt");
    RoundButton(root, "ScoreButton", "button_collection", {1, 0.5f}, {-150, -40}, 150, Call(m, &MenuManager::OnBtnScore),
                "Collection", "Bộ sưu tập");
    RoundButton(root, "ExitButton", "button_exit", {1, 0.5f}, {-150, -250}, 150, [] { engine::Host::RequestQuit(); },
                "Exit", "Thoát");

    GameObject& version = Element("VersionName", root, {1, 0}, {-120, 30}, {220, 40});
    menu.VersionName = &AddLabel(version, "", 26, Color{1, 1, 1, 0.7f}, 2);

    // Floating "won" texts of the gifts paid here.
    auto win = [&root](const char* name, Vector2 at, Color color) -> engine::Text& {
        // The text starts empty and hidden, and the caller stores its address in the menu, which
        // can then fill it in and show it. Capturing root by reference is fine because the lambda
        // is used only within this function.
        GameObject& go = Element(name, root, {0.5f, 0.5f}, at, {360, 80});
        engine::Text& text = AddLabel(go, "", 56, color);
        text.SetShadow({3, -3}, Color{0, 0, 0, 0.45f});
        go.SetActive(false);
        return text;
    };
    menu.WinGoldText = &win("WinGoldText", {-300, 60}, kGoldText);
    menu.WinShellText = &win("WinShellText", {0, 60}, kShellText);
    menu.WinBombText = &win("WinBombText", {300, 60}, Color::Hex(0xffb38a));

    // Panels and dialogs, above the front screen.
    SettingsPanel(menu, root, m);
    // Comes after the settings panel so the dialogs lie above it. The result is not needed, since
    // the builder has already stored what the menu uses in its fields.
    MenuDialogs dialogs = BuildMenuDialogs(menu, root, giftDot, onlineDot, online);
    (void)dialogs;

    // Three empty full-size parents, each paired with a template path. The menu can then create a
    // screen when it is wanted, and it appears above the panels built so far because its parent
    // comes later.
    menu.RatingPanel = &Stretch("RatingPanel", root);
    menu.RatingTemplate = kMenuRatingTemplate;
    menu.NoVideoPanel = &Stretch("NoVideoPanel", root);
    menu.NoVideoTemplate = kNoVideoDialogTemplate;
    menu.ExpeditionPanel = &Stretch("ExpeditionPanel", root);
    menu.ExpeditionTemplate = kExpeditionTemplate;

    // The cover the menu fades out as it starts.
    GameObject& cover = Stretch("Shadow", root);
    // Without a sprite the image is a flat colour, here an opaque, nearly black blue. As the last
    // child of the canvas it covers everything until it is faded.
    engine::Image& coverImage = AddImage(cover, nullptr, true);
    coverImage.SetColor({0, 0.02f, 0.06f, 1});
    menu.Shadow = &coverImage;

    GameObject* music = GameObject::Create("MainTheme");
    auto& source = music->AddComponent<engine::AudioSource>();
    source.SetClip(engine::AudioClip::Load("main_theme"));
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.SetPlayOnAwake(true);
    menu.MainTheme = &source;
}

// The variant is the ordinary menu plus one component. The panel is set right after the component
// is added, ahead of the first update that could act on it.
void BuildShowcase(engine::Scene& scene, Showcase panel) {
    BuildMenu(scene);
    GameObject::Create("Showcase")->AddComponent<MenuShowcase>().panel = panel;
}

}  // namespace

// Registers builders only; nothing is created until a template or scene is asked for by name. The
// showcase names extend the menu's own, as in kMenuScene followed by /Settings. The rating prompt
// here has to be registered before the rating component's full version, because a later
// registration under the same path replaces it.
void RegisterMenuScene() {
    engine::Engine::RegisterTemplate(kMenuRatingTemplate, BuildRatingPrompt);
    engine::Engine::RegisterScene(kMenuScene, BuildMenu);
    engine::Engine::RegisterScene(std::string(kMenuScene) + "/Settings",
                                  [](engine::Scene& s) { BuildShowcase(s, Showcase::Settings); });
    engine::Engine::RegisterScene(std::string(kMenuScene) + "/Collection",
                                  [](engine::Scene& s) { BuildShowcase(s, Showcase::Collection); });
    engine::Engine::RegisterScene(std::string(kMenuScene) + "/FishGuide",
                                  [](engine::Scene& s) { BuildShowcase(s, Showcase::FishGuide); });
    engine::Engine::RegisterScene(std::string(kMenuScene) + "/Gift",
                                  [](engine::Scene& s) { BuildShowcase(s, Showcase::Gift); });
    engine::Engine::RegisterScene(std::string(kMenuScene) + "/OnlineGift",
                                  [](engine::Scene& s) { BuildShowcase(s, Showcase::OnlineGift); });
}

}  // namespace scenes
