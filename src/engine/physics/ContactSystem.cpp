#include "engine/physics/ContactSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldShapes.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cassert>
#include <cstdint>

namespace engine {

ContactSystem* ContactSystem::s_current = nullptr;

// One registration of a collider. Slots are reused, but never while a delivery may still refer
// to them. Everything the pair search touches lives here so the hot loop stays in one array.
struct ContactSystem::Slot {
    Collider2D* collider = nullptr;  // null: free
    GameObject* object = nullptr;
    uint32_t id = 0;
    int layer = 0;
    uint32_t layerBit = 1;
    uint32_t mask = Collider2D::kAllLayers;
    int proxy = -1;                  // in m_trees[layer]; -1 while the shape is empty
    unsigned transformVersion = 0;
    unsigned shapeVersion = 0;
    bool moved = false;              // listed in m_moved, re-paired at the next step
    bool dormant = false;            // destruction requested: out of every pair and query
    WorldShapes shapes;
    std::vector<int> partners;       // slots overlapping this one (a handful at most)
};

struct ContactSystem::Event {
    uint32_t idA, idB;  // idA < idB
    int slotA, slotB;
};

// Tree query of one moved slot against every proxy of one layer.
struct ContactSystem::PairQuery {
    ContactSystem* system;
    const b2DynamicTree* tree;
    int self;

    bool QueryCallback(int32 proxyId) {
        int other = static_cast<int>(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
        if (other == self) return true;
        std::vector<Slot>& slots = system->m_slots;
        Slot& s = slots[static_cast<size_t>(self)];
        const Slot& o = slots[static_cast<size_t>(other)];
        // The masks come first: a pair they exclude costs nothing more.
        if (!system->Accepts(s, o)) return true;
        // Two moved colliders find each other twice; the lower slot's query keeps the pair.
        if (o.moved && other < self) return true;
        if (o.dormant || o.object == s.object) return true;
        if (std::find(s.partners.begin(), s.partners.end(), other) != s.partners.end()) return true;
        ++system->m_stats.candidatePairs;
        if (!b2TestOverlap(s.shapes.aabb(), o.shapes.aabb())) return true;
        if (!system->ShapesOverlap(s, o)) return true;
        system->AddPair(self, other);
        if (s.id < o.id)
            system->m_events.push_back({s.id, o.id, self, other});
        else
            system->m_events.push_back({o.id, s.id, other, self});
        return true;
    }
};

// Tree query of a probe shape for OverlapCircleAll / OverlapPointAll.
struct ContactSystem::ShapeQuery {
    ContactSystem* system;
    const b2DynamicTree* tree;
    const WorldShapes* probe;
    std::vector<Collider2D*>* out;

