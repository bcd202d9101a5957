#pragma once
// The parameters of an analytics event: text keys to untyped values, kept in the order the keys
// were first added, because backends and console lines walk them in that order. Maps are small
// (a handful of entries), so lookups scan.

#include "sdk/analytics/AnyValue.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ambrix {

class ParameterMap {
public:
    using Entry = std::pair<std::string, AnyValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    /// An empty map.
    ParameterMap() = default;
    /// The entries in order; a repeated key replaces the earlier value in its place.
    ParameterMap(std::initializer_list<Entry> entries);

    /// True when `key` has an entry.
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// The value under `key`, or null.
    const AnyValue* Find(std::string_view key) const;
    /// Sets `key` to `value`: an existing entry keeps its place, a new one goes last.
    void Set(std::string key, AnyValue value);
    /// Adds `key` last only when it has no entry yet; true when added.
    bool TryAdd(std::string key, AnyValue value);
    /// Removes the entry of `key`; true when there was one. The others keep their order.
    bool Remove(std::string_view key);
    void Clear() { m_entries.clear(); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    /// Same entries in the same order.
    friend bool operator==(const ParameterMap& a, const ParameterMap& b) { return a.m_entries == b.m_entries; }

private:
    std::vector<Entry> m_entries;
};

}  // namespace Ambrix
