/*
 * Assembles the fish side of a scene in code. BuildFishLayer registers one factory per fish kind,
 * fills the hooks, then makes the pool's object tree and hands its markers to the pool. A factory
 * runs later, when a template is instantiated: BuildFish reads the kind's row in the shape table
 * and derives the collider, sparkle area and stun ring size from it, so picture and body stay in
 * step. The hooks are closures that look up their service at call time and keep no pointer, so a
 * service may come or go between calls; when it is absent they do nothing or give a neutral
 * answer.
 */
#include "fish/FishSceneSetup.h"

#include "cannon/VipMemberManager.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "fish/ContactLayers.h"
#include "fish/FindService.h"
#include "fish/FishController.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "fish/SwordFishController.h"
#include "sdk/ads/AdmobManager.h"
#include "shell/MainManager.h"
#include "shell/TextController.h"

#include <cmath>
#include <string>
#include <vector>

namespace reef {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kPixelsPerUnit = engine::Sprite::kDefaultPixelsPerUnit;
constexpr int kSwimFrames = 4;
constexpr float kSwimFps = 9;
constexpr float kBonusSwimFps = 12;
constexpr float kStunFlickerFps = 10;
constexpr float kDeathSeconds = 0.6f;

/// A kind's picture and the ellipse of its body in it, in pixels (y down), as drawn.
struct FishShape {
    float width, height;
    float centreX, centreY;
    float radiusX, radiusY;
};
// Indexed by fish kind, so the row order must follow the kind numbers. The collider is computed
// from these pixel measures, not from the loaded sprite, so redrawing a picture at another size or
// moving the body in it needs its row changed too.
constexpr FishShape kShapes[FishController::kKindCount] = {
    {100, 62, 56, 31, 30, 18},     {116, 72, 64, 35, 37, 20},     {144, 100, 76, 49, 48, 31},
    {190, 150, 102, 75, 54, 26},   {320, 260, 180, 130, 90, 100}, {88, 54, 48, 26, 27, 14},
    {76, 44, 40, 22, 24, 10},      {230, 170, 150, 80, 75, 42},   {124, 104, 69, 52, 38, 35},
    {420, 200, 245, 100, 155, 50}, {150, 170, 80, 85, 41, 46},    {230, 170, 125, 85, 85, 48},
    {380, 180, 217, 103, 156, 39}, {420, 170, 200, 93, 125, 31},
};

/// The body ellipse as an octagon in the fish's local units (pivot at the picture's centre).
std::vector<Vector2> BodyOutline(const FishShape& s) {
    // Moves the origin from the picture's top-left corner to its centre and flips y, since pixels
    // count downwards and units upwards. Kind 2 is 144 x 100 with its body at (76, 49), which
    // gives 4 pixels right of the pivot and 1 above it, before the division into units.
    const Vector2 centre{(s.centreX - s.width / 2) / kPixelsPerUnit, -(s.centreY - s.height / 2) / kPixelsPerUnit};
    const float rx = s.radiusX / kPixelsPerUnit;
    const float ry = s.radiusY / kPixelsPerUnit;
    std::vector<Vector2> points;
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 45 degrees, counter-clockwise from the right-hand end. For kind 2, with
        // radii 48 and 31, point 0 lies 52 pixels right of the pivot and 1 above, and point 2 lies
        // 4 right and 32 above.
        float a = static_cast<float>(i) * engine::kPi / 4;
        points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return points;
}

engine::SpriteLibrary* Sprites() {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render ? &render->sprites() : nullptr;
}

/// The named sprite, or null (the library logs a missing file once).
const engine::Sprite* Load(const std::string& name) {
    engine::SpriteLibrary* library = Sprites();
    return library ? library->Load(name) : nullptr;
}

// Missing pictures are left out rather than kept as null, so the result can be shorter than the
// list of names, or empty; callers must check before taking the first frame.
std::vector<const engine::Sprite*> Frames(std::initializer_list<std::string> names) {
    std::vector<const engine::Sprite*> frames;
    for (const std::string& name : names)
        if (const engine::Sprite* s = Load(name)) frames.push_back(s);
    return frames;
}

// Places the child relative to its parent, unlike Marker below, which sets a world position.
GameObject& Child(GameObject& parent, const std::string& name, Vector3 at = {}) {
    GameObject* child = GameObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(at);
    return *child;
}

GameObject& Sparkle(GameObject& fish, const char* name, const char* sprite, const FishShape& shape, bool additive) {
    GameObject& object = Child(fish, name);
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    auto& s = emitter.settings();
    s.sprite = Load(sprite);
    s.maxParticles = 24;
    // Ten a second living at most 0.8 s means about eight particles alive at once, well under the
    // cap of 24. Raising the rate or the lifetime beyond that cap's reach needs maxParticles
    // raised as well.
    s.rateOverTime = 10;
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 0.3f;
    s.speedMax = 0.9f;
    s.spread = 360;
    // The radii are doubled because the area takes full width and height. It is centred on the
    // fish's pivot, not on the body centre that BodyOutline uses.
    s.shapeSize = {shape.radiusX * 2 / kPixelsPerUnit, shape.radiusY * 2 / kPixelsPerUnit};
    s.startSizeMin = 0.15f;
    s.startSizeMax = 0.3f;
    s.endSize = 0.4f;
    s.endColor = {1, 1, 1, 0};
    // Local space makes the particles travel with the fish instead of trailing behind it.
    s.simulationSpace = engine::ParticleEmitter::Space::Local;
    if (additive) s.blend = engine::BlendMode::Additive;
    emitter.SetSortingOrder(kSparkleOrder);
    // Starts switched off; BuildFish passes the object to the controller as CoinParticle or
    // StarParticle.
    object.SetActive(false);
    return object;
}

GameObject* BuildFish(int kind, engine::Transform* parent) {
    const FishShape& shape = kShapes[kind];
    const std::string prefix = "fish_" + std::to_string(kind);
    const bool marlin = kind == FishController::kMarlin;

    GameObject* fish = GameObject::Create("Fish" + std::to_string(kind), parent);
    fish->SetTag(kFishTag);
    fish->SetLayer(ContactLayers::kFish);
    // The rest scale sits on the root, so the collider, the sparkles, the stun ring and the
    // marlin's two pictures are all sized in unscaled units and shrink or grow together with it.
    fish->transform().SetLocalScale({FishController::kRestScale, FishController::kRestScale, 1});

    // The marlin swaps its whole swimming picture for its dying one; the others animate theirs.
    GameObject& holder = marlin ? Child(*fish, "SwimmingObject") : *fish;
    auto& picture = holder.AddComponent<engine::SpriteRenderer>();
    std::vector<const engine::Sprite*> swim = Frames(
        {prefix + "_swim_0", prefix + "_swim_1", prefix + "_swim_2", prefix + "_swim_3"});
    // With no swim frame loaded the renderer gets a null sprite, and the rest of the fish is still
    // built.
    picture.SetSprite(swim.empty() ? nullptr : swim.front());

    auto& controller = fish->AddComponent<FishController>();
    auto& animator = fish->AddComponent<engine::Animator>();
    if (marlin) {
        engine::Ref<engine::SpriteRenderer> target(&picture);
        // The marlin's renderer is on a child while the animator is on the root, so the animator
        // is told explicitly what to drive. The closures hold a Ref and test it at each call,
        // because the picture could be gone before the animator; the colour then reads as white.
        animator.SetTarget({[target](const engine::Sprite* s) {
                                if (auto* r = target.Get()) r->SetSprite(s);
                            },
                            [target] { return target.Get() ? target->color() : engine::Color::White(); },
                            [target](engine::Color c) {
                                if (auto* r = target.Get()) r->SetColor(c);
                            }});
    }
    animator.AddBool("isBonus");
    animator.AddBool("isDead");
    animator.AddState("Swim", engine::AnimationClip::FromFrames("swim", swim, kSwimFps));
    // Bonus plays the same pictures as Swim, only faster: with all four frames present a cycle
    // takes 4 / 12, about 0.33 s, against 4 / 9, about 0.44 s.
    animator.AddState("Bonus", engine::AnimationClip::FromFrames("bonus", swim, kBonusSwimFps));
    engine::AnimationClip death;
    if (!marlin) {
        // The catch frame, flipping to and fro while it shows; its end pays out.
        death = engine::AnimationClip::FromFrames("dead", Frames({prefix + "_dead"}), 1 / kDeathSeconds, false);
        // One frame at 1 / 0.6 frames per second lasts 0.6 s, and the last key sits at that same
        // time, so the fish is level again as the clip ends. The other keys are fixed, so
        // kDeathSeconds must stay above 0.45 to keep the keys in rising order.
        death.rotation = {{0, 0}, {0.15f, 25}, {0.3f, -25}, {0.45f, 15}, {kDeathSeconds, 0}};
    } else {
        // The marlin's clip has no frames, as its catch picture sits on DyingObject; the state
        // must still exist for the isDead transition to have a target.
        death.name = "dead";
        death.loop = false;
    }
    animator.AddState(FishController::kDeathState, std::move(death));
    animator.AddTransition({"Swim", "Bonus", {engine::Animator::Condition::If("isBonus")}});
    animator.AddTransition({"", FishController::kDeathState, {engine::Animator::Condition::If("isDead")}});
    // Only the other kinds report the end of the death clip, so OnDeathClipEnd is not reached
    // through the marlin's animator.
    if (!marlin) {
        engine::Ref<FishController> owner(&controller);
        animator.SetStateEndCallback(FishController::kDeathState, [owner] {
            if (FishController* c = owner.Get()) c->OnDeathClipEnd();
        });
    }

    auto& body = fish->AddComponent<engine::PolygonCollider2D>();
    body.SetPoints(BodyOutline(shape));
    body.SetLayer(ContactLayers::kFish);
    body.SetMask(ContactLayers::kFishMask);

    GameObject& coin = Sparkle(*fish, "CoinParticle", "coin", shape, false);
    GameObject& star = Sparkle(*fish, "StarParticle", "sparkle", shape, true);

    // The ring is drawn for a two-unit fish; it is scaled to this one's longer side.
    GameObject& stunObject = Child(*fish, "StunEffect");
    float across = std::max(shape.width, shape.height) / kPixelsPerUnit;
    // Half the longer side, because the ring picture is two units wide, but at least 0.6 so that
    // small fish keep a readable ring. A fish 3 units long gets 1.5; one of 1.2 units or less gets
    // 0.6.
    float ring = std::max(0.6f, across / 2);
    stunObject.transform().SetLocalScale({ring, ring, 1});
    auto& stun = stunObject.AddComponent<engine::SpriteRenderer>();
    stun.SetSprite(Load("stun_effect"));
    stun.SetSortingOrder(kStunOrder);
    stun.SetEnabled(false);
    auto& stunAnimator = stunObject.AddComponent<engine::Animator>();
    stunAnimator.AddState("Flicker", engine::AnimationClip::FromFrames(
                                         "flicker", Frames({"stun_effect", "stun_effect_1"}), kStunFlickerFps));
    stunAnimator.SetEnabled(false);

    // The controller is added before the parts it uses exist, so its references are filled here
    // once all of them are made. A new effect must be both built above and handed over here.
    controller.id = kind;
    controller.animator = &animator;
    controller.spriteFish = &picture;
    controller.CoinParticle = &coin;
    controller.StarParticle = &star;
    controller.StunEffect = &stun;
    controller.StunAnimator = &stunAnimator;

    if (marlin) {
        GameObject& dying = Child(*fish, "DyingObject");
        auto& dyingPicture = dying.AddComponent<engine::SpriteRenderer>();
        dyingPicture.SetSprite(Load(prefix + "_dead"));
        // Hidden from the start, so the swimming and dying pictures do not show together on a new
        // marlin.
        dying.SetActive(false);
        auto& sword = fish->AddComponent<SwordFishController>();
        sword.SwimmingObject = &holder;
        sword.DyingObject = &dying;
    }
    return fish;
}

GameObject& Marker(GameObject& parent, const std::string& name, Vector3 at) {
    GameObject* marker = GameObject::Create(name, &parent.transform());
    marker->transform().SetPosition(at);
    return *marker;
}

}  // namespace

