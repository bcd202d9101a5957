#pragma once
// Trigger contacts: once per frame, after LateUpdate, finds the collider pairs that began to
// overlap and calls OnTriggerEnter2D on both objects' components.
//
// Broad phase: one Box2D dynamic tree per layer in use. A collider's proxy moves only when its
// transform version or shape changed, and moving inside its fat box is nearly free. A proxy
// whose fat box changed queries the trees of the layers in its mask (so pairs the masks exclude
// are never looked at) and keeps a proximity pair with each neighbour whose fat box overlaps.
// Narrow phase: each step, the proximity pairs with a side that changed get an exact Box2D
// overlap test. A pair reports once, when it begins to overlap, and stays quiet until it has
// stopped overlapping.
//
// Delivery is in a fixed order: pairs sorted by (lower id, higher id), the lower-id side first.
// Callbacks may disable or destroy colliders, deactivate objects, create colliders or run
// queries. A collider that has left (disabled, object inactive, destruction requested) before
// its turn neither receives nor is reported in the rest of the step.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class b2DynamicTree;

namespace engine {

class Engine;

/// Counters for tests and benchmarks; cumulative since Install or ResetStats.
struct ContactStats {
    uint64_t steps = 0;
    uint64_t shapeUpdates = 0;    // world shapes rebuilt (transform or geometry changed)
    uint64_t shapeUpdatesSkipped = 0;  // moves left for later: nothing looked for the layer
    uint64_t treeReinserts = 0;   // proxies that left their fat box and were re-inserted
    uint64_t candidatePairs = 0;  // proximity pairs made (fat boxes met, masks accepted)
    uint64_t narrowTests = 0;     // exact Box2D overlap tests made by steps
    uint64_t queryTests = 0;      // exact tests made by OverlapCircle/OverlapPoint queries
    uint64_t enters = 0;          // pairs that began to overlap
};

class ContactSystem {
public:
    /// Creates the contact system of `engine` and hooks its step into the Contacts phase; the
    /// engine owns it from then on. Colliders already enabled join at once. Once per engine.
    static ContactSystem& Install(Engine& engine);
    /// The system of the current engine; asserts when none was installed.
    static ContactSystem& Current();
    /// The system of the current engine, or null.
    static ContactSystem* TryCurrent();

    /// Detaches every collider still registered (the engine has torn them down by then).
    ~ContactSystem();
    ContactSystem(const ContactSystem&) = delete;
    ContactSystem& operator=(const ContactSystem&) = delete;

    /// One contact step: sync moved colliders, find new pairs, deliver their enters. The engine
    /// calls it in the Contacts phase; not re-entrant (not from a trigger callback).
    void Step();

    /// Enabled colliders on a layer in `mask` that overlap (or touch) the circle, by id.
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, uint32_t mask = Collider2D::kAllLayers);
    /// The lowest-id collider that OverlapCircleAll would return, or null.
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t mask = Collider2D::kAllLayers);
    /// Enabled colliders on a layer in `mask` whose shape contains `point`, by id.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t mask = Collider2D::kAllLayers);
    /// The lowest-id collider containing `point`, or null.
    Collider2D* OverlapPoint(Vector2 point, uint32_t mask = Collider2D::kAllLayers);

    /// True when the pair overlapped at the last step (and neither has left since).
    bool IsOverlapping(const Collider2D& a, const Collider2D& b) const;
    /// Colliders currently taking part.
    int colliderCount() const { return m_liveCount; }
    /// Pairs currently overlapping.
    int overlappingPairCount() const;

    /// The counters so far.
    const ContactStats& Stats() const { return m_stats; }
    /// Zeroes the counters.
    void ResetStats() { m_stats = {}; }

private:
    friend class Collider2D;
    struct Slot;
    struct Pair;
    struct Link;
    struct Event;
    struct PairQuery;
    struct ShapeQuery;

    explicit ContactSystem(Engine& engine);

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

    /// The collider of `slot` changed its geometry, layer or mask: the next Sync reads it.
    void ColliderChanged(int slot);
    /// The destruction of the collider of `slot` was asked: the next Sync puts it to sleep.
    void ColliderGone(int slot);
    int AllocateSlot();
    void MarkChanged(int slot);
    void MarkRequery(int slot);
    /// Counts `mask` in m_watchers as the mask of `slot` (0: it looks for nothing).
    void Watch(int slot, uint32_t mask);
    /// Rebuilds the shapes of every collider whose transform or geometry changed, as far as
    /// something can see them: a collider that no other collider's mask looks for, and whose
    /// layer is not in `queried` (the layers a query is about to search), stays where it was
    /// until something does look (moving fish with no net on the field cost nothing here).
    void Sync(uint32_t queried = 0);
    void Rebuild(int slot);
    void CreateProxy(int slot);
    void DestroyProxy(int slot);
    void AddPair(int a, int b);
    void DestroyPair(int pair);
    void DropPairs(int slot);
    bool Accepts(const Slot& a, const Slot& b) const;
    /// Proximity pairs for every slot whose fat box changed.
    void FindNewPairs();
    /// Exact tests of the pairs with a changed side; queues the enters.
    void UpdateTouching();
    void ClearMarks();
    void Deliver();
    bool Deliverable(int slot, uint32_t id) const;
    /// Shared by the overlap queries: colliders whose shape overlaps `probe`, sorted by id.
    void QueryShapes(const WorldShapes& probe, uint32_t mask, std::vector<Collider2D*>& out);

    static ContactSystem* s_current;

    Engine* m_engine;
    std::vector<Slot> m_slots;
    std::vector<int> m_free;         // slots ready for reuse
    std::vector<int> m_pendingFree;  // slots freed during delivery, reusable after it
    std::vector<int> m_changed;      // slots whose shapes changed since the last step
    std::vector<int> m_requery;      // slots whose fat box changed since the last step
    std::vector<Pair> m_pairs;
    std::vector<int> m_freePairs;
    std::vector<Event> m_events;
    std::array<std::unique_ptr<b2DynamicTree>, Collider2D::kLayerCount> m_trees;
    std::array<int, Collider2D::kLayerCount> m_layerProxies{};
    uint32_t m_usedLayers = 0;       // layers whose tree holds at least one proxy
    std::array<int, Collider2D::kLayerCount> m_watchers{};  // Sync: live colliders whose mask has each layer
    uint32_t m_nextId = 0;
    int m_liveCount = 0;
    bool m_stepping = false;
    bool m_delivering = false;
    ContactStats m_stats;
};

}  // namespace engine
