#pragma once
// A guarded getter: a failing read gives a default instead of an error.

#include "sdk/analytics/AnyValue.h"
#include "sdk/analytics/FastLog.h"

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace Ambrix {

class Optional {
public:
    /// `getter()`, or `defaultValue` when it throws; the error is logged at error level as
    /// "Optional: error: <message> - return $<defaultValue>".
    template <class T, class Getter>
    static T Get(Getter&& getter, T defaultValue) {
        try {
            return std::forward<Getter>(getter)();
        } catch (const std::exception& error) {
            LogFailure(error.what(), Describe(defaultValue));
        } catch (...) {
            LogFailure("unknown error", Describe(defaultValue));
        }
        return defaultValue;
    }

private:
    template <class T>
    static std::string Describe(const T& value) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return AnyValue(value).ToDisplayString();
        } else {
            return std::string();
        }
    }
    static void LogFailure(const std::string& message, const std::string& defaultText) {
        FastLog::Error("Optional: error: " + message + " - return $" + defaultText);
    }
};

}  // namespace Ambrix
