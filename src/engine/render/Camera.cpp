/*
 * Registers each camera for its lifetime and lets the one main() picks drive the frame's view.
 * OnEnable and LateUpdate ask main() afresh and call Apply only on the chosen camera. The
 * coordinate conversions go through view(), so they work on a camera that is not the chosen one
 * too.
 */
#include "engine/render/Camera.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    // Built on first use, so it is ready whenever the first camera is constructed.
    static std::vector<Camera*> cameras;  // creation order
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (c->CompareTag(kMainCameraTag)) return c;
        // Only a fallback: the search goes on, as a tagged camera may come later.
        if (!first) first = c;
    }
    return first;
}

void Camera::SetOrthographicSize(float size) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(size > 0) || !std::isfinite(size)) {
        Log::Warning("camera {}: orthographic size {} refused (must be positive)", gameObject().name(), size);
        return;
    }
    m_orthographicSize = size;
}

CameraView Camera::view() const {
    CameraView v;
    Vector3 p = transform().position();
    v.center = {p.x, p.y};
    v.orthographicSize = m_orthographicSize;
    return v;
}

Vector3 Camera::ScreenToWorld(Vector2 designPx) const {
    Vector2 w = view().DesignToWorld(designPx);
    return {w.x, w.y, 0};
}

Vector2 Camera::WorldToScreen(Vector3 world) const { return view().WorldToDesign({world.x, world.y}); }

Rect Camera::worldRect() const {
    CameraView v = view();
    float halfH = v.orthographicSize;
    // At 16:9 a size of 5 gives a half width of about 8.89.
    float halfW = halfH * v.designWidth / v.designHeight;
    return {v.center.x - halfW, v.center.y - halfH, 2 * halfW, 2 * halfH};
}

void Camera::Apply() const {
    RenderSystem* system = RenderSystem::Current();
    if (!system) return;
    CameraView v = view();
    CameraView& target = system->view();
    // Field by field, so the rest of the system's view stays as it is.
    target.center = v.center;
    target.orthographicSize = v.orthographicSize;
    if (m_background) system->background = *m_background;
}

void Camera::OnEnable() {
    if (main() == this) Apply();
}

void Camera::LateUpdate() {
    if (main() == this) Apply();
}

}  // namespace engine
