/*
 * Owns the coroutine frames of started routines and resumes each when its wait is over. Resume
 * publishes the entry as the current one, and a co_await inside the routine reaches SetWait, which
 * records in that entry what to wait for. RunFrame and RunEndOfFrame read those records to decide
 * whom to resume next. Stopping only sets a flag; Sweep later destroys the frame and drops the
 * entry, and does nothing while any routine is running.
 */
#include "engine/timing/RoutineScheduler.h"

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace detail {

RoutineEntry*& CurrentRoutineEntry() {
    // One slot shared by all schedulers; null whenever no routine is being resumed.
    static RoutineEntry* current = nullptr;
    return current;
}

void SetWait(std::coroutine_handle<> leaf, WaitKind kind, double until, std::function<bool()> condition) {
    RoutineEntry* entry = CurrentRoutineEntry();
    if (!entry) {
        Log::Error("a routine waited outside StartRoutine; it will never resume");
        return;
    }
    // With nested routines this is the innermost suspended one, so the next resume continues there
    // and not at the root.
    entry->leaf = leaf;
    entry->kind = kind;
    entry->until = until;
    entry->condition = std::move(condition);
    // Lets frame-based waits tell a later frame from the one they began in.
    entry->suspendFrame = Time::State().frameCount;
}

double ScaledNow() { return Time::State().time; }
double RealNow() { return Time::State().unscaledTime; }

}  // namespace detail

// Only roots are destroyed: a nested routine awaited as a temporary lives in its parent's frame
// and goes with it.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_entries)
        if (e->root) e->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    // An empty routine gives 0, which no entry uses since ids start at 1.
    if (!handle) return 0;
    auto entry = std::make_unique<detail::RoutineEntry>();
    entry->id = m_nextId++;
    entry->owner = &owner;
    entry->ownerRef = Ref<Component>(&owner);
    entry->root = handle;
    entry->leaf = handle;
    detail::RoutineEntry* raw = entry.get();
    m_entries.push_back(std::move(entry));
    ++m_countByOwner[&owner];
    // Read before Resume and Sweep, because a routine that finishes without waiting has its entry
    // freed by Sweep. Its id is still returned and then matches nothing in Stop.
    RoutineHandle id = raw->id;
    Resume(*raw);
    Sweep();
    return id;
}

void RoutineScheduler::Resume(detail::RoutineEntry& entry) {
    detail::RoutineEntry*& current = detail::CurrentRoutineEntry();
    // Saved and restored because a routine may start another one, which nests a second Resume
    // inside this one.
    detail::RoutineEntry* previous = current;
    current = &entry;
    // Cleared so that an old wait cannot trigger again; SetWait fills it in if the routine
    // suspends on a new one.
    entry.kind = detail::WaitKind::None;
    entry.running = true;
    ++m_runDepth;
    entry.leaf.resume();
    --m_runDepth;
    entry.running = false;
    current = previous;
    // The root is done only when the whole chain has ended. An exception in a nested routine is
    // rethrown in its parent, so one that nobody caught ends up in the root's promise.
    if (entry.root.done()) {
        if (auto ex = entry.root.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                const char* who = entry.ownerRef.Get() ? entry.owner->gameObject().name().c_str() : "?";
                Log::Error("routine of {} failed: {}", who, e.what());
            } catch (...) {
                Log::Error("routine failed with an unknown error");
            }
        }
        entry.stopped = true;
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : m_entries)
        if (e->id == handle) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (m_countByOwner.find(&owner) == m_countByOwner.end()) return;
    bool any = false;
    for (auto& e : m_entries)
        if (e->owner == &owner && !e->stopped) e->stopped = any = true;
    if (any) Sweep();
}

void RoutineScheduler::Sweep() {
    // A routine that is running (it stopped itself, or its owner) is destroyed once it has
    // suspended: destroying a running coroutine frame is undefined.
    if (m_runDepth > 0) return;
    for (auto& e : m_entries) {
        if (e->stopped && !e->running && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
    // The owner pointer serves only as a map key here, so the owner need not exist any more.
    // Removing the count at zero is what lets StopAll return early.
    std::erase_if(m_entries, [this](const auto& e) {
        if (!e->stopped || e->running) return false;
        auto it = m_countByOwner.find(e->owner);
        if (it != m_countByOwner.end() && --it->second <= 0) m_countByOwner.erase(it);
        return true;
    });
}

void RoutineScheduler::RunFrame() {
    const TimeState& t = Time::State();
    // Routines started during this phase already ran to their first wait; only resume the
    // ones that were waiting when the phase began.
    size_t count = m_entries.size();
    // Entries sit behind unique_ptr, so `e` stays valid when a resumed routine starts others and
    // the vector grows.
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        detail::RoutineEntry& e = *m_entries[i];
        if (e.stopped) continue;
        if (!e.ownerRef.Live()) {
            e.stopped = true;
            continue;
        }
        bool due = false;
        switch (e.kind) {
            // A wait begun in frame 10 is due from frame 11, even if RunFrame comes later in frame
            // 10.
            case detail::WaitKind::NextFrame: due = e.suspendFrame < t.frameCount; break;
            case detail::WaitKind::Scaled: due = e.until <= t.time + 1e-5; break;
            case detail::WaitKind::Realtime: due = e.until <= t.unscaledTime + 1e-5; break;
            // The frame test comes first, so the condition is not called again in the frame the
            // wait began.
            case detail::WaitKind::Until: due = e.suspendFrame < t.frameCount && (!e.condition || e.condition()); break;
            case detail::WaitKind::EndOfFrame:
            case detail::WaitKind::None: break;
        }
        if (due) Resume(e);
    }
    Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
    // Each index is visited once, so a routine that waits for EndOfFrame again here resumes on the
    // next call.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        detail::RoutineEntry& e = *m_entries[i];
        if (!e.stopped && e.kind == detail::WaitKind::EndOfFrame && e.ownerRef.Live()) Resume(e);
    }
    Sweep();
}

// Stopped entries that Sweep has not yet removed are left out.
size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->stopped; }));
}

}  // namespace engine
