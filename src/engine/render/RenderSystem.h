#pragma once
// The renderer's side of the engine: the sprite and font libraries of the run, the camera view,
// and the layers (world sprites by sorting order, canvases, overlays) that make up a frame.
// One per engine; a headless run without a picture still has one, because sprite sizes and
// text measurements are part of the game (native sizes, layout).

#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/SpriteLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class RenderSystem {
public:
    /// `assetsRoot` holds sprites/ (empty: Application::assetsPath()).
    explicit RenderSystem(std::string assetsRoot = {});
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The system of the running program; null when none is installed.
    static RenderSystem* Current();
    /// Makes this the current system (the host does, tests too).
    void MakeCurrent();

    SpriteLibrary& sprites() { return m_sprites; }
    FontLibrary& fonts() { return m_fonts; }
    CameraView& view() { return m_view; }
    const CameraView& view() const { return m_view; }

    /// Layers add themselves while they are alive (canvases, sprite layers, overlays).
    void AddLayer(IRenderLayer* layer);
    void RemoveLayer(IRenderLayer* layer);
    size_t LayerCount() const { return m_layers.size(); }

    /// Fills `out` with this frame: visible layers by ascending sortingOrder, ties in the order
    /// they were added.
    void BuildFrame(DrawList& out);

    /// The frame's background colour (what shows where nothing is drawn).
    Color background = Color::Hex(0x06243a);

private:
    SpriteLibrary m_sprites;
    FontLibrary m_fonts;
    CameraView m_view;
    std::vector<IRenderLayer*> m_layers;
    unsigned long long m_addCounter = 0;
    std::vector<std::pair<IRenderLayer*, unsigned long long>> m_order;
};

}  // namespace engine
