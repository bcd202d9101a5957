/*
 * Builds the whole play scene in code: the world behind the fish, the HUD, the panels, the cannon
 * and the parents for screens made later from templates. One MainManager is created first, and the
 * rest of the builder stores pointers to the pieces in its fields and routes button clicks back to
 * its methods through a Ref. The small builders at the top make images, labels, buttons, bars and
 * framed panels, and the scene code composes them. HUD pieces share one root transform, where
 * later siblings draw over earlier ones, so the order of creation is also the order of layers.
 * RegisterMainGameScene registers the templates before the scenes, since the scene refers to
 * several of them by name.
 */
#include "scenes/MainGameScene.h"
#include "scenes/UiBuild.h"

#include "scenes/BonusSceneSetup.h"
#include "scenes/DialogsSceneSetup.h"
#include "scenes/ExpeditionScreen.h"
#include "scenes/FishGuidePanel.h"
#include "scenes/ItemsSceneSetup.h"
#include "scenes/ShopMissionsSceneSetup.h"
#include "scenes/TutorialSceneSetup.h"
#include "scenes/MenuDialogs.h"
#include "scenes/SceneEffects.h"
#include "scenes/WaveVipSceneSetup.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "cannon/CannonSceneSetup.h"
#include "cannon/GunController.h"
#include "fish/FishPool.h"
#include "fish/FishSceneSetup.h"
#include "progression/StageClockSetup.h"
#include "shell/AutoPlayer.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/AutoSave.h"
#include "shell/MainManager.h"
#include "shell/PlayControls.h"
#include "shell/ServiceManager.h"
#include "shell/TextController.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using reef::MainManager;

// World layers, back to front; the HUD canvas sits above them all.
constexpr int kBackgroundOrder = -100;
// The rays lie just over the background canvas, which is a canvas at -100, and behind both groups
// of bubbles.
constexpr int kLightOrder = -90;
constexpr int kFarBubblesOrder = -50;
// The curtain of the wave change passes over the far bubbles at -50 but behind the near ones at
// 50.
constexpr int kWaveSweepOrder = 40;
constexpr int kNearBubblesOrder = 50;
constexpr int kHudOrder = 100;

// The HUD's palette.
constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kGoldText = Color::Hex(0xffe27a);
constexpr Color kShellText = Color::Hex(0xc9f6ff);
constexpr Color kTitleText = Color::Hex(0xfff6dc);
constexpr Color kBodyText = Color::Hex(0xe6f7ff);

// ---- small builders ----------------------------------------------------------------------------

engine::Image& AddImage(GameObject& go, const char* sprite, bool catchesPointer = false) {
    // Images ignore the pointer unless asked, so that decoration lying over a button does not take
    // its clicks. The sprite may be null: the expedition button's hit area and the icons of wide
    // buttons start that way.
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

// Makes the bold, single-line label that the rest of the scene builds on. It never catches the
// pointer, so a caption lying on a button leaves the click to the button. Wrapping is off, and a
// caller that needs several lines must turn it on afterwards. An outline of 0 or less leaves the
// outline out.
engine::Text& AddLabel(GameObject& go, std::string text, float size, Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, float outline = 3) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(std::move(text));
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(alignment);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    if (outline > 0) t.SetOutline(outline, kInk);
    return t;
}

/// A label that shows its English or Vietnamese text and follows a language switch.
engine::Text& AddLocalizedLabel(GameObject& go, const char* english, const char* vietnamese, float size, Color color,
                                float outline = 3) {
    // Pick settles the text for the language in force at this moment. The Localize component then
    // keeps both strings and the label, which is what lets the text change later without
    // rebuilding the object.
    engine::Text& text = AddLabel(go, reef::GameVariables::Pick(english, vietnamese), size, color,
                                  engine::TextAnchor::MiddleCenter, outline);
    auto& localize = go.AddComponent<reef::Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
    return text;
}