void RegisterFishTemplates() {
    // Each factory captures its kind by value, so it still builds the right fish when it runs long
    // after this loop has ended.
    for (int kind = 0; kind < FishController::kKindCount; ++kind)
        engine::Engine::RegisterTemplate(FishPool::FishTemplatePath(kind),
                                         [kind](engine::Transform* parent) { return BuildFish(kind, parent); });
}

void LinkFishToScene() {
    FishLinks& links = Links();
    links.updateGoldText = [](int amount) {
        if (MainManager* m = FindService<MainManager>()) m->UpdateGoldText(amount);
    };
    links.goldFlyPosition = []() -> std::optional<Vector3> {
        // An empty result tells the caller that there is no gold counter to fly to, which a zero
        // vector could not, being a valid position.
        if (MainManager* m = FindService<MainManager>()) return m->GetGoldFlyPosition();
        return std::nullopt;
    };
    links.disableAllButton = [](bool isDisable) {
        if (MainManager* m = FindService<MainManager>()) m->DisableAllButton(isDisable);
    };
    links.onWaveUI = [] {
        if (MainManager* m = FindService<MainManager>()) m->OnWaveUI();
    };
    links.updateSharkCount = [](int count) {
        if (MainManager* m = FindService<MainManager>()) m->UpdateSharkCount(count);
    };
    links.onBonusSharkUI = [] {
        if (MainManager* m = FindService<MainManager>()) m->OnBonusSharkUI();
    };
    links.updateMermaidCount = [](int count) {
        if (MainManager* m = FindService<MainManager>()) m->UpdateMermaidCount(count);
    };
    links.onBonusMermaidUI = [] {
        if (MainManager* m = FindService<MainManager>()) m->OnBonusMermaidUI();
    };
    links.onBonusMarlinUI = [] {
        if (MainManager* m = FindService<MainManager>()) m->OnBonusMarlinUI();
    };
    links.isPlayMarlin = [] {
        MainManager* m = FindService<MainManager>();
        return m && m->GetIsPlayMarlin();
    };
    links.showCatchGold = [](Vector3 position, int gold) {
        if (TextController* texts = FindService<TextController>()) texts->SetPosition(position, gold);
    };
    links.fishMultiplier = [] {
        // The VIP manager's answer wins whenever one is registered. Otherwise the player record
        // decides, 2 with VIP and 1 without, and with no record either the factor is 1, so a
        // payout is never multiplied by zero here.
        if (VipMemberManager* vip = FindService<VipMemberManager>()) return vip->FishMultiplier();
        GameData* record = FindService<GameData>();
        return record && record->isHaveVip ? 2 : 1;
    };
    links.showInterstitial = [](const std::string& placement, std::function<void()> closed,
                                std::function<void()> error) {
        AdmobManager* ads = FindService<AdmobManager>();
        if (!ads) {
            // Without an ad manager the error callback is called at once, so a caller waiting for
            // the interstitial to finish can carry on.
            if (error) error();
            return;
        }
        ads->ShowInterstitial(placement, std::move(closed), std::move(error)).Forget();
    };
    // This hook runs the other way: the scene controller calls it to act on the pool it passes in.
    MainManager::Links().resumeFishPool = [](FishPool& pool) { pool.SetPause(false); };
}

