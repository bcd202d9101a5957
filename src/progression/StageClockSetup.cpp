#include "progression/StageClockSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/HunterCrestAnimation.h"
#include "shell/GameVariables.h"

#include <cassert>
#include <string>

namespace reef {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The HUD's text ink, the outline every HUD number carries.
constexpr Color kInk = Color::Hex(0x06233d);
constexpr float kOutlineWidth = 3;
constexpr float kFontSize = 44;

// Design pixels, anchored at the top centre of the HUD: the icon's centre lands at x 1310 of the
// 1920-wide screen, right of the level bar, with the text beside it.
constexpr Vector2 kClockPosition{420, -58};
constexpr Vector2 kClockSize{224, 84};
constexpr Vector2 kIconSize{84, 84};
constexpr Vector2 kTextSize{140, 70};
constexpr float kTextGap = 8;

// Null without a renderer (headless tests); the image then draws nothing.
const engine::Sprite* SpriteNamed(const char* name) {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render ? render->sprites().Load(name) : nullptr;
}

GameObject& UiElement(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    engine::RectTransform& rt = *engine::RectTransform::Of(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return *go;
}

}  // namespace

void BuildStageClock(engine::Transform* hudCanvas) {
    assert(hudCanvas && "BuildStageClock needs the HUD canvas to build under");
    if (!hudCanvas) return;
    // The component's scene fields are all set before it wakes.
    engine::WakeBatch batch;

    GameObject* root = GameObject::CreateWith<engine::RectTransform>(kHunterCrestObject, hudCanvas);
    engine::RectTransform& rootRect = *engine::RectTransform::Of(*root);
    rootRect.SetAnchors({0, 0}, {1, 1});
    rootRect.SetSizeDelta({0, 0});
    rootRect.SetAnchoredPosition({0, 0});
    HunterCrestAnimation& crest = root->AddComponent<HunterCrestAnimation>();

    GameObject& clock = UiElement(kStageClockObject, root->transform(), {0.5f, 1}, kClockPosition, kClockSize);
    crest.CountDownBackground = &clock;

    GameObject& icon = UiElement("StageClockIcon", clock.transform(), {0, 0.5f}, {kIconSize.x / 2, 0}, kIconSize);
    auto& iconImage = icon.AddComponent<engine::Image>();
    iconImage.SetSprite(SpriteNamed("hud_clock"));
    iconImage.SetRaycastTarget(false);
    crest.NormalClockBackground = &icon;

    GameObject& label = UiElement(kStageClockTextObject, clock.transform(), {0, 0.5f},
                                  {kIconSize.x + kTextGap + kTextSize.x / 2, 0}, kTextSize);
    auto& text = label.AddComponent<engine::Text>();
    text.SetText(HunterCrestAnimation::FormatClock(static_cast<int>(GameVariables::STAGE_DURATION)));
    text.SetFontSize(kFontSize);
    text.SetBold(true);
    text.SetColor(Color::White());
    text.SetAlignment(engine::TextAnchor::MiddleLeft);
    text.SetWrap(false);
    text.SetRaycastTarget(false);
    text.SetOutline(kOutlineWidth, kInk);
    crest.CountDownText = &text;
}

}  // namespace reef
