#pragma once
// World-space drawing, one render layer per sorting order. Sprite renderers and particle
// emitters sit in the layer of their sorting order while they are active and enabled, so a
// frame walks short ready-made lists instead of searching the scene. Layers sort among the
// canvases (which are layers too) by the render system; inside a layer, drawables keep their
// creation order, so of two sprites with the same order the one made later is on top.
//
// The layers of a render system live as long as something is registered in it; the render
// system must outlive the drawables registered with it (the host tears the engine down first).

#include "engine/render/RenderLayer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class DrawList;
class RenderSystem;

class WorldSpriteLayer final : public IRenderLayer {
public:
    /// Something drawn in world space. Derived classes call Register/Unregister as they become
    /// visible or not (usually OnEnable/OnDisable) and implement DrawWorld.
    class Drawable {
    public:
        Drawable();
        /// Unregisters if still registered.
        virtual ~Drawable();
        Drawable(const Drawable&) = delete;
        Drawable& operator=(const Drawable&) = delete;

        /// Appends this drawable's commands, back to front; anything fully off-screen is skipped.
        virtual void DrawWorld(DrawList& out, const CameraView& view) = 0;

        /// True while it sits in a layer (drawn each frame).
        bool isRegistered() const { return m_system != nullptr; }
        /// Process-wide creation rank: ties in sorting order draw in this order.
        uint64_t creationRank() const { return m_rank; }

    protected:
        /// Joins the layer of `order` of the current render system; nothing without one.
        void Register(int order);
        /// Leaves its layer; nothing when not registered.
        void Unregister();
        /// Moves to the layer of `order` when registered.
        void ChangeOrder(int order);

    private:
        RenderSystem* m_system = nullptr;
        int m_order = 0;
        uint64_t m_rank;
    };

    explicit WorldSpriteLayer(int sortingOrder) : m_order(sortingOrder) {}

    int sortingOrder() const override { return m_order; }
    bool visible() const override { return !m_entries.empty(); }
    /// Draws every registered drawable in creation order.
    void Render(DrawList& out, const CameraView& view) override;

    /// Drawables registered in this layer.
    size_t size() const { return m_entries.size(); }

    /// The layer of `order` of `system`, or null when none has been made.
    static WorldSpriteLayer* Find(const RenderSystem& system, int order);
    /// Number of world layers `system` has now.
    static size_t LayerCount(const RenderSystem& system);

    /// False when a design-pixel box lies wholly outside the view's design area.
    static bool OnScreen(const Rect& designBounds, const CameraView& view);

private:
    struct Entry {
        uint64_t rank;
        Drawable* drawable;
    };
    void Insert(Drawable& d);
    void Erase(const Drawable& d);

    int m_order;
    std::vector<Entry> m_entries;  // ascending rank
};

}  // namespace engine
