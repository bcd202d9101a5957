/*
 * Registers a scene whose builder lays out a canvas with a background, a title and a status label,
 * then adds the object that runs the ad script. The builder is only handed over at registration
 * and does its work when the engine calls it. The label is the one link between the layout and the
 * script, which writes its progress there.
 */
#include "sdk/ads/AdSandboxScene.h"

#include "sdk/ads/AdSandboxDirector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ambrix {

namespace {

engine::GameObject& Box(engine::Transform& parent, const char* name, engine::Vector2 center, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, &parent);
    engine::RectTransform& rt = *engine::RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(center);
    return *go;
}

void Build(engine::Scene&) {
    engine::Canvas& canvas = engine::Canvas::Create("SandboxCanvas");
    engine::GameObject& back = Box(canvas.transform(), "Background", {0, 0}, {1920, 1080});
    back.AddComponent<engine::Image>().SetColor(engine::Color::Hex(0x0a3550));

    engine::GameObject& title = Box(canvas.transform(), "Title", {0, 440}, {1700, 100});
    engine::Text& titleText = title.AddComponent<engine::Text>();
    titleText.SetText("Ad sandbox");
    titleText.SetFontSize(64);
    titleText.SetBold(true);
    titleText.SetColor(engine::Color::Hex(0xffc93c));
    titleText.SetAlignment(engine::TextAnchor::MiddleCenter);

    engine::GameObject& status = Box(canvas.transform(), "Status", {0, 0}, {1500, 640});
    engine::Text& statusText = status.AddComponent<engine::Text>();
    statusText.SetFontSize(40);
    statusText.SetColor(engine::Color::Hex(0xe8f7ff));
    statusText.SetAlignment(engine::TextAnchor::UpperLeft);

    // Comes last because the director needs the finished label; it keeps a plain pointer and does
    // not own the text.
    engine::GameObject* director = engine::GameObject::Create("AdSandbox");
    director->AddComponent<AdSandboxDirector>().SetStatusText(&statusText);
}

}  // namespace

void RegisterAdSandboxScene() {
    // The check makes repeated calls harmless: a name that is already registered keeps its
    // builder.
    if (!engine::Engine::HasScene(kAdSandboxScene)) engine::Engine::RegisterScene(kAdSandboxScene, &Build);
}

}  // namespace Ambrix
