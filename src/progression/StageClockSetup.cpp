#include "progression/StageClockSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/HunterCrestAnimation.h"
#include "shell/GameVariables.h"

#include <cassert>
#include <string>
#include <vector>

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

// The crest show, in design pixels from the screen's centre: the crest in the middle of the
// field, the Mystic Lure's panel coming in from the right, the crest's resting place under the
// right end of the level bar (anchored at the top centre).
constexpr Vector2 kCrestShowAt{0, 70};
constexpr Vector2 kCrestPanelSize{560, 560};
constexpr Vector2 kMysticAt{620, -40};
constexpr Vector2 kMysticSize{360, 360};
constexpr Vector2 kCrestRestAt{300, -150};

// Null without a renderer (headless tests); the image then draws nothing.
const engine::Sprite* SpriteNamed(const std::string& name) {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render && !name.empty() ? render->sprites().Load(name) : nullptr;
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

engine::Image& Picture(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& sprite) {
    GameObject& go = UiElement(name, parent, anchor, position, size);
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetRaycastTarget(false);
    return image;
}


// The hunter theme of the HUD: the gilded top band (HunterPanel) and six ornaments (HunterImages)
// whose sprites follow the Hunter Crest level; all behind the HUD's own pieces, hidden at level 0.
void BuildHunterTheme(HunterCrestAnimation& crest, engine::Transform& hud, GameObject& clock) {
    engine::Image& band = Picture("HunterPanel", hud, {0.5f, 1}, {0, -75}, {1920, 150}, "hud_hunter_band");
    crest.HunterPanel = &band.gameObject();
    struct Ornament {
        const char* name;
        engine::Transform* parent;
        Vector2 anchor, position, size;
    };
    const Ornament ornaments[6] = {
        {"HunterCornerLeft", &hud, {0, 1}, {130, -100}, {260, 200}},
        {"HunterCornerRight", &hud, {1, 1}, {-130, -100}, {260, 200}},
        {"HunterBadgeWings", &hud, {0.5f, 1}, {-98, -58}, {260, 140}},
        {"HunterClockRing", &clock.transform(), {0, 0.5f}, {kIconSize.x / 2, 0}, {120, 120}},
        {"HunterPowerRibbon", &hud, {0.5f, 0}, {-430, 56}, {560, 64}},
        {"HunterDeckPlate", &hud, {0.5f, 0}, {0, 46}, {420, 90}},
    };
    int behind = 0;
    band.transform().SetSiblingIndex(behind++);
    for (const Ornament& o : ornaments) {
        engine::Image& image = Picture(o.name, *o.parent, o.anchor, o.position, o.size, "");
        image.gameObject().SetActive(false);
        crest.HunterImages.push_back(&image);
        if (o.parent == &hud) image.transform().SetSiblingIndex(behind++);
        else image.transform().SetSiblingIndex(0);
    }
    band.gameObject().SetActive(false);
    for (int level = 1; level <= 3; ++level)
        for (int part = 0; part < HunterCrestAnimation::kHunterImagesPerLevel; ++part)
            crest.HunterSprites.push_back(SpriteNamed("hunter_" + std::to_string(part) + "_" + std::to_string(level)));
    for (int level = 1; level <= 3; ++level)
        crest.HunterButtonSprites.push_back(SpriteNamed("button_expedition_hunter_" + std::to_string(level)));
}

// The crest show: the crest on its medallion with a burst behind it, the Mystic Lure's panel, and
// the markers of their paths. Hidden until the sequence or SetUIReady shows them.
void BuildCrestShow(HunterCrestAnimation& crest, engine::Transform& root) {
    GameObject& panel = UiElement("CrestPanel", root, {0.5f, 0.5f}, kCrestShowAt, kCrestPanelSize);
    crest.CrestPanel = &panel;
    engine::Image& rays = Picture("CrestRays", panel.transform(), {0.5f, 0.5f}, {0, 0}, {720, 720}, "crest_rays");
    rays.gameObject().SetActive(false);
    crest.CrestRays = &rays.gameObject();
    crest.CrestBackground = &Picture("CrestBackground", panel.transform(), {0.5f, 0.5f}, {0, 0}, {480, 480}, "relic_tier_1");
    crest.CrestImage = &Picture("CrestImage", panel.transform(), {0.5f, 0.5f}, {0, 0}, {360, 360}, "relic_hunter");
    crest.CrestBackground->gameObject().SetActive(false);
    crest.CrestImage->gameObject().SetActive(false);
    for (const char* name : {"relic_tier_1", "relic_tier_2", "relic_tier_3"}) crest.LevelBackgroundSprites.push_back(SpriteNamed(name));
    panel.SetActive(false);

    GameObject& end = UiElement("CrestEnd", root, {0.5f, 1}, kCrestRestAt, {10, 10});
    crest.EndPosition = &end;
    GameObject& via = UiElement("CrestPath0", root, {0.5f, 0.5f}, {220, 260}, {10, 10});
    crest.HunterPathMarkers = {&via, &end};

    GameObject& mystic = UiElement("MysticPanel", root, {0.5f, 0.5f}, kMysticAt, kMysticSize);
    auto& group = mystic.AddComponent<engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    crest.MysticPanel = &mystic;
    crest.MysticGroup = &group;
    crest.MysticBackground = &Picture("MysticBackground", mystic.transform(), {0.5f, 0.5f}, {0, 0}, {320, 320}, "relic_tier_1");
    Picture("MysticImage", mystic.transform(), {0.5f, 0.5f}, {0, 0}, {250, 250}, "relic_mystic");
    mystic.SetActive(false);
    GameObject& m0 = UiElement("MysticPath0", root, {0.5f, 0.5f}, {470, 40}, {10, 10});
    GameObject& m1 = UiElement("MysticPath1", root, {0.5f, 0.5f}, {330, 0}, {10, 10});
    crest.MysticPathMarkers = {&m0, &m1};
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

    // The hunter clock: the crest-shaped plate in place of the clock icon, and a ring around it.
    engine::Image& hunterClock = Picture("StageClockIconHunter", clock.transform(), {0, 0.5f}, {kIconSize.x / 2, 0},
                                         {96, 96}, "hud_clock_hunter");
    hunterClock.gameObject().SetActive(false);
    crest.HunterClockBackground = &hunterClock.gameObject();
    hunterClock.transform().SetSiblingIndex(icon.transform().GetSiblingIndex() + 1);
    BuildHunterTheme(crest, *hudCanvas, clock);
    BuildCrestShow(crest, root->transform());
}

}  // namespace reef
