#pragma once
// Converters between typed maps and the SDK's untyped maps (ParameterMap of AnyValue).

#include "sdk/DateTime.h"
#include "sdk/InvalidCastException.h"
#include "sdk/analytics/AnyValue.h"
#include "sdk/analytics/ParameterMap.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ambrix {

/// The value types ToDataField takes: bool, 64-bit integer, double, text, date-time.
template <class T>
concept DataFieldValue = std::same_as<T, bool> || std::same_as<T, std::int64_t> || std::same_as<T, double> ||
                         std::same_as<T, std::string> || std::same_as<T, DateTime>;

class DictionaryExtensions {
public:
    /// A typed map in its own order, as ConvertTo gives it.
    template <class T>
    using TypedMap = std::vector<std::pair<std::string, T>>;

    /// Copies every entry of `map` (any range of key/value pairs: std::map, unordered_map, a
    /// vector of pairs) into an untyped map, in iteration order, each value keeping its type.
    template <class Map>
        requires DataFieldValue<std::remove_cvref_t<typename Map::value_type::second_type>>
    static ParameterMap ToDataField(const Map& map) {
        ParameterMap out;
        for (const auto& [key, value] : map) out.Set(std::string(key), AnyValue(value));
        return out;
    }

    /// Empty when `map` is empty or its first value is not a T; otherwise every value as a T, in
    /// order. A later value of another type throws InvalidCastException.
    template <class T>
    static TypedMap<T> ConvertTo(const ParameterMap& map) {
        TypedMap<T> out;
        if (map.empty() || !map.begin()->second.template Is<T>()) return out;
        out.reserve(map.size());
        for (const auto& [key, value] : map) {
            if (!value.template Is<T>()) {
                throw InvalidCastException("Unable to cast value of type '" + value.TypeName() + "' under key '" +
                                           key + "'");
            }
            out.emplace_back(key, value.template Get<T>());
        }
        return out;
    }
};

}  // namespace Ambrix
