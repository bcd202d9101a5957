/*
 * Converts the engine's safe area into panel anchors. Awake finds the panel and applies the first
 * area; Update then calls Refresh each frame, which returns early unless the screen's size or
 * orientation differs from the stored values. Otherwise Refresh flips and optionally mirrors the
 * rectangle, and ApplySafeArea turns it into fractions of the screen.
 */
#include "sdk/SafeAreaLayer.h"

#include "engine/app/Log.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Ambrix {

void SafeAreaLayer::Awake() {
    _panel = engine::RectTransform::Of(gameObject());
    if (!_panel) {
        engine::Log::Error("[Ambrix] SafeAreaLayer: no layout rectangle found on {} to apply the safe area to",
                           gameObject().name());
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Refresh();
}

void SafeAreaLayer::Update() {
    // Destruction waits for the end of the frame, so an update may still come after Awake found no
    // panel.
    if (_panel) Refresh();
}

void SafeAreaLayer::Refresh() {
    int width = engine::Screen::width();
    int height = engine::Screen::height();
    Orientation orientation = width >= height ? Orientation::Landscape : Orientation::Portrait;
    // The empty _orientation lets the first call through. Settings aren't compared, so a flag
    // changed later takes effect only at the next screen change.
    if (_orientation == orientation && _screenWidth == width && _screenHeight == height) return;
    _orientation = orientation;
    _screenWidth = width;
    _screenHeight = height;

    // The engine's safe area has its origin at the top-left; anchors count from the bottom-left.
    engine::Rect top = engine::Screen::safeArea();
    // With height 2400, top.y 100 and top.height 2250, the bottom margin and new y are 50.
    engine::Rect area{top.x, static_cast<float>(height) - top.y - top.height, top.width, top.height};
    if (_mirrorEnabled) {
        // With width 2400, x 100 and area width 2260, the right margin is 40; the larger 100 wins
        // and the width becomes 2200.
        area.x = std::max(area.x, static_cast<float>(width) - area.width - area.x);
        area.width = static_cast<float>(width) - 2 * area.x;
    }
    _safeArea = area;
    ApplySafeArea(area);
}

// Works on its own copy, so widening an axis here doesn't alter the stored _safeArea.
void SafeAreaLayer::ApplySafeArea(engine::Rect r) {
    float w = static_cast<float>(_screenWidth);
    float h = static_cast<float>(_screenHeight);
    if (!_conformX) {
        r.x = 0;
        r.width = w;
    }
    if (!_conformY) {
        r.y = 0;
        r.height = h;
    }
    ++_applyCount;
    // The size tests come first and short-circuit, so a zero-sized screen never reaches the
    // divisions.
    if (w > 0 && h > 0 && r.x / w >= 0 && r.y / h >= 0 && (r.x + r.width) / w >= 0 && (r.y + r.height) / h >= 0) {
        _panel->SetAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
    }
    if (_logEnabled) {
        engine::Log::Info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                          gameObject().name(), r.x, r.y, r.width, r.height, _screenWidth, _screenHeight);
    }
}

}  // namespace Ambrix
