#include "engine/physics/ContactSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldShapes.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace engine {

ContactSystem* ContactSystem::s_current = nullptr;

// One side of a pair, kept by each of its two slots.
struct ContactSystem::Link {
    int other;
    int pair;
};

// One registration of a collider. Slots are reused, but never while a delivery may still refer
// to them. What the pair search touches lives here so the hot loops stay in one array: a frame's
// Sync reads the first cache line of each slot, a move's Rebuild the second (the shapes' own
// first line), the rest only when something changes.
struct alignas(64) ContactSystem::Slot {
    Collider2D* collider = nullptr;  // null: free
    const Transform* transform = nullptr;  // the object's, read each frame without the hop
    b2AABB fat;                      // the proxy's box in the tree
    int proxy = -1;                  // in m_trees[layer]; -1 while the shape is empty
    int layer = 0;
    uint32_t layerBit = 1;
    uint32_t mask = Collider2D::kAllLayers;
    unsigned transformVersion = 0;
    bool changed = false;            // listed in m_changed: its pairs are re-tested next step
    bool requery = false;            // listed in m_requery: looks for new neighbours next step
    bool dormant = false;            // destruction requested: out of every pair and query
    // Told by the collider, so a frame's Sync reads only the slot and the transform of each
    // collider that did not change (not the collider itself, two more cache lines a frame).
    bool colliderChanged = false;    // geometry, layer or mask changed since the last Rebuild
    bool followsObject = false;      // the layer is the object's, which changes untold
    bool gone = false;               // the collider's destruction was asked
    WorldShapes shapes;
    std::vector<Link> links;         // the pairs this slot is in
    GameObject* object = nullptr;
    uint32_t id = 0;
    uint32_t watched = 0;            // the collider's mask as counted in m_watchers
    unsigned shapeVersion = 0;
};

// A proximity pair: two accepted colliders whose fat boxes overlap. It lives until the boxes
// part; `touching` records whether the shapes overlapped at the last test.
struct ContactSystem::Pair {
    int a = -1, b = -1;  // slots; a = -1 marks a free entry
    bool touching = false;
};

struct ContactSystem::Event {
    uint32_t idA, idB;  // idA < idB
    int slotA, slotB;
};

// Tree query of one slot's fat box against every proxy of one layer: new proximity pairs.
struct ContactSystem::PairQuery {
    ContactSystem* system;
    const b2DynamicTree* tree;
    int self;

