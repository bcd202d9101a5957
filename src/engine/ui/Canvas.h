#pragma once
// The root of a UI hierarchy. A root canvas is a 1920x1080 RectTransform (the reference
// resolution) scaled by 10/1080 world units per canvas pixel and centred on the camera, so its
// children are laid out in canvas pixels (y up) while their world positions share the game's
// world units. It draws its hierarchy as one render layer: depth-first in sibling order,
// skipping inactive subtrees and the subtrees of nested canvases (which are layers of their own).
//
// Canvases register themselves on creation; `All()` lists the live, active ones in creation
// order for the renderer and the event system.

#include "engine/core/Component.h"
#include "engine/render/RenderLayer.h"

#include <string>
#include <vector>

namespace engine {

class RenderSystem;

class GameObject;
class RectTransform;
class Transform;
struct CanvasDrawContext;

class Canvas : public Component, public IRenderLayer {
public:
    enum class RenderMode {
        ScreenSpaceCamera,   ///< sorted among the world layers by sortingOrder
        ScreenSpaceOverlay,  ///< above every camera layer (transitions, advertisements)
    };
    /// Added to the order of an overlay canvas, so it sorts above every camera layer.
    static constexpr int kOverlayOrderBase = 1 << 20;
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    Canvas();
    ~Canvas() override;

    /// A new root canvas object (with a RectTransform) under `parent` or in the active scene,
    /// laid out at once.
    static Canvas& Create(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);
    /// The live, active and enabled canvases, in creation order.
    static std::vector<Canvas*> All();
    /// The nearest canvas at or above `object`, or null.
    static Canvas* Of(const GameObject& object);

    /// The layer order: higher draws later (on top). Overlay canvases add kOverlayOrderBase.
    int sortingOrder() const override;
    /// The order as set, without the overlay offset.
    int baseSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }

    /// The design size children are laid out in.
    Vector2 referenceResolution() const { return {kReferenceWidth, kReferenceHeight}; }
    /// Screen pixels per canvas pixel: the screen height over 1080 (1 at the design resolution).
    float scaleFactor() const;
    /// The camera the canvas is placed on and converts pointer positions with.
    const CameraView& cameraView() const { return m_view; }
    /// Moves a root canvas onto `view`'s centre and scale.
    void SetCameraView(const CameraView& view);
    /// True when no canvas encloses this one.
    bool isRootCanvas() const;

    /// Gives a root canvas its reference size, scale and position (done on Awake, and by Create).
    void ApplyReferenceLayout();

    bool visible() const override;
    /// Draws the hierarchy below this canvas, back to front.
    void Render(DrawList& out, const CameraView& view) override;
    /// The top-most raycast target at `world` in this canvas's hierarchy, or null. Respects
    /// inactive objects and canvas groups that do not block raycasts.
    GameObject* Raycast(Vector2 world) const;
    /// Creation rank, for ordering canvases of equal sorting order (later is on top).
    unsigned long long creationIndex() const { return m_creationIndex; }

    void Awake() override;

private:
    void DrawTree(Transform& t, CanvasDrawContext& ctx, bool isRoot);
    GameObject* RaycastTree(const Transform& t, Vector2 world, bool isRoot) const;

    int m_sortingOrder = 0;
    RenderMode m_renderMode = RenderMode::ScreenSpaceCamera;
    CameraView m_view;
    unsigned long long m_creationIndex;
    RenderSystem* m_renderer = nullptr;  // the system this canvas is drawn by
};

}  // namespace engine
