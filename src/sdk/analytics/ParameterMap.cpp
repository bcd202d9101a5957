/*
 * Keeps an insertion-ordered map in a vector that is scanned from the front. Set and TryAdd both
 * look for the key before appending, so a key occurs at most once and the first match is the only
 * one.
 */
#include "sdk/analytics/ParameterMap.h"

#include <algorithm>

namespace Ambrix {

ParameterMap::ParameterMap(std::initializer_list<Entry> entries) {
    m_entries.reserve(entries.size());
    // Going through Set keeps the keys unique: a=1, b=2, a=3 becomes a=3, b=2.
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

// The pointer aims into the vector, so adding or removing entries may invalidate it.
const AnyValue* ParameterMap::Find(std::string_view key) const {
    for (const Entry& entry : m_entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void ParameterMap::Set(std::string key, AnyValue value) {
    for (Entry& entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(std::move(key), std::move(value));
}

bool ParameterMap::TryAdd(std::string key, AnyValue value) {
    if (Contains(key)) return false;
    m_entries.emplace_back(std::move(key), std::move(value));
    return true;
}

bool ParameterMap::Remove(std::string_view key) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.first == key; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

}  // namespace Ambrix
