/*
 * Keeps the list of layers and turns it into one draw list per frame. Layers are held as raw
 * pointers and not owned, so each must be removed before it is destroyed, or BuildFrame would call
 * into a dead object. Adding a layer twice has no effect.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Application.h"

#include <algorithm>

namespace engine {
namespace {
RenderSystem* g_current = nullptr;
}

RenderSystem::RenderSystem(std::string assetsRoot)
    : m_sprites(assetsRoot.empty() ? Application::assetsPath() : std::move(assetsRoot)) {}

RenderSystem::~RenderSystem() {
    // Another system may have been made current since; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_current; }
void RenderSystem::MakeCurrent() { g_current = this; }

void RenderSystem::AddLayer(IRenderLayer* layer) {
    if (std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end()) return;
    m_layers.push_back(layer);
    m_order.emplace_back(layer, m_addCounter++);
}

void RenderSystem::RemoveLayer(IRenderLayer* layer) {
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [&](const auto& p) { return p.first == layer; }),
                  m_order.end());
}

void RenderSystem::BuildFrame(DrawList& out) {
    out.Clear();
    // m_order is already in add order; a stable sort by sorting order keeps ties in that order.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const auto& a, const auto& b) { return a.first->sortingOrder() < b.first->sortingOrder(); });
    // Render must not add or remove layers, as that would invalidate this loop over m_order.
    for (auto& [layer, id] : m_order) {
        (void)id;
        if (layer->visible()) layer->Render(out, m_view);
    }
}

}  // namespace engine