// Adds the click behaviour but no graphic. Callers first give the same object an image that
// catches the pointer, which serves as the button's hit area.
engine::Button& AddButton(GameObject& go, std::function<void()> onClick, float pressScale = 0.9f) {
    auto& button = go.AddComponent<engine::Button>();
    button.SetPressScale(pressScale);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

using Operation = void (MainManager::*)();
using AsyncOperation = engine::Task<void> (MainManager::*)();

// Turns a MainManager method into a click handler. The Ref is resolved anew at each click, and if
// it gives null the click does nothing, so a handler never calls through a controller that has
// gone.
std::function<void()> Call(Ref<MainManager> main, Operation op) {
    return [main, op] {
        if (MainManager* m = main.Get()) (m->*op)();
    };
}

// The counterpart of Call for methods that return a task. A click handler returns void and cannot
// await, so the task is let go with Forget and the click returns without waiting for its end.
std::function<void()> CallAsync(Ref<MainManager> main, AsyncOperation op) {
    return [main, op] {
        if (MainManager* m = main.Get()) (m->*op)().Forget();
    };
}

/// The scene controller that is registered now (templates reach it at click time).
MainManager* RegisteredMain() {
    // The check comes before the lookup so that a missing controller yields null instead of a
    // request for a service nobody registered. Callers must therefore test the result.
    if (!reef::ServiceManager::ServiceAvailable<MainManager>()) return nullptr;
    return reef::ServiceManager::GetService<MainManager>();
}


/// A round HUD button with a sprite and an optional caption under it.
engine::Button& RoundButton(Transform& parent, const std::string& name, const char* sprite, Vector2 anchor,
                            Vector2 position, std::function<void()> onClick, const char* english = nullptr,
                            const char* vietnamese = nullptr) {
    // The 112 by 112 image is both the picture and the hit area. The caption is made only when the
    // English text is given, and then the Vietnamese text must be given too, since it is passed on
    // unchecked.
    GameObject& go = Element(name, parent, anchor, position, {112, 112});
    AddImage(go, sprite, true);
    engine::Button& button = AddButton(go, std::move(onClick));
    if (english) {
        // The caption is anchored to the button's bottom edge. Its centre lies 14 below that edge
        // and it is 40 high, so it runs from 6 above the edge to 34 below it. Stacked buttons have
        // to leave room for that overhang.
        GameObject& caption = Element("Caption", go.transform(), {0.5f, 0}, {0, -14}, {220, 40});
        AddLocalizedLabel(caption, english, vietnamese, 28, Color::White());
    }
    return button;
}

/// A wide button with a caption and, optionally, an icon left of it.
engine::Button& WideButton(Transform& parent, const std::string& name, const char* sprite, Vector2 position,
                           const char* english, const char* vietnamese, std::function<void()> onClick,
                           engine::Image** icon = nullptr) {
    GameObject& go = Element(name, parent, {0.5f, 0.5f}, position, {360, 120});
    AddImage(go, sprite, true);
    engine::Button& button = AddButton(go, std::move(onClick), 0.94f);
    float labelX = 0;
    // A non-null `icon` both asks for the icon and receives its image. The icon has no sprite yet,
    // so the caller must see that one is set. It spans x -149 to -71, and the caption moves to 38
    // with width 220, spanning -72 to 148, which places it directly to the right of the icon.
    if (icon) {
        GameObject& iconObject = Element("Icon", go.transform(), {0.5f, 0.5f}, {-110, 6}, {78, 78});
        *icon = &AddImage(iconObject, nullptr);
        labelX = 38;
    }
    GameObject& caption = Element("Caption", go.transform(), {0.5f, 0.5f}, {labelX, 6}, {icon ? 220.f : 300.f, 80});
    AddLocalizedLabel(caption, english, vietnamese, icon ? 36 : 40, Color::White());
    return button;
}

/// A framed panel with its title on the ribbon and a close button in the corner.
struct PanelParts {
    // The object to show, hide or scale as a whole; the frame, title, close button and content are
    // all under it.
    GameObject* root = nullptr;
    // The area below the title that callers fill. Positions given to its children count from this
    // area, not from the panel's own centre, which lies 45 higher on a large panel and 40 higher
    // on a small one.
    Transform* content = nullptr;
};

// Lays out one of two fixed sizes from the `large` flag, with each offset chosen to match the art
// of that size. The panel is returned active and at full scale, so callers that want it closed at
// first must hide it themselves.
PanelParts FramedPanel(Transform& parent, const std::string& name, bool large, const char* english,
                       const char* vietnamese, std::function<void()> onClose) {
    const Vector2 size = large ? Vector2{1100, 760} : Vector2{760, 480};
    GameObject& root = Element(name, parent, {0.5f, 0.5f}, {0, 0}, size);
    // The frame catches the pointer, so a click on an empty part of the panel does not reach
    // whatever lies behind it.
    AddImage(root, large ? "panel_large" : "panel_small", true);

    const Vector2 titleAt = large ? Vector2{0, 320} : Vector2{0, 191};
    const Vector2 titleSize = large ? Vector2{600, 80} : Vector2{440, 70};
    GameObject& title = Element("Title", root.transform(), {0.5f, 0.5f}, titleAt, titleSize);
    AddLocalizedLabel(title, english, vietnamese, large ? 52 : 44, kTitleText, 4);

    // An empty handler means no close button at all; such a panel must offer another way out, as
    // the dialogs do with their own buttons.
    if (onClose) {
        // The 96-wide button juts out of the corner by the same amount in both sizes. Large: 520 +
        // 48 = 568 against a half width of 550. Small: 350 + 48 = 398 against 380. That is 18 past
        // the edge each time.
        const Vector2 closeAt = large ? Vector2{520, 350} : Vector2{350, 210};
        GameObject& close = Element("Close", root.transform(), {0.5f, 0.5f}, closeAt, {96, 96});
        AddImage(close, "button_close", true);
        AddButton(close, std::move(onClose));
    }
    // Keeps the content clear of the title. On a large panel it reaches up to -45 + 295 = 250
    // while the title's lower edge is at 320 - 40 = 280. On a small one the two edges are 130 and
    // 156.
    const Vector2 contentAt = large ? Vector2{0, -45} : Vector2{0, -40};
    const Vector2 contentSize = large ? Vector2{1020, 590} : Vector2{680, 340};
    GameObject& content = Element("Content", root.transform(), {0.5f, 0.5f}, contentAt, contentSize);
    return {&root, &content.transform()};
}

/// A counter panel (gold or shells): the art with the number in its number area.
engine::Text& CounterPanel(Transform& parent, const std::string& name, const char* sprite, Vector2 anchor,
                           Vector2 position, Color numberColor, GameObject** panelOut = nullptr) {
    // The panel itself ignores the pointer. `panelOut` hands it to callers that want to hang more
    // on it, such as the plus buttons and the position markers of the HUD's gold counter.
    GameObject& panel = Element(name, parent, anchor, position, {340, 88});
    AddImage(panel, sprite);
    // Number area x 96-320 of the 340 px art: centre 208, i.e. 38 px right of the middle.
    GameObject& number = Element("Amount", panel.transform(), {0.5f, 0.5f}, {38, 0}, {224, 60});
    engine::Text& text = AddLabel(number, "0", 44, numberColor);
    if (panelOut) *panelOut = &panel;
    return text;
}

/// A floating "won" text, hidden until it floats.
engine::Text& WinText(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Color color) {
    GameObject& go = Element(name, parent, anchor, position, {320, 70});
    engine::Text& text = AddLabel(go, "", 48, color);
    text.SetShadow({3, -3}, Color{0, 0, 0, 0.45f});
    // The object is switched off, but the returned text stays usable. Whoever floats it has to set
    // the string and activate the object.
    go.SetActive(false);
    return text;
}

/// A bar frame with its fill image, as the HUD art lays them out.
engine::Image& Bar(Transform& parent, const std::string& name, const char* frame, const char* fill, Vector2 anchor,
                   Vector2 position, GameObject** frameOut = nullptr) {
    GameObject& bar = Element(name, parent, anchor, position, {460, 72});
    AddImage(bar, frame);
    // The fill's left edge sits at x 79, its centre 34 px below the frame's top edge.
    GameObject* fillObject = GameObject::CreateWith<engine::RectTransform>("Fill", &bar.transform());
    auto& rt = *engine::RectTransform::Of(*fillObject);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot on the left edge, the anchored position below names the point where the fill
    // begins, whatever its width.
    rt.SetPivot({0, 0.5f});
    rt.SetSizeDelta({364, 26});
    // The frame is 460 by 72 and positions count from its centre, so x 79 becomes 79 - 230 = -151
    // and 34 below the top becomes 36 - 34 = 2. The fill ends at -151 + 364 = 213, which is 17
    // short of the frame's right edge.
    rt.SetAnchoredPosition({-151, 2});
    engine::Image& image = AddImage(*fillObject, fill);
    // A filled image shows a share of itself set by the fill amount, here from the left, so
    // progress changes one number and leaves the rect alone. It starts at 0, an empty bar.
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::FillMethod::Horizontal);
    image.SetFillOrigin(engine::FillOrigin::Left);
    image.SetFillAmount(0);
    if (frameOut) *frameOut = &bar;
    return image;
}