FishPool& BuildFishLayer(engine::Transform* parent) {
    RegisterFishTemplates();
    LinkFishToScene();

    GameObject* root = GameObject::Create("FishPool", parent);
    // Corner markers of the 18 x 10 field, in the pool's order.
    std::vector<engine::Ref<GameObject>> corners{
        &Marker(*root, "TopLeft", {-9, 5, 0}),
        &Marker(*root, "TopRight", {9, 5, 0}),
        &Marker(*root, "BottomLeft", {-9, -5, 0}),
        &Marker(*root, "BottomRight", {9, -5, 0}),
    };
    GameObject& panel = Marker(*root, "FishPanel", {});
    // The crest rises in the middle of the field; its bonus fish circle markers on two rings
    // round it, so each circle passes through the crest.
    const Vector3 crestAt{0, 0.5f, 0};
    GameObject& crest = Marker(*root, "HunterCrest", crestAt);
    std::vector<engine::Ref<GameObject>> markers;
    constexpr int kInner = 10;
    for (int i = 0; i < FishPool::kHunterMarkerCount; ++i) {
        const bool inner = i < kInner;
        // Markers 0 to 9 form the inner ring, 36 degrees apart, and 10 to 21 the outer one, 30
        // degrees apart; each ring starts at angle 0. Index 13 is a quarter turn on the outer
        // ring, so it lands at (0, 2.5), and a circle round it through the crest reaches y = 4.5,
        // still inside the field's top edge at 5.
        const int count = inner ? kInner : FishPool::kHunterMarkerCount - kInner;
        const float radius = inner ? 1.2f : 2.0f;
        const float angle = 2 * engine::kPi * static_cast<float>(inner ? i : i - kInner) / static_cast<float>(count);
        markers.emplace_back(&Marker(crest, "HunterMarker" + std::to_string(i),
                                     crestAt + Vector3{radius * std::cos(angle), radius * std::sin(angle), 0}));
    }

    auto& pool = root->AddComponent<FishPool>();
    // The lists are moved into the pool, so corners and markers are empty from here on.
    pool.VectorObject = std::move(corners);
    pool.FishPanel = &panel;
    pool.HunterCrest = &crest;
    pool.PositionObjects = std::move(markers);
    return pool;
}

}  // namespace reef
