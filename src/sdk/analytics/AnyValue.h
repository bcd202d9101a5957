#pragma once
// An untyped value, as analytics parameters and remote-configuration defaults carry them: text,
// 32- or 64-bit integers, 32- or 64-bit floats, booleans — or a value of any other type, which
// the backends then refuse. Text of every spelling is kept as std::string and every 64-bit
// signed integer as std::int64_t, so `{"level", "easy"}` and `{"id", 5LL}` land in the types the
// backends know; every other type is kept exactly as given.

#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>

namespace Ambrix {

class AnyValue {
public:
    /// An absent value (a null reference where the value came from).
    AnyValue() = default;

    /// Holds `value`, normalised as the top of this file says.
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, AnyValue>)
    AnyValue(T&& value)  // NOLINT: implicit, so maps can be written as {{"key", value}}
        : m_value(Store(std::forward<T>(value))) {}

    /// False for an absent value.
    bool HasValue() const noexcept { return m_value.index() != 0; }
    /// The held type; typeid(void) when absent.
    std::type_index Type() const noexcept { return std::type_index(TypeInfo()); }
    /// The same as a type_info.
    const std::type_info& TypeInfo() const noexcept;
    /// True when the held value is exactly a T.
    template <class T>
    bool Is() const noexcept {
        return TryGet<T>() != nullptr;
    }
    /// The held T, or null when absent or of another type.
    template <class T>
    const T* TryGet() const noexcept {
        if constexpr (kKnown<T>) {
            return std::get_if<T>(&m_value);
        } else {
            const std::any* other = std::get_if<std::any>(&m_value);
            return other ? std::any_cast<T>(other) : nullptr;
        }
    }
    /// The held T; throws std::bad_any_cast when absent or of another type.
    template <class T>
    const T& Get() const {
        if (const T* held = TryGet<T>()) return *held;
        throw std::bad_any_cast();
    }

    /// A readable name of the held type: "bool", "int32", "int64", "float", "double", "text",
    /// "absent", or the compiler's name of any other type.
    std::string TypeName() const;
    /// The value as console lines print it: True/False, decimal numbers (point as separator),
    /// the text itself; empty when absent; "<TypeName>" for any other type.
    std::string ToDisplayString() const;

    /// Equal when both are absent, or both hold the same supported type and value. Values of
    /// other types never compare equal.
    friend bool operator==(const AnyValue& a, const AnyValue& b);

private:
    // The types the backends know are held inline (no allocation for short text); any other
    // type goes into a std::any.
    template <class T>
    static constexpr bool kKnown = std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                                   std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                                   std::is_same_v<T, double> || std::is_same_v<T, std::string>;
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, std::any>;

    template <class T>
    static Storage Store(T&& value) {
        auto normalized = Normalize(std::forward<T>(value));
        using N = decltype(normalized);
        if constexpr (kKnown<N>) {
            return Storage(std::in_place_type<N>, std::move(normalized));
        } else {
            return Storage(std::in_place_type<std::any>, std::move(normalized));
        }
    }

    template <class T>
    static auto Normalize(T&& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_convertible_v<T&&, std::string_view> && !std::is_same_v<D, std::nullptr_t>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D> && sizeof(D) == 8 &&
                             !std::is_same_v<D, std::int64_t>) {
            return static_cast<std::int64_t>(value);  // long long and long: one 64-bit type to the backends
        } else {
            return D(std::forward<T>(value));
        }
    }

    Storage m_value;
};

}  // namespace Ambrix
