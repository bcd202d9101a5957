/*
 * Lays out a UI hierarchy in front of the camera, draws it and finds what lies under a point.
 * Construction adds the canvas to a global registry and to the current renderer, which later calls
 * Render; that re-lays a root canvas if the camera changed, then walks the tree. DrawTree and
 * RaycastTree walk the same tree in opposite orders, so the graphic drawn last is hit first. Both
 * stop at a nested canvas, which is drawn and hit through its own entry.
 */
#include "engine/ui/Canvas.h"

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasDrawContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;  // creation order
    return canvases;
}
unsigned long long g_nextCreationIndex = 0;

// A disabled canvas still counts here; only one that is no longer alive is passed over.
bool HasCanvas(const GameObject& go) {
    for (const auto& c : go.components())
        if (c->As<Canvas>() && c->IsAlive()) return true;
    return false;
}
}  // namespace

Canvas::Canvas() : m_creationIndex(g_nextCreationIndex++) {
    Registry().push_back(this);
    // The renderer draws every live canvas as one layer; visible() skips inactive ones.
    m_renderer = RenderSystem::Current();
    if (m_renderer) m_renderer->AddLayer(this);
}

Canvas::~Canvas() {
    // The stored system may be gone by now, so its address is compared with the current one before
    // it is used.
    if (m_renderer && m_renderer == RenderSystem::Current()) m_renderer->RemoveLayer(this);
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Canvas& Canvas::Create(const std::string& name, int sortingOrder, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Canvas& canvas = go->AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.ApplyReferenceLayout();  // at once, even inside a wake batch
    return canvas;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Canvas* Canvas::Of(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

// An overlay canvas set to order 5 reports 1048576 + 5 = 1048581.
int Canvas::sortingOrder() const {
    return m_renderMode == RenderMode::ScreenSpaceOverlay ? kOverlayOrderBase + m_sortingOrder : m_sortingOrder;
}

float Canvas::scaleFactor() const { return static_cast<float>(Screen::height()) / kReferenceHeight; }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (HasCanvas(t->gameObject())) return false;
    return true;
}

void Canvas::SetCameraView(const CameraView& view) {
    // Stored first, because the layout reads its scale and centre from m_view. A nested canvas
    // only keeps the view, as the layout returns early for it.
    m_view = view;
    ApplyReferenceLayout();
}

void Canvas::ApplyReferenceLayout() {
    RectTransform* rt = RectTransform::Of(gameObject());
    assert(rt && "a Canvas needs an object made with GameObject::CreateWith<RectTransform>");
    if (!rt || !isRootCanvas()) return;  // a nested canvas is laid out by its parent like any element
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({kReferenceWidth, kReferenceHeight});
    // The view is twice orthographicSize units high and must span 1080 canvas pixels. A size of 5
    // gives 10 / 1080, about 0.00926 units per pixel.
    float unitsPerPixel = 2 * m_view.orthographicSize / kReferenceHeight;
    rt->SetLocalScale({unitsPerPixel, unitsPerPixel, 1});
    rt->SetLocalRotation(0);
    // Only x and y follow the camera; the canvas keeps its own depth.
    Vector3 at = rt->position();
    rt->SetPosition({m_view.center.x, m_view.center.y, at.z});
}

void Canvas::Awake() { ApplyReferenceLayout(); }

bool Canvas::visible() const { return IsAlive() && isActiveAndEnabled(); }

void Canvas::Render(DrawList& out, const CameraView& view) {
    if (!visible()) return;
    // A camera-space canvas follows the camera it is drawn through.
    if (isRootCanvas() && (view.center != m_view.center || view.orthographicSize != m_view.orthographicSize))
        SetCameraView(view);
    CanvasDrawContext ctx(out, view);
    DrawTree(transform(), ctx, true);
}

void Canvas::DrawTree(Transform& t, CanvasDrawContext& ctx, bool isRoot) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || !go.IsAlive()) return;
    float savedAlpha = ctx.alpha;
    size_t savedSqueezes = ctx.squeezes.size();

    // Groups and buttons are read in a pass of their own before any graphic is drawn, so an image
    // listed ahead of a CanvasGroup on the same object is still faded by it.
    for (const auto& c : go.components()) {
        Component* comp = c.get();
        if (!isRoot && comp->As<Canvas>() && comp->IsAlive()) return;  // its own layer
        if (auto* group = comp->As<CanvasGroup>(); group && group->enabled()) {
            ctx.alpha *= group->alpha();
        } else if (auto* button = comp->As<Button>(); button && button->isActiveAndEnabled()) {
            button->ApplyTransition();
            float k = button->pressFeedbackFactor();
            if (k != 1) {
                RectTransform* rt = RectTransform::Of(go);
                // The centre goes through ToDesign while only the outer squeezes are on the list,
                // which is the order ToDesign relies on when it applies them. Two nested factors
                // of 0.95 shrink the inner content to 0.9025.
                Vector2 center = rt ? Vector2(rt->TransformPoint(rt->rect().center())) : Vector2(t.position());
                ctx.squeezes.push_back({ctx.ToDesign(center), k});
            }
        }
    }
    // At zero opacity the object's graphics and all its children are skipped, so buttons further
    // down do not get ApplyTransition either.
    if (ctx.alpha > 0) {
        for (const auto& c : go.components())
            if (auto* graphic = c->As<Graphic>(); graphic && graphic->isActiveAndEnabled())
                graphic->Draw(ctx);
        for (Transform* child : t.children()) DrawTree(*child, ctx, false);
    }
    // Puts back the values from entry, so that this object's fade and shrink do not carry over to
    // its next sibling.
    ctx.alpha = savedAlpha;
    ctx.squeezes.resize(savedSqueezes);
}

GameObject* Canvas::Raycast(Vector2 world) const {
    if (!visible()) return nullptr;
    return RaycastTree(transform(), world, true);
}

GameObject* Canvas::RaycastTree(const Transform& t, Vector2 world, bool isRoot) const {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || !go.IsAlive()) return nullptr;
    // A group that lets the pointer through ends the search for this object and its whole subtree.
    // Opacity is not looked at in this walk.
    for (const auto& c : go.components()) {
        if (!isRoot && c->As<Canvas>() && c->IsAlive()) return nullptr;
        if (auto* group = c->As<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts())
            return nullptr;
    }
    // Reverse draw order: later siblings, and children over their parent, are on top.
    const auto& children = t.children();
    // With children A and B, B's subtree is tested first, then A's, and the object's own graphics
    // last.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = RaycastTree(**it, world, false)) return hit;
    const auto& comps = go.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (auto* graphic = (*it)->As<Graphic>(); graphic && graphic->Raycast(world)) return &go;
    return nullptr;
}

}  // namespace engine
