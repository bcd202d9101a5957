#pragma once
// One value of the stand-in Remote Config, as the service keeps it: text, read as the type asked
// for by the service's conversion rules:
//   bool    "1", "true", "t", "yes", "y", "on" are true; "0", "false", "f", "no", "n", "off"
//           and the empty text false (any case, blanks around ignored)
//   long    decimal digits with an optional sign
//   double  a decimal number with a point, optionally with an exponent
// Text that does not convert reads as false or 0, with a warning naming the key.

#include <cstdint>
#include <string>

namespace engine::standin::firebase {

/// Where a value came from: nowhere (the type's static value), the in-app defaults, or a fetch.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

class ConfigValue {
public:
    /// The static value of a key that has none.
    ConfigValue() = default;
    ConfigValue(std::string key, std::string text, ValueSource source)
        : m_key(std::move(key)), m_text(std::move(text)), m_source(source) {}

    const std::string& StringValue() const { return m_text; }
    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    ValueSource Source() const { return m_source; }

private:
    std::string m_key;
    std::string m_text;
    ValueSource m_source = ValueSource::StaticValue;
};

}  // namespace engine::standin::firebase