    bool QueryCallback(int32 proxyId) {
        int other = static_cast<int>(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
        if (other == self) return true;
        std::vector<Slot>& slots = system->m_slots;
        const Slot& s = slots[static_cast<size_t>(self)];
        const Slot& o = slots[static_cast<size_t>(other)];
        // The masks come first: a pair they exclude costs nothing more.
        if (!system->Accepts(s, o)) return true;
        // Two re-queried slots find each other twice; the lower slot's query keeps the pair.
        if (o.requery && other < self) return true;
        if (o.dormant || o.object == s.object) return true;
        for (const Link& link : s.links)
            if (link.other == other) return true;
        system->AddPair(self, other);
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

void ContactSystem::ColliderChanged(int slot) { m_slots[static_cast<size_t>(slot)].colliderChanged = true; }

void ContactSystem::ColliderGone(int slot) { m_slots[static_cast<size_t>(slot)].gone = true; }

void ContactSystem::MarkChanged(int slot) {
    Slot& s = m_slots[static_cast<size_t>(slot)];
    if (s.changed) return;  // already listed (possibly by the slot's previous registration)
    s.changed = true;
    m_changed.push_back(slot);
}

void ContactSystem::MarkRequery(int slot) {
    Slot& s = m_slots[static_cast<size_t>(slot)];
    if (s.requery) return;
    s.requery = true;
    m_requery.push_back(slot);
}

void ContactSystem::Register(Collider2D& collider) {
    if (collider.m_system || !collider.IsAlive()) return;
    int index = AllocateSlot();
    Slot& s = m_slots[static_cast<size_t>(index)];
    if (collider.m_id == 0) collider.m_id = ++m_nextId;
    s.collider = &collider;
    s.object = &collider.gameObject();
    s.transform = &collider.transform();
    s.id = collider.m_id;
    s.dormant = false;
    s.gone = false;
    s.followsObject = collider.m_layer < 0;
    s.proxy = -1;
    assert(s.links.empty());
    collider.m_system = this;
    collider.m_slot = index;
    Watch(index, collider.m_mask);
    ++m_liveCount;
    Rebuild(index);
}

void ContactSystem::Unregister(Collider2D& collider) {
    assert(collider.m_system == this);
    int index = collider.m_slot;
    collider.m_system = nullptr;
    collider.m_slot = -1;
    Slot& s = m_slots[static_cast<size_t>(index)];
    Watch(index, 0);
    DropPairs(index);
    DestroyProxy(index);
    s.collider = nullptr;
    s.object = nullptr;
    s.transform = nullptr;
    --m_liveCount;
    // Events of this delivery still name the slot; it must not be handed to a newcomer yet.
    (m_delivering ? m_pendingFree : m_free).push_back(index);
}

// ---- shapes and proxies ----------------------------------------------------------------------

namespace {

// Slack a proxy's box gets beyond the tree's own margin. A fish swims out of a tight box every
// few frames, and each reinsertion walks and rebalances a tree as deep as the field is crowded;
// a wider box costs only some more proximity pairs, whose exact tests stay where they were.
constexpr float kProxySlack = 0.25f;

b2AABB Padded(const b2AABB& box) {
    const b2Vec2 slack(kProxySlack, kProxySlack);
    b2AABB padded;
    padded.lowerBound = box.lowerBound - slack;
    padded.upperBound = box.upperBound + slack;
    return padded;
}

}  // namespace

void ContactSystem::CreateProxy(int index) {
    Slot& s = m_slots[static_cast<size_t>(index)];
    auto& tree = m_trees[static_cast<size_t>(s.layer)];
    if (!tree) tree = std::make_unique<b2DynamicTree>();
    s.proxy = tree->CreateProxy(Padded(s.shapes.aabb()), reinterpret_cast<void*>(static_cast<intptr_t>(index)));
    s.fat = tree->GetFatAABB(s.proxy);
    if (m_layerProxies[static_cast<size_t>(s.layer)]++ == 0) m_usedLayers |= s.layerBit;
    MarkRequery(index);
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
    const Transform& transform = *s.transform;
    b2Vec2 oldCenter = s.shapes.aabb().GetCenter();
    // A collider tells its slot of every change of geometry, layer or mask, so without such news
    // (and with a layer of its own) this is a move: the collider's settings need not be read.
    const bool moved = !s.colliderChanged && !s.followsObject && s.proxy >= 0;
    bool geometryChanged = false;
    int layer = s.layer;
    if (!moved) {
        geometryChanged = s.shapeVersion != c.m_shapeVersion;
        s.colliderChanged = false;
        s.followsObject = c.m_layer < 0;
        s.shapeVersion = c.m_shapeVersion;
        s.mask = c.m_mask;
        layer = c.layer();
    }
    // A moved outline keeps its pieces and is placed anew when a test reads it.
    const Affine2D& toWorld = transform.localToWorld();
    const bool replaced = moved && s.shapes.Replace(toWorld);  // same layer, shapes not empty
    if (!replaced) c.BuildWorldShapes(toWorld, s.shapes);
    s.transformVersion = transform.version();
    ++m_stats.shapeUpdates;
    MarkChanged(index);

    if (!replaced && (s.shapes.empty() || layer != s.layer)) {
        // An empty shape overlaps nothing; a layer change moves the proxy to another tree.
        DestroyProxy(index);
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
    const b2AABB& box = s.shapes.aabb();
    if (s.fat.Contains(box)) {
        // Still inside its proxy's box: the tree, and every proximity pair, stay as they are.
        if (geometryChanged) MarkRequery(index);  // the mask may have widened
        return;
    }
    b2Vec2 displacement = box.GetCenter() - oldCenter;
    // A jump (a pooled object placed anew) is not a motion to predict; don't stretch the box.
    if (displacement.LengthSquared() > 1.0f) displacement.SetZero();
    b2DynamicTree& tree = *m_trees[static_cast<size_t>(layer)];
    if (tree.MoveProxy(s.proxy, Padded(box), displacement)) {
        ++m_stats.treeReinserts;
        s.fat = tree.GetFatAABB(s.proxy);
        MarkRequery(index);
    } else if (geometryChanged) {
        MarkRequery(index);
    }
}

void ContactSystem::Watch(int slot, uint32_t mask) {
    // Kept as masks change rather than counted afresh each step, which would read every
    // collider once more per frame. A collider whose destruction was asked this frame still
    // counts until Sync puts it to sleep: more watchers only mean fewer moves deferred.
    Slot& s = m_slots[static_cast<size_t>(slot)];
    for (uint32_t layers = s.watched; layers != 0; layers &= layers - 1)
        --m_watchers[static_cast<size_t>(std::countr_zero(layers))];
    for (uint32_t layers = mask; layers != 0; layers &= layers - 1)
        ++m_watchers[static_cast<size_t>(std::countr_zero(layers))];
    s.watched = mask;
}

void ContactSystem::Sync(uint32_t queried) {
    // m_watchers holds which layers some live collider looks for; a collider nobody looks for
    // need not move yet.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = m_slots[i];
        if (!s.collider || s.dormant) continue;
        if (!s.gone && !s.colliderChanged && !s.followsObject && s.transform->version() == s.transformVersion)
            continue;
        Collider2D& c = *s.collider;
        if (s.gone) {
            // Destroyed this frame; it is deleted at the end of it. Leave every pair now.
            s.dormant = true;
            Watch(static_cast<int>(i), 0);
            DropPairs(static_cast<int>(i));
            continue;
        }
        // Untold, the collider's settings are as the slot has them; only told ones are read.
        const bool told = s.colliderChanged || s.followsObject;
        if (told && s.transform->version() == s.transformVersion && c.m_shapeVersion == s.shapeVersion &&
            c.layer() == s.layer)
            continue;
        // Only a move waits; a new shape, layer or mask goes in now (they decide who looks).
        const bool onlyMoved =
            !told || (c.m_shapeVersion == s.shapeVersion && c.layer() == s.layer && c.m_mask == s.mask);
        const int others = m_watchers[static_cast<size_t>(s.layer)] - ((s.mask & s.layerBit) ? 1 : 0);
        // Any pair it is in has a partner that looks for its layer, so skipping leaves no pair stale.
        if (onlyMoved && others == 0 && !(queried & s.layerBit) && s.links.empty()) {
            ++m_stats.shapeUpdatesSkipped;
            continue;
        }
        Rebuild(static_cast<int>(i));
    }
}

// ---- pairs -----------------------------------------------------------------------------------

bool ContactSystem::Accepts(const Slot& a, const Slot& b) const {
    return (a.mask & b.layerBit) != 0 && (b.mask & a.layerBit) != 0;
}

void ContactSystem::AddPair(int a, int b) {
    int index;
    if (!m_freePairs.empty()) {
        index = m_freePairs.back();
        m_freePairs.pop_back();
    } else {
        index = static_cast<int>(m_pairs.size());
        m_pairs.emplace_back();
    }
    m_pairs[static_cast<size_t>(index)] = Pair{a, b, false};
    m_slots[static_cast<size_t>(a)].links.push_back({b, index});
    m_slots[static_cast<size_t>(b)].links.push_back({a, index});
    ++m_stats.candidatePairs;
}

void ContactSystem::DestroyPair(int index) {
    Pair& pair = m_pairs[static_cast<size_t>(index)];
    for (int end : {pair.a, pair.b}) {
        std::vector<Link>& links = m_slots[static_cast<size_t>(end)].links;
        auto it = std::find_if(links.begin(), links.end(), [index](const Link& l) { return l.pair == index; });
        assert(it != links.end());
        *it = links.back();
        links.pop_back();
    }
    pair = Pair{};
    m_freePairs.push_back(index);
}

void ContactSystem::DropPairs(int slot) {
    std::vector<Link>& links = m_slots[static_cast<size_t>(slot)].links;
    while (!links.empty()) DestroyPair(links.back().pair);
}

void ContactSystem::FindNewPairs() {
    // Only slots whose fat box changed can have gained neighbours: the others' boxes, and so
    // their proximity pairs, are as they were.
    for (int index : m_requery) {
        const Slot& s = m_slots[static_cast<size_t>(index)];
        if (!s.collider || s.dormant || s.proxy < 0) continue;
        for (uint32_t layers = s.mask & m_usedLayers; layers != 0; layers &= layers - 1) {
            const b2DynamicTree* tree = m_trees[static_cast<size_t>(std::countr_zero(layers))].get();
            PairQuery query{this, tree, index};
            tree->Query(&query, s.fat);
        }
    }
}

void ContactSystem::UpdateTouching() {
    // One pass over the pair array in order; a pair whose sides both stayed put keeps its state.
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        Pair& pair = m_pairs[i];
        if (pair.a < 0) continue;
        const Slot& a = m_slots[static_cast<size_t>(pair.a)];
        const Slot& b = m_slots[static_cast<size_t>(pair.b)];
        if (!a.changed && !b.changed) continue;
        if (!Accepts(a, b) || !b2TestOverlap(a.fat, b.fat)) {
            DestroyPair(static_cast<int>(i));
            continue;
        }
        bool touching = b2TestOverlap(a.shapes.aabb(), b.shapes.aabb()) &&
                        WorldShapes::Overlap(a.shapes, b.shapes, m_stats.narrowTests);
        if (touching && !pair.touching) {
            if (a.id < b.id)
                m_events.push_back({a.id, b.id, pair.a, pair.b});
            else
                m_events.push_back({b.id, a.id, pair.b, pair.a});
        }
        pair.touching = touching;
    }
}

void ContactSystem::ClearMarks() {
    for (int index : m_changed) m_slots[static_cast<size_t>(index)].changed = false;
    for (int index : m_requery) m_slots[static_cast<size_t>(index)].requery = false;
    m_changed.clear();
    m_requery.clear();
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
    FindNewPairs();
    UpdateTouching();
    ClearMarks();
    Deliver();
    m_stepping = false;
}

// ---- queries ---------------------------------------------------------------------------------

void ContactSystem::QueryShapes(const WorldShapes& probe, uint32_t mask, std::vector<Collider2D*>& out) {
    out.clear();
    if (probe.empty()) return;
    // Queries see colliders where they are now, not where the last step left them.
    Sync(mask);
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
    Sync(mask);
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
    for (const Link& link : m_slots[static_cast<size_t>(a.m_slot)].links)
        if (link.other == b.m_slot) return m_pairs[static_cast<size_t>(link.pair)].touching;
    return false;
}

int ContactSystem::overlappingPairCount() const {
    int count = 0;
    for (const Pair& pair : m_pairs)
        if (pair.a >= 0 && pair.touching) ++count;
    return count;
}

}  // namespace engine