// Fixes the sprite and the last four settings that this scene's three bubble columns share,
// leaving place, area, rate, size, order and seed to the caller. Each column gets its own seed, so
// that they do not repeat one another's random pattern.
engine::ParticleEmitter& Bubbles(const char* name, Vector3 at, Vector2 area, float rate, float sizeMin, float sizeMax,
                                 int order, uint64_t seed) {
    return scenes::AddBubbleColumn(SpriteNamed("bubble"),
                                   {name, at, area, rate, sizeMin, sizeMax, order, seed, 120, 0.6f, 1.3f, 0.8f});
}

// Makes a world sprite, not a HUD element, that swings for as long as the scene lasts. `angle` is
// one end of the swing and `angle + sway` the other. A ray with angle -14 and sway 4 moves between
// -14 and -10, and a negative sway swings the other way. `period` is the time for one direction,
// so there and back takes twice as long.
void LightRay(Vector3 at, float angle, float alpha, float sway, float period) {
    GameObject* go = GameObject::Create("Light ray");
    go->transform().SetPosition(at);
    go->transform().SetLocalRotation(angle);
    auto& r = go->AddComponent<engine::SpriteRenderer>();
    r.SetSprite(SpriteNamed("light_ray"));
    r.SetSortingOrder(kLightOrder);
    // Additive blending adds the ray's colour to the picture behind it, so the rays brighten the
    // water and never darken it.
    r.SetBlendMode(engine::BlendMode::Additive);
    r.SetColor({1, 1, 1, alpha});
    engine::Tweens::LocalRotate(go->transform(), angle + sway, period)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}


// ---- templates ---------------------------------------------------------------------------------

/// The full-screen dim a bonus screen or dialog brings with it.
void Dim(Transform& parent) {
    // The dim catches the pointer, which keeps clicks from reaching the HUD behind a dialog. It
    // must be made before the dialog's panel, or it would cover the panel as well.
    GameObject& dim = Stretch("Dim", parent);
    AddImage(dim, "shadow", true);
}

// Only the size and style are fixed here. The text is empty and no position is set, so the code
// that spawns the template has to supply both.
GameObject* BuildFloatingGoldText(Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("Floating gold", parent);
    auto& rt = *engine::RectTransform::Of(*go);
    rt.SetSizeDelta({240, 64});
    engine::Text& text = AddLabel(*go, "", 42, kGoldText);
    text.SetShadow({2, -2}, Color{0, 0, 0, 0.5f});
    return go;
}

/// A small dialog with a title, one line of text and one button; `onButton` runs on the dialog.
GameObject* BuildDialog(Transform* parent, const char* name, const char* englishTitle, const char* vietnameseTitle,
                        const char* englishBody, const char* vietnameseBody, const char* englishButton,
                        const char* vietnameseButton, std::function<void(GameObject&)> onButton) {
    // The parent is dereferenced at once, so it must not be null. The full-screen root holds both
    // the dim and the panel, and destroying it removes the whole dialog.
    GameObject& root = Stretch(name, *parent);
    Dim(root.transform());
    PanelParts panel = FramedPanel(root.transform(), "Panel", false, englishTitle, vietnameseTitle, nullptr);
    GameObject& body = Element("Body", *panel.content, {0.5f, 0.5f}, {0, 60}, {640, 120});
    AddLocalizedLabel(body, englishBody, vietnameseBody, 38, kBodyText, 2);
    // The button's handler holds a Ref to the dialog and not a plain pointer. If the dialog is
    // already gone when the handler runs, Live gives null and `onButton` is not called.
    Ref<GameObject> self(&root);
    WideButton(*panel.content, "Button", "button_wide_blue", {0, -90}, englishButton, vietnameseButton, [self, onButton] {
        if (GameObject* d = self.Live()) onButton(*d);
    });
    // The panel alone starts at a tenth of its size and springs to full scale, with the elastic
    // ease overshooting a little before it settles. The dim stays full size, so the screen is
    // covered from the start.
    panel.root->transform().SetLocalScale({0.1f, 0.1f, 1});
    engine::Tweens::Scale(panel.root->transform(), 1.0f, MainManager::kOpenDuration)
        .SetEase(engine::Ease::OutElastic)
        .SetUpdate(true);
    return &root;
}

