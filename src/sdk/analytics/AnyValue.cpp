/*
 * Answers which type a value holds, prints it and compares it. Everything rests on the variant's
 * index: TypeInfo turns it into a type_info, while TypeName, ToDisplayString and equality try the
 * inline types one by one and leave whatever sits in the std::any for last.
 */
#include "sdk/analytics/AnyValue.h"

#include <fmt/format.h>

namespace Ambrix {

// The case numbers are positions in Storage, so reordering or inserting an alternative there means
// changing them here as well; the default branch must stay the std::any one.
const std::type_info& AnyValue::TypeInfo() const noexcept {
    switch (m_value.index()) {
        case 0: return typeid(void);
        case 1: return typeid(bool);
        case 2: return typeid(std::int32_t);
        case 3: return typeid(std::int64_t);
        case 4: return typeid(float);
        case 5: return typeid(double);
        case 6: return typeid(std::string);
        default: return std::get<std::any>(m_value).type();
    }
}

std::string AnyValue::TypeName() const {
    if (!HasValue()) return "absent";
    if (Is<bool>()) return "bool";
    if (Is<std::int32_t>()) return "int32";
    if (Is<std::int64_t>()) return "int64";
    if (Is<float>()) return "float";
    if (Is<double>()) return "double";
    if (Is<std::string>()) return "text";
    return Type().name();
}

std::string AnyValue::ToDisplayString() const {
    if (!HasValue()) return {};
    if (const bool* b = TryGet<bool>()) return *b ? "True" : "False";
    if (const auto* i = TryGet<std::int32_t>()) return fmt::format("{}", *i);
    if (const auto* l = TryGet<std::int64_t>()) return fmt::format("{}", *l);
    // fmt prints the shortest text that reads back to the same value, always with a point.
    if (const float* f = TryGet<float>()) return fmt::format("{}", *f);
    if (const double* d = TryGet<double>()) return fmt::format("{}", *d);
    if (const auto* s = TryGet<std::string>()) return *s;
    return fmt::format("<{}>", TypeName());
}

bool operator==(const AnyValue& a, const AnyValue& b) {
    if (!a.HasValue() || !b.HasValue()) return a.HasValue() == b.HasValue();
    // No conversion between number types: int32 5 and int64 5 are unequal. Past this check b holds
    // the same type as a, so the Get calls below cannot throw.
    if (a.Type() != b.Type()) return false;
    if (const bool* x = a.TryGet<bool>()) return *x == b.Get<bool>();
    if (const auto* x = a.TryGet<std::int32_t>()) return *x == b.Get<std::int32_t>();
    if (const auto* x = a.TryGet<std::int64_t>()) return *x == b.Get<std::int64_t>();
    if (const float* x = a.TryGet<float>()) return *x == b.Get<float>();
    if (const double* x = a.TryGet<double>()) return *x == b.Get<double>();
    if (const auto* x = a.TryGet<std::string>()) return *x == b.Get<std::string>();
    return false;
}

}  // namespace Ambrix
