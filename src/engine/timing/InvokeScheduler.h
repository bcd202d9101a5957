#pragma once
// Delayed and repeated calls of components, on scaled time.

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class InvokeScheduler {
public:
    /// `period` < 0 means once.
    void Add(Component& owner, std::string key, std::function<void()> fn, double due, double period);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, const std::string& key);
    bool IsInvoking(const Component& owner) const;
    bool IsInvoking(const Component& owner, const std::string& key) const;
    /// Fires every call due at scaled time `now`, earliest first.
    void Run(double now);
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        unsigned long long id;
        const Component* owner;
        Ref<Component> ownerRef;
        std::string key;
        std::function<void()> fn;
        double due;
        double period;
        bool cancelled = false;
    };
    std::vector<Entry> m_entries;
    unsigned long long m_nextId = 1;
};

}  // namespace engine