// Ties template names to the functions that build them. No object is made here; a builder runs
// when its template is instantiated, possibly long after the scene was built.
void RegisterTemplates() {
    engine::Engine::RegisterTemplate(kFloatingGoldTextTemplate, BuildFloatingGoldText);
    engine::Engine::RegisterTemplate(kRatingAppTemplate, [](Transform* parent) {
        return BuildDialog(parent, "Rating prompt", "Enjoying Reefshot?", "Bạn thích Reefshot chứ?",
                           "Tell us what you think!", "Hãy cho chúng tôi biết nhé!", "Later", "Để sau",
                           [](GameObject&) {
                               // The template has no scene Ref to capture, so it looks the
                               // controller up on each click. The dialog does not remove itself:
                               // closing is left to OnCloseRatingApp, and without a controller the
                               // click has no effect.
                               if (MainManager* m = RegisteredMain()) m->OnCloseRatingApp();
                           });
    });
    engine::Engine::RegisterTemplate(kExpeditionTemplate, BuildExpeditionScreen);
    engine::Engine::RegisterTemplate(kNoVideoDialogTemplate, [](Transform* parent) {
        // This dialog needs no controller, because its button destroys the dialog's root directly.
        return BuildDialog(parent, "No video", "No Video", "Không có video", "Please try again later.",
                           "Vui lòng thử lại sau.", "OK", "OK", [](GameObject& dialog) { GameObject::Destroy(&dialog); });
    });
}

// ---- the expedition reveal ---------------------------------------------------------------------

