/*
 * Builds the tutorial's overlays as trees of UI objects and hands each piece to the component that
 * drives it. BuildTutorial fills a TutorialManager under the HUD and, if the main manager has a
 * shop panel, a TutorialShop inside that panel; BuildExpeditionTutorial fills a TutorialExpedition
 * on its own screen. Small helpers make layers, pictures, labels and buttons, and hints are put
 * together from those. Components are added under an inactive object and their fields set before
 * it is switched on, and button handlers reach them through a Ref tested at each press.
 */
#include "scenes/TutorialSceneSetup.h"

#include "cannon/ItemController.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/TutorialManager.h"
#include "progression/TutorialOverlays.h"
#include "scenes/ItemsSceneSetup.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"

#include <functional>
#include <string>

namespace reef {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kCaptionInk = Color::Hex(0x14163a);
constexpr Color kGold = Color::Hex(0xffd54a);
/// The dimmed field: deep-sea navy, most of the way to opaque.
constexpr Color kDim{0.0f, 0.03f, 0.08f, 0.78f};

/// Where the controls the hints point at sit (anchor, offset), as the scene builder places them.
constexpr Vector2 kLeftMiddle{0, 0.5f}, kRightMiddle{1, 0.5f}, kCentre{0.5f, 0.5f}, kTop{0.5f, 1};
// Offsets run from the anchor each is paired with, so x is positive from the left edge and
// negative from the right: {92, 190} on kLeftMiddle is 92 units in from the left and 190 above the
// middle.
constexpr Vector2 kShopButton{92, 190};
constexpr Vector2 kExpeditionButton{-92, 190};
constexpr Vector2 kNextGunButton{160, -480};
constexpr Vector2 kBaitSlot{-92, -165};
constexpr Vector2 kBombSlot{-92, -5};
/// The shop panel (1100 x 760): its close button, and where its tabs and first card's buy are.
constexpr Vector2 kShopClose{520, 350};
// Starting places only: PointAt later shifts each shop hint onto the real control, and these stand
// when the control is not found by name.
constexpr Vector2 kShopItemTab{-180, 250};
constexpr Vector2 kShopWeaponTab{-420, 250};
constexpr Vector2 kShopBuy{-330, -250};
constexpr Vector2 kShopUpgrade{250, -230};

// Gives null when no render system is running or no name is given, so the overlays can still be
// built without art.
const engine::Sprite* Art(const char* name) {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render && name ? render->sprites().Load(name) : nullptr;
}

// Both anchors are the same point, so the size delta is the real size, and the centred pivot makes
// `at` the offset of the object's centre. With anchor {1, 0.5}, x of -92 and a width of 112, the
// object spans 148 to 36 units in from the right edge.
GameObject& Ui(const std::string& name, Transform& parent, Vector2 anchor, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rt = *RectTransform::Of(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return *go;
}

// Anchors at opposite corners with a zero size delta make the layer as large as its parent.
// Children can anchor to its edges as if they hung from the parent itself, so a group can be
// switched together without changing any position.
GameObject& Stretch(const std::string& name, Transform& parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rt = *RectTransform::Of(*go);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return *go;
}

// Pictures ignore the pointer unless asked, so rings, hands and bubbles lying over a press area do
// not take its press. A null sprite name leaves the image without a sprite.
Image& Picture(GameObject& go, const char* sprite, bool catchesPointer = false) {
    Image& image = go.AddComponent<Image>();
    image.SetSprite(Art(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

// Sets the text for the current language at once, and stores both versions in a Localize component
// when they differ. Both strings must be non-null, since the comparison builds a std::string from
// the first and reads the second.
engine::Text& Label(GameObject& go, const char* english, const char* vietnamese, float size, Color color,
                    bool outlined = true) {
    engine::Text& t = go.AddComponent<engine::Text>();
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetWrap(true);
    t.SetRaycastTarget(false);
    if (outlined) t.SetOutline(3, kInk);
    t.SetText(GameVariables::Pick(english, vietnamese));
    // Compares contents, not pointers: a pair such as "OK" and "OK" gets no Localize, as there is
    // nothing to switch.
    if (std::string(english) != vietnamese) {
        Localize& localize = go.AddComponent<Localize>();
        localize.TMP = &t;
        localize.EnglishText = english;
        localize.VietnameseText = vietnamese;
    }
    return t;
}

// Makes an object clickable. One with no Image gets a fully transparent one that catches the
// pointer, which keeps a hint's press area invisible. An existing Image is left untouched, so it
// must have been made with catchesPointer true, as WideButton and the completion backdrop do.
engine::Button& Press(GameObject& go, std::function<void()> onClick) {
    if (!go.GetComponent<Image>()) {
        Image& hit = Picture(go, nullptr, true);
        hit.SetColor({1, 1, 1, 0});
    }
    auto& button = go.AddComponent<engine::Button>();
    button.SetPressScale(0.92f);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

/// A wide button with its caption; `caption` receives the label.
engine::Button& WideButton(Transform& parent, const char* sprite, Vector2 at, const char* english, const char* vietnamese,
                           std::function<void()> onClick, engine::Text** caption = nullptr) {
    GameObject& go = Ui("Button", parent, kCentre, at, {300, 100});
    Picture(go, sprite, true);
    GameObject& text = Ui("Text", go.transform(), kCentre, {0, 6}, {260, 70});
    engine::Text& label = Label(text, english, vietnamese, 38, Color::White());
    if (caption) *caption = &label;
    return Press(go, std::move(onClick));
}

/// The hand bobbing towards its fingertip, on real time so it moves while the game is paused.
void Bob(GameObject& hand) {
    // The target is worked out from the current local position, so the hand must be placed before
    // this is called. The yoyo loop goes 14 units up and left in 0.45 seconds and back in the same
    // time.
    engine::Tweens::LocalMove(hand.transform(), hand.transform().localPosition() + engine::Vector3{-14, 14, 0}, 0.45f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void Pulse(GameObject& ring) {
    // Starting at 0.92 and growing to 1.08 centres the swing on the ring's real size: a 247 unit
    // ring moves between about 227 and 267.
    ring.transform().SetLocalScale({0.92f, 0.92f, 1});
    engine::Tweens::Scale(ring.transform(), 1.08f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

GameObject& Caption(Transform& parent, Vector2 anchor, Vector2 at, const char* english, const char* vietnamese) {
    GameObject& bubble = Ui("Caption", parent, anchor, at, {640, 170});
    Picture(bubble, "tutorial_caption");
    GameObject& text = Ui("Text", bubble.transform(), kCentre, {0, 22}, {570, 100});
    Label(text, english, vietnamese, 34, kCaptionInk, false);
    return bubble;
}

/// A hint over one control: the spotlight ring, the hand, a caption, and (when `onPress` is given)
/// the press area that does what the control does.
GameObject& Hint(Transform& parent, const char* name, Vector2 anchor, Vector2 at, float size, Vector2 captionAt,
                 const char* english, const char* vietnamese, std::function<void()> onPress) {
    // Ring, press area and hand are placed from the same anchor and `at` inside one stretched
    // layer, so moving the layer keeps them aligned. For size 130 the ring is 247 across, the
    // press area 130, and the hand's centre lies 39 right of and 58.5 below the control.
    GameObject& hint = Stretch(name, parent);
    GameObject& ring = Ui("Spotlight", hint.transform(), anchor, at, {size * 1.9f, size * 1.9f});
    Picture(ring, "tutorial_ring");
    Pulse(ring);
    Caption(hint.transform(), anchor, at + captionAt, english, vietnamese);
    if (onPress) Press(Ui("Press", hint.transform(), anchor, at, {size, size}), std::move(onPress));
    GameObject& hand = Ui("Hand", hint.transform(), anchor, at + Vector2{size * 0.3f, -size * 0.45f}, {150, 180});
    Picture(hand, "tutorial_hand");
    Bob(hand);
    hint.SetActive(false);
    return hint;
}

/// The drag demonstration: a hand carrying a ghost of the item from its slot out into the water.
GameObject& DragHint(Transform& parent, const char* name, const char* icon, Vector2 from) {
    GameObject& root = Stretch(name, parent);
    // An empty carrier holds the ghost and the hand, so one tween moves both. From the bait slot
    // at {-92, -165} it glides to {-712, -45} in 1.4 seconds, and the Restart loop jumps back to
    // the slot instead of sliding back.
    GameObject& carried = Ui("Carried", root.transform(), kRightMiddle, from, {112, 112});
    Image& ghost = Picture(Ui("Ghost", carried.transform(), kCentre, {0, 0}, {100, 100}), icon);
    ghost.SetColor({1, 1, 1, 0.7f});
    Picture(Ui("Hand", carried.transform(), kCentre, {40, -60}, {150, 180}), "tutorial_hand");
    engine::Tweens::LocalMove(carried.transform(), carried.transform().localPosition() + engine::Vector3{-620, 120, 0}, 1.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetUpdate(true);
    root.SetActive(false);
    return root;
}

// Is a pointer target whatever its alpha, so 0 gives an invisible barrier, as over the left
// column, and 0.9 a visible shade. Starts hidden.
GameObject& Blocker(Transform& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size, float alpha) {
    GameObject& go = Ui(name, parent, anchor, at, size);
    Image& image = Picture(go, "shadow", true);
    image.SetColor({1, 1, 1, alpha});
    go.SetActive(false);
    return go;
}

/// A reward picture with its amount under it.
void Reward(Transform& parent, const char* icon, Vector2 at, const char* amount) {
    Picture(Ui("Icon", parent, kCentre, at, {120, 120}), icon);
    Label(Ui("Amount", parent, kCentre, at + Vector2{0, -84}, {160, 50}), amount, amount, 40, kGold);
}

/// The advertisement choice: a green button marked with the film badge.
engine::Button& AdButton(Transform& parent, Vector2 at, const char* english, const char* vietnamese,
                         std::function<void()> onClick) {
    engine::Button& button = WideButton(parent, "button_wide_green", at, english, vietnamese, std::move(onClick));
    GameObject& badge = Ui("AdBadge", button.transform(), kCentre, {-128, 38}, {74, 44});
    Picture(badge, "button_wide_orange");
    Label(Ui("Ad", badge.transform(), kCentre, {0, 2}, {70, 40}), "AD", "QC", 24, Color::White());
    return button;
}

/// The first object named `name` under `root` (depth first), or null.
Transform* Named(Transform& root, const std::string& name) {
    // A child's whole branch is searched before the next sibling, so with repeated names the first
    // branch wins. The root itself is not tested.
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (Transform* found = Named(*child, name)) return found;
    }
    return nullptr;
}

/// Moves a hint so that its spotlight sits on the shop's own control `name`, where it is.
void PointAt(GameObject& hint, Transform& shop, const char* name) {
    // The offset from ring to control is applied to the whole hint, so caption, press area and
    // hand follow: a ring at {100, 50} and a control at {130, 20} shift the layer by {30, -30}. It
    // is measured once, so a control that moves later is not followed. If either is missing, the
    // hint stays put.
    Transform* target = Named(shop, name);
    Transform* ring = Named(hint.transform(), "Spotlight");
    if (!target || !ring) return;
    const engine::Vector3 by = target->position() - ring->position();
    hint.transform().SetPosition(hint.transform().position() + engine::Vector3{by.x, by.y, 0});
}

}  // namespace

// The returned component belongs to the new "Tutorial" object. `main` is read for its shop panel
// and written with the shop overlay, so ShopUI must be set before this call or the shop hints are
// left out.
TutorialManager& BuildTutorial(Transform& hud, MainManager& main) {
    GameObject& root = Stretch("Tutorial", hud);
    // Filled in before the component wakes: it picks the banner's language as it wakes.
    root.SetActive(false);
    TutorialManager& t = root.AddComponent<TutorialManager>();
    Ref<TutorialManager> self(&t);
    // Turns a member function into a click handler that holds a Ref rather than a pointer, so a
    // press does nothing once the Ref gives null.
    auto call = [self](void (TutorialManager::*op)()) {
        return [self, op] {
            if (TutorialManager* m = self.Get()) (m->*op)();
        };
    };
    Transform& r = root.transform();

    // ---- the dimmed field behind every step ---------------------------------------------------
    GameObject& block = Stretch("PanelBlock", r);
    Picture(block, nullptr, true).SetColor(kDim);
    block.SetTag(ItemController::kTutorialFieldTag);
    block.SetActive(false);
    t.panelBlock = &block;

    // ---- step 1: the first shot -------------------------------------------------------------
    GameObject& gun = Stretch("GunPanel", r);
    // Nothing on this layer catches the pointer, so the tap it asks for passes through to what is
    // below.
    Caption(gun.transform(), kCentre, {0, 260}, "Tap the water to shoot!", "Chạm mặt nước để bắn!");
    GameObject& tapHand = Ui("Hand", gun.transform(), kCentre, {60, 40}, {150, 180});
    Picture(tapHand, "tutorial_hand");
    Bob(tapHand);
    gun.SetActive(false);
    t.GunPanel = &gun;

    // ---- steps 3 and 5: the tutorial's own bait and bomb --------------------------------------
    engine::Text* baitCount = nullptr;
    engine::Text* bombCount = nullptr;
    GameObject& items = Stretch("TutorialItems", r);
    ItemController& bomb = BuildTutorialItem(0, items.transform(), &bombCount);
    ItemController& bait = BuildTutorialItem(1, items.transform(), &baitCount);
    // The controller sits one level below its slot, so the parent object is what gets shown and
    // hidden. The slots are hidden one by one while TutorialItems stays active, so either can
    // appear alone.
    t.bombTutorial = &bomb.transform().parent()->gameObject();
    t.baitTutorial = &bait.transform().parent()->gameObject();
    t.BombTextAmount = bombCount;
    t.BaitTextAmount = baitCount;
    t.bombTutorial->SetActive(false);
    t.baitTutorial->SetActive(false);
    // The blockers go with their icons: hiding an icon hides its blocker.
    t.blockBait = &Blocker(t.baitTutorial->transform(), "BlockBait", kCentre, {0, 0}, {140, 140}, 0.9f);
    // A blocker starts hidden too, so showing a slot does not show its blocker; that takes a
    // second SetActive.
    t.blockBomb = &Blocker(t.bombTutorial->transform(), "BlockBomb", kCentre, {0, 0}, {140, 140}, 0.9f);
    GameObject& baitText = Caption(r, kRightMiddle, kBaitSlot + Vector2{-470, -150}, "Drag the bait into the water: fish swim to it!",
                                   "Kéo mồi câu xuống nước: cá sẽ bơi tới!");
    baitText.SetActive(false);
    t.BaitDescription = &baitText;
    t.baitAnimation = &DragHint(r, "BaitAnimation", "bait", kBaitSlot);
    GameObject& bombDemo = Stretch("BombTutorial", r);
    GameObject& bombText = Caption(bombDemo.transform(), kRightMiddle, kBombSlot + Vector2{-470, -150},
                                   "Drag the bomb onto the fish to blast them!", "Kéo bom vào đàn cá để nổ tung!");
    t.bombDescription = &bombText;
    // DragHint hides its own root, so switching on bombDemo brings up only the caption until the
    // animation is switched on as well.
    t.bombAnimation = &DragHint(bombDemo.transform(), "BombAnimation", "bomb", kBombSlot);
    bombDemo.SetActive(false);
    // BombTutorial, this caption and drag group, differs only in its first letter from
    // bombTutorial, the item slot set above.
    t.BombTutorial = &bombDemo;

    // ---- the hints over the scene's controls ----------------------------------------------
    t.tutorialShop = &Hint(r, "TutorialShop", kLeftMiddle, kShopButton, 130, {420, 40}, "Open the shop!", "Mở cửa hàng!",
                           call(&TutorialManager::OnBtnOpenShop));
    t.tutorialGun = &Hint(r, "TutorialGun", kCentre, kNextGunButton, 110, {0, 190}, "Try a stronger cannon!",
                          "Thử khẩu pháo mạnh hơn!", call(&TutorialManager::OnGunNext));
    Ref<MainManager> m(&main);
    t.expeditionTutorial = &Hint(r, "ExpeditionTutorial", kRightMiddle, kExpeditionButton, 130, {-420, 40},
                                 "Your expedition is ready: upgrade it for free!", "Thám hiểm đã sẵn sàng: nâng cấp miễn phí!",
                                 [self, m] {
                                     // The step is finished before the main manager's own button
                                     // handler runs, and each target is tested separately, so a
                                     // missing one does not stop the other.
                                     if (TutorialManager* tm = self.Get()) tm->FinishUpgradeExpedition();
                                     if (MainManager* mm = m.Get()) mm->OnBtnExpedition();
                                 });
    GameObject& shoot = Stretch("ShootTutorial", r);
    Caption(shoot.transform(), kTop, {0, -300}, "Catch all you can before the time runs out!",
            "Bắt thật nhiều cá trước khi hết giờ!");
    shoot.SetActive(false);
    t.shootTutorial = &shoot;
    // The left column stays shut during the tutorial wave.
    t.block = &Blocker(r, "Block", kLeftMiddle, {92, 20}, {200, 560}, 0);

    // ---- the reward popups ---------------------------------------------------------------------
    GameObject& reward = Stretch("PanelReward", r);
    Picture(reward, nullptr, true).SetColor(kDim);
    GameObject& popup = Ui("TutorialObject", reward.transform(), kCentre, {0, -20}, {760, 480});
    Picture(popup, "panel_small", true);
    popup.transform().SetLocalScale({TutorialManager::kShakeScale, TutorialManager::kShakeScale, 1});
    t.TutorialObject = &popup;
    Transform& p = popup.transform();
    GameObject& banner = Ui("Congratulation", p, kCentre, {0, 300}, {1000, 200});
    Image& bannerImage = Picture(banner, "wave_banner");
    t.congratulationImage = &bannerImage;
    // Both entries hold the same picture, since the words are a separate Label that carries both
    // languages.
    t.congratulationSprites = {Art("wave_banner"), Art("wave_banner")};
    Label(Ui("Text", banner.transform(), kCentre, {0, 0}, {680, 90}), "Congratulations!", "Chúc mừng!", 60, kGold);

    GameObject& bombReward = Stretch("BombReward", p);
    Label(Ui("Title", bombReward.transform(), kCentre, {0, 191}, {440, 70}), "A gift!", "Quà tặng!", 44, Color::White());
    Reward(bombReward.transform(), "bomb", {0, 40}, "x1");
    Label(Ui("Text", bombReward.transform(), kCentre, {0, -90}, {640, 60}), "Here is a bomb to try.", "Tặng bạn một quả bom để thử.",
          30, Color::White());
    engine::Text* bombOk = nullptr;
    WideButton(bombReward.transform(), "button_wide_blue", {0, -185}, "OK", "OK", call(&TutorialManager::OnBtnClaimItem), &bombOk);
    t.BombOKText = bombOk;
    t.BombReward = &bombReward;

    GameObject& setReward = Stretch("SetReward", p);
    Label(Ui("Title", setReward.transform(), kCentre, {0, 191}, {440, 70}), "Item set", "Bộ vật phẩm", 44, Color::White());
    Reward(setReward.transform(), "bomb", {-220, 50}, "x1");
    Reward(setReward.transform(), "bait", {0, 50}, "x1");
    Reward(setReward.transform(), "shock_gun", {220, 50}, "x1");
    engine::Text* setOk = nullptr;
    // The two buttons are 300 wide and centred 170 either side of the middle, so they span -320 to
    // -20 and 20 to 320, leaving a 40 unit gap.
    t.ButtonOKSet = &WideButton(setReward.transform(), "button_wide_blue", {-170, -175}, "OK", "OK",
                                call(&TutorialManager::OnClaimSetFail), &setOk);
    t.SetOkText = setOk;
    AdButton(setReward.transform(), {170, -175}, "x2 each", "x2 mỗi loại", call(&TutorialManager::OnClaimRewardSet));
    t.SetReward = &setReward;

    GameObject& coinPanel = Stretch("CoinPanel", p);
    Label(Ui("Title", coinPanel.transform(), kCentre, {0, 191}, {440, 70}), "Wave cleared!", "Qua đợt!", 44, Color::White());
    // The 500 here and the 1000 on the advertisement button are only text; neither is passed to
    // the handlers, so changing them changes just what the player reads.
    Reward(coinPanel.transform(), "coin_1", {0, 50}, "500");
    engine::Text* coinOk = nullptr;
    t.ButtonOKCoin = &WideButton(coinPanel.transform(), "button_wide_blue", {-170, -175}, "OK", "OK",
                                 call(&TutorialManager::OnBtnOkGold), &coinOk);
    t.CoinOkText = coinOk;
    AdButton(coinPanel.transform(), {170, -175}, "1000", "1000", call(&TutorialManager::OnBtnClaimGold));
    t.CoinPanel = &coinPanel;
    // The layers are hidden one by one as well as their parent, so showing PanelReward gives just
    // the empty popup and banner until one layer is switched on.
    for (GameObject* o : {&bombReward, &setReward, &coinPanel, &reward}) o->SetActive(false);
    t.PanelReward = &reward;

    // ---- the completion popup -------------------------------------------------------------------
    GameObject& complete = Stretch("CompleteTutorial", r);
    Mermaid& mermaid = complete.AddComponent<Mermaid>();
    Image& backdrop = Picture(complete, nullptr, true);
    backdrop.SetColor(kDim);
    mermaid.m = &backdrop;
    GameObject& rays = Ui("Particle", complete.transform(), kCentre, {-260, -40}, {620, 620});
    Picture(rays, "chest_glow");
    // A turn of 360 degrees ends where it began, so the restart every 12 seconds is not visible.
    engine::Tweens::Rotate(rays.transform(), 360, 12, engine::RotateMode::Full).SetLoops(-1, engine::LoopType::Restart).SetUpdate(true);
    mermaid.particleeff = &rays;
    GameObject& figure = Ui("Mermaid", complete.transform(), kCentre, {-260, -40}, {560, 420});
    mermaid.mermaid = &Picture(figure, "fish_12_swim_0");
    GameObject& chat = Ui("Chat", complete.transform(), kCentre, {300, 200}, {640, 170});
    mermaid.chatImage = &Picture(chat, "tutorial_caption");
    GameObject& chatText = Ui("Text", chat.transform(), kCentre, {0, 22}, {570, 100});
    mermaid.text = &Label(chatText, "You are ready! Good fishing, hunter!", "Bạn đã sẵn sàng! Chúc săn cá vui vẻ!", 34,
                          kCaptionInk, false);
    Ref<Mermaid> mermaidRef(&mermaid);
    Press(complete, [mermaidRef] {
        if (Mermaid* mm = mermaidRef.Get()) mm->OnLick();
    });
    complete.SetActive(false);
    t.completeTutorial = &complete;

    // ---- the shop's hints, over the shop panel ------------------------------------------------
    if (GameObject* shop = main.ShopUI.Get()) {
        GameObject& overlay = Stretch("TutorialShop", shop->transform());
        // Unlike the tutorial root, this overlay is left inactive at the end; main.tutorialShop is
        // the handle for showing it.
        overlay.SetActive(false);
        TutorialShop& hints = overlay.AddComponent<TutorialShop>();
        Ref<TutorialShop> h(&hints);
        auto step = [h](void (TutorialShop::*op)()) {
            return [h, op] {
                if (TutorialShop* s = h.Get()) (s->*op)();
            };
        };
        Transform& o = overlay.transform();
        GameObject& shadow = Stretch("BlockShadow", o);
        Picture(shadow, "shadow", true).SetColor({1, 1, 1, 0.5f});
        hints.blockShadow = &shadow;
        // This layer and TutorialUpgrade stay active inside the overlay while each step in them
        // starts hidden, so the steps can be shown one at a time.
        GameObject& buy = Stretch("Tutorial", o);
        hints.tutorial = &buy;
        hints.step1 = &Hint(buy.transform(), "Step1", kCentre, kShopItemTab, 120, {300, -150}, "Open the items!",
                            "Mở vật phẩm!", step(&TutorialShop::OnShopStep1));
        hints.step2 = &Hint(buy.transform(), "Step2", kCentre, kShopBuy, 130, {360, 120}, "Buy a bomb with shells!",
                            "Mua bom bằng vỏ sò!", step(&TutorialShop::OnShopStep2));
        GameObject& step3 = Hint(buy.transform(), "Step3", kCentre, kShopClose, 100, {-380, -150}, "Back to the sea!",
                                 "Quay lại biển!", step(&TutorialShop::OnShopStep3));
        // The count is a child of step 3, so it appears with that hint and moves with it when
        // PointAt shifts it.
        hints.CurrentCountText = &Label(Ui("Count", step3.transform(), kCentre, {0, -40}, {640, 60}), "Current count: 1",
                                        "Số lượng hiện có: 1", 40, kGold);
        hints.step3 = &step3;
        // Steps 4 to 6 are the upgrade path. Its closing step calls OnShopStep3, the same handler
        // that ends the buying path.
        GameObject& upgrade = Stretch("TutorialUpgrade", o);
        hints.tutorialUpgrade = &upgrade;
        hints.step4 = &Hint(upgrade.transform(), "Step4", kCentre, kShopWeaponTab, 120, {300, -150}, "Open the cannons!",
                            "Mở khẩu pháo!", step(&TutorialShop::OnShopStep4));
        hints.step5 = &Hint(upgrade.transform(), "Step5", kCentre, kShopUpgrade, 130, {-200, 160}, "Upgrade it for free!",
                            "Nâng cấp miễn phí!", step(&TutorialShop::OnShopStep5));
        hints.step6 = &Hint(upgrade.transform(), "Step6", kCentre, kShopClose, 100, {-380, -150}, "Back to the sea!",
                            "Quay lại biển!", step(&TutorialShop::OnShopStep3));
        // Each hint over the shop's real control.
        Transform& panel = shop->transform();
        // The names must match the shop's own objects. The search also walks this overlay, which
        // hangs under the same panel, so no object in it should take one of these names.
        PointAt(*hints.step1.Get(), panel, "ItemsTabButton");
        PointAt(*hints.step2.Get(), panel, "BuyButton");
        PointAt(*hints.step3.Get(), panel, "Close");
        PointAt(*hints.step4.Get(), panel, "WeaponTabButton");
        PointAt(*hints.step5.Get(), panel, "BuyPowerButton");
        PointAt(*hints.step6.Get(), panel, "Close");
        main.tutorialShop = &overlay;
    }

    root.SetActive(true);
    return t;
}

// The positions are offsets from the centre of `screenRoot`: upgradeAt places the press area, and
// leftAt with leftSize the area the blocker covers.
void BuildExpeditionTutorial(Transform& screenRoot, Vector2 upgradeAt, Vector2 leftAt, Vector2 leftSize) {
    GameObject& overlay = Stretch("ExpeditionTutorial", screenRoot);
    overlay.SetActive(false);
    TutorialExpedition& step = overlay.AddComponent<TutorialExpedition>();
    Ref<TutorialExpedition> ref(&step);
    step.blockLeftPanel = &Blocker(overlay.transform(), "BlockLeftPanel", kCentre, leftAt, leftSize, 0.9f);
    step.step1 = &Hint(overlay.transform(), "Step1", kCentre, upgradeAt, 150, {-420, 190}, "Your first upgrade is free!",
                       "Lần nâng cấp đầu tiên miễn phí!", [ref] {
                           if (TutorialExpedition* s = ref.Get()) s->OnStep1();
                       });
    GameObject& done = Stretch("Step2", overlay.transform());
    // Uses the same offset as the first step's caption, so the new words appear where the old ones
    // were. This layer has no press area.
    Caption(done.transform(), kCentre, upgradeAt + Vector2{-420, 190}, "Stronger crest, richer catches!",
            "Huy hiệu mạnh hơn, bắt cá nhiều hơn!");
    done.SetActive(false);
    step.step2 = &done;
    overlay.SetActive(true);
}

}  // namespace reef
