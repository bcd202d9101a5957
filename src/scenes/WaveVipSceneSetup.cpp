/*
 * Registers the wave reward dialog as a template and builds the VIP content at once. The helpers
 * at the top make images, labels and buttons; the two builders hang them under one root and store
 * pointers to the changing parts in the fields of WaveManager and VipUIManager. From then on those
 * components drive the visuals through the fields. Clicks go back to them through Ref handles,
 * which are checked at the time of the click. Positions are offsets from the parent's centre, with
 * y upwards.
 */
#include "scenes/WaveVipSceneSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/WaveManager.h"
#include "rewards/VipUIManager.h"
#include "scenes/MainGameScene.h"
#include "scenes/UiBuild.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using reef::VipUIManager;
using reef::WaveManager;

// The HUD's palette (the same ink and text colours as the rest of the game scene).
constexpr Color kInk = Color::Hex(0x06233d);
constexpr Color kGoldText = Color::Hex(0xffe27a);
constexpr Color kTitleText = Color::Hex(0xfff6dc);
constexpr Color kBodyText = Color::Hex(0xe6f7ff);
constexpr Color kBubbleInk = Color::Hex(0x16325a);

using scenes::SpriteNamed;
using scenes::Stretch;

// These dialogs place an element by its position first; the anchor is mostly the centre.
GameObject& Element(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f}) {
    // Moves the anchor to the end of the arguments so that it can default to the centre; the pivot
    // stays centred as well.
    return scenes::Element(name, parent, anchor, position, size);
}

