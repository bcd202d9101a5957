#pragma once
// A fresh engine with an event system and one root canvas, and helpers to build UI elements in
// canvas pixels measured from the canvas centre (y up).

#include "engine/app/Input.h"
#include "engine/app/Log.h"
#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::uitest {

inline void ExpectNear(Vector2 actual, Vector2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

/// Design pixels of a point given in canvas pixels from the centre of a default canvas.
inline Vector2 Design(Vector2 canvasPx) { return {960 + canvasPx.x, 540 - canvasPx.y}; }

/// A sprite value with no pixels: enough for layout and draw commands.
inline Sprite MakeSprite(const std::string& name, float w, float h, float ppu = Sprite::kDefaultPixelsPerUnit) {
    Sprite s;
    s.name = name;
    s.rect = {0, 0, w, h};
    s.pixelsPerUnit = ppu;
    return s;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Input::Reset();
        Screen::Reset();
        events = &EventSystem::Install(engine);
        canvas = &Canvas::Create("Canvas");
    }
    ~UiTest() override {
        Input::Reset();
        Screen::Reset();
    }

    /// An element centred at `center` (canvas px from the parent's centre) of `size`.
    GameObject* Element(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? parent : &canvas->transform());
        auto& rt = *RectTransform::Of(*go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(center);
        return go;
    }
    /// An image with a button on it; clicks are counted in `clicks`.
    Button& MakeButton(const std::string& name, Vector2 center, Vector2 size, int& clicks, Transform* parent = nullptr) {
        GameObject* go = Element(name, center, size, parent);
        go->AddComponent<Image>();
        Button& b = go->AddComponent<Button>();
        b.onClick().AddListener([&clicks] { ++clicks; });
        return b;
    }
    /// Press and release at canvas points.
    void Tap(Vector2 canvasPx) {
        events->PointerDown(Design(canvasPx));
        events->PointerUp(Design(canvasPx));
    }
    DrawList Render() {
        DrawList list;
        for (Canvas* c : Canvas::All()) c->Render(list, CameraView{});
        return list;
    }

    Engine engine;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::uitest
