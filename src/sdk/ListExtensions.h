#pragma once
// Converters between typed lists and lists of untyped values (AnyValue).

#include "sdk/DictionaryExtensions.h"
#include "sdk/InvalidCastException.h"
#include "sdk/analytics/AnyValue.h"

#include <string>
#include <vector>

namespace Ambrix {

class ListExtensions {
public:
    /// Copies every element into a list of untyped values, each keeping its type.
    template <DataFieldValue T>
    static std::vector<AnyValue> ToDataField(const std::vector<T>& list) {
        std::vector<AnyValue> out;
        out.reserve(list.size());
        for (const T& value : list) out.emplace_back(value);
        return out;
    }

    /// Empty when `list` is empty or its first element is not a T; otherwise every element as a
    /// T. A later element of another type throws InvalidCastException.
    template <class T>
    static std::vector<T> ConvertTo(const std::vector<AnyValue>& list) {
        std::vector<T> out;
        if (list.empty() || !list.front().template Is<T>()) return out;
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].template Is<T>()) {
                throw InvalidCastException("Unable to cast value of type '" + list[i].TypeName() + "' at index " +
                                           std::to_string(i));
            }
            out.push_back(list[i].template Get<T>());
        }
        return out;
    }
};

}  // namespace Ambrix
