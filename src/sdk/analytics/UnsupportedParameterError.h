#pragma once
// A parameter value that a backend cannot take: absent, or of a type outside its table.

#include <stdexcept>
#include <string>

namespace Ambrix {

class UnsupportedParameterError : public std::invalid_argument {
public:
    /// Names the backend, the event, the parameter and the value's type.
    UnsupportedParameterError(const std::string& backend, const std::string& eventName, const std::string& key,
                              const std::string& typeName);
};

}  // namespace Ambrix
