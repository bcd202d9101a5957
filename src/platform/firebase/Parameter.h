#pragma once
// One typed parameter of a Firebase analytics event: an integer, a floating-point number or text.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace engine::standin::firebase {

struct Parameter {
    using Value = std::variant<std::int64_t, double, std::string>;

    /// An integer parameter.
    Parameter(std::string parameterName, std::int64_t value) : name(std::move(parameterName)), value(value) {}
    /// A floating-point parameter.
    Parameter(std::string parameterName, double value) : name(std::move(parameterName)), value(value) {}
    /// A text parameter.
    Parameter(std::string parameterName, std::string value) : name(std::move(parameterName)), value(std::move(value)) {}

    std::string name;
    Value value;
};

}  // namespace engine::standin::firebase
