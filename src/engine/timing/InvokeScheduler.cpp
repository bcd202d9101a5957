/*
 * Keeps a list of timed calls, each tied to a component, and fires the due ones when Run is
 * called. Add appends an entry, Cancel only flags entries, and Run erases the flagged ones in its
 * last step. Callbacks may therefore add or cancel while Run works through its own list of ids.
 */
#include "engine/timing/InvokeScheduler.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void InvokeScheduler::Add(Component& owner, std::string key, std::function<void()> fn, double due, double period) {
    m_entries.push_back(Entry{m_nextId++, &owner, Ref<Component>(&owner), std::move(key), std::move(fn), due, period});
}

void InvokeScheduler::Cancel(const Component& owner) {
    for (auto& e : m_entries)
        if (e.owner == &owner) e.cancelled = true;
}

void InvokeScheduler::Cancel(const Component& owner, const std::string& key) {
    for (auto& e : m_entries)
        if (e.owner == &owner && e.key == key) e.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& owner) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.owner == &owner && !e.cancelled; });
}

bool InvokeScheduler::IsInvoking(const Component& owner, const std::string& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.owner == &owner && !e.cancelled && e.key == key; });
}

void InvokeScheduler::Run(double now) {
    // Every call due now fires once, earliest first. A repeating call that fell several periods
    // behind (a long frame) fires once per frame until it has caught up.
    struct Due {
        double due;
        unsigned long long id;
    };
    std::vector<Due> due;
    for (auto& e : m_entries) {
        if (e.cancelled) continue;
        if (!e.ownerRef.Live()) {
            e.cancelled = true;
            continue;
        }
        // The tolerance absorbs rounding in summed times: an entry due at 1.000005 fires at now =
        // 1.0.
        if (e.due <= now + 1e-5) due.push_back({e.due, e.id});
    }
    // Ids grow with each Add, so calls due at the same time fire in the order they were added.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (const Due& d : due) {
        // Calls may add entries (and reallocate); find ours again by id.
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == d.id; });
        if (it == m_entries.end() || it->cancelled || !it->ownerRef.Live()) continue;
        // Copied because the call may grow m_entries, which would move the stored function while
        // it runs.
        std::function<void()> fn = it->fn;
        const Component* owner = it->owner;
        // Rescheduled before the call, as `it` may dangle afterwards. Stepping from due keeps the
        // rhythm: due 1.0, period 0.5, now 1.7 gives 1.5, which fires again next Run.
        if (it->period > 0)
            it->due += it->period;
        else if (it->period == 0)
            it->due = now + 1e-6;  // every frame
        else
            it->cancelled = true;
        // A standard exception is logged here so the remaining due calls still run; a repeating
        // entry stays scheduled.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("timed call of {} failed: {}", owner->gameObject().name(), e.what());
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.cancelled; }),
                    m_entries.end());
}

}  // namespace engine
