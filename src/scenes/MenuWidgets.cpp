/*
 * Assembles menu interface pieces out of an object, a picture, text and a click handler. AddImage,
 * AddLabel, AddLocalizedLabel and AddButton each decorate an object the caller already has and
 * return the new component, while RoundButton, WideButton and FramedPanel first create the objects
 * and then run them through those helpers. Nothing is remembered between calls; the results live
 * in the object tree under the given parent.
 */
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"

namespace scenes::menu {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Pass true for a button's face or a panel's backing, since the labels made here never catch the
// pointer themselves.
engine::Image& AddImage(GameObject& go, const char* sprite, bool catchesPointer) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetRaycastTarget(catchesPointer);
    return image;
}

engine::Text& AddLabel(GameObject& go, std::string text, float size, Color color, float outline) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(std::move(text));
    t.SetFontSize(size);
    t.SetBold(true);
    t.SetColor(color);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetWrap(false);
    t.SetRaycastTarget(false);
    // Zero or a negative width leaves the outline unset rather than asking for an empty one.
    if (outline > 0) t.SetOutline(outline, kInk);
    return t;
}

engine::Text& AddLocalizedLabel(GameObject& go, const char* english, const char* vietnamese, float size, Color color,
                                float outline) {
    // The first text comes from Pick, and the Localize component gets the label and both strings
    // so that it can change the text later.
    engine::Text& text = AddLabel(go, reef::GameVariables::Pick(english, vietnamese), size, color, outline);
    auto& localize = go.AddComponent<reef::Localize>();
    localize.TMP = &text;
    localize.EnglishText = english;
    localize.VietnameseText = vietnamese;
    return text;
}

engine::Button& AddButton(GameObject& go, std::function<void()> onClick, reef::ButtonUI::Feedback feedback) {
    auto& button = go.AddComponent<engine::Button>();
    button.onClick().AddListener(std::move(onClick));
    if (feedback != reef::ButtonUI::Feedback::None) {
        // The feedback scales the button itself; the draw-only shrink would double it.
        button.SetPressScale(1.0f);
        go.AddComponent<reef::ButtonUI>().feedback = feedback;
    } else {
        // With no ButtonUI attached, the button's own press scale is the feedback: a 200 wide
        // button is drawn 188 wide while held.
        button.SetPressScale(0.94f);
    }
    return button;
}

engine::Button& RoundButton(Transform& parent, const std::string& name, const char* sprite, Vector2 anchor,
                            Vector2 position, float size, std::function<void()> onClick, const char* english,
                            const char* vietnamese) {
    GameObject& go = Element(name, parent, anchor, position, {size, size});
    AddImage(go, sprite, true);
    engine::Button& button = AddButton(go, std::move(onClick), reef::ButtonUI::Feedback::MainButton);
    // A null english leaves the caption out, so vietnamese matters only when english is given.
    if (english) {
        // Anchored to the middle of the button's bottom edge, so the caption stays just below it
        // whatever the size.
        GameObject& caption = Element("Caption", go.transform(), {0.5f, 0}, {0, -16}, {260, 44});
        AddLocalizedLabel(caption, english, vietnamese, 30, Color::White());
    }
    return button;
}

engine::Button& WideButton(Transform& parent, const std::string& name, const char* sprite, Vector2 position,
                           Vector2 size, const char* english, const char* vietnamese, float fontSize,
                           std::function<void()> onClick) {
    GameObject& go = Element(name, parent, {0.5f, 0.5f}, position, size);
    AddImage(go, sprite, true);
    engine::Button& button = AddButton(go, std::move(onClick), reef::ButtonUI::Feedback::None);
    // The caption scales with the button and sits slightly above its centre: a 300x100 button gets
    // a 260x70 caption raised by 5.
    GameObject& caption = Element("Caption", go.transform(), {0.5f, 0.5f}, {0, size.y * 0.05f}, {size.x - 40, size.y * 0.7f});
    AddLocalizedLabel(caption, english, vietnamese, fontSize, Color::White());
    return button;
}

PanelParts FramedPanel(Transform& parent, const std::string& name, bool large, const char* english,
                       const char* vietnamese, std::function<void()> onClose) {
    const Vector2 size = large ? Vector2{1100, 760} : Vector2{760, 480};
    GameObject& root = Element(name, parent, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(root, large ? "panel_large" : "panel_small", true);
    const Vector2 titleAt = large ? Vector2{0, 320} : Vector2{0, 191};
    const Vector2 titleSize = large ? Vector2{600, 80} : Vector2{440, 70};
    GameObject& title = Element("Title", root.transform(), {0.5f, 0.5f}, titleAt, titleSize);
    AddLocalizedLabel(title, english, vietnamese, large ? 52 : 44, kTitleText, 4);
    if (onClose) {
        // Both offsets put the close button's centre 30 in from the top right edges: 550 - 520 and
        // 380 - 350 for the large panel, 380 - 350 and 240 - 210 for the small one.
        const Vector2 closeAt = large ? Vector2{520, 350} : Vector2{350, 210};
        GameObject& close = Element("Close", root.transform(), {0.5f, 0.5f}, closeAt, {96, 96});
        AddImage(close, "button_close", true);
        AddButton(close, std::move(onClose));
    }
    // The content area ends below the title. For the large panel it spans y -340 to 250 while the
    // title starts at 280, so a taller content box needs a lower centre.
    const Vector2 contentAt = large ? Vector2{0, -45} : Vector2{0, -40};
    const Vector2 contentSize = large ? Vector2{1020, 590} : Vector2{680, 340};
    GameObject& content = Element("Content", root.transform(), {0.5f, 0.5f}, contentAt, contentSize);
    return {&root, &content.transform()};
}

}  // namespace scenes::menu
