/*
 * Builds a small underwater scene in code: a camera, a background, bubbles, fish moved by endless
 * tweens, and a canvas with a title, a tap counter and a button. BuildSandbox is handed to the
 * engine under the scene's name and does the whole assembly, using the small Make and Add helpers
 * above it. After that the tweens, the animator and FaceTravel keep things moving, and the
 * button's handler is the one place where input changes the scene. The render system must already
 * exist, because its sprite library is used without a check.
 */
#include "scenes/SandboxScene.h"

#include "scenes/SceneEffects.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// World layers, back to front; the canvas sits above them all.
constexpr int kBackgroundOrder = -100;
constexpr int kFarBubblesOrder = -50;
// The fish take orders 0 to 3 by adding to this value, so it needs free room below
// kNearBubblesOrder for the near bubbles to stay in front.
constexpr int kFishOrder = 0;
constexpr int kNearBubblesOrder = 20;
constexpr int kSparkleOrder = 30;
constexpr int kCanvasOrder = 100;

/// Turns a sprite to face the way its object is moving (the art faces right).
class FaceTravel : public engine::Component {
public:
    // Taking the starting position here keeps the first LateUpdate from measuring a jump from the
    // default vector and flipping the sprite for it.
    void Start() override { m_last = transform().position(); }
    // Facing is worked out from the position change since the last LateUpdate, so it works with
    // whatever moves the object and needs no link to the tweens.
    void LateUpdate() override {
        Vector3 now = transform().position();
        float dx = now.x - m_last.x;
        // The dead zone keeps the last facing while the object rests or moves straight up or down.
        // A dx of -0.05 flips the sprite, while 0.00005 leaves it alone.
        if (dx > 1e-4f || dx < -1e-4f)
            if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetFlipX(dx < 0);
        // Stored even when the step was too small to count, so tiny steps do not add up to a turn.
        m_last = now;
    }

private:
    Vector3 m_last;
};

engine::SpriteRenderer& AddSprite(GameObject& go, const char* sprite, int order) {
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.RequireSprite(sprite);
    r.SetSortingOrder(order);
    return r;
}

GameObject& MakeFish(const char* name, const char* sprite, Vector3 at, float scale, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale({scale, scale, 1});
    AddSprite(*go, sprite, order);
    go->AddComponent<FaceTravel>();
    return *go;
}

engine::ParticleEmitter& MakeBubbles(const char* name, Vector3 at, Vector2 area, float rate, float sizeMin,
                                     float sizeMax, int order, uint64_t seed) {
    // The values are matched to the fields of BubbleColumn by position, so reordering that struct
    // breaks this call. The last four are maxParticles, speedMin, speedMax and alpha, set here in
    // place of their defaults.
    return scenes::AddBubbleColumn(&engine::RenderSystem::Current()->sprites().Require("sandbox_bubble"),
                                   {name, at, area, rate, sizeMin, sizeMax, order, seed, 160, 0.7f, 1.4f, 0.9f});
}

GameObject& Element(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    auto& rt = *engine::RectTransform::Of(*go);
    // With both anchors on one point the rect does not stretch with its parent, so the size delta
    // is the element's actual size.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return *go;
}

engine::Text& AddLabel(GameObject& go, std::string text, float size, Color color, bool bold) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(std::move(text));
    t.SetFontSize(size);
    t.SetBold(bold);
    t.SetColor(color);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    return t;
}

