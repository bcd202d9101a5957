/*
 * Builds the UI pieces that advertisement overlays are put together from: a canvas that survives
 * scene loads, elements of fixed or stretched size under it, and a picture or label added to an
 * element. Callers nest elements by passing a parent transform and adjust the parts through the
 * returned references.
 */
#include "platform/admob/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::standin::admob::widgets {

Canvas& OverlayCanvas(const std::string& name, int sortingOrder) {
    Canvas& canvas = Canvas::Create(name, sortingOrder);
    canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    GameObject::DontDestroyOnLoad(&canvas.gameObject());
    return canvas;
}

GameObject& Element(Transform& parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rt = *RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(center);
    return *go;
}

GameObject& Stretch(Transform& parent, const std::string& name) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rt = *RectTransform::Of(*go);
    // Anchors on opposite corners with a zero size delta keep the child as large as its parent,
    // also after the parent is resized.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return *go;
}

// Gives null when there is no current render system; Picture then uses its fallback colour.
const Sprite* Art(std::string_view name) {
    RenderSystem* render = RenderSystem::Current();
    return render ? render->sprites().Load(name) : nullptr;
}

Image& Picture(GameObject& on, std::string_view art, Color fallback) {
    Image& image = on.AddComponent<Image>();
    if (const Sprite* sprite = art.empty() ? nullptr : Art(art)) {
        image.SetSprite(sprite);
    } else {
        image.SetColor(fallback);
    }
    return image;
}

Text& Label(GameObject& on, std::string text, float fontSize, Color color, bool bold, TextAnchor alignment) {
    Text& label = on.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetBold(bold);
    label.SetAlignment(alignment);
    // Labels lie over buttons, and without this they would catch the tap meant for the button
    // below.
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace engine::standin::admob::widgets