// Images let the pointer through unless asked otherwise, so an icon laid over a button does not
// take the button's taps. A null sprite name gives an image without a sprite, which the digit
// pictures use as their starting state.
engine::Image& AddImage(GameObject& go, const char* sprite, bool catchesPointer = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

engine::Image& Picture(const std::string& name, Transform& parent, const char* sprite, Vector2 position, Vector2 size) {
    return AddImage(Element(name, parent, position, size), sprite);
}

// Labels let the pointer through, so a tap on a button's caption still reaches the button.
// Wrapping is off: a long text is not broken to fit `size`, so the box and font size have to suit
// both languages. An outline of 0 leaves the text without one, as the dark bubble text needs.
engine::Text& Label(const std::string& name, Transform& parent, std::string text, Vector2 position, Vector2 size,
                    float fontSize, Color color, float outline = 3, Color outlineColor = kInk) {
    GameObject& go = Element(name, parent, position, size);
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    if (outline > 0) t.SetOutline(outline, outlineColor);
    return t;
}

/// A label that follows the language switch.
engine::Text& LocalizedLabel(const std::string& name, Transform& parent, const char* english, const char* vietnamese,
                             Vector2 position, Vector2 size, float fontSize, Color color, float outline = 3) {
    // The language in force at build time decides the first text; Localize below holds both
    // strings for later switches.
    engine::Text& text =
        Label(name, parent, reef::GameVariables::Pick(english, vietnamese), position, size, fontSize, color, outline);
    auto& localize = text.gameObject().AddComponent<reef::Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
    return text;
}

/// A wide button: its art, a press that shrinks it a little and darkens it, and its click.
engine::Button& WideButton(const std::string& name, Transform& parent, const char* sprite, Vector2 position,
                           Vector2 size, std::function<void()> onClick) {
    GameObject& go = Element(name, parent, position, size);
    // The art must catch the pointer here, because it is the surface through which the button gets
    // its taps.
    AddImage(go, sprite, true);
    auto& button = go.AddComponent<engine::Button>();
    button.SetPressScale(0.93f);
    button.onClick().AddListener(std::move(onClick));
    return button;
}

// ---- the wave reward ---------------------------------------------------------------------------

constexpr Vector2 kWavePanelSize{900, 620};
// Offsets from the panel's centre. The medal, 236 wide, spans x from -343 to -107 and the bubble,
// 500 wide at x 160, from -90 to 410, which leaves 17 units between them. Moving either one or
// widening the bubble has to keep that gap.
constexpr Vector2 kMedalAt{-225, 40};
constexpr Vector2 kBubbleAt{160, 95};
constexpr float kChoiceY = -185;
// The captions stand just above the buttons: a caption 44 high at -90 ends at -112, and a button
// 116 high at -185 begins at -127.
constexpr float kChoiceCaptionY = -90;
constexpr Vector2 kChoiceSize{340, 116};

// Wraps a WaveManager method as a click handler. It captures the Ref rather than a plain
// reference, so a click that arrives after the dialog is gone does nothing. One wrapper serves the
// dimmed field and both choices.
std::function<void()> OnDialog(Ref<WaveManager> dialog, void (WaveManager::*choice)()) {
    return [dialog, choice] {
        if (WaveManager* d = dialog.Get()) (d->*choice)();
    };
}

/// The captions of one language: the title on the ribbon, the word over the wave number and the
/// caption over each choice.
GameObject& WaveTexts(const std::string& name, Transform& panel, const char* title, const char* wave,
                      const char* plain, const char* doubled) {
    // The group fills the panel and so shares its centre, which lets the labels use the same
    // offsets as the panel's own children.
    GameObject& texts = Stretch(name, panel);
    Label("Title", texts.transform(), title, {0, 266}, {520, 76}, 50, kTitleText, 4);
    // 62 above the medal's centre puts the word at y 102, spanning 82 to 122. The digits, 96 high
    // and centred at 40 - 12 = 28, reach up to 76, so the two do not touch.
    Label("Wave", texts.transform(), wave, {kMedalAt.x, kMedalAt.y + 62}, {200, 40}, 30, kGoldText, 3);
    Label("PlainCaption", texts.transform(), plain, {-200, kChoiceCaptionY}, {340, 44}, 30, kBodyText, 3);
    Label("DoubleCaption", texts.transform(), doubled, {200, kChoiceCaptionY}, {360, 44}, 30, kGoldText, 3);
    return texts;
}

/// One choice: the button with its icon and the amount beside it.
engine::Text& Choice(const std::string& name, Transform& panel, const char* sprite, const char* icon, float x,
                     std::function<void()> onClick) {
    // Icon and amount are children of the button, so they shrink with it on a press. The amount
    // starts as "0" and is returned so that the caller can hand it to the dialog, which fills in
    // the real figure.
    engine::Button& button = WideButton(name, panel, sprite, {x, kChoiceY}, kChoiceSize, std::move(onClick));
    Transform& t = button.transform();
    Picture("Icon", t, icon, {-96, 5}, {76, 76});
    return Label("Amount", t, "0", {34, 6}, {200, 70}, 48, Color::White(), 4);
}

// Builds one complete dialog under `parent`, which must not be null. It is registered as a
// template builder, so it takes what it needs from constants and the sprite catalogue, not from
// the scene.
GameObject* BuildWaveReward(Transform* parent) {
    GameObject& root = Stretch("Wave reward", *parent);
    auto& dialog = root.AddComponent<WaveManager>();
    Ref<WaveManager> self(&dialog);

    // The dimmed field: tapping it closes the dialog without a reward.
    GameObject& shadow = Stretch("Shadow", root.transform());
    AddImage(shadow, "shadow", true);
    auto& outside = shadow.AddComponent<engine::Button>();
    // The field covers the whole parent, so the usual press feedback is turned off; otherwise the
    // entire background would shrink or darken under a tap.
    outside.SetPressScale(1);
    outside.SetTransition(engine::Button::Transition::None);
    outside.onClick().AddListener(OnDialog(self, &WaveManager::OnClickShadow));

    GameObject& panel = Element("Panel", root.transform(), {0, 0}, kWavePanelSize);
    // The panel catches the pointer too. Without that, a tap on an empty part of it would fall
    // through to the dimmed field and close the dialog without a reward.
    AddImage(panel, "wave_panel", true);
    // Starts at a tenth of its size, so 900 x 620 shows as 90 x 62. Nothing in this builder
    // enlarges it; the panel is handed to the dialog in this state.
    panel.transform().SetLocalScale({0.1f, 0.1f, 1});
    dialog.Panel = &panel;
    Transform& p = panel.transform();

    // The wave medal with its glow and the wave number in digit sprites.
    engine::Image& glow = Picture("Glow", p, "level_up_burst", kMedalAt, {330, 330});
    glow.SetColor({1, 1, 1, 0.45f});
    // The linear ease keeps the glow at 360 / 24 = 15 degrees a second. A full turn ends at the
    // angle where it began, so the endless loop shows no jump.
    engine::Tweens::LocalRotate(glow.transform(), 360, 24, engine::RotateMode::Full)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetUpdate(true);
    engine::Image& medal = Picture("WaveImage", p, "wave_medal", kMedalAt, {236, 236});
    dialog.WaveImage = &medal;
    // Both entries are the same picture, because the word on the medal is a label in the language
    // panels and not part of the art.
    dialog.WaveLocalize = {SpriteNamed("wave_medal"), SpriteNamed("wave_medal")};
    // Pushed in the order 0 to 9 so that the index equals the digit: NumberSprite[7] is
    // "wave_digit_7".
    for (int digit = 0; digit < 10; ++digit)
        dialog.NumberSprite.push_back(SpriteNamed(fmt::format("wave_digit_{}", digit).c_str()));
    // The digits are children of the medal and meet at its middle: 68 wide at -34 and 34, they
    // cover -68 to 0 and 0 to 68. They have no sprite until the dialog gives them one.
    dialog.FirstNumber = &Picture("FirstNumber", medal.transform(), nullptr, {-34, -12}, {68, 96});
    dialog.SecondNumber = &Picture("SecondNumber", medal.transform(), nullptr, {34, -12}, {68, 96});

    // The milestone bubble; its digits sit in the gap of the first line.
    GameObject& bubble = Element("DialogPanel", p, kBubbleAt, {500, 190});
    AddImage(bubble, "wave_bubble");
    dialog.DialogPanel = &bubble;
    engine::Text& bubbleText = Label("BubbleText", bubble.transform(), "", {12, 2}, {440, 130}, 31, kBubbleInk, 0);
    bubbleText.SetLineSpacing(1.15f);
    dialog.BubbleText = &bubbleText;
    // The small digits cover x from 89 to 155 in the bubble, overlapping by 2 units. The first
    // line of the bubble's text must leave its gap there, so a change to the wording, font size,
    // line spacing or label position means checking these offsets in both languages.
    dialog.FirstSmallNumber = &Picture("FirstSmallNumber", bubble.transform(), nullptr, {106, 26}, {34, 48});
    dialog.SecondSmallNumber = &Picture("SecondSmallNumber", bubble.transform(), nullptr, {138, 26}, {34, 48});

    // Texts of each language; the dialog shows one of the two.
    dialog.EnglishPanel = &WaveTexts("EnglishPanel", p, "Wave Cleared!", "WAVE", "Take", "Watch ad for x2");
    // Here each language has a whole group of labels, unlike the VIP screen, where a single label
    // changes its text through Localize. Both groups use the same layout, so a moved caption moves
    // in both.
    dialog.VietnamesePanel =
        &WaveTexts("VietnamesePanel", p, "Vượt qua đợt!", "ĐỢT", "Nhận", "Xem quảng cáo x2");

    // The two choices: the plain reward first (what a quick tap takes), the doubled one with the
    // advertisement icon.
    dialog.small_goldText = &Choice("SmallReward", p, "button_wide_green", "coin", -200,
                                    OnDialog(self, &WaveManager::OnClickSmallReward));
    // The choices mirror each other at -200 and 200. With a width of 340 they span -370 to -30 and
    // 30 to 370, leaving 60 units between them. The x values match those of the captions in
    // WaveTexts.
    dialog.goldText =
        &Choice("Video", p, "button_wide_orange", "icon_ad", 200, OnDialog(self, &WaveManager::OnClickVideo));
    return &root;
}

// ---- the VIP screen ----------------------------------------------------------------------------

struct BoosterItem {
    // A catalogue name as SpriteNamed takes it.
    const char* sprite;
    const char* english;
    const char* vietnamese;
};
// The order here is the order on screen from left to right. The loop in BuildVipScreen runs to 3
// and its spacing is made for three, so a further entry needs both changed.
constexpr BoosterItem kBooster[] = {
    {"bomb", "Bombs", "Bom"},
    {"bait", "Baits", "Mồi câu"},
    {"shock_gun", "Shocks", "Chích điện"},
};

// Fills `content` with the VIP screen and its VipUIManager. All the state rows are created here
// without hiding any; choosing which to show is left to the manager.
void BuildVipScreen(Transform& content) {
    GameObject& screen = Stretch("VipScreen", content);
    auto& vip = screen.AddComponent<VipUIManager>();
    Ref<VipUIManager> self(&vip);
    Transform& s = screen.transform();

    engine::Image& emblem = Picture("Emblem", s, "vip_emblem", {0, 205}, {230, 176});
    // A small repeating pulse of 6 percent in width and height, 1.6 seconds a round.
    engine::Tweens::PunchScale(emblem.transform(), {0.06f, 0.06f, 0}, 1.6f, 3, 0.5f).SetLoops(-1).SetUpdate(true);
    LocalizedLabel("Subtitle", s, "Every 3 hours, VIP members receive:", "Mỗi 3 giờ, thành viên VIP nhận được:",
                   {0, 98}, {900, 50}, 34, kBodyText, 2);

    for (int i = 0; i < 3; ++i) {
        const BoosterItem& item = kBooster[i];
        // Gives -270, 0 and 270 for the three items; with slots 150 wide that leaves 120 units
        // between neighbours.
        const float x = -270.0f + 270.0f * static_cast<float>(i);
        engine::Image& slot = Picture(fmt::format("Item{}", i), s, "item_slot", {x, 0}, {150, 150});
        Picture("Icon", slot.transform(), item.sprite, {0, 4}, {104, 104});
        // The same amount constant serves the three items, and the text is fixed when the screen
        // is built.
        Label("Amount", slot.transform(), fmt::format("x{}", VipUIManager::kBoosterAmount), {46, -48}, {80, 44}, 34,
              kGoldText, 3);
        LocalizedLabel("Name", s, item.english, item.vietnamese, {x, -92}, {240, 40}, 30, Color::White());
    }

    // The count-down row (shown while the claim recharges) and, in its place for a player without
    // VIP status, the notice.
    GameObject& timerRow = Element("TimerLabel", s, {0, -152}, {700, 60});
    LocalizedLabel("Caption", timerRow.transform(), "Next booster in", "Lượt tiếp theo sau", {-120, 0}, {360, 50}, 32,
                   kBodyText, 2);
    Picture("Clock", timerRow.transform(), "hud_clock", {90, 0}, {58, 58});
    vip.TimerLabel = &timerRow;
    // The time is a child of the screen and not of the timer row, so hiding TimerLabel alone
    // leaves it visible; the two have to be shown and hidden together. It starts with the full
    // recharge time.
    vip.TimerText = &Label("TimerText", s, VipUIManager::FormatTimer(VipUIManager::kRechargeSeconds), {220, -152},
                           {200, 56}, 40, kGoldText, 3);
    // The ready text, the members-only notice and the count-down share the height -152, so they
    // would overlap if shown together.
    vip.ReadyLabel = &LocalizedLabel("ReadyLabel", s, "Your booster is ready!", "Quà tăng cường đã sẵn sàng!",
                                     {0, -152}, {700, 50}, 34, Color::Hex(0x9dff7a), 3)
                          .gameObject();
    vip.LabelText = &LocalizedLabel("LabelText", s, "For VIP members only", "Chỉ dành cho thành viên VIP", {0, -152},
                                    {700, 50}, 34, Color::Hex(0xffc27a), 3);

    // As in OnDialog, the handler holds a Ref, so a click after the screen is gone does nothing.
    engine::Button& claim =
        WideButton("Claim", s, "button_wide_green", {0, -238}, {340, 112}, [self] {
            if (VipUIManager* v = self.Get()) v->OnBtnClick();
        });
    // Replaces WideButton's darkening with separate art: a pressed sprite and a grey one. The
    // shrink to 0.93 set there still applies.
    claim.SetTransition(engine::Button::Transition::SpriteSwap);
    claim.SetSpriteState({SpriteNamed("button_wide_green_pressed"), SpriteNamed("button_wide_gray")});
    vip.ClaimButton = &claim;
    vip.ClaimText =
        &LocalizedLabel("Caption", claim.transform(), "Claim", "Nhận", {0, 6}, {280, 70}, 44, Color::White(), 4);
}

}  // namespace

// WaveUI receives the template's path, not an object, so no wave dialog exists after this call,
// while the VIP screen does. The path given to `main` has to be the one registered on the line
// before it.
void BuildWaveAndVipScreens(reef::MainManager& main, Transform& vipContent) {
    engine::Engine::RegisterTemplate(kWaveRewardTemplate, BuildWaveReward);
    main.WaveUI = kWaveRewardTemplate;
    BuildVipScreen(vipContent);
}

}  // namespace scenes