/// The expedition button on the right edge: a transparent hit area with the compass picture
/// (ExpeditionImage) and its caption (ExpeditionText); all hidden until the reveal has played.
void ExpeditionButton(MainManager& main, Transform& root, Ref<MainManager> m) {
    GameObject& button = Element("ExpeditionButton", root, {1, 0.5f}, {-92, 190}, {112, 112});
    engine::Image& hit = AddImage(button, nullptr, true);
    // Alpha 0 hides the hit area while it still catches the pointer. The visible picture is a
    // separate child, so it can be hidden or animated without changing where the button can be
    // clicked.
    hit.SetColor({1, 1, 1, 0});
    AddButton(button, Call(m, &MainManager::OnBtnExpedition));
    GameObject& image = Element("ExpeditionImage", button.transform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    AddImage(image, "button_expedition");
    GameObject& caption = Element("ExpeditionText", button.transform(), {0.5f, 0}, {0, -14}, {240, 40});
    AddLocalizedLabel(caption, "Expedition", "Thám hiểm", 28, Color::White());
    // The picture, the caption and the button are switched off one by one. Activating the button
    // later does not bring back its two children, so a reveal has to activate all three.
    image.SetActive(false);
    caption.SetActive(false);
    button.SetActive(false);
    DecorateExpeditionButton(button, image);
    main.ExpeditionButton = &button;
    main.ExpeditionImage = &image;
    main.ExpeditionText = &caption;
    // This appends to the list, so it must run after BuildMainGame has assigned AllButtons; that
    // assignment would otherwise drop the entry.
    main.AllButtons.push_back(button.GetComponent<engine::Button>());
}

/// The level-7 announcement: its dimming layer, the panel with the congratulation banner and the
/// two choices, and the compass (the binoculars of the reveal) that flies into the button.
void ExpeditionAnnouncement(MainManager& main, Transform& root, Ref<MainManager> m) {
    // The dimming layer comes first, then the announcement, then the compass, so each lies over
    // the one before. All three start inactive and are handed to `main` separately, which lets the
    // reveal switch them independently.
    GameObject& shadow = Stretch("ExpeditionShadow", root);
    AddImage(shadow, "shadow", true);
    shadow.SetActive(false);
    main.ExpeditionShadow = &shadow;

    GameObject& announcement = Stretch("ExpeditionAnimationUI", root);
    PanelParts panel = FramedPanel(announcement.transform(), "Panel", false, "New: Expedition", "Mới: Thám hiểm", nullptr);
    GameObject& banner = Element("GratzExpedition", announcement.transform(), {0.5f, 0.5f}, {0, 330}, {800, 176});
    AddImage(banner, "wave_banner");
    GameObject& bannerText = Element("Text", banner.transform(), {0.5f, 0.5f}, {0, 8}, {560, 80});
    AddLocalizedLabel(bannerText, "Level 7!", "Cấp 7!", 56, kGoldText, 4);
    main.GratzExpedition = &banner;
    main.GratzExpeditionSprite = {SpriteNamed("wave_banner"), SpriteNamed("wave_banner")};
    // The text sits off centre to leave room for the compass. It spans x -140 to 320, while the
    // compass, 160 wide at x -240, ends at -160.
    GameObject& body = Element("Body", *panel.content, {0.5f, 0.5f}, {90, 70}, {460, 120});
    engine::Text& bodyText =
        AddLocalizedLabel(body, "Relics await in the deep.", "Báu vật đang chờ dưới đáy biển.", 34, kBodyText, 2);
    // AddLabel turns wrapping off, and this sentence is allowed to break within its 460-wide box.
    bodyText.SetWrap(true);
    WideButton(*panel.content, "Open", "button_wide_orange", {-170, -90}, "Explore", "Khám phá",
               Call(m, &MainManager::OnBtnExpedition));
    WideButton(*panel.content, "OK", "button_wide_green", {170, -90}, "OK", "OK", Call(m, &MainManager::OnBtnOKExpedition));
    announcement.SetActive(false);
    main.ExpeditionAnimationUI = &announcement;

    // The compass rests above the panel; the reveal flies it into the button.
    GameObject& binoculars = Element("BinoscularUI", root, {0.5f, 0.5f}, {-240, 30}, {160, 160});
    AddImage(binoculars, "button_expedition");
    binoculars.SetActive(false);
    // The compass hangs on the HUD root and not on the announcement, so it can stay visible and
    // fly on after the announcement is hidden.
    main.BinoscularUI = &binoculars;
}

// ---- the scene ---------------------------------------------------------------------------------

void BuildMainGame(engine::Scene&) {
    // The controller is made first so that it wakes (and awaits the start-up sequence) before
    // any component that registers itself or looks for it.
    GameObject* controller = GameObject::Create("MainManager");
    MainManager& main = controller->AddComponent<MainManager>();
    controller->AddComponent<reef::AutoSave>();
    // The button handlers below capture this Ref; the plain reference `main` serves for filling in
    // fields while the scene is being built.
    Ref<MainManager> m(&main);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>().SetBackgroundColor(Color::Hex(0x06304f));

    // ---- background: the current wave's picture and the wipe that brings in the next -----
    for (const char* name : {"background_0", "background_1", "background_2", "background_3"})
        main.BackgroundSprites.push_back(SpriteNamed(name));
    engine::Canvas& backCanvas = engine::Canvas::Create("Background", kBackgroundOrder);
    GameObject& mainBackground = Stretch("MainBackground", backCanvas.transform());
    main.MainBackground = &AddImage(mainBackground, "background_0");
    GameObject& layerBackground = Stretch("LayerBackground", backCanvas.transform());
    engine::Image& layer = AddImage(layerBackground, "background_1");
    // This picture lies over MainBackground. At fill amount 0 nothing of it shows, and raising the
    // amount to 1 uncovers the new background over the old one without moving either.
    layer.SetType(engine::Image::Type::Filled);
    layer.SetFillMethod(engine::FillMethod::Horizontal);
    layer.SetFillOrigin(engine::FillOrigin::Right);  // the sweep crosses from right to left
    layer.SetFillAmount(0);
    main.LayerBackground = &layer;

    LightRay({-5.2f, 5.2f, 0}, -14, 0.30f, 4, 7);
    LightRay({0.6f, 5.3f, 0}, -8, 0.22f, -3, 9);
    LightRay({5.8f, 5.2f, 0}, 6, 0.26f, 3, 8);
    Bubbles("Far bubbles", {0, -4.6f, 0}, {17, 0.4f}, 5, 0.08f, 0.18f, kFarBubblesOrder, 21);
    Bubbles("Reef bubbles", {-6.4f, -3.4f, 0}, {0.6f, 0.2f}, 2.2f, 0.14f, 0.28f, kNearBubblesOrder, 22);
    Bubbles("Vent bubbles", {6.9f, -3.7f, 0}, {0.5f, 0.2f}, 1.8f, 0.12f, 0.26f, kNearBubblesOrder, 23);

    GameObject* sweep = GameObject::Create("WaveParticle");
    // The curtain waits at x 11, on the right, because the layer's fill also begins at the right.
    sweep->transform().SetPosition({11, 0, 0});
    {
        auto& e = sweep->AddComponent<engine::ParticleEmitter>();
        auto& s = e.settings();
        s.sprite = SpriteNamed("bubble");
        // A curtain of bubbles along the wipe's edge, drifting up and back as it sweeps across.
        s.maxParticles = 400;
        // At 150 bubbles per unit of time and a longest life of 1.4, about 150 x 1.4 = 210 can be
        // alive at once, so the limit of 400 does not thin the curtain. Raising the rate or the
        // lifetime means checking that limit again.
        s.rateOverTime = 150;
        s.lifetimeMin = 0.7f;
        s.lifetimeMax = 1.4f;
        s.speedMin = 0.8f;
        s.speedMax = 2.4f;
        s.direction = 80;
        s.spread = 50;
        // The emitting area is narrow and tall, so the bubbles form an upright curtain along the
        // edge of the wipe.
        s.shapeSize = {0.8f, 11};
        s.startSizeMin = 0.12f;
        s.startSizeMax = 0.42f;
        s.endSize = 1.2f;
        s.startColor = {1, 1, 1, 1};
        // The bubbles fade to alpha 0 over their life, so none vanishes abruptly when its time is
        // up.
        s.endColor = {0.8f, 0.95f, 1, 0};
        e.SetSortingOrder(kWaveSweepOrder);
        e.SetSeed(24);
    }
    sweep->SetActive(false);
    main.WaveParticle = sweep;

    // ---- the fish: the pool, its field and its templates -----------------------------------
    reef::BuildFishLayer(nullptr);
    // The fish layer links the catches' gold to the controller unnamed; name it for the ledger.
    MainManager::FillLinks();

    // ---- the heads-up display ----------------------------------------------------------
    engine::Canvas& hud = engine::Canvas::Create("HUD", kHudOrder);
    // Almost everything from here on is a child of this transform. Moving a block up or down in
    // this function changes what it covers and what covers it.
    Transform& root = hud.transform();

    // Floating gold over caught fish, under everything else of the HUD.
    GameObject& textPanel = Stretch("TextPanel", root);
    auto& textController = controller->AddComponent<reef::TextController>();
    textController.TextPanel = &textPanel;
    // This is the name of a template, not an object. Each floating text is built on demand by
    // BuildFloatingGoldText.
    textController.TextObject = kFloatingGoldTextTemplate;

    // Counters, top left.
    GameObject* goldPanel = nullptr;
    GameObject* shellPanel = nullptr;
    // The counters are 340 wide and centred at 196 and 590, so gold ends at 366 and shells begin
    // at 420. The gap leaves space for the plus button, which reaches 28 beyond the gold panel.
    main.GoldText = &CounterPanel(root, "Gold", "hud_gold_panel", {0, 1}, {196, -62}, kGoldText, &goldPanel);
    main.CashText = &CounterPanel(root, "Shells", "hud_shell_panel", {0, 1}, {590, -62}, kShellText, &shellPanel);
    // "More" buttons at the counters' ends lead to the shop.
    engine::Button& moreGold = RoundButton(goldPanel->transform(), "MoreGold", "button_plus", {0.5f, 0.5f}, {170, 0},
                                           Call(m, &MainManager::OnBtnShopUI));
    engine::Button& moreShells = RoundButton(shellPanel->transform(), "MoreShells", "button_plus", {0.5f, 0.5f}, {170, 0},
                                             Call(m, &MainManager::OnBtnShopUI));
    // RoundButton makes every button 112 wide, too large for the end of a counter, so these two
    // are halved. At x 170 they are centred on the panel's right edge, since the panel is 340
    // wide.
    for (engine::Button* plus : {&moreGold, &moreShells})
        engine::RectTransform::Of(plus->gameObject())->SetSizeDelta({56, 56});
    // A marker without a graphic: it gives `main` a point on the gold panel, 126 left of its
    // centre or 44 in from its left edge. As a child of the panel it follows when the panel moves.
    GameObject& goldPosition = Element("GoldPosition", goldPanel->transform(), {0.5f, 0.5f}, {-126, 0}, {10, 10});
    main.GoldPosition = &goldPosition;
    GameObject& regenObject = Element("CoinRegenObject", goldPanel->transform(), {0.5f, 0.5f}, {-140, -150}, {10, 10});
    main.CoinRegenObject = &regenObject;
    // The x positions repeat those of the counters, 196 and 590, so each win text rises below the
    // counter it belongs to. Move them together.
    main.WinGoldText = &WinText(root, "WinGoldText", {0, 1}, {196, -250}, kGoldText);
    main.WinShellText = &WinText(root, "WinShellText", {0, 1}, {590, -250}, kShellText);
    main.WinBombText = &WinText(root, "WinBombText", {0.5f, 0}, {-640, 260}, Color::Hex(0xffb38a));

    // Level bar, top centre; the level number sits on the badge's star.
    GameObject* levelFrame = nullptr;
    main.BlueLayer = &Bar(root, "LevelBar", "hud_level_bar_frame", "hud_level_bar_fill", {0.5f, 1}, {96, -58}, &levelFrame);
    // The number's box is centred 36 in from the frame's left edge and spans x -227 to -161, so it
    // ends before the fill begins at -151.
    GameObject& levelNumber = Element("LevelText", levelFrame->transform(), {0.5f, 0.5f}, {-194, 0}, {66, 66});
    main.LevelText = &AddLabel(levelNumber, "1", 34, Color::White());

    // The level-up flash behind the badge's number.
    GameObject& levelFlash = Element("LevelUpEffect", levelFrame->transform(), {0.5f, 0.5f}, {-194, 0}, {220, 220});
    engine::Image& flash = AddImage(levelFlash, "level_up_burst");
    // The flash was created after the number and would cover it. Moving the number to the end of
    // the siblings keeps the digits readable over the burst.
    levelNumber.transform().SetAsLastSibling();
    levelFlash.SetActive(false);
    main.LevelUpEffect = &flash;

    // Stage clock, right of the level bar.
    reef::BuildStageClock(&root);
    GameObject& countDownPosition = Element("CountDownPosition", root, {0.5f, 1}, {0, -230}, {10, 10});
    main.CountDownPosition = &countDownPosition;

    // Power bar, bottom left of the cannon's spot.
    main.EnergyBar = &Bar(root, "PowerBar", "hud_power_bar_frame", "hud_power_bar_fill", {0.5f, 0}, {-430, 56});

    // Top-right buttons: pause, sound, language.
    engine::Button& pause = RoundButton(root, "MenuButton", "button_pause", {1, 1}, {-336, -74}, Call(m, &MainManager::OnBtnMenuUI));
    // The three buttons are spaced 128 apart, at -336, -208 and -80. Being 112 wide, they leave 16
    // between neighbours.
    engine::Button& sound = RoundButton(root, "SoundButton", "button_sound_on", {1, 1}, {-208, -74}, Call(m, &MainManager::OnBtnSound));
    // The button shows another sprite while pressed, which is why the sound art below comes as
    // normal and pressed pictures.
    sound.SetTransition(engine::Button::Transition::SpriteSwap);
    engine::Button& language =
        RoundButton(root, "LanguageButton", "button_language_en", {1, 1}, {-80, -74}, Call(m, &MainManager::OnBtnChangeLanguage));
    main.SoundButton = &sound;
    main.LanguageImage = language.GetComponent<engine::Image>();
    // The sprites are added in pairs, normal then pressed, with the pair for sound on before the
    // pair for sound off. The list is told apart by position alone, so the order must be kept.
    for (const char* name : {"button_sound_on", "button_sound_on_pressed", "button_sound_off", "button_sound_off_pressed"})
        main.SoundSprites.push_back(SpriteNamed(name));
    for (const char* name : {"button_language_en", "button_language_vi"}) main.LanguageSprite.push_back(SpriteNamed(name));
    main.CoinImage.push_back(SpriteNamed("coin"));

    // Left column: shop, missions, VIP.
    engine::Button& shop = RoundButton(root, "ShopButton", "button_shop", {0, 0.5f}, {92, 190}, Call(m, &MainManager::OnBtnShopUI),
                                       "Shop", "Cửa hàng");
    // The left column steps down by 170. A button takes 112 of that and its caption hangs 34 below
    // it, which leaves 24 before the next button.
    engine::Button& missions = RoundButton(root, "MissionButton", "button_missions", {0, 0.5f}, {92, 20},
                                           Call(m, &MainManager::OnBtnMissionUI), "Missions", "Nhiệm vụ");
    engine::Button& vip = RoundButton(root, "VipButton", "button_vip", {0, 0.5f}, {92, -150}, Call(m, &MainManager::OnBtnVipUI),
                                      "VIP", "VIP");
    // This assignment replaces the list, so it has to come before the expedition button and the
    // cannon's change-gun buttons, which are appended to it further down.
    main.AllButtons = {&shop, &missions, &vip, &pause, &sound, &language, &moreGold, &moreShells};

    // Right edge: the expedition button, hidden until its reveal has played.
    ExpeditionButton(main, root, m);

    // Right edge, below it: the item slots and their draggable buttons.
    reef::BuildItems(root);

    GameObject& version = Element("VersionName", root, {1, 0}, {-110, 26}, {200, 36});
    // The outline of 0 keeps this small, faint text plain. The string is empty until something
    // writes to VersionName.
    engine::Text& versionText = AddLabel(version, "", 22, Color{1, 1, 1, 0.6f}, engine::TextAnchor::MiddleRight, 0);
    main.VersionName = &versionText;

    // The "+1" of coin regeneration, placed at RegenPosition when the scene initialises.
    GameObject& regenPanel = Element("CoinRegenPanel", root, {0, 1}, {40, -110}, {120, 56});
    auto& regenGroup = regenPanel.AddComponent<engine::CanvasGroup>();
    // The panel is hidden by its alpha and stays active, so it can be faded in without being
    // switched on. Because an invisible panel could still take clicks, its raycasts are turned off
    // as well.
    regenGroup.SetAlpha(0);
    regenGroup.SetBlocksRaycasts(false);
    main.CoinRegenPanel = &regenGroup;
    main.CoinRegenText = &AddLabel(regenPanel, "+1", 40, kGoldText);

    // Where the golden-time banner appears (above the field, below the panels).
    GameObject& countDownPanel = Stretch("CountDownPanel", root);
    main.CountDownPanel = &countDownPanel;

    // ---- panels behind one dimming layer --------------------------------------------------
    GameObject& shadow = Stretch("Shadow", root);
    // While shown, this layer takes the clicks meant for the HUD below it. The panels are created
    // after it and so stay on top and clickable, and anything that should be dimmed must come
    // before it among the siblings.
    main.Shadow = &AddImage(shadow, "shadow", true);
    shadow.SetActive(false);

    PanelParts shopPanel = FramedPanel(root, "ShopUI", true, "Shop", "Cửa hàng", CallAsync(m, &MainManager::OnCloseShopUI));
    // The shop has its own pair of counters besides the HUD's, because the dimming layer covers
    // those. Both pairs go to `main`, and a change in gold or shells has to reach both.
    main.ShopGoldText = &CounterPanel(*shopPanel.content, "Gold", "hud_gold_panel", {0.5f, 1}, {-200, -60}, kGoldText);
    main.ShopCashText = &CounterPanel(*shopPanel.content, "Shells", "hud_shell_panel", {0.5f, 1}, {200, -60}, kShellText);
    PanelParts missionPanel =
        FramedPanel(root, "MissionUI", true, "Missions", "Nhiệm vụ", CallAsync(m, &MainManager::OnCloseMissionUI));
    // OnCloseVipUI returns void and so goes through Call, while the close methods of the other
    // three panels return tasks and need CallAsync. Using the wrong wrapper does not compile.
    PanelParts vipPanel = FramedPanel(root, "VipUI", true, "VIP Rewards", "Quà VIP", Call(m, &MainManager::OnCloseVipUI));

    PanelParts menuPanel = FramedPanel(root, "MenuUI", true, "Paused", "Tạm dừng", CallAsync(m, &MainManager::OnCloseMenuUI));
    WideButton(*menuPanel.content, "Resume", "button_wide_green", {0, 150}, "Resume", "Tiếp tục",
               CallAsync(m, &MainManager::OnReturnGame));
    // WideButton fills these two pointers in. They are passed on as mirrors below, because the
    // icons are made without a sprite and have to show the same state as the HUD's sound and
    // language buttons.
    engine::Image* menuSoundIcon = nullptr;
    engine::Image* menuLanguageIcon = nullptr;
    WideButton(*menuPanel.content, "Sound", "button_wide_blue", {-200, -10}, "Sound", "Âm thanh",
               Call(m, &MainManager::OnBtnSound), &menuSoundIcon);
    WideButton(*menuPanel.content, "Language", "button_wide_blue", {200, -10}, "Language", "Ngôn ngữ",
               Call(m, &MainManager::OnBtnChangeLanguage), &menuLanguageIcon);
    WideButton(*menuPanel.content, "Home", "button_wide_orange", {-200, -170}, "Home", "Trang chủ",
               Call(m, &MainManager::OnLoadMenuScene));
    main.SoundMirrors = {menuSoundIcon};
    main.LanguageMirrors = {menuLanguageIcon};

    // The roots are appended to GameUIs in the order shop, missions, VIP, menu. Each panel is
    // shrunk and hidden here once it is built, so a new panel must be added to this loop to start
    // closed.
    for (PanelParts* panel : {&shopPanel, &missionPanel, &vipPanel, &menuPanel}) {
        // Closed panels rest small, so that opening grows them from the centre.
        panel->root->transform().SetLocalScale({MainManager::kClosedScale, MainManager::kClosedScale, 1});
        panel->root->SetActive(false);
        main.GameUIs.push_back(panel->root);
    }
    main.ShopUI = shopPanel.root;
    main.MissionUI = missionPanel.root;
    main.VipUI = vipPanel.root;
    main.MenuUI = menuPanel.root;
    // Runs after the VIP panel exists because it builds into that panel's content.
    BuildWaveAndVipScreens(main, *vipPanel.content);
    scenes::AddFishGuideToPause(root, *menuPanel.content);
    GameObject::Create("PlayControls")->AddComponent<reef::PlayControls>();

    // ---- the cannon, under the panels: its weapon screen goes into the shop ----------------
    reef::CannonScene cannon = reef::BuildCannon(nullptr, &root, shopPanel.content);
    // The cannon's pieces were made after the panels and would draw over an open shop, so they are
    // moved to just below the dimming layer. Each insertion pushes the layer up by one. With the
    // layer at 20 and two buttons, the buttons go to 20 and 21, the gun to 22, and the layer ends
    // at 23. This works because the moved pieces start behind it in the sibling list.
    int under = shadow.transform().GetSiblingIndex();
    for (engine::Button* button : cannon.changeGunButtons) button->transform().SetSiblingIndex(under++);
    // The gun may be absent. When present it goes in after the buttons, so it draws over them.
    if (cannon.gun) cannon.gun->transform().SetSiblingIndex(under++);
    for (engine::Button* button : cannon.changeGunButtons) {
        main.ChangeGunButtons.push_back(button);
        main.AllButtons.push_back(button);
    }
    main.BulletSprites = cannon.bulletSprites;
    main.WebSprites = cannon.webSprites;
    main.ClickSprites = cannon.clickSprites;
    // Has to follow BuildCannon, because it takes the weapon panel made there along with the shop
    // and mission panels.
    reef::BuildShopAndMissions(root, *shopPanel.root, *shopPanel.content, cannon.weaponPanel, *missionPanel.root,
                               *missionPanel.content);

    // ---- the level-7 announcement of the expedition ----------------------------------------
    ExpeditionAnnouncement(main, root, m);

    // ---- parents of the screens made from templates -------------------------------------
    main.BonusPanel = &Stretch("BonusPanel", root);
    // These parents are empty and full-screen, without an image of their own, so they show nothing
    // until a screen is put in them. They come after the panels and the announcement, and so their
    // screens cover both.
    main.RatingPanel = &Stretch("RatingPanel", root);
    main.DialogPanel = &Stretch("DialogPanel", root);
    main.ExpeditionPanel = &Stretch("ExpeditionPanel", root);
    // From here to NoVideoDialog the template fields take names, not objects, so none of these
    // screens costs anything until it is asked for. The names of the expedition, rating and
    // no-video screens must match those used in RegisterTemplates.
    main.ExpeditionTemplate = kExpeditionTemplate;
    main.BonusSharkUI = kBonusSharkTemplate;
    main.BonusMermaidUI = kBonusMermaidTemplate;
    main.BonusMarlinUI = kBonusMarlinTemplate;
    SetUpBonusRounds(main);
    main.WaveUI = kWaveRewardTemplate;
    main.RatingAppTemplate = kRatingAppTemplate;
    main.NoVideoDialog = kNoVideoDialogTemplate;
    // The gold panel's transform is passed along, so this call depends on the counter having been
    // built above.
    BuildDialogs(main, root, goldPanel->transform());

    // ---- music -----------------------------------------------------------------------------
    GameObject* music = GameObject::Create("Main_music");
    auto& source = music->AddComponent<engine::AudioSource>();
    source.SetClip(engine::AudioClip::Load("main_theme"));
    source.SetLoop(true);
    source.SetVolume(0.55f);
    source.SetPlayOnAwake(true);
    main.Main_music = &source;

    // ---- the online gift: its button shows while a gift waits ----------------------------------
    menu::BuildGameOnlineGift(root);

    // ---- the first-play tutorial, over everything else ------------------------------------
    reef::BuildTutorial(root, main);

    // ---- the bot, when the run asks for it ---------------------------------------------------
    if (reef::AutoPlayer::Enabled) GameObject::Create("AutoPlayer")->AddComponent<reef::AutoPlayer>();
}

}  // namespace

// Call this before the scene is loaded. It builds nothing itself, and only stores the builders
// under their names.
void RegisterMainGameScene() {
    RegisterTemplates();
    engine::Engine::RegisterScene(kMainGameScene, BuildMainGame);
    // The bonus showcases and the dialog previews receive the same builder as the real scene. A
    // change to BuildMainGame therefore reaches them too, and it must not assume that it runs
    // under kMainGameScene.
    RegisterBonusShowcases(BuildMainGame);
    RegisterDialogPreviewScenes(BuildMainGame);
}

}  // namespace scenes
