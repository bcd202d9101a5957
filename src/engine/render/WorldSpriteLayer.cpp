/*
 * Keeps a process-wide registry that maps each render system to its world layers by sorting order.
 * A drawable that registers gets its layer made on demand; the registry owns the layer and the
 * render system holds a plain pointer to it. When a system's last drawable leaves, all its layers
 * go together. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/render/WorldSpriteLayer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <unordered_map>

namespace engine {
namespace {

// The count spans all layers of the system. A layer that empties while others are in use stays in
// the map, where it reports itself invisible.
struct SystemLayers {
    std::map<int, std::unique_ptr<WorldSpriteLayer>> layers;
    size_t drawables = 0;
};

std::unordered_map<const RenderSystem*, SystemLayers>& Registry() {
    static std::unordered_map<const RenderSystem*, SystemLayers> registry;
    return registry;
}

// Layers of a render system that is no longer current when its last drawable leaves. It may
// be gone already, or still hold pointers to them, so they are neither removed from it nor
// freed. Only happens when a test destroys its render system before its engine.
std::vector<std::unique_ptr<WorldSpriteLayer>>& Orphans() {
    // Growing the vector moves only the owning pointers, so the layers keep their addresses.
    static std::vector<std::unique_ptr<WorldSpriteLayer>> orphans;
    return orphans;
}

// Taken once per drawable at construction and not handed out again, so one that is disabled and
// enabled returns to its old place among equals.
uint64_t g_nextRank = 0;

}  // namespace

// ---- drawable ------------------------------------------------------------------------------

WorldSpriteLayer::Drawable::Drawable() : m_rank(g_nextRank++) {}

// The derived part is already gone here; leaving the layer needs only the rank and the address.
WorldSpriteLayer::Drawable::~Drawable() { Unregister(); }

void WorldSpriteLayer::Drawable::Register(int order) {
    RenderSystem* system = RenderSystem::Current();
    // Registering again with the same system only changes the order, so a drawable is never listed
    // or counted twice.
    if (m_system == system && system) {
        ChangeOrder(order);
        return;
    }
    Unregister();
    if (!system) return;
    SystemLayers& entry = Registry()[system];
    std::unique_ptr<WorldSpriteLayer>& layer = entry.layers[order];
    if (!layer) {
        layer = std::make_unique<WorldSpriteLayer>(order);
        system->AddLayer(layer.get());
    }
    layer->Insert(*this);
    ++entry.drawables;
    m_system = system;
    m_order = order;
}

void WorldSpriteLayer::Drawable::Unregister() {
    if (!m_system) return;
    auto& registry = Registry();
    auto it = registry.find(m_system);
    assert(it != registry.end() && "a registered drawable has a registry entry");
    SystemLayers& entry = it->second;
    auto layer = entry.layers.find(m_order);
    if (layer != entry.layers.end()) layer->second->Erase(*this);
    // With drawables in orders 0 and 3, the one leaving 3 keeps that empty layer alive; when the
    // other leaves, both layers go.
    if (--entry.drawables == 0) {
        const bool current = RenderSystem::Current() == m_system;
        for (auto& [order, l] : entry.layers) {
            (void)order;
            if (current)
                m_system->RemoveLayer(l.get());
            else
                Orphans().push_back(std::move(l));
        }
        // Frees the layers still owned by the entry, so the render system must have been told to
        // drop its pointers first.
        registry.erase(it);
    }
    m_system = nullptr;
}

// While unregistered only the number is stored. Otherwise the drawable count stays the same, so
// the old layer remains even if now empty.
void WorldSpriteLayer::Drawable::ChangeOrder(int order) {
    if (!m_system) {
        m_order = order;
        return;
    }
    if (order == m_order) return;
    SystemLayers& entry = Registry()[m_system];
    if (auto old = entry.layers.find(m_order); old != entry.layers.end()) old->second->Erase(*this);
    std::unique_ptr<WorldSpriteLayer>& layer = entry.layers[order];
    if (!layer) {
        layer = std::make_unique<WorldSpriteLayer>(order);
        m_system->AddLayer(layer.get());
    }
    layer->Insert(*this);
    m_order = order;
}

// ---- layer ---------------------------------------------------------------------------------

void WorldSpriteLayer::Insert(Drawable& d) {
    // Usually the newest drawable: appending is the common case.
    auto at = std::upper_bound(m_entries.begin(), m_entries.end(), d.creationRank(),
                               [](uint64_t rank, const Entry& e) { return rank < e.rank; });
    // Keeps ranks ascending: 7 goes between 5 and 9. The binary search in Erase depends on this.
    m_entries.insert(at, Entry{d.creationRank(), &d});
}

void WorldSpriteLayer::Erase(const Drawable& d) {
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), d.creationRank(),
                               [](const Entry& e, uint64_t rank) { return e.rank < rank; });
    if (at != m_entries.end() && at->drawable == &d) m_entries.erase(at);
}

// DrawWorld must not register, unregister or reorder drawables of this layer, since changing
// m_entries would invalidate this loop.
void WorldSpriteLayer::Render(DrawList& out, const CameraView& view) {
    for (const Entry& e : m_entries) e.drawable->DrawWorld(out, view);
}

// Looks up without creating anything; the layer returned may be empty.
WorldSpriteLayer* WorldSpriteLayer::Find(const RenderSystem& system, int order) {
    auto& registry = Registry();
    auto it = registry.find(&system);
    if (it == registry.end()) return nullptr;
    auto layer = it->second.layers.find(order);
    return layer == it->second.layers.end() ? nullptr : layer->second.get();
}

size_t WorldSpriteLayer::LayerCount(const RenderSystem& system) {
    auto& registry = Registry();
    auto it = registry.find(&system);
    return it == registry.end() ? 0 : it->second.layers.size();
}

// Touching an edge counts as on screen: a box at x = -50 with width 50 is kept, one at -60 is not.
bool WorldSpriteLayer::OnScreen(const Rect& b, const CameraView& view) {
    return b.x + b.width >= 0 && b.y + b.height >= 0 && b.x <= view.designWidth && b.y <= view.designHeight;
}

}  // namespace engine
