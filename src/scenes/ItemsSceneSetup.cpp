/*
 * Builds the bomb, bait and shock gun controls: a visible slot with count and caption, and over it
 * an unseen draggable button carrying the range circle, the effect and its trigger. One table of
 * looks drives all three, and its order is shared by the slot positions, the manager's fields and
 * the returned buttons. The small components here animate the effects: the bomb and bait ones
 * start when their objects are switched on and clean up when switched off, while the shock one
 * watches its animator. Triggers are built disabled, so a button touches no fish until its effect
 * begins.
 */
#include "scenes/ItemsSceneSetup.h"

#include "cannon/Item.h"
#include "cannon/ItemController.h"
#include "cannon/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fish/ContactLayers.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"

#include <string>
#include <vector>

namespace reef {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using engine::Vector2;

/// Canvas pixels per world unit.
constexpr float kPx = 108.0f;
/// The slots down the right edge (from the right edge's middle, canvas pixels).
constexpr float kColumnX = -92;
// One entry per row of kLooks, in the same order. Steps of 160 px leave a 20 px gap between slots
// of 140.
constexpr float kSlotY[] = {-5, -165, -325};
constexpr float kSlotSize = 140;
constexpr float kIconSize = 92;
/// The count badge of the slot art: centre (112, 112) of 140 px, i.e. 42 px right and down.
constexpr Vector2 kBadgeAt{42, -42};
constexpr Color kInk = Color::Hex(0x06233d);

// A null name or a missing render system yields no sprite. BuildButton relies on the null name for
// its pictureless hit area.
const Sprite* Art(const char* name) {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render && name ? render->sprites().Load(name) : nullptr;
}

// Both anchors are the same point and the pivot is the middle, so `at` runs from the anchor to the
// element's centre. With anchor {1, 0.5} and x = -92, a 140 px slot ends 22 px short of the
// parent's right edge.
GameObject& Ui(const std::string& name, Transform& parent, Vector2 anchor, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rt = *RectTransform::Of(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return *go;
}

// Pointer catching is off unless asked for, so that decorative pictures do not take the press or
// drag meant for the button beneath them.
Image& Picture(GameObject& go, const char* sprite, bool catchesPointer = false) {
    Image& image = go.AddComponent<Image>();
    image.SetSprite(Art(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

engine::Text& Label(GameObject& go, float size, Color color) {
    engine::Text& t = go.AddComponent<engine::Text>();
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    t.SetOutline(3, kInk);
    return t;
}

// Connects an animator to an image's sprite and colour. The callbacks hold a Ref and test it each
// time; with the image gone, writes do nothing and the colour reads as white.
engine::Animator::Target ImageTarget(Image& image) {
    Ref<Image> ref(&image);
    engine::Animator::Target target;
    target.setSprite = [ref](const Sprite* s) {
        if (Image* i = ref.Get()) i->SetSprite(s);
    };
    target.getColor = [ref] { return ref.Get() ? ref->color() : Color::White(); };
    target.setColor = [ref](Color c) {
        if (Image* i = ref.Get()) i->SetColor(c);
    };
    return target;
}

// The trigger is a zero-sized child at the parent's centre and moves with that parent. Its radius
// is turned into canvas pixels: the bomb's 1.6 becomes 172.8. It starts disabled, so that merely
// dragging the item about affects no fish.
engine::Collider2D& Trigger(GameObject& parent, const char* tag, float radiusWorld) {
    GameObject& go = Ui("Trigger", parent.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    go.SetTag(tag);
    auto& trigger = go.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(radiusWorld * kPx);
    trigger.SetLayer(ContactLayers::kFishEffects);
    trigger.SetMask(ContactLayers::kFishEffectsMask);
    trigger.SetEnabled(false);
    return trigger;
}

// ---- the effects' own animation -----------------------------------------------------------------

/// The bomb's explosion, played each time it shows: the blast frames, a white flash, the shock
/// ring growing to the bomb's circle, and a short shake of the camera.
class ItemBlast : public engine::Component {
public:
    static constexpr float kSeconds = 0.35f;
    static constexpr const char* kShakeId = "ItemBlastShake";
    Ref<Image> flash, ring;
    Ref<engine::Animator> frames;

    // Every start value is set again here, because the previous blast left the flash and ring
    // faded out and the ring at full scale.
    void OnEnable() override {
        if (Image* f = flash.Get()) {
            f->SetColor({1, 1, 1, 0.9f});
            // The flash fades in 0.21 s, ahead of the ring, which takes the full 0.35 s.
            engine::Tweens::Fade(*f, 0, kSeconds * 0.6f);
        }
        if (Image* r = ring.Get()) {
            // Scale 1 is the bomb's own circle, 345.6 px across, so the ring starts at 86.4 px and
            // ends at the edge of the effect's reach.
            r->transform().SetLocalScale({0.25f, 0.25f, 1});
            r->SetColor({1, 1, 1, 1});
            engine::Tweens::Scale(r->transform(), 1.0f, kSeconds).SetEase(engine::Ease::OutQuad);
            engine::Tweens::Fade(*r, 0, kSeconds).SetEase(engine::Ease::InSine);
        }
        if (engine::Animator* a = frames.Get()) a->Play("Blast");
        if (engine::Camera* camera = engine::Camera::main()) {
            // Only the world shakes, and it ends exactly where it began.
            engine::Tweens::Kill(kShakeId, true);
            // The id lets the next blast find and finish this shake, which acts on the camera and
            // not on the blast's own objects. Hiding the blast does not stop it.
            engine::Tweens::ShakePosition(camera->transform(), 0.3f, {0.16f, 0.16f, 0}, 28).SetId(kShakeId);
        }
    }
    // Ends tweens cut short by hiding, so they cannot run on into the next blast. The ring needs
    // two calls because its fade is tied to the image and its scaling to the transform.
    void OnDisable() override {
        if (Image* f = flash.Get()) engine::Tweens::Kill(f);
        if (Image* r = ring.Get()) {
            engine::Tweens::Kill(r);
            engine::Tweens::Kill(r->transform());
        }
    }
};

/// The bait dropping into the water where it was let go, then bobbing on its line with a
/// ripple of light round it while the fish circle it.
class BaitSink : public engine::Component {
public:
    static constexpr float kDropPx = 90;
    static constexpr float kDropSeconds = 0.7f;
    Ref<GameObject> lure;
    Ref<Image> ripple;

    void OnEnable() override {
        if (GameObject* l = lure.Get()) {
            engine::Tweens::Kill(l->transform());
            // The resting place is local y = 0, the spot where the bait was let go; the lure
            // starts 90 px above it.
            l->transform().SetLocalPosition({0, kDropPx, 0});
            engine::Ref<GameObject> ref(l);
            // The bobbing starts only once the drop is complete, since both tweens drive the same
            // y and would fight each other. It then swings between 0 and -10 px, 1.1 s each way,
            // without end.
            engine::Tweens::LocalMoveY(l->transform(), 0, kDropSeconds).SetEase(engine::Ease::OutQuad).OnComplete([ref] {
                if (GameObject* go = ref.Get())
                    engine::Tweens::LocalMoveY(go->transform(), -10, 1.1f)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
            });
        }
        if (Image* r = ripple.Get()) {
            engine::Tweens::Kill(r->transform());
            r->transform().SetLocalScale({0.6f, 0.6f, 1});
            // Restart makes the ripple jump back to 0.6 after every 1.4 s, so each loop reads as a
            // new ring spreading outwards.
            engine::Tweens::Scale(r->transform(), 1.0f, 1.4f).SetEase(engine::Ease::OutSine).SetLoops(-1, engine::LoopType::Restart);
        }
    }
    // Both loops are endless, so they have to be stopped here; no tween ends them by itself.
    void OnDisable() override {
        if (GameObject* l = lure.Get()) engine::Tweens::Kill(l->transform());
        if (Image* r = ripple.Get()) engine::Tweens::Kill(r->transform());
    }
};

/// The shock gun's circle: entering its "Stun" state switches the item's trigger on (the item
/// switches it off again when the shock ends).
class StunSwitch : public engine::Component {
public:
    Ref<engine::Animator> circle;
    Ref<engine::Collider2D> trigger;

    // Acts only on the frame in which the state is first seen. Enabling the trigger on every
    // stunned frame would undo the item's own switching off. A missing or disabled animator counts
    // as not stunned, which readies the switch for the next shock.
    void LateUpdate() override {
        const engine::Animator* a = circle.Get();
        const bool stunning = a && a->isActiveAndEnabled() && a->IsInState(ItemController::kStunTrigger);
        if (stunning && !m_stunning)
            if (engine::Collider2D* t = trigger.Get()) t->SetEnabled(true);
        // Stored on every pass, also when false, or a second shock would not be seen as a new one.
        m_stunning = stunning;
    }

private:
    bool m_stunning = false;
};

// ---- one slot and its button ------------------------------------------------------------------

struct ItemLook {
    Item item;
    // Prefix for the object names, as in "BombObject" for the slot and "BombItem" for the button.
    const char* name;
    const char* icon;
    const char* range;
    const char* english;
    const char* vietnamese;
    // Put on the trigger object, so that contact code can tell which effect a fish has met.
    const char* tag;
    // In world units. The range circle and the trigger are both sized from it, so what the player
    // sees matches what the effect reaches.
    float radius;
};

// The order is fixed: BuildItems assigns rows 0, 1 and 2 to the manager's bomb, bait and shock gun
// fields, and BuildTutorialItem picks rows 0 and 1 by number.
constexpr ItemLook kLooks[] = {
    {Item::Bomb, "Bomb", "bomb", "item_range_bomb", "Bomb", "Bom", ContactTags::kItemBomb, kBombRadius},
    {Item::Bait, "Bait", "bait", "item_range_bait", "Bait", "Mồi câu", ContactTags::kItemBait, kBaitRadius},
    {Item::ShockGun, "ShockGun", "shock_gun", "item_range_shock", "Shock", "Chích điện", ContactTags::kItemStun,
     kShockRadius},
};

// Returns the count label and hands the slot back through `slotOut`, which is written without a
// test and so must not be null.
engine::Text& BuildSlot(const ItemLook& look, Transform& hud, Vector2 at, GameObject** slotOut) {
    GameObject& slot = Ui(std::string(look.name) + "Object", hud, {1, 0.5f}, at, {kSlotSize, kSlotSize});
    // The slot is part of the interface: an item let go over it is not used.
    Picture(slot, "item_slot", true);
    GameObject& icon = Ui("Icon", slot.transform(), {0.5f, 0.5f}, {0, 4}, {kIconSize, kIconSize});
    Picture(icon, look.icon);
    GameObject& badge = Ui("Count", slot.transform(), {0.5f, 0.5f}, kBadgeAt, {60, 44});
    engine::Text& count = Label(badge, 30, Color::White());
    count.SetText("0");
    GameObject& caption = Ui("Caption", slot.transform(), {0.5f, 0}, {0, -10}, {200, 36});
    engine::Text& text = Label(caption, 26, Color::White());
    // The caption is set at once in the current language; Localize also keeps both texts, so the
    // label is not tied to this first choice.
    text.SetText(GameVariables::Pick(look.english, look.vietnamese));
    Localize& localize = caption.AddComponent<Localize>();
    localize.TMP = &text;
    localize.EnglishText = look.english;
    localize.VietnameseText = look.vietnamese;
    *slotOut = &slot;
    return count;
}

ItemController& BuildButton(const ItemLook& look, Transform& hud, Vector2 at) {
    GameObject& go = Ui(std::string(look.name) + "Item", hud, {1, 0.5f}, at, {kSlotSize, kSlotSize});
    Image& hit = Picture(go, nullptr, true);
    // This picture only marks the area that takes the pointer. Its own alpha is 0, so it stays
    // unseen even when the group's alpha is raised to show the circle and the item.
    hit.SetColor({1, 1, 1, 0});
    auto& group = go.AddComponent<engine::CanvasGroup>();
    // Hides the whole button, circle and item picture included, leaving just the slot below it in
    // view.
    group.SetAlpha(0);
    ItemController& button = go.AddComponent<ItemController>();
    button.item = look.item;
    button.canvasGroup = &group;
    // Searches upwards from the button, so `hud` must be a canvas or lie under one.
    button.canvas = go.GetComponentInParent<engine::Canvas>();

    // The circle the effect covers, under the item's picture.
    const float diameter = 2 * look.radius * kPx;
    // Twice the radius in pixels: the shock gun's 2.2 gives a circle 475.2 px wide.
    GameObject& circle = Ui("Circle", go.transform(), {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
    Image& circleImage = Picture(circle, look.range);
    auto& circleAnimator = circle.AddComponent<engine::Animator>();
    circleAnimator.SetTarget(ImageTarget(circleImage));
    // A single frame of the range art, so that coming back from another state puts the plain
    // circle back.
    circleAnimator.AddState("Idle", engine::AnimationClip::FromFrames("Idle", {circleImage.sprite()}, 1));
    button.CircleImage = &circleImage;
    button.CircleAnimator = &circleAnimator;
    button.DefaultSprite = circleImage.sprite();

    GameObject& picture = Ui("ItemImage", go.transform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    Image& itemImage = Picture(picture, look.icon);
    button.ItemImage = &itemImage;

    switch (look.item) {
        case Item::Bomb: {
            // Attached to the button itself, so the bomb's reach is centred wherever the button
            // is.
            button.ItemTrigger = &Trigger(go, look.tag, look.radius);
            GameObject& blast = Ui("BombParticle", go.transform(), {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
            // Drawn 1.3 times as wide as the circle, so its light spills over the edge of the
            // blast.
            Image& flash = Picture(Ui("Flash", blast.transform(), {0.5f, 0.5f}, {0, 0}, {diameter * 1.3f, diameter * 1.3f}),
                                   "explosion_0");
            Image& fire = Picture(Ui("Fire", blast.transform(), {0.5f, 0.5f}, {0, 0}, {diameter, diameter}), "explosion_1");
            Image& ring = Picture(Ui("Ring", blast.transform(), {0.5f, 0.5f}, {0, 0}, {diameter, diameter}), "blast_ring");
            auto& frames = fire.gameObject().AddComponent<engine::Animator>();
            frames.SetTarget(ImageTarget(fire));
            // Dividing the four frames by the bomb's duration makes them fill it exactly: a
            // duration of 0.5 s would give 8 frames a second. The last argument keeps the clip
            // from looping.
            frames.AddState("Blast", engine::AnimationClip::FromFrames(
                                         "Blast",
                                         {Art("explosion_0"), Art("explosion_1"), Art("explosion_2"), Art("explosion_3")},
                                         4 / ItemController::kBombSeconds, false));
            auto& player = blast.AddComponent<ItemBlast>();
            player.flash = &flash;
            player.ring = &ring;
            player.frames = &frames;
            // Switched off once everything is connected. Each later activation runs ItemBlast
            // again from the start.
            blast.SetActive(false);
            button.BombParticle = &blast;
            break;
        }
        case Item::Bait: {
            GameObject& bait = Ui("BaitEffectItem", go.transform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
            // About 302 px wide, 0.35 of the bait's 864 px range, so it marks the lure and not the
            // reach.
            GameObject& ripple = Ui("Ripple", bait.transform(), {0.5f, 0.5f}, {0, 0}, {diameter * 0.35f, diameter * 0.35f});
            Image& rippleImage = Picture(ripple, "item_range_bait");
            rippleImage.SetColor({1, 1, 1, 0.55f});
            GameObject& lure = Ui("Lure", bait.transform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
            Image& lureImage = Picture(lure, look.icon);
            auto& wobble = lure.AddComponent<engine::Animator>();
            wobble.SetTarget(ImageTarget(lureImage));
            engine::AnimationClip swing = engine::AnimationClip::FromFrames("Wobble", {lureImage.sprite()}, 1);
            // The swing ends at the angle it began with, -8, so repeating the 1.2 s clip shows no
            // jump.
            swing.rotation = {{0, -8}, {0.6f, 8}, {1.2f, -8}};
            wobble.AddState("Wobble", swing);
            // Starts disabled; the button receives this animator as BaitAnimator and so has the
            // means to start it.
            wobble.SetEnabled(false);
            auto& sink = bait.AddComponent<BaitSink>();
            sink.lure = &lure;
            sink.ripple = &rippleImage;
            // Lured fish head for the bait picture: the trigger's parent.
            button.ItemTrigger = &Trigger(bait, look.tag, look.radius);
            // The trigger is a child of the bait, so this switches both off. The effect needs the
            // bait object active as well as the trigger enabled.
            bait.SetActive(false);
            button.BaitEffectItem = &bait;
            button.BaitAnimator = &wobble;
            break;
        }
        case Item::ShockGun: {
            engine::AnimationClip discharge =
                engine::AnimationClip::FromFrames("Stun", {Art("shock_field_0"), Art("shock_field_1")}, 16);
            // The circle springs from 0.7 to 1.05 in 0.12 s and settles at 1.0 by 0.2 s, its true
            // range.
            discharge.scale = {{0, 0.7f}, {0.12f, 1.05f}, {0.2f, 1.0f}};
            circleAnimator.AddState(ItemController::kStunTrigger, discharge);
            circleAnimator.AddTrigger(ItemController::kStunTrigger);
            // One trigger serves both directions: fired in Idle it starts the shock, fired again
            // in Stun it ends it. An extra firing would therefore turn the state the wrong way
            // round.
            circleAnimator.AddTransition({"Idle", ItemController::kStunTrigger,
                                          {engine::Animator::Condition::Trigger(ItemController::kStunTrigger)}});
            circleAnimator.AddTransition({ItemController::kStunTrigger, "Idle",
                                          {engine::Animator::Condition::Trigger(ItemController::kStunTrigger)}});
            circleAnimator.SetEnabled(false);
            // Attached to the button and not to the circle, so the scaling of the discharge leaves
            // the trigger's radius alone.
            engine::Collider2D& trigger = Trigger(go, look.tag, look.radius);
            button.ItemTrigger = &trigger;
            // Sits on the circle, so it watches for the shock only while the circle is active.
            auto& stun = circle.AddComponent<StunSwitch>();
            stun.circle = &circleAnimator;
            stun.trigger = &trigger;
            break;
        }
    }
    return button;
}

}  // namespace

// `hud` has to lie under a canvas. The manager gets its slots, counts and buttons here, all in the
// order of kLooks.
ItemsScene BuildItems(Transform& hud) {
    ItemsScene out;
    GameObject& managerObject = Ui("ItemManager", hud, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ItemManager& manager = managerObject.AddComponent<ItemManager>();
    out.manager = &manager;

    GameObject* slots[3] = {};
    engine::Text* counts[3] = {};
    for (int i = 0; i < 3; ++i) counts[i] = &BuildSlot(kLooks[i], hud, {kColumnX, kSlotY[i]}, &slots[i]);
    manager.BombObject = slots[0];
    manager.BaitObject = slots[1];
    manager.ShockGunObject = slots[2];
    manager.BombCountText = counts[0];
    manager.BaitCountText = counts[1];
    manager.ShockGunCountText = counts[2];
    // The buttons above every slot, so that a dragged item passes over the other slots.
    for (int i = 0; i < 3; ++i) {
        ItemController& button = BuildButton(kLooks[i], hud, {kColumnX, kSlotY[i]});
        out.buttons[i] = &button;
        // Same order as the returned buttons: bomb, bait, shock gun.
        manager._ItemControllers.push_back(&button);
    }
    return out;
}

// Any `item` other than 1 gives the bomb, and `count` may be null when the badge is not wanted. No
// manager is told of this button here.
ItemController& BuildTutorialItem(int item, Transform& parent, engine::Text** count) {
    const ItemLook& look = kLooks[item == 1 ? 1 : 0];
    const Vector2 at{kColumnX, kSlotY[item == 1 ? 1 : 0]};
    GameObject* slot = nullptr;
    engine::Text& badge = BuildSlot(look, parent, at, &slot);
    if (count) *count = &badge;
    ItemController& button = BuildButton(look, slot->transform(), {0, 0});
    // BuildButton anchors to the middle of the parent's right edge, which suits the HUD. Inside
    // the slot that would put the button 70 px too far right, so it is anchored to the slot's
    // centre instead.
    RectTransform::Of(button.gameObject())->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    button.isTutorial = true;
    return button;
}

}  // namespace reef