    bool QueryCallback(int32 proxyId) {
        int index = static_cast<int>(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
        const Slot& s = system->m_slots[static_cast<size_t>(index)];
        if (s.dormant || !b2TestOverlap(s.shapes.aabb(), probe->aabb())) return true;
        if (WorldShapes::Overlap(*probe, s.shapes, system->m_stats.queryTests)) out->push_back(s.collider);
        return true;
    }
};

// ---- lifetime --------------------------------------------------------------------------------

ContactSystem::ContactSystem(Engine& engine) : m_engine(&engine) {}

ContactSystem::~ContactSystem() {
    for (Slot& s : m_slots) {
        if (!s.collider) continue;
        s.collider->m_system = nullptr;
        s.collider->m_slot = -1;
    }
    if (s_current == this) s_current = nullptr;
}

ContactSystem& ContactSystem::Install(Engine& engine) {
    assert((!s_current || s_current->m_engine != &engine) && "the contact system is already installed");
    if (s_current && s_current->m_engine == &engine) return *s_current;
    // The hook owns the system, so it lives exactly as long as the engine's hooks do (after
    // every object has been torn down).
    std::shared_ptr<ContactSystem> system(new ContactSystem(engine));
    s_current = system.get();
    engine.AddPhaseHook(FramePhase::Contacts, [system] { system->Step(); });
    for (Collider2D* collider : engine.FindObjectsOfType<Collider2D>()) system->Register(*collider);
    return *system;
}

ContactSystem& ContactSystem::Current() {
    ContactSystem* system = TryCurrent();
    assert(system && "no contact system: call ContactSystem::Install(engine) first");
    return *system;
}

ContactSystem* ContactSystem::TryCurrent() {
    if (!s_current || s_current->m_engine != Engine::TryCurrent()) return nullptr;
    return s_current;
}

// ---- registration ----------------------------------------------------------------------------

int ContactSystem::AllocateSlot() {
    if (!m_free.empty()) {
        int slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    m_slots.emplace_back();
    return static_cast<int>(m_slots.size()) - 1;
}

void ContactSystem::MarkMoved(int slot) {
    Slot& s = m_slots[static_cast<size_t>(slot)];
    if (s.moved) return;  // already listed (possibly from the slot's previous registration)
    s.moved = true;
    m_moved.push_back(slot);
}

void ContactSystem::Register(Collider2D& collider) {
    if (collider.m_system || !collider.IsAlive()) return;
    int index = AllocateSlot();
    Slot& s = m_slots[static_cast<size_t>(index)];
    if (collider.m_id == 0) collider.m_id = ++m_nextId;
    s.collider = &collider;
    s.object = &collider.gameObject();
    s.id = collider.m_id;
    s.dormant = false;
    s.proxy = -1;
    s.partners.clear();
    collider.m_system = this;
    collider.m_slot = index;
    ++m_liveCount;
    Rebuild(index);
    MarkMoved(index);
}

void ContactSystem::Unregister(Collider2D& collider) {
    assert(collider.m_system == this);
    int index = collider.m_slot;
    collider.m_system = nullptr;
    collider.m_slot = -1;
    Slot& s = m_slots[static_cast<size_t>(index)];
    DropPairs(index);
    DestroyProxy(index);
    s.collider = nullptr;
    s.object = nullptr;
    --m_liveCount;
    // Events of this delivery still name the slot; it must not be handed to a newcomer yet.
    (m_delivering ? m_pendingFree : m_free).push_back(index);
}

// ---- shapes and proxies ----------------------------------------------------------------------

void ContactSystem::CreateProxy(int index) {
    Slot& s = m_slots[static_cast<size_t>(index)];
    auto& tree = m_trees[static_cast<size_t>(s.layer)];
    if (!tree) tree = std::make_unique<b2DynamicTree>();
    s.proxy = tree->CreateProxy(s.shapes.aabb(), reinterpret_cast<void*>(static_cast<intptr_t>(index)));
    if (m_layerProxies[static_cast<size_t>(s.layer)]++ == 0) m_usedLayers |= s.layerBit;
}

void ContactSystem::DestroyProxy(int index) {
    Slot& s = m_slots[static_cast<size_t>(index)];
    if (s.proxy < 0) return;
    m_trees[static_cast<size_t>(s.layer)]->DestroyProxy(s.proxy);
    s.proxy = -1;
    if (--m_layerProxies[static_cast<size_t>(s.layer)] == 0) m_usedLayers &= ~s.layerBit;
}

void ContactSystem::Rebuild(int index) {
    Slot& s = m_slots[static_cast<size_t>(index)];
    Collider2D& c = *s.collider;
    const Transform& transform = c.transform();
    b2Vec2 oldCenter = s.shapes.aabb().GetCenter();
    c.BuildWorldShapes(transform.localToWorld(), s.shapes);
    s.transformVersion = transform.version();
    s.shapeVersion = c.m_shapeVersion;
    s.mask = c.m_mask;
    int layer = c.layer();
    ++m_stats.shapeUpdates;

    if (s.shapes.empty() || layer != s.layer) {
        // An empty shape overlaps nothing; a layer change moves the proxy to another tree.
        if (s.proxy >= 0) DestroyProxy(index);
        if (s.shapes.empty()) DropPairs(index);
        s.layer = layer;
        s.layerBit = 1u << layer;
        if (!s.shapes.empty()) CreateProxy(index);
        return;
    }
    if (s.proxy < 0) {
        CreateProxy(index);
        return;
    }
    b2Vec2 displacement = s.shapes.aabb().GetCenter() - oldCenter;
    // A jump (a pooled object placed anew) is not a motion to predict; don't stretch the box.
    if (displacement.LengthSquared() > 1.0f) displacement.SetZero();
    if (m_trees[static_cast<size_t>(layer)]->MoveProxy(s.proxy, s.shapes.aabb(), displacement)) ++m_stats.treeReinserts;
}

void ContactSystem::Sync() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = m_slots[i];
        if (!s.collider || s.dormant) continue;
        Collider2D& c = *s.collider;
        if (!c.IsAlive()) {
            // Destroyed this frame; it is deleted at the end of it. Leave every pair now.
            s.dormant = true;
            DropPairs(static_cast<int>(i));
            continue;
        }
        if (c.transform().version() == s.transformVersion && c.m_shapeVersion == s.shapeVersion && c.layer() == s.layer)
            continue;
        Rebuild(static_cast<int>(i));
        MarkMoved(static_cast<int>(i));
    }
}

// ---- pairs -----------------------------------------------------------------------------------

bool ContactSystem::Accepts(const Slot& a, const Slot& b) const {
    return (a.mask & b.layerBit) != 0 && (b.mask & a.layerBit) != 0;
}

bool ContactSystem::ShapesOverlap(const Slot& a, const Slot& b) {
    return WorldShapes::Overlap(a.shapes, b.shapes, m_stats.narrowTests);
}

void ContactSystem::AddPair(int a, int b) {
    m_slots[static_cast<size_t>(a)].partners.push_back(b);
    m_slots[static_cast<size_t>(b)].partners.push_back(a);
}

void ContactSystem::RemovePair(int a, int b) {
    auto unlink = [this](int from, int to) {
        std::vector<int>& list = m_slots[static_cast<size_t>(from)].partners;
        auto it = std::find(list.begin(), list.end(), to);
        assert(it != list.end());
        *it = list.back();
        list.pop_back();
    };
    unlink(a, b);
    unlink(b, a);
}

void ContactSystem::DropPairs(int index) {
    std::vector<int>& list = m_slots[static_cast<size_t>(index)].partners;
    while (!list.empty()) RemovePair(index, list.back());
}

void ContactSystem::UpdatePairs() {
    // Pairs that overlapped: re-test those with a side that moved. Walking backwards keeps the
    // swap-and-pop of RemovePair from skipping anyone.
    for (int index : m_moved) {
        Slot& s = m_slots[static_cast<size_t>(index)];
        if (!s.collider || s.dormant) continue;
        for (size_t k = s.partners.size(); k-- > 0;) {
            int other = s.partners[k];
            const Slot& o = m_slots[static_cast<size_t>(other)];
            if (o.moved && other < index) continue;  // the other's turn covers this pair
            if (!Accepts(s, o) || !b2TestOverlap(s.shapes.aabb(), o.shapes.aabb()) || !ShapesOverlap(s, o))
                RemovePair(index, other);
        }
    }
    // New pairs: every moved collider asks the trees of the layers it reacts to.
    for (int index : m_moved) {
        Slot& s = m_slots[static_cast<size_t>(index)];
        if (!s.collider || s.dormant || s.proxy < 0) continue;
        for (uint32_t layers = s.mask & m_usedLayers; layers != 0; layers &= layers - 1) {
            const b2DynamicTree* tree = m_trees[static_cast<size_t>(std::countr_zero(layers))].get();
            PairQuery query{this, tree, index};
            tree->Query(&query, s.shapes.aabb());
        }
    }
    for (int index : m_moved) m_slots[static_cast<size_t>(index)].moved = false;
    m_moved.clear();
}

bool ContactSystem::Deliverable(int index, uint32_t id) const {
    const Slot& s = m_slots[static_cast<size_t>(index)];
    return s.collider && s.id == id && !s.dormant && s.collider->IsAlive() && s.object->activeInHierarchy();
}

void ContactSystem::Deliver() {
    std::sort(m_events.begin(), m_events.end(),
              [](const Event& x, const Event& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; });
    m_stats.enters += m_events.size();
    m_delivering = true;
    // Callbacks may register colliders (m_slots grows): hold indices, never references.
    for (size_t i = 0; i < m_events.size(); ++i) {
        const Event e = m_events[i];
        if (!Deliverable(e.slotA, e.idA) || !Deliverable(e.slotB, e.idB)) continue;
        m_slots[static_cast<size_t>(e.slotA)].object->SendTriggerEnter(*m_slots[static_cast<size_t>(e.slotB)].collider);
        if (!Deliverable(e.slotA, e.idA) || !Deliverable(e.slotB, e.idB)) continue;
        m_slots[static_cast<size_t>(e.slotB)].object->SendTriggerEnter(*m_slots[static_cast<size_t>(e.slotA)].collider);
    }
    m_delivering = false;
    m_events.clear();
    m_free.insert(m_free.end(), m_pendingFree.begin(), m_pendingFree.end());
    m_pendingFree.clear();
}

void ContactSystem::Step() {
    assert(!m_stepping && "ContactSystem::Step is not re-entrant");
    m_stepping = true;
    ++m_stats.steps;
    Sync();
    UpdatePairs();
    Deliver();
    m_stepping = false;
}

// ---- queries ---------------------------------------------------------------------------------

void ContactSystem::QueryShapes(const WorldShapes& probe, uint32_t mask, std::vector<Collider2D*>& out) {
    out.clear();
    if (probe.empty()) return;
    // Queries see colliders where they are now, not where the last step left them.
    Sync();
    for (uint32_t layers = mask & m_usedLayers; layers != 0; layers &= layers - 1) {
        const b2DynamicTree* tree = m_trees[static_cast<size_t>(std::countr_zero(layers))].get();
        ShapeQuery query{this, tree, &probe, &out};
        tree->Query(&query, probe.aabb());
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
}

std::vector<Collider2D*> ContactSystem::OverlapCircleAll(Vector2 center, float radius, uint32_t mask) {
    WorldShapes probe;
    // A zero radius still finds what the centre is in.
    probe.SetCircle(center, std::max(radius, 2e-6f));
    std::vector<Collider2D*> out;
    QueryShapes(probe, mask, out);
    return out;
}

Collider2D* ContactSystem::OverlapCircle(Vector2 center, float radius, uint32_t mask) {
    std::vector<Collider2D*> all = OverlapCircleAll(center, radius, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> ContactSystem::OverlapPointAll(Vector2 point, uint32_t mask) {
    std::vector<Collider2D*> out;
    if (std::isnan(point.x) || std::isnan(point.y)) return out;
    Sync();
    b2AABB box;
    box.lowerBound.Set(point.x, point.y);
    box.upperBound.Set(point.x, point.y);
    struct PointQuery {
        ContactSystem* system;
        const b2DynamicTree* tree;
        Vector2 point;
        std::vector<Collider2D*>* out;
        bool QueryCallback(int32 proxyId) {
            int index = static_cast<int>(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
            const Slot& s = system->m_slots[static_cast<size_t>(index)];
            ++system->m_stats.queryTests;
            if (!s.dormant && s.shapes.Contains(point)) out->push_back(s.collider);
            return true;
        }
    };
    for (uint32_t layers = mask & m_usedLayers; layers != 0; layers &= layers - 1) {
        const b2DynamicTree* tree = m_trees[static_cast<size_t>(std::countr_zero(layers))].get();
        PointQuery query{this, tree, point, &out};
        tree->Query(&query, box);
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
    return out;
}

Collider2D* ContactSystem::OverlapPoint(Vector2 point, uint32_t mask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

// ---- inspection ------------------------------------------------------------------------------

bool ContactSystem::IsOverlapping(const Collider2D& a, const Collider2D& b) const {
    if (a.m_system != this || b.m_system != this) return false;
    const std::vector<int>& list = m_slots[static_cast<size_t>(a.m_slot)].partners;
    return std::find(list.begin(), list.end(), b.m_slot) != list.end();
}

int ContactSystem::overlappingPairCount() const {
    size_t links = 0;
    for (const Slot& s : m_slots) links += s.partners.size();
    return static_cast<int>(links / 2);
}

}  // namespace engine