void BuildSandbox(engine::Scene&) {
    engine::SpriteLibrary& sprites = engine::RenderSystem::Current()->sprites();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    // Pulled back along z from the plane at z = 0 where the sprites are placed.
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>().SetBackgroundColor(Color::Hex(0x06304f));

    GameObject* background = GameObject::Create("Background");
    AddSprite(*background, "sandbox_background", kBackgroundOrder);

    // Far bubbles behind the fish, near ones in front.
    MakeBubbles("Far bubbles", {0, -4.4f, 0}, {17, 0.4f}, 5, 0.08f, 0.18f, kFarBubblesOrder, 11);
    // A much narrower column than the far one, with larger bubbles, drawn in front of the fish.
    MakeBubbles("Weed bubbles", {-5.7f, -3.2f, 0}, {0.5f, 0.2f}, 2.5f, 0.15f, 0.3f, kNearBubblesOrder, 12);

    // The clown fish swims a closed loop; a small school follows the same loop a little later.
    const std::vector<Vector3> loop = {{-2, 1.5f, 0}, {3, 0.6f, 0}, {6.5f, 1.4f, 0}, {3, 2.3f, 0}, {-3, 2.2f, 0}, {-6.5f, 1.0f, 0}};
    // Starting on the loop's last point makes each lap end where it began, so the repeat shows no
    // jump.
    GameObject& clown = MakeFish("Clown", "sandbox_fish_clown", loop.back(), 1.0f, kFishOrder + 2);
    // Linear easing keeps an even pace across the seam between laps; an eased lap would slow down
    // or speed up there.
    engine::Tweens::Path(clown.transform(), loop, 12, engine::PathType::CatmullRom)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
    for (int i = 0; i < 3; ++i) {
        std::vector<Vector3> school;
        // Each follower swims a shifted copy of the loop, further back and lower than the one
        // before. For i = 2 the shift is (-0.8, -1.7), which turns the last point (-6.5, 1.0) into
        // (-7.3, -0.7).
        for (const Vector3& p : loop) school.push_back(p + Vector3{-0.4f * i, -1.1f - 0.3f * i, 0});
        GameObject& small = MakeFish("School", "sandbox_fish_clown", school.back(), 0.42f, kFishOrder);
        // Each joins the school out of the murk.
        auto& look = *small.GetComponent<engine::SpriteRenderer>();
        // Made transparent before the fade is queued; otherwise the fish would show at full
        // strength while its delay runs.
        look.SetColor({1, 1, 1, 0});
        engine::Tweens::Fade(look, 1, 1.2f).SetDelay(0.3f * static_cast<float>(i));
        // The followers set off 0.6, 1.2 and 1.8 seconds after the clown fish and use the same 12
        // second lap. Changing one duration without the others would let the school drift away
        // from its leader.
        engine::Tweens::Path(small.transform(), school, 12, engine::PathType::CatmullRom)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetDelay(0.6f * static_cast<float>(i + 1));
    }

    // The tang crosses back and forth; its sprite turns to face the way it swims.
    GameObject& tang = MakeFish("Tang", "sandbox_fish_tang", {-6.5f, -0.9f, 0}, 1.0f, kFishOrder + 1);
    // Separate tweens drive x and y. A round trip takes 14 seconds across but 3.4 seconds up and
    // down, so the tang bobs about four times per trip, and FaceTravel turns it when x reverses.
    engine::Tweens::MoveX(tang.transform(), 6.0f, 7).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::MoveY(tang.transform(), -0.4f, 1.7f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);

    // The puffer bobs in place and breathes through an animator clip of scale keys.
    GameObject& puffer = MakeFish("Puffer", "sandbox_fish_puffer", {4.6f, -2.3f, 0}, 1.0f, kFishOrder + 3);
    puffer.transform().SetLocalRotation(-4);
    auto& breathe = puffer.AddComponent<engine::Animator>();
    // The clip has a single picture, so what moves comes from the scale and rotation keys added
    // below.
    engine::AnimationClip puff = engine::AnimationClip::FromFrames("Puff", {&sprites.Require("sandbox_fish_puffer")});
    // Keys are pairs of time and value: the puffer swells to 1.12 at 0.8 seconds and is back at 1
    // by 1.6. Equal first and last keys let the clip repeat without a jump.
    puff.scale = {{0, 1}, {0.8f, 1.12f}, {1.6f, 1}};
    puff.rotation = {{0, 0}, {0.8f, 8}, {1.6f, 0}};
    breathe.AddState("Puff", puff);
    engine::Tweens::MoveY(puffer.transform(), -1.9f, 2.1f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);

    // Gold glitter that trails the tang; the button sets off a burst of it.
    GameObject* sparkleObject = GameObject::Create("Sparkle");
    // Attached to the tang with its local placement kept, so the emitter sits on the fish and
    // travels with it.
    sparkleObject->transform().SetParent(&tang.transform(), false);
    auto& sparkle = sparkleObject->AddComponent<engine::ParticleEmitter>();
    {
        auto& s = sparkle.settings();
        s.sprite = &sprites.Require("sandbox_sparkle");
        s.rateOverTime = 5;
        s.shapeSize = {1.6f, 0.8f};
        // Room for the steady trail plus bursts: 5 per second living up to 0.9 seconds is about 5
        // particles, and two quick taps add 48, giving 53. A third tap within that time would go
        // past 64.
        s.maxParticles = 64;
        s.lifetimeMin = 0.5f;
        s.lifetimeMax = 0.9f;
        s.speedMin = 1.5f;
        s.speedMax = 3.5f;
        s.spread = 360;
        s.gravity = {0, -2};
        s.startSizeMin = 0.3f;
        s.startSizeMax = 0.6f;
        s.endSize = 0.2f;
        s.startColor = Color::Hex(0xfff2a0);
        // The end colour has zero alpha, so the glitter fades away instead of vanishing at full
        // brightness.
        s.endColor = Color::Hex(0xffc83d, 0);
        s.rotationSpeedMin = -180;
        s.rotationSpeedMax = 180;
        s.blend = engine::BlendMode::Additive;
        sparkle.SetSortingOrder(kSparkleOrder);
        sparkle.SetSeed(13);
    }

    // ---- the canvas ------------------------------------------------------------------------
    engine::Canvas& canvas = engine::Canvas::Create("Canvas", kCanvasOrder);
    engine::Transform& root = canvas.transform();

    // Hung from the middle of the top edge: 190 tall with its centre 120 down, it covers 25 to 215
    // below the top at whatever canvas width.
    GameObject& panel = Element("Title panel", root, {0.5f, 1}, {0, -120}, {1240, 190});
    panel.AddComponent<engine::Image>().SetSprite(&sprites.Require("sandbox_panel"));
    panel.GetComponent<engine::Image>()->SetRaycastTarget(false);
    GameObject& title = Element("Title", panel.transform(), {0.5f, 0.5f}, {0, 34}, {1200, 90});
    AddLabel(title, "Reefshot engine sandbox", 68, Color::White(), true).SetOutline(3, Color::Hex(0x03203a));
    GameObject& subtitle = Element("Subtitle", panel.transform(), {0.5f, 0.5f}, {0, -44}, {1200, 60});
    AddLabel(subtitle, "Hộp cát của động cơ Reefshot — Tiếng Việt", 42, Color::Hex(0xbff3ff), false)
        .SetShadow({2, -2}, Color{0, 0, 0, 0.45f});

    GameObject& counter = Element("Taps", root, {0, 0}, {250, 90}, {420, 70});
    engine::Text& counterText = AddLabel(counter, "Taps: 0", 46, Color::White(), true);
    counterText.SetOutline(3, Color::Hex(0x03203a));

    // Anchored to the bottom right corner, leaving 60 free at the right (270 less half of 420) and
    // 45 below (110 less half of 130).
    GameObject& buttonObject = Element("Button", root, {1, 0}, {-270, 110}, {420, 130});
    buttonObject.AddComponent<engine::Image>().SetSprite(&sprites.Require("sandbox_button"));
    auto& button = buttonObject.AddComponent<engine::Button>();
    GameObject& buttonLabel = Element("Label", buttonObject.transform(), {0.5f, 0.5f}, {0, 6}, {400, 100});
    AddLabel(buttonLabel, "Tap me!", 52, Color::Hex(0x5a2a00), true);

    // The handler holds Refs and asks each one again on every click, so a target that has since
    // been destroyed is skipped instead of being used through a dangling pointer.
    engine::Ref<engine::Text> counterRef(&counterText);
    engine::Ref<engine::ParticleEmitter> sparkleRef(&sparkle);
    engine::Ref<GameObject> clownRef(&clown);
    // The count lives on the heap and is shared, so copies of the handler made by std::function
    // add to one total. It also lets a lambda that is not mutable change it.
    auto taps = std::make_shared<int>(0);
    button.onClick().AddListener([counterRef, sparkleRef, clownRef, taps] {
        ++*taps;
        if (engine::Text* t = counterRef.Get()) t->SetText("Taps: " + std::to_string(*taps));
        if (engine::ParticleEmitter* e = sparkleRef.Get()) e->Emit(24);
        if (GameObject* c = clownRef.Get()) engine::Tweens::PunchScale(c->transform(), {0.3f, 0.3f, 0}, 0.5f, 8, 0.6f);
    });
}

}  // namespace

void RegisterSandboxScene() { engine::Engine::RegisterScene(kSandboxScene, BuildSandbox); }

}  // namespace scenes
